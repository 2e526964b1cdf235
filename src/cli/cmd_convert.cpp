// convert: any layout file version to version 5.
#include <cstdio>

#include "cli/cli.h"
#include "cli/project_io.h"
#include "files/layout_file.h"
#include "text/stroke_text.h"

namespace tf::cli {
namespace {

int RunConvert(Context& ctx) {
  // The switch is taken out first, so it may stand anywhere among the arguments.
  bool convertTexts = TakeFlag(ctx.args, "--convert-font-texts");
  if (ctx.args.size() != 2) return Fail("usage: convert IN OUT.tfl [--convert-font-texts]");
  TProjekt p;
  if (!LoadProject(ctx.args[0], p, ctx)) return kExitUsage;
  int legacy = CountLegacyFontTexts(p);
  // Without the switch the legacy texts are kept, a warning goes to stderr, and the file is still
  // saved with exit 0.
  if (legacy > 0) {
    if (convertTexts) ConvertLegacyFontTexts(p);
    else
      std::fprintf(stderr, "%s: %d legacy font text(s) kept (--convert-font-texts converts them)\n",
                   ctx.args[0].c_str(), legacy);
  }
  // A load or save failure gives kExitUsage.
  return SaveProject(ctx.args[1], p, ctx) ? kExitOk : kExitUsage;
}

}  // namespace

TF_CLI_COMMAND("convert", "writes a layout file of any version as version 5",
               "convert IN OUT.tfl [--convert-font-texts]", RunConvert,
               {{"--convert-font-texts", "", "turn legacy font texts into stroke texts (kept as they are otherwise)"}});

}  // namespace tf::cli

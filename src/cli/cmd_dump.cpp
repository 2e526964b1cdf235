// dump: a layout file (any version) or a macro as JSON on stdout.
#include <cstdio>

#include "cli/cli.h"
#include "cli/project_io.h"
#include "files/file_io.h"
#include "files/json_project.h"
#include "files/layout_file.h"
#include "files/macro_file.h"

namespace tf::cli {
namespace {

// Prints one file as JSON on stdout, taking exactly one argument and no options. A .tfm extension,
// compared in lower case, is read as a macro; any other path is read as a layout. The layout's
// version, as read from the file, goes to ProjectToJson.
int RunDump(Context& ctx) {
  if (ctx.args.size() != 1) return Fail("usage: dump FILE");
  const std::string& path = ctx.args[0];
  std::string json;
  if (LowerExtension(path) == ".tfm") {
    MacroContent m;
    MacroReadResult res = ReadMacroFile(path, m);
    // Read errors are messages passed through Text with ctx, so they come out in the user's
    // language.
    if (!res.ok) return Fail(Text(res.error, ctx));
    json = MacroToJson(m);
  } else {
    TProjekt p;
    p.language = ctx.language;
    LayoutReadResult res = ReadLayout(path, p, ReadMode::kOpen);
    if (!res.ok) return Fail(Text(res.error, ctx));
    json = ProjectToJson(p, res.version);
  }
  // fwrite writes the JSON bytes exactly as they are and adds no newline.
  std::fwrite(json.data(), 1, json.size(), stdout);
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("dump", "prints a layout file (.tfl, any version) or a macro (.tfm) as JSON", "dump FILE", RunDump, {});

}  // namespace tf::cli

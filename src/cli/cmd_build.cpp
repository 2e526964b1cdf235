// build: the inverse of dump; writes with the normal writer (version 5, or 6 with components).
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "cli/project_io.h"
#include "files/file_io.h"
#include "files/json_project.h"
#include "files/macro_file.h"

namespace tf::cli {
namespace {

int RunBuild(Context& ctx) {
  // Takes exactly two positional arguments and no options.
  if (ctx.args.size() != 2) return Fail("usage: build IN.json OUT.tfl|OUT.tfm");
  const std::string& in = ctx.args[0];
  const std::string& out = ctx.args[1];
  // The whole JSON file is read as raw bytes into one string before it is parsed.
  std::ifstream f(in, std::ios::binary);
  if (!f) return Fail(Text({"FileNotReadable", {in}}, ctx));
  std::stringstream ss;
  ss << f.rdbuf();
  TProjekt p;
  p.language = ctx.language;
  MacroContent macro;
  JsonBuildResult res = BuildFromJson(ss.str(), p, macro);
  if (!res.ok) return Fail(in + ": " + Text(res.error, ctx));
  // The output extension chooses the file kind, and it must agree with the kind of document found
  // in the JSON; a mismatch fails with kExitUsage before anything is written.
  bool wantMacro = LowerExtension(out) == ".tfm";
  if (wantMacro != res.isMacro)
    return Fail(in + ": " + (wantMacro ? "a macro (.tfm) is built from a document with \"objects\""
                                       : "a layout (.tfl) is built from a document with \"boards\""));
  if (res.isMacro) {
    WriteResult w = WriteMacro(out, macro.objects, false, macro.line1, macro.line2);
    if (!w.ok) return Fail(Text(w.error, ctx));
    return kExitOk;
  }
  // A failed save also exits with kExitUsage.
  return SaveProject(out, p, ctx) ? kExitOk : kExitUsage;
}

}  // namespace

TF_CLI_COMMAND("build", "builds a layout (.tfl) or macro (.tfm) file from JSON as printed by dump",
               "build IN.json OUT.tfl|OUT.tfm", RunBuild, {});

}  // namespace tf::cli

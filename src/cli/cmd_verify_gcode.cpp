// verify-gcode: the milled board compared with the drawn one (exit 1 when a net is bridged or cut).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/cli_args.h"
#include "cli/project_io.h"
#include "output/gcode_verify.h"

namespace tf::cli {
namespace {

const char* const kUsage =
    "verify-gcode FILE.tfl OUT.nc [MORE.nc ...] [--board N] [--layer C1|C2|I1|I2] [--tool endmill:D|vbit:TIP:ANGLE] "
    "[--mirror none|h|v] [--tolerance MM]";

// Takes every option first so the remaining words are file names, reads each G-code file whole
// into memory before loading the layout, and maps the outcome to three exit codes.
int Run(Context& ctx) {
  auto& a = ctx.args;
  VerifyOptions o;
  std::string v;
  // Every argument problem prints the message with the usage line and returns kExitUsage through
  // Fail.
  auto usage = [](const std::string& problem) { return Fail("verify-gcode: " + problem + "\nusage: traceforge-cli " + kUsage); };
  if (TakeOption(a, "--layer", v)) {
    if (v == "C1") o.layer = kC1;
    else if (v == "C2") o.layer = kC2;
    else if (v == "I1") o.layer = kI1;
    else if (v == "I2") o.layer = kI2;
    else return usage("unknown layer '" + v + "'");
  }
  if (TakeOption(a, "--tool", v)) {
    // A result that tests false means the text could not be read as a tool and becomes a usage
    // error.
    o.tool = ParseToolText(v);
    if (!o.tool) return usage("--tool takes endmill:D or vbit:TIP:ANGLE (got '" + v + "')");
  }
  if (TakeOption(a, "--mirror", v)) {
    if (v == "none") o.mirror = GcodeMirror::None;
    else if (v == "h") o.mirror = GcodeMirror::Horizontal;
    else if (v == "v") o.mirror = GcodeMirror::Vertical;
    else return usage("unknown mirror '" + v + "'");
  }
  if (TakeOption(a, "--tolerance", v)) {
    auto mm = ParseMm(v);
    if (!mm || *mm < 0) return usage("--tolerance takes a length of 0 mm or more");
    o.nickTolerance = *mm;
  }
  const std::optional<std::string> board = TakeBoardOption(a);
  std::vector<std::string> files;
  for (const std::string& s : a) {
    // A lone "-" passes as a file name; any other word starting with a dash is taken as an unknown
    // option.
    if (s.size() > 1 && s[0] == '-') return usage("unknown option '" + s + "'");
    files.push_back(s);
  }
  if (files.size() < 2) return usage("a layout file and at least one G-code file, please");
  std::vector<std::string> programs;
  for (size_t i = 1; i < files.size(); ++i) {
    // Binary mode keeps each program's bytes as they are, and an unreadable file stops the command
    // before the layout is loaded.
    std::ifstream in(files[i], std::ios::binary);
    if (!in) return Fail("cannot read '" + files[i] + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    programs.push_back(ss.str());
  }
  TProjekt p;
  TPlatine* b = LoadBoard(files[0], board, p, ctx);
  if (!b) return kExitUsage;
  const VerifyResult r = VerifyGcode(*b, programs, o);
  for (const std::string& line : VerifyReport(r, ctx.language)) std::printf("%s\n", line.c_str());
  // A check that could not run returns kExitUsage; one that ran exits with kExitFindings unless
  // Clean() holds.
  if (!r.ok) return kExitUsage;
  return r.Clean() ? kExitOk : kExitFindings;
}

}  // namespace

TF_CLI_COMMAND("verify-gcode",
               "simulates the G-code's cut on a copper layer and reports nets bridged or cut (exit 1 when any)",
               kUsage, Run,
               {kBoardOption,
                {"--layer", "C1|C2|I1|I2", "the copper layer the files mill (default C1)"},
                {"--tool", "endmill:D|vbit:TIP:ANGLE", "the tool's cross-section, instead of the files' own tool comments"},
                {"--mirror", "none|h|v", "the files were written mirrored for the bottom side"},
                {"--tolerance", "MM", "copper nicked less deep than this counts as intact (default 0.02)"}});

}  // namespace tf::cli

// drills: the drill diameters of a board with their counts, as the drill list shows them.
#include <cstdio>

#include "cli/cli_args.h"
#include "cli/project_io.h"
#include "output/excellon.h"

namespace tf::cli {
namespace {

int RunDrills(Context& ctx) {
  auto& a = ctx.args;
  std::string board, problem;
  const bool hasBoard = TakeOption(a, "--board", board);
  const bool mil = TakeFlag(a, "--mil");
  const bool simple = !TakeFlag(a, "--no-simple");
  const bool vias = !TakeFlag(a, "--no-vias");
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return Fail("drills: " + problem);
  TProjekt p;
  if (!LoadProject(file, p, ctx)) return kExitUsage;
  std::vector<std::string> boardArgs;
  if (hasBoard) boardArgs = {"--board", board};
  TPlatine* b = SelectBoard(p, boardArgs);
  if (!b) return kExitUsage;
  for (const std::string& line : DrillListLines(b->Objects, simple, vias, mil, ctx.language))
    std::printf("%s\n", line.c_str());
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("drills", "lists the drill diameters of a board with their counts",
               "drills FILE [--board N] [--mil] [--no-simple] [--no-vias]", RunDrills);

}  // namespace tf::cli

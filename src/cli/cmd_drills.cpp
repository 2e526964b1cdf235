// drills: the drill diameters of a board with their counts, as the drill list shows them.
#include <cstdio>

#include "cli/cli_args.h"
#include "cli/project_io.h"
#include "output/excellon.h"

namespace tf::cli {
namespace {

// Prints the drill diameters of one board with their counts: the board's objects and three
// switches go to DrillListLines, and each returned line is printed. Both pad kinds are included
// unless --no-simple or --no-vias drops one of them, and --mil switches the sizes from mm to mil.
int RunDrills(Context& ctx) {
  auto& a = ctx.args;
  std::string problem;
  const std::optional<std::string> board = TakeBoardOption(a);
  const bool mil = TakeFlag(a, "--mil");
  const bool simple = !TakeFlag(a, "--no-simple");
  const bool vias = !TakeFlag(a, "--no-vias");
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return Fail("drills: " + problem);
  TProjekt p;
  TPlatine* b = LoadBoard(file, board, p, ctx);
  // A null board means the load failed, and the command ends with the usage code.
  if (!b) return kExitUsage;
  for (const std::string& line : DrillListLines(b->Objects, simple, vias, mil, ctx.language))
    std::printf("%s\n", line.c_str());
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("drills", "lists the drill diameters of a board with their counts",
               "drills FILE [--board N] [--mil] [--no-simple] [--no-vias]", RunDrills,
               {kBoardOption,
                {"--mil", "", "sizes in mil instead of mm"},
                {"--no-simple", "", "leave out pads that are not through-plated"},
                {"--no-vias", "", "leave out through-plated pads"}});

}  // namespace tf::cli

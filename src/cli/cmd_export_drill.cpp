// export drill: the drill holes of the board's pads as one Excellon file.
#include <cstdio>

#include "cli/cli_args.h"
#include "cli/export_registry.h"
#include "cli/project_io.h"
#include "output/excellon.h"

namespace tf::cli {
namespace {

// Writes the pad drill holes of one board as one Excellon file. Flags are copied into
// DrillExportOptions, and --side and --unit are mapped to their enums. Then the board is loaded
// and WriteExcellon writes the file to -o. Self is declared before RunDrill because RunDrill
// reports usage through it, while Self's table names RunDrill. The table is built on the first
// call to Self.
const char* const kUsage =
    "drill FILE [--board N] [--no-simple] [--no-vias] [--side top|bottom-gerber|bottom-hpgl] [--no-sort] "
    "[--unit inch|mm32|mm33] [--no-leading-zeros] [--m71] [--no-g90] [--no-comments] [--cam-origin] [--x2] "
    "[--routed-slots] "
    "-o OUT.drl";

const ExportCommand& Self();

int RunDrill(Context& ctx) {
  auto& a = ctx.args;
  std::string out, side, unit, problem;
  // -o is taken first, but TakeOption finds it anywhere among the arguments.
  TakeOption(a, "-o", out);
  const std::optional<std::string> board = TakeBoardOption(a);
  DrillExportOptions o;
  o.simple = !TakeFlag(a, "--no-simple");
  o.vias = !TakeFlag(a, "--no-vias");
  o.sort = !TakeFlag(a, "--no-sort");
  // Most switches turn a feature off when given; these turn one on. Options not given keep the
  // defaults of DrillExportOptions.
  o.deleteLeadingZeros = TakeFlag(a, "--no-leading-zeros");
  o.m71 = TakeFlag(a, "--m71");
  o.noG90 = TakeFlag(a, "--no-g90");
  o.noComments = TakeFlag(a, "--no-comments");
  o.camOrigin = TakeFlag(a, "--cam-origin");
  o.modern = TakeFlag(a, "--x2");
  o.routedSlots = TakeFlag(a, "--routed-slots");
  // Without --side the side stays at the default of DrillExportOptions.
  if (TakeOption(a, "--side", side)) {
    if (side == "top")
      o.side = DrillSide::Top;
    else if (side == "bottom-gerber")
      o.side = DrillSide::BottomGerber;
    else if (side == "bottom-hpgl")
      o.side = DrillSide::BottomHpgl;
    else
      return ExportUsage(Self(), "unknown side '" + side + "'");
  }
  if (TakeOption(a, "--unit", unit)) {
    // "inch" selects the 2.4 format named in the help text.
    if (unit == "inch")
      o.unit = DrillUnit::Inch24;
    else if (unit == "mm32")
      o.unit = DrillUnit::Mm32;
    else if (unit == "mm33")
      o.unit = DrillUnit::Mm33;
    else
      return ExportUsage(Self(), "unknown unit '" + unit + "'");
  }
  // The file is looked for only after every option has been removed, so options may come before or
  // after it.
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return ExportUsage(Self(), problem);
  // The output path is checked after the file, so a missing file is reported first.
  if (out.empty()) return ExportUsage(Self(), "-o OUT is missing");

  TProjekt p;
  TPlatine* b = LoadBoard(file, board, p, ctx);
  if (!b) return kExitUsage;
  ExportResult res = WriteExcellon(*b, o, out);
  // A write failure is reported through FailOutput, which is given the output path and the
  // writer's message.
  if (!res.ok) return FailOutput(out, res.message, ctx);
  return kExitOk;
}

// The options listed here are what export checks unknown arguments against and what its --help
// prints.
const ExportCommand& Self() {
  static const ExportCommand c{
      "drill",
      "Excellon drill file of the board's pads",
      kUsage,
      RunDrill,
      {kBoardOption,
       {"--no-simple", "", "leave out pads that are not through-plated"},
       {"--no-vias", "", "leave out through-plated pads"},
       {"--side", "top|bottom-gerber|bottom-hpgl", "drill from the top, or from below mirrored as Gerber or HPGL"},
       {"--no-sort", "", "keep the board's order instead of the shortest-path order"},
       {"--unit", "inch|mm32|mm33", "unit and digits: inch 2.4 (default), mm 3.2 or mm 3.3"},
       {"--no-leading-zeros", "", "leave out leading zeros of coordinates"},
       {"--m71", "", "M71/M72 instead of METRIC/INCH"},
       {"--no-g90", "", "leave out the G90 line"},
       {"--no-comments", "", "leave out the comment lines"},
       {"--cam-origin", "", "coordinates from the board's origin"},
       {"--x2", "", "current Excellon with a format header"},
       {"--routed-slots", "", "slots as routed paths (G00 M15 G01 M16) instead of G85 lines"},
       {"-o", "OUT.drl", "the drill file to write"}}};
  return c;
}

}  // namespace

TF_CLI_EXPORT(Self());

}  // namespace tf::cli

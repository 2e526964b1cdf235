// export milling / export outline: HPGL files for milling machines.
#include <cstdio>

#include "cli/cli_args.h"
#include "cli/export_registry.h"
#include "cli/project_io.h"
#include "output/hpgl.h"
#include "output/object_clone.h"

namespace tf::cli {
namespace {

// Two export commands, milling and outline, turn their arguments into HPGL option structs, load
// one board and write plotter files. Each Run function first takes its own options out of
// ctx.args. The shared TakeBoardAndOutput then sees only -o, --board and the layout file, which
// must be the one positional argument left. The output is computed from an OutputBoard built from
// the loaded board, with --cam-origin choosing how its objects are produced. MillingSelf and
// OutlineSelf build their command records once as function statics, and TF_CLI_EXPORT registers
// them.
const char* const kMillingUsage =
    "milling FILE [--board N] --layer C1|C2|I1|I2 [--width MM] [--text outline|single] "
    "[--selected-text outline|single] [--selected-only] [--mirror none|h|v] [--pilot] [--ref bl,br,tl,tr] "
    "[--drills none|one|one-layers|each|mill] [--mill-width MM] [--mill-layer2] [--scale-03937] [--cam-origin] "
    "-o OUT.plt";
const char* const kOutlineUsage =
    "outline FILE [--board N] [--selected] [--mirror none|h|v] [--ref bl,br,tl,tr] [--scale-03937] [--cam-origin] "
    "-o OUT.plt";

// Declared ahead because the Run functions pass these records to ExportUsage, while the records
// themselves name the Run functions and so are defined after them.
const ExportCommand& MillingSelf();
const ExportCommand& OutlineSelf();

// Returns true when --mirror is absent, which leaves o.mirror at its default. Only a value other
// than none, h or v fails, and the reason is put in problem.
bool ParseMirror(std::vector<std::string>& a, HpglOptions& o, std::string& problem) {
  std::string m;
  if (!TakeOption(a, "--mirror", m)) return true;
  if (m == "none") o.mirror = HpglMirror::None;
  else if (m == "h") o.mirror = HpglMirror::Horizontal;
  else if (m == "v") o.mirror = HpglMirror::Vertical;
  else { problem = "unknown mirror '" + m + "'"; return false; }
  return true;
}

// Returns true without --ref and keeps the default corners. Any --ref value is a complete list
// that replaces them.
bool ParseRefs(std::vector<std::string>& a, HpglOptions& o, std::string& problem) {
  std::string refs;
  if (!TakeOption(a, "--ref", refs)) return true;
  // Clearing all four corners first makes the list replace the defaults rather than add to them,
  // so "--ref none" leaves no reference hole at all.
  o.refHoles = {false, false, false, false};
  size_t at = 0;
  // Walks the comma-separated items. The <= lets an empty item after a trailing comma be read:
  // "bl," gives "bl" and then "", and the empty item sets nothing.
  while (at <= refs.size()) {
    size_t comma = refs.find(',', at);
    // With no further comma the length is npos, so substr takes the rest of the string as the last
    // item.
    std::string r = refs.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (r == "tl") o.refHoles[kRefTopLeft] = true;
    else if (r == "tr") o.refHoles[kRefTopRight] = true;
    else if (r == "bl") o.refHoles[kRefBottomLeft] = true;
    else if (r == "br") o.refHoles[kRefBottomRight] = true;
    else if (!r.empty() && r != "none") { problem = "unknown reference corner '" + r + "'"; return false; }
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return true;
}

// Keeps the trailing slash so a file name can be appended directly, e.g. "cam/top.plt" gives
// "cam/". A path without '/' gives an empty string, so extra files go to the current folder.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The board as the output sees it: with --cam-origin, moved so the origin is (0, 0).
struct OutputBoard {
  TPlatine board;
  void From(const TPlatine& b, bool camOrigin) {
    // Assigns only the BoardSettings base part of the board; the object list is filled separately
    // on the next line.
    static_cast<BoardSettings&>(board) = b;
    // With --cam-origin the objects come from CamOriginObjects, otherwise from CloneObjects of the
    // board's list.
    board.Objects = camOrigin ? CamOriginObjects(b) : CloneObjects(b.Objects);
  }
};

// Callers return any non-zero result as their exit code and go on otherwise. On success b points
// into p, which the caller owns.
int TakeBoardAndOutput(Context& ctx, std::vector<std::string>& a, const ExportCommand& self, TProjekt& p, TPlatine*& b,
                       std::string& out) {
  std::string problem;
  // -o and --board must be taken before SinglePositional so that only the layout file is left. A
  // missing file is reported before a missing -o.
  TakeOption(a, "-o", out);
  const std::optional<std::string> board = TakeBoardOption(a);
  std::string file = SinglePositional(a, problem);
  if (file.empty()) return ExportUsage(self, problem);
  if (out.empty()) return ExportUsage(self, "-o OUT is missing");
  b = tf::cli::LoadBoard(file, board, p, ctx);
  return b ? kExitOk : kExitUsage;
}

// Every option is validated and taken before the layout file is loaded, so a usage error never
// costs a load.
int RunMilling(Context& ctx) {
  auto& a = ctx.args;
  HpglContourOptions o;
  std::string layer, v, problem;
  // --layer is the only required option; C1, C2, I1 and I2 each map to their layer constant.
  if (!TakeOption(a, "--layer", layer)) return ExportUsage(MillingSelf(), "--layer is missing");
  if (layer == "C1") o.milling.layer = kC1;
  else if (layer == "C2") o.milling.layer = kC2;
  else if (layer == "I1") o.milling.layer = kI1;
  else if (layer == "I2") o.milling.layer = kI2;
  else return ExportUsage(MillingSelf(), "unknown layer '" + layer + "'");
  if (TakeOption(a, "--width", v)) {
    auto mm = ParseMm(v);
    // The width is stored in hundredths of a millimetre, rounded: 0.35 mm gives 35, and the
    // allowed range 0 to 4.99 mm gives 0 to 499.
    if (!mm || *mm < 0 || *mm > 4.99) return ExportUsage(MillingSelf(), "--width takes 0 to 4.99 mm");
    o.milling.millingWidth = int32_t(std::lround(*mm * 100));
  }
  // Both text options share one check. "single" sets the target true and "outline" sets it false;
  // if the option is absent, the default stays.
  for (auto [flag, target] : {std::pair{"--text", &o.milling.textSingleLine},
                              std::pair{"--selected-text", &o.milling.selectedTextSingleLine}}) {
    if (!TakeOption(a, flag, v)) continue;
    if (v != "outline" && v != "single") return ExportUsage(MillingSelf(), std::string(flag) + " takes outline or single");
    *target = v == "single";
  }
  o.milling.selectedOnly = TakeFlag(a, "--selected-only");
  o.pilotHoles = TakeFlag(a, "--pilot");
  o.millOnLayer2 = TakeFlag(a, "--mill-layer2");
  o.hpgl.scale03937 = TakeFlag(a, "--scale-03937");
  bool camOrigin = TakeFlag(a, "--cam-origin");
  // "one-layers" is the one-file drill output with drillsOwnLayers set in addition; the other
  // values only choose the HpglDrills mode.
  if (TakeOption(a, "--drills", v)) {
    if (v == "none") o.drills = HpglDrills::None;
    else if (v == "one") o.drills = HpglDrills::OneFile;
    else if (v == "one-layers") { o.drills = HpglDrills::OneFile; o.drillsOwnLayers = true; }
    else if (v == "each") o.drills = HpglDrills::EachDiameter;
    else if (v == "mill") o.drills = HpglDrills::Milled;
    else return ExportUsage(MillingSelf(), "unknown drill output '" + v + "'");
  }
  if (TakeOption(a, "--mill-width", v)) {
    auto mm = ParseMm(v);
    if (!mm || *mm < 0 || *mm > 4.99) return ExportUsage(MillingSelf(), "--mill-width takes 0 to 4.99 mm");
    // Unlike --width, the drill milling width is kept in millimetres, unrounded.
    o.millDrillWidthMm = *mm;
  }
  // The || short-circuits, so a bad --mirror stops --ref from being parsed; the command fails with
  // the mirror problem either way.
  if (!ParseMirror(a, o.hpgl, problem) || !ParseRefs(a, o.hpgl, problem)) return ExportUsage(MillingSelf(), problem);

  TProjekt p;
  TPlatine* b = nullptr;
  std::string out;
  if (int rc = TakeBoardAndOutput(ctx, a, MillingSelf(), p, b, out)) return rc;
  // Layer numbers minus one index GroundPlaneLayers; a non-zero entry means this layer has its
  // ground plane switched on.
  bool planeOn = b->GroundPlaneLayers[size_t(o.milling.layer - 1)] != 0;
  const bool any = HasMillingElements(b->Objects, o.milling, planeOn);
  // The ground-plane notice is printed before the empty check, so it appears even when the command
  // then fails for lack of elements.
  if (planeOn) std::fprintf(stderr, "%s\n", Text({"Milling.GroundPlaneIgnored", {}}, ctx).c_str());
  if (!any) return Fail(Text({"Milling.NoElements", {}}, ctx));

  OutputBoard ob;
  ob.From(*b, camOrigin);
  // Contours are computed from the OutputBoard's objects, so with --cam-origin they are already in
  // the moved coordinates.
  MillingResult contours = ComputeContours(ob.board.Objects, o.milling);
  std::vector<HpglFile> files = MakeContourFiles(ob.board, contours, o, ctx.language);
  for (const HpglFile& f : files) {
    // A file with no name is the main contour file and goes to -o itself. Named files go beside
    // it: out "cam/top.plt" with name "drill.plt" gives "cam/drill.plt".
    std::string path = f.name.empty() ? out : FolderOf(out) + f.name;
    // Stops at the first failed write; the files written before it stay on disk.
    if (!WriteOutput(path, f.text, ctx)) return kExitUsage;
    std::fprintf(ReportStream(path), "%s\n", path.c_str());
  }
  // The contour count is reported once, after every path has been printed.
  std::fprintf(ReportStream(out), "%zu contours\n", contours.contours.size());
  return kExitOk;
}

// Takes the same mirror, reference, scale and origin options as milling, but has no layer or tool
// settings.
int RunOutline(Context& ctx) {
  auto& a = ctx.args;
  HpglOutlineOptions o;
  std::string problem;
  o.selectedOnly = TakeFlag(a, "--selected");
  o.hpgl.scale03937 = TakeFlag(a, "--scale-03937");
  bool camOrigin = TakeFlag(a, "--cam-origin");
  if (!ParseMirror(a, o.hpgl, problem) || !ParseRefs(a, o.hpgl, problem)) return ExportUsage(OutlineSelf(), problem);
  TProjekt p;
  TPlatine* b = nullptr;
  std::string out;
  if (int rc = TakeBoardAndOutput(ctx, a, OutlineSelf(), p, b, out)) return rc;
  // The unselected check decides whether there is anything to write at all.
  if (!HasOutlineElements(b->Objects, false)) return Fail(Text({"Outline.NoElements", {}}, ctx));
  // If --selected is given but nothing on the outline is selected, the command quietly falls back
  // to all outline elements instead of failing.
  if (o.selectedOnly && !HasOutlineElements(b->Objects, true)) o.selectedOnly = false;
  OutputBoard ob;
  ob.From(*b, camOrigin);
  // The whole outline goes into the single -o file; there are no extra files.
  if (!WriteOutput(out, MakeOutlineFile(ob.board, o), ctx)) return kExitUsage;
  return kExitOk;
}

// Built on first call and kept for the program's run. The option table feeds the help text, and
// RunMilling uses the record for its usage errors.
const ExportCommand& MillingSelf() {
  static const ExportCommand c{
      "milling",
      "isolation-milling contours of a copper layer as HPGL",
      kMillingUsage,
      RunMilling,
      {kBoardOption,
       {"--layer", "C1|C2|I1|I2", "the copper layer to mill around"},
       {"--width", "MM", "milling tool width the contours keep from the copper (0 to 4.99)"},
       {"--text", "outline|single", "unselected texts milled around, or along their strokes"},
       {"--selected-text", "outline|single", "the same for selected texts"},
       {"--selected-only", "", "mill around the selected objects only"},
       {"--mirror", "none|h|v", "mirror horizontally or vertically"},
       {"--pilot", "", "mark the drill holes for centering"},
       {"--ref", "bl,br,tl,tr", "reference holes at these corners (default bl; none for no hole)"},
       {"--drills", "none|one|one-layers|each|mill", "extra drill files: one file, one with a pen per size, one per size, or milled"},
       {"--mill-width", "MM", "tool width for milled drill holes (0 to 4.99)"},
       {"--mill-layer2", "", "milled drill holes on pen 2"},
       {"--scale-03937", "", "0.3937 plotter units per 0.01 mm instead of 0.4"},
       {"--cam-origin", "", "coordinates from the board's origin"},
       {"-o", "OUT.plt", "the contour file to write; extra files go beside it"}}};
  return c;
}
// Built on first call; the record pairs the outline usage text and help table with RunOutline.
const ExportCommand& OutlineSelf() {
  static const ExportCommand c{"outline",
                               "board outline (tracks and circles of layer O) as HPGL",
                               kOutlineUsage,
                               RunOutline,
                               {kBoardOption,
                                {"--selected", "", "only the selected outline elements"},
                                {"--mirror", "none|h|v", "mirror horizontally or vertically"},
                                {"--ref", "bl,br,tl,tr", "reference holes at these corners (default bl)"},
                                {"--scale-03937", "", "0.3937 plotter units per 0.01 mm instead of 0.4"},
                                {"--cam-origin", "", "coordinates from the board's origin"},
                                {"-o", "OUT.plt", "the file to write"}}};
  return c;
}

}  // namespace

// Registers both commands with the export command registry.
TF_CLI_EXPORT(MillingSelf());
TF_CLI_EXPORT(OutlineSelf());

}  // namespace tf::cli

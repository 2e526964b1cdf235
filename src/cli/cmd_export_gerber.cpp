// export gerber: one layer, or every layer with something on it, as Gerber RS-274X.
#include <cstdio>
#include <filesystem>

#include "cli/cli_args.h"
#include "cli/export_registry.h"
#include "cli/project_io.h"
#include "output/gerber_export.h"
#include "output/gerber_set.h"

namespace tf::cli {
namespace {

// Writes one Gerber layer to a file, or with --all writes every enabled layer, the drill file and
// a job file into a folder. Layer-independent flags go into a base GerberExportOptions. The punch,
// mark, invert and mask-length requests are kept in a Request, and LayerOptions merges them into
// each layer's options. It applies a request only where GerberLayerClick enables the control. For
// a single layer a request that does not apply is an error; with --all it is quietly skipped for
// layers it does not fit.
const char* const kUsage =
    "gerber FILE [--board N] --layer C1|S1|C2|S2|I1|I2|O|mask-C1|mask-C2|smd-C1|smd-C2 [--mirror] [--outline] "
    "[--punch] [--mark] [--pads MM|--no-pads] [--smd MM|--no-smd] [--others MM|--no-others] [--invert] "
    "[--cam-origin] [--x2] -o OUT.gbr\n"
    "       traceforge-cli export gerber FILE [--board N] --all [options] -o DIR   (every layer with something on it, "
    "the drill file and a job file, named after FILE: NAME-Copper1.GBR, NAME.DRL, NAME.gbrjob)";

const ExportCommand& Self();

// A mask length switch: "--pads MM" sets it, "--no-pads" clears it.
struct LengthSwitch {
  // An empty on means neither form was given, and the layer keeps its own setting. mm is set only
  // by the form with a value.
  std::optional<bool> on;
  std::optional<double> mm;
};

// "--NAME MM" turns the switch on with a length from lo to hi, and "--no-NAME" turns it off;
// giving both is an error. The 1e-9 margin keeps a boundary value such as 9.99 from failing on
// floating-point rounding. "--no-NAME" has already been removed even when the valued form then
// fails.
bool TakeLength(std::vector<std::string>& args, const std::string& name, double lo, double hi, LengthSwitch& s,
                std::string& problem) {
  std::string v;
  bool off = TakeFlag(args, "--no-" + name);
  if (TakeOption(args, "--" + name, v)) {
    if (off) {
      problem = "--" + name + " and --no-" + name + " together";
      return false;
    }
    auto mm = ParseMm(v);
    if (!mm || *mm < lo - 1e-9 || *mm > hi + 1e-9) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "--%s %s: a length in mm from %.2f to %.2f", name.c_str(), v.c_str(), lo, hi);
      problem = buf;
      return false;
    }
    s.on = true;
    s.mm = *mm;
  } else if (off) {
    s.on = false;
  }
  return true;
}

struct Request {
  bool punch = false, mark = false, invert = false;
  LengthSwitch pads, smd, others;
};

// The options of one layer: the layer button's rules first, then what the command line asked for
// where the dialog would allow it. `strict` reports a switch that does not apply to the layer.
bool LayerOptions(const GerberExportOptions& base, GerberLayer layer, const Request& r, bool strict,
                  GerberExportOptions& o, std::string& problem) {
  // Each call starts from base, so no layer's adjustments carry over to the next.
  o = base;
  o.layer = layer;
  // c tells which controls the layer's button enables for these options.
  GerberOptionControls c = GerberLayerClick(o);
  auto refuse = [&](const char* what, const char* where) {
    problem = std::string(what) + " applies to " + where + " only";
    return false;
  };
  if (r.punch) {
    if (c.punch) {
      o.punch = true;
      // GerberPunchClick receives c, and the mark control is consulted only afterwards, so --mark
      // sees the controls as they are once punching is on.
      GerberPunchClick(o, c);
    } else if (strict) {
      return refuse("--punch", "the copper layers");
    }
  }
  if (r.mark) {
    if (c.mark)
      o.mark = true;
    else if (strict)
      return refuse("--mark", "copper layers with --punch");
  }
  // An absent switch changes nothing. A disabled one is an error only when strict. "--no-X" sets
  // on to false and leaves the length as it was.
  auto apply = [&](const LengthSwitch& s, bool enabled, bool& on, double& mm, const char* name, const char* where) {
    if (!s.on) return true;
    if (!enabled) return strict ? refuse(name, where) : true;
    on = *s.on;
    if (s.mm) mm = *s.mm;
    return true;
  };
  // Checked in the order pads, others, smd; the first refusal stops the rest and sets problem.
  if (!apply(r.pads, c.pads, o.pads, o.padOffsetMm, "--pads/--no-pads", "the solder masks (mask-C1, mask-C2)") ||
      !apply(r.others, c.others, o.others, o.othersOffsetMm, "--others/--no-others",
             "the solder masks (mask-C1, mask-C2)") ||
      !apply(r.smd, c.smd, o.smd, o.smdOffsetMm, "--smd/--no-smd", "the mask layers"))
    return false;
  if (r.invert) {
    if (c.invert)
      o.invert = true;
    else if (strict)
      return refuse("--invert", "the mask layers");
  }
  return true;
}

int RunGerber(Context& ctx) {
  auto& a = ctx.args;
  std::string out, layerCode, problem;
  TakeOption(a, "-o", out);
  const bool all = TakeFlag(a, "--all");
  const bool hasLayer = TakeOption(a, "--layer", layerCode);
  const std::optional<std::string> board = TakeBoardOption(a);
  GerberExportOptions base;
  base.language = ctx.language;
  base.mirror = TakeFlag(a, "--mirror");
  base.outline = TakeFlag(a, "--outline");
  base.camOrigin = TakeFlag(a, "--cam-origin");
  base.modern = TakeFlag(a, "--x2");
  Request r;
  r.punch = TakeFlag(a, "--punch");
  r.mark = TakeFlag(a, "--mark");
  r.invert = TakeFlag(a, "--invert");
  // Pad openings may only be enlarged, from 0.01 to 9.99 mm, while SMD and other openings may also
  // shrink, down to -9.99 mm.
  if (!TakeLength(a, "pads", 0.01, 9.99, r.pads, problem) || !TakeLength(a, "smd", -9.99, 9.99, r.smd, problem) ||
      !TakeLength(a, "others", -9.99, 9.99, r.others, problem))
    return ExportUsage(Self(), problem);
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return ExportUsage(Self(), problem);
  if (out.empty()) return ExportUsage(Self(), "-o OUT is missing");
  // Rejects both --layer and --all, and also neither.
  if (all == hasLayer) return ExportUsage(Self(), "give either --layer or --all");
  std::optional<GerberLayer> layer;
  // The assignment inside the condition leaves layer empty in --all mode, which selects the folder
  // path below.
  if (hasLayer && !(layer = GerberLayerFromCode(layerCode)))
    return ExportUsage(Self(), "unknown layer '" + layerCode + "'");

  TProjekt p;
  TPlatine* b = LoadBoard(file, board, p, ctx);
  if (!b) return kExitUsage;
  // enabled is indexed by layer and marks the layers that have something to export.
  const GerberLayerSet enabled = GerberLayersEnabled(b->Objects);

  // On failure, FailOutput reports the message. On success, the writer's message goes to the
  // stream ReportStream chooses for this path.
  auto write = [&](const GerberExportOptions& o, const std::string& path) {
    ExportResult res = PlotteGerberfile(*b, o, path);
    if (!res.ok) {
      FailOutput(path, res.message, ctx);
      return false;
    }
    std::fprintf(ReportStream(path), "%s: %s\n", path.c_str(), Text(res.message, ctx).c_str());
    return true;
  };

  const auto inner = [](GerberLayer l) { return l == GerberLayer::I1 || l == GerberLayer::I2; };
  if (layer) {
    // An inner layer on a board whose inner layers are off is refused rather than written empty.
    if (inner(*layer) && !b->InnerLayers)
      return Fail(file + ": the board has no inner layers (they are switched off); " + layerCode + " is not written");
    if (!enabled[size_t(*layer)])
      return Fail(file + ": the board has nothing to export on " + layerCode);
    GerberExportOptions o;
    if (!LayerOptions(base, *layer, r, true, o, problem)) return ExportUsage(Self(), problem);
    return write(o, out) ? kExitOk : kExitUsage;
  }

  // In --all mode LayerOptions would skip --mark silently, so --mark without --punch is rejected
  // here explicitly.
  if (r.mark && !r.punch) return ExportUsage(Self(), "--mark needs --punch");
  GerberSetOptions set;
  // The set is named from the input file's stem, as in NAME-Copper1.GBR.
  set.name = GerberSetName(std::filesystem::path(file).stem().string());
  set.gerber = base;
  // The creation date is taken once, so every file of the set carries the same one.
  if (base.modern) set.gerber.creationDate = GerberCreationDate();
  // Called for each layer of the set. It builds on set.gerber, so the shared creation date is
  // included, and it is not strict, so refusals and their messages are dropped.
  set.layerOptions = [&](GerberLayer l) {
    GerberExportOptions o;
    std::string ignored;
    LayerOptions(set.gerber, l, r, false, o, ignored);
    return o;
  };
  // The drill file follows the Gerber files in its format (--x2) and its origin (--cam-origin).
  set.drillOptions.modern = base.modern;
  set.drillOptions.camOrigin = base.camOrigin;
  // Any failure is reported as one message, and the names of the written files come back in
  // res.written.
  const GerberSetResult res = WriteGerberSet(*b, set, out);
  // A two-layer board has no inner copper to make: "every layer" means every layer it has.
  if (!res.result.ok) return Fail(Text(res.result.message, ctx));
  // Each written name is printed joined to the output folder.
  for (const std::string& name : res.written) std::printf("%s\n", (std::filesystem::path(out) / name).string().c_str());
  return kExitOk;
}

// The options listed here are checked by export against unknown arguments and printed by its
// --help.
const ExportCommand& Self() {
  static const ExportCommand c{
      "gerber",
      "Gerber RS-274X files of the board's layers and masks",
      kUsage,
      RunGerber,
      {kBoardOption,
       {"--layer", "L", "the layer or mask to write: C1 S1 C2 S2 I1 I2 O mask-C1 mask-C2 smd-C1 smd-C2"},
       {"--all", "", "every layer with something on it, the drill file and a job file naming them, into the folder -o"},
       {"--mirror", "", "mirror left to right"},
       {"--outline", "", "add the board rectangle with a 0.20 mm line"},
       {"--punch", "", "punch the drill holes out of the copper"},
       {"--mark", "", "punch 0.30 mm marks instead of the full holes (with --punch)"},
       {"--pads", "MM", "solder mask: pad openings enlarged by this much (0.01 to 9.99)"},
       {"--no-pads", "", "solder mask: no pad openings"},
       {"--smd", "MM", "masks: SMD pad openings enlarged by this much (-9.99 to 9.99)"},
       {"--no-smd", "", "masks: no SMD pad openings"},
       {"--others", "MM", "solder mask: openings of other objects enlarged by this much (-9.99 to 9.99)"},
       {"--no-others", "", "solder mask: no openings for other objects"},
       {"--invert", "", "masks as clear openings in a dark board"},
       {"--cam-origin", "", "coordinates from the board's origin"},
       {"--x2", "", "current Gerber and drill files with attributes"},
       {"-o", "OUT", "the file to write, or the folder with --all"}}};
  return c;
}

}  // namespace

TF_CLI_EXPORT(Self());

}  // namespace tf::cli

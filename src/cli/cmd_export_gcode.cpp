// export gcode: isolation, drilling, cut-out and clearing for G-code mills.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/cli_args.h"
#include "cli/export_registry.h"
#include "cli/project_io.h"
#include "output/gcode_writer.h"

namespace tf::cli {
namespace {

// Makes a G-code program for one job on one board and writes it to one or more files. The job is
// read first because it sets the defaults. Then, in order, come the layer, the machine profile,
// the dialect, the tool, the numeric settings and the switches, so each later step overrides the
// earlier ones. After the board is loaded, CheckGcodeOptions validates the settings.
// MakeGcodeProgram builds the program, WriteGcode splits it into files, and each written path is
// printed, followed by an estimate of time and distances.
const char* const kUsage =
    "gcode FILE [--board N] --job isolation|drill|outline|clearing [--layer C1|C2|I1|I2] "
    "[--dialect grbl|linuxcnc|marlin] [--tool endmill:D|vbit:TIP:ANGLE] [--depth MM] [--step-down MM] "
    "[--passes N] [--overlap PCT] [--conventional] [--feed MM_MIN] [--plunge MM_MIN] [--spindle RPM] "
    "[--mirror none|h|v] [--ref bl,br,tl,tr] [--peck MM] [--max-drill MM] [--tabs N] [--tab-spacing MM] "
    "[--tab-width MM] [--tab-height MM] [--clearing rings|lines] [--profile FILE] [--save-profile FILE] "
    "-o OUT.nc";

const ExportCommand& Self();

int Usage(const std::string& problem) { return ExportUsage(Self(), problem); }

// "--flag MM": false with a message when present but not a number.
bool TakeNumber(std::vector<std::string>& a, const char* flag, double& target, std::string& problem) {
  // When the flag is absent, target keeps its value and the result is true, so defaults survive.
  std::string v;
  if (!TakeOption(a, flag, v)) return true;
  auto n = ParseMm(v);
  if (!n) {
    problem = std::string(flag) + " takes a number (got '" + v + "')";
    return false;
  }
  target = *n;
  return true;
}

// Reads the whole file as bytes. The result is false only when the file cannot be opened.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

// Names used in the program title. The empty fallback covers values outside the enum.
const char* JobName(GcodeJob j) {
  switch (j) {
    case GcodeJob::Isolation: return "isolation";
    case GcodeJob::Drill: return "drilling";
    case GcodeJob::Outline: return "cut-out";
    case GcodeJob::Clearing: return "clearing";
  }
  return "";
}

int Run(Context& ctx) {
  auto& a = ctx.args;
  GcodeOptions o;
  std::string v, problem;
  // --job is required and comes first, because the non-milling defaults below depend on it.
  if (!TakeOption(a, "--job", v)) return Usage("--job is missing");
  if (v == "isolation") o.job = GcodeJob::Isolation;
  else if (v == "drill") o.job = GcodeJob::Drill;
  else if (v == "outline") o.job = GcodeJob::Outline;
  else if (v == "clearing") o.job = GcodeJob::Clearing;
  else return Usage("unknown job '" + v + "'");
  const bool milling = o.job == GcodeJob::Isolation || o.job == GcodeJob::Clearing;
  if (!milling) {  // drill bits and cut-out mills go through the board
    // Drilling and cut-out default to a 1 mm end mill, 1.8 mm deep, and the outline to 0.6 mm per
    // level. --tool, --depth and --step-down are read later and still override these values.
    o.tool.kind = ToolKind::EndMill;
    o.tool.diameter = 1.0;
    o.depth = 1.8;
    if (o.job == GcodeJob::Outline) o.stepDown = 0.6;
  }
  if (TakeOption(a, "--layer", v)) {
    if (v == "C1") o.layer = kC1;
    else if (v == "C2") o.layer = kC2;
    else if (v == "I1") o.layer = kI1;
    else if (v == "I2") o.layer = kI2;
    else return Usage("unknown layer '" + v + "'");
  }
  // The profile first, so that the flags below override its values.
  std::string profilePath, saveProfile;
  if (TakeOption(a, "--profile", profilePath)) {
    std::string text;
    // A profile that cannot be read or parsed ends the command with Fail rather than a usage
    // message.
    if (!ReadText(profilePath, text)) return Fail("cannot read the profile '" + profilePath + "'");
    ProfileParse pp = ParseProfile(text);
    if (!pp.ok) return Fail(profilePath + ": " + pp.problem);
    o.profile = pp.profile;
  }
  // Only the path is recorded here. The profile is written after the G-code, with every override
  // applied.
  TakeOption(a, "--save-profile", saveProfile);
  if (TakeOption(a, "--dialect", v)) {
    auto d = ParseDialect(v);
    if (!d) return Usage("unknown dialect '" + v + "'");
    // Without a profile file, --dialect resets the whole profile to that dialect's defaults. With
    // one, only the dialect changes. Either way, the feed, spindle, height and dwell flags read
    // below still override.
    if (profilePath.empty()) o.profile = DefaultProfile(*d);
    o.profile.dialect = *d;
  }
  if (TakeOption(a, "--tool", v)) {
    auto t = ParseToolText(v);
    if (!t) return Usage("--tool takes endmill:D or vbit:TIP:ANGLE (got '" + v + "')");
    o.tool = *t;
  }
  // This looks for --step-down before TakeNumber removes it, to learn whether the user gave a step
  // for the outline default below.
  const bool stepGiven = std::find(a.begin(), a.end(), std::string("--step-down")) != a.end();
  // Passes and tabs are parsed as numbers with decimals, so that fractional input can be detected
  // and rejected.
  double passes = o.passes, tabs = o.tabs;
  // The chain stops at the first bad flag, and problem holds that flag's message.
  if (!TakeNumber(a, "--depth", o.depth, problem) || !TakeNumber(a, "--step-down", o.stepDown, problem) ||
      !TakeNumber(a, "--passes", passes, problem) || !TakeNumber(a, "--overlap", o.overlap, problem) ||
      !TakeNumber(a, "--feed", o.profile.feed, problem) || !TakeNumber(a, "--plunge", o.profile.plungeFeed, problem) ||
      !TakeNumber(a, "--spindle", o.profile.spindle, problem) || !TakeNumber(a, "--peck", o.peck, problem) ||
      !TakeNumber(a, "--max-drill", o.maxDrill, problem) || !TakeNumber(a, "--tabs", tabs, problem) ||
      !TakeNumber(a, "--tab-spacing", o.tabSpacing, problem) || !TakeNumber(a, "--tab-width", o.tabWidth, problem) ||
      !TakeNumber(a, "--tab-height", o.tabHeight, problem) || !TakeNumber(a, "--safe-z", o.profile.safeZ, problem) ||
      !TakeNumber(a, "--travel-z", o.profile.travelZ, problem) || !TakeNumber(a, "--dwell", o.profile.dwell, problem))
    return Usage(problem);
  // For example, "--passes 2.5" is rejected here, while "--passes 3" passes.
  if (passes != std::floor(passes) || tabs != std::floor(tabs)) return Usage("--passes and --tabs take whole numbers");
  // Clamping before the int conversion keeps it defined for any parsed value; for example, 1e12
  // passes become 1000.
  o.passes = int(std::clamp(passes, -1.0, 1000.0));
  o.tabs = int(std::clamp(tabs, -1.0, 100000.0));
  // When the user gave no step, the outline steps 0.6 mm or its whole depth if shallower. --depth
  // 0.4 gives 0.4, and --depth 1.8 gives 0.6. This must run after --depth is read.
  if (!stepGiven && o.job == GcodeJob::Outline) o.stepDown = std::min(0.6, o.depth);
  // Climb milling is the default; --conventional turns it off.
  o.climb = !TakeFlag(a, "--conventional");
  if (TakeOption(a, "--tool-change", v)) {
    if (v != "pause" && v != "files") return Usage("--tool-change takes pause or files");
    o.profile.toolChangeFiles = v == "files";
  }
  if (TakeOption(a, "--clearing", v)) {
    if (v != "rings" && v != "lines") return Usage("--clearing takes rings or lines");
    o.clearingLines = v == "lines";
  }
  if (TakeOption(a, "--mirror", v)) {
    if (v == "none") o.mirror = GcodeMirror::None;
    else if (v == "h") o.mirror = GcodeMirror::Horizontal;
    else if (v == "v") o.mirror = GcodeMirror::Vertical;
    else return Usage("unknown mirror '" + v + "'");
  }
  // This takes a comma list of corners, such as "bl,tr". Repeats are harmless, "none" adds
  // nothing, and any other word fails. Given corners are switched on and none are switched off.
  if (TakeOption(a, "--ref", v)) {
    std::stringstream ss(v);
    for (std::string r; std::getline(ss, r, ',');) {
      if (r == "tl") o.refHoles[kGRefTopLeft] = true;
      else if (r == "tr") o.refHoles[kGRefTopRight] = true;
      else if (r == "bl") o.refHoles[kGRefBottomLeft] = true;
      else if (r == "br") o.refHoles[kGRefBottomRight] = true;
      else if (r != "none") return Usage("unknown reference corner '" + r + "'");
    }
  }
  std::string out;
  TakeOption(a, "-o", out);
  const std::optional<std::string> board = TakeBoardOption(a);
  // This runs after every option has been taken, so only the board file should remain.
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return Usage(problem);
  if (out.empty()) return Usage("-o OUT.nc is missing");

  TProjekt p;
  TPlatine* b = LoadBoard(file, board, p, ctx);
  if (!b) return kExitUsage;
  // The settings are checked against the loaded board before any file is written.
  ExportResult check = CheckGcodeOptions(o, *b);
  if (!check.ok) return Fail(Text(check.message, ctx));

  GcodeProgram program = MakeGcodeProgram(*b, o);
  // The non-empty entries at 1, 3, 5 and 6 name the copper layers, and o.layer indexes this table
  // for the title.
  const char* layers[] = {"", "C1", "", "C2", "", "I1", "I2"};
  std::string title = std::string(JobName(o.job));
  // For example, "isolation C1, mirrored horizontally". Drilling and cut-out titles carry no
  // layer.
  if (milling) title += std::string(" ") + layers[o.layer];
  if (o.mirror != GcodeMirror::None) title += o.mirror == GcodeMirror::Horizontal ? ", mirrored horizontally" : ", mirrored vertically";
  // WriteGcode can return several files, one per suffix. A write failure stops the loop, and files
  // already written remain.
  for (const GcodeFile& f : WriteGcode(program, o, title)) {
    const std::string path = GcodeFileName(out, f.suffix);
    if (!WriteOutput(path, f.text, ctx)) return kExitUsage;
    std::printf("%s\n", path.c_str());
  }
  if (!saveProfile.empty()) {
    if (!WriteOutput(saveProfile, FormatProfile(o.profile), ctx)) return kExitUsage;
    std::printf("%s\n", saveProfile.c_str());
  }
  // The estimate uses the program in memory, so it describes the whole job whether it was written
  // to one file or several.
  const GcodeEstimate e = EstimateProgram(program, o);
  std::printf("%s\n", Tr("Gcode.Estimate", ctx.language, {FormatDuration(e.seconds)}).c_str());
  std::printf("cut %.1f mm, air %.1f mm\n", e.cutMm, e.airMm);
  return kExitOk;
}

// The options listed here are checked by export against unknown arguments and printed by its
// --help.
const ExportCommand& Self() {
  static const ExportCommand c{
      "gcode",
      "isolation milling, drilling, cut-out or clearing as G-code (GRBL, LinuxCNC, Marlin)",
      kUsage,
      Run,
      {kBoardOption,
       {"--job", "isolation|drill|outline|clearing", "isolation rings around the copper, the drill holes, the board cut-out, or all copper between the objects milled away"},
       {"--layer", "C1|C2|I1|I2", "the copper layer to isolate or clear (default C1)"},
       {"--dialect", "grbl|linuxcnc|marlin", "the machine's G-code (default grbl: GRBL 1.1 words only)"},
       {"--tool", "endmill:D|vbit:TIP:ANGLE", "flat end mill of diameter D mm, or V-bit with tip width and included angle (default vbit:0.1:30; drill and outline: endmill:1)"},
       {"--depth", "MM", "cut depth below the surface (default 0.1; drill and outline 1.8)"},
       {"--step-down", "MM", "depth per level; 0 cuts the whole depth at once (outline default 0.6)"},
       {"--passes", "N", "isolation rings, 1 to 10 (default 1)"},
       {"--overlap", "PCT", "share of the tool width neighbouring rings overlap, 0 to below 100 (default 25)"},
       {"--conventional", "", "conventional milling instead of climb milling (spindle turning clockwise)"},
       {"--feed", "MM_MIN", "cutting feed in XY (default 150)"},
       {"--plunge", "MM_MIN", "plunge feed in Z (default 60)"},
       {"--spindle", "RPM", "spindle speed (default 10000)"},
       {"--safe-z", "MM", "height for start, end and tool changes (default 5)"},
       {"--travel-z", "MM", "height for moves between cuts (default 1)"},
       {"--dwell", "S", "wait after the spindle starts (default 1)"},
       {"--mirror", "none|h|v", "mirror for the bottom side about the middle of the objects, horizontally or vertically"},
       {"--ref", "bl,br,tl,tr", "reference holes at these corners, at the same machine position in every file and on both sides"},
       {"--peck", "MM", "drill in pecks of this depth (default 0: one plunge)"},
       {"--max-drill", "MM", "largest drill bit; larger holes are milled with --tool along a helix (default 1.5)"},
       {"--tool-change", "pause|files", "a pause with a message between tools, or one file per tool (OUT-T1.nc, ...)"},
       {"--tabs", "N", "holding tabs of the cut-out (default 4; 0 for none)"},
       {"--tab-spacing", "MM", "a tab every MM along the outline instead of a count"},
       {"--tab-width", "MM", "board left standing per tab (default 2)"},
       {"--tab-height", "MM", "tab height above the bottom of the cut (default 0.5)"},
       {"--clearing", "rings|lines", "clear with rings around the copper or with parallel lines (default rings)"},
       {"--profile", "FILE", "machine profile to read (dialect, heights, feeds, spindle, dwell, tool change)"},
       {"--save-profile", "FILE", "write the machine profile in effect to FILE"},
       {"-o", "OUT.nc", "the file to write"}}};
  return c;
}

}  // namespace

TF_CLI_EXPORT(Self());

}  // namespace tf::cli

/*
 * Converts milling settings to and from text, expands a job set into the files to write, and
 * checks options against a board. Tools travel as "endmill:d" or "vbit:tip:angle", and machine
 * profiles as "key = value" lines. Profiles are formatted and parsed from one table of member
 * pointers, so both sides always agree on the numeric keys. ExpandJobs turns a GcodeJobSet into
 * NamedJob entries, and CheckGcodeOptions reports the first bad value as an ExportResult failure.
 * To do that it asks the drill list, the cut-out path and the milling-element test about the
 * board.
 */
#include "output/gcode_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "output/excellon.h"
#include "output/gcode_paths.h"
#include "output/milling_contours.h"

namespace tf {

// An end mill cuts its diameter at any depth; a V-bit widens by 2·depth·tan(angle/2). Example: tip
// 0.1, 30°, depth 0.1 gives 0.1 + 0.2·0.268 ≈ 0.154 mm. A negative depth counts as 0 and gives the
// tip width.
double ToolWidthAt(const MillTool& tool, double depth) {
  if (tool.kind == ToolKind::EndMill) return tool.diameter;
  return tool.tip + 2.0 * std::max(0.0, depth) * std::tan(tool.angle / 2.0 * kPi / 180.0);
}

// Rounds to four decimals, then strips trailing zeros and a bare dot: 0.8 → "0.8000" → "0.8", 30 →
// "30". "%.4f" always writes a dot, so the stripping stops there.
static std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string ToolText(const MillTool& tool) {
  if (tool.kind == ToolKind::EndMill) return "endmill:" + Num(tool.diameter);
  return "vbit:" + Num(tool.tip) + ":" + Num(tool.angle);
}

// The whole string must be a finite number: "1.5x", "inf" and "nan" are refused, as is an empty
// string.
static std::optional<double> Number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<MillTool> ParseToolText(const std::string& text) {
  std::vector<std::string> f;
  std::stringstream ss(text);
  // getline yields no trailing empty field, so "endmill:" splits into one field and is refused by
  // the size checks.
  for (std::string part; std::getline(ss, part, ':');) f.push_back(part);
  MillTool t;
  if (f.size() == 2 && f[0] == "endmill") {
    auto d = Number(f[1]);
    if (!d) return std::nullopt;
    t.kind = ToolKind::EndMill;
    t.diameter = *d;
    return t;
  }
  if (f.size() == 3 && f[0] == "vbit") {
    auto tip = Number(f[1]), angle = Number(f[2]);
    if (!tip || !angle) return std::nullopt;
    t.kind = ToolKind::VBit;
    t.tip = *tip;
    t.angle = *angle;
    return t;
  }
  return std::nullopt;
}

// Only the G0 speed used by the time estimate differs between dialects; Grbl keeps the struct's
// 800.
GcodeProfile DefaultProfile(GcodeDialect d) {
  GcodeProfile p;
  p.dialect = d;
  if (d == GcodeDialect::LinuxCnc) p.rapidFeed = 2000;
  if (d == GcodeDialect::Marlin) p.rapidFeed = 1500;
  return p;
}

const char* DialectName(GcodeDialect d) {
  switch (d) {
    case GcodeDialect::Grbl: return "grbl";
    case GcodeDialect::LinuxCnc: return "linuxcnc";
    case GcodeDialect::Marlin: return "marlin";
  }
  // Reached only for a value outside the enumerators.
  return "grbl";
}

// Matches against DialectName itself, so the spellings live in one place; the match is
// case-sensitive.
std::optional<GcodeDialect> ParseDialect(const std::string& name) {
  for (GcodeDialect d : {GcodeDialect::Grbl, GcodeDialect::LinuxCnc, GcodeDialect::Marlin})
    if (name == DialectName(d)) return d;
  return std::nullopt;
}

namespace {

// A pointer to a double member, letting FormatProfile and ParseProfile walk the same list of
// numeric keys.
struct ProfileKey {
  const char* key;
  double GcodeProfile::*value;
};
constexpr ProfileKey kKeys[] = {
    {"safe_z", &GcodeProfile::safeZ},         {"travel_z", &GcodeProfile::travelZ},
    {"feed", &GcodeProfile::feed},            {"plunge_feed", &GcodeProfile::plungeFeed},
    {"rapid_feed", &GcodeProfile::rapidFeed}, {"spindle", &GcodeProfile::spindle},
    {"dwell", &GcodeProfile::dwell},
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

// Its output reads back through ParseProfile, which skips the '#' header. Numbers pass through
// Num, so digits past the fourth decimal are lost on the round trip.
std::string FormatProfile(const GcodeProfile& p) {
  std::string s = "# Traceforge G-code machine profile\n";
  s += std::string("dialect = ") + DialectName(p.dialect) + "\n";
  for (const ProfileKey& k : kKeys) s += std::string(k.key) + " = " + Num(p.*k.value) + "\n";
  s += std::string("tool_change = ") + (p.toolChangeFiles ? "files" : "pause") + "\n";
  return s;
}

// Starts from the struct defaults: a key left out keeps its default, and a repeated key takes its
// last value. The first bad line ends the parse with ok false and a "line N: ..." problem. A line
// without '=' is taken whole as the key with an empty value.
ProfileParse ParseProfile(const std::string& text) {
  ProfileParse r;
  std::stringstream ss(text);
  int lineNo = 0;
  for (std::string line; std::getline(ss, line);) {
    ++lineNo;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    std::string key = eq == std::string::npos ? line : Trim(line.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : Trim(line.substr(eq + 1));
    bool known = false;
    if (key == "dialect") {
      auto d = ParseDialect(value);
      if (!d) return {false, {}, "line " + std::to_string(lineNo) + ": unknown dialect '" + value + "'"};
      r.profile.dialect = *d;
      known = true;
    } else if (key == "tool_change") {
      if (value != "files" && value != "pause")
        return {false, {}, "line " + std::to_string(lineNo) + ": tool_change takes files or pause"};
      r.profile.toolChangeFiles = value == "files";
      known = true;
    }
    // Also runs for "dialect" and "tool_change", but no table key has those names, so nothing is
    // read twice.
    for (const ProfileKey& k : kKeys) {
      if (key != k.key) continue;
      auto v = Number(value);
      if (!v) return {false, {}, "line " + std::to_string(lineNo) + ": " + key + " takes a number"};
      r.profile.*k.value = *v;
      known = true;
    }
    if (!known) return {false, {}, "line " + std::to_string(lineNo) + ": unknown key '" + key + "'"};
  }
  // Empty or comment-only text is accepted and yields the default profile.
  r.ok = true;
  return r;
}

// Files come out as C1 isolation, C1 clearing, C2 isolation, C2 clearing, drilling, cut-out.
// Example: isoC1 with clearing, drill and outline gives "-C1", "-clearing-C1", "-drill",
// "-outline".
std::vector<NamedJob> ExpandJobs(const GcodeJobSet& set) {
  std::vector<NamedJob> jobs;
  for (int side : {kC1, kC2}) {
    const bool bottom = side == kC2;
    if (!(bottom ? set.isoC2 : set.isoC1)) continue;
    // Copied fresh per side; the clearing job reuses this copy with only the job changed.
    GcodeOptions o = set.base;
    o.layer = side;
    o.mirror = bottom ? set.bottomMirror : GcodeMirror::None;
    o.job = GcodeJob::Isolation;
    const std::string name = bottom ? "C2" : "C1";
    jobs.push_back({"-" + name, "isolation " + name, o});
    if (set.clearing) {
      o.job = GcodeJob::Clearing;
      jobs.push_back({"-clearing-" + name, "clearing " + name, o});
    }
  }
  GcodeOptions through = set.base;
  through.tool = set.throughTool;
  through.depth = set.throughDepth;
  // Keeps the through jobs within CheckGcodeOptions' rule stepDown <= depth: 2.0 with depth 1.8
  // becomes 1.8.
  through.stepDown = std::min(set.throughStepDown, set.throughDepth);
  // Drilled and cut from the top unless only the bottom is isolated.
  through.mirror = set.isoC2 && !set.isoC1 ? set.bottomMirror : GcodeMirror::None;
  if (set.drill) {
    through.job = GcodeJob::Drill;
    jobs.push_back({"-drill", "drilling", through});
  }
  if (set.outline) {
    through.job = GcodeJob::Outline;
    jobs.push_back({"-outline", "cut-out", through});
  }
  return jobs;
}

// Checks run in a fixed order and the first failure is returned. Tests are written as !(x > 0) so
// that NaN fails too.
ExportResult CheckGcodeOptions(const GcodeOptions& o, const TPlatine& board) {
  const GcodeProfile& p = o.profile;
  if (!(o.depth > 0)) return ExportResult::Failure("Gcode.DepthPositive");
  if (o.stepDown < 0 || o.stepDown > o.depth) return ExportResult::Failure("Gcode.StepDown");
  if (o.tool.kind == ToolKind::VBit && !(o.tool.angle >= 10 && o.tool.angle <= 150))
    return ExportResult::Failure("Gcode.VbitAngle");
  if (o.tool.kind == ToolKind::VBit ? !(o.tool.tip >= 0) : !(o.tool.diameter > 0))
    return ExportResult::Failure("Gcode.ToolSize");
  if (!(o.overlap >= 0 && o.overlap < 100)) return ExportResult::Failure("Gcode.Overlap");
  if (o.passes < 1 || o.passes > 10) return ExportResult::Failure("Gcode.Passes");
  if (!(p.feed > 0 && p.plungeFeed > 0 && p.spindle > 0 && p.rapidFeed > 0 && p.dwell >= 0))
    return ExportResult::Failure("Gcode.Feeds");
  if (!(p.safeZ > 0 && p.travelZ > 0)) return ExportResult::Failure("Gcode.SafeZ");
  if (!(o.peck >= 0 && o.maxDrill >= 0)) return ExportResult::Failure("Gcode.Peck");
  // Measured at the full depth, the widest a V-bit gets.
  const double width = ToolWidthAt(o.tool, o.depth);
  if (!(width > 0)) return ExportResult::Failure("Gcode.ToolSize");
  // Board sizes are in hundredths of a millimetre, so width·100 converts the tool width. Example:
  // a 50 mm (5000-unit) side fails once the tool is 50 mm wide.
  if (width * 100 >= std::min(board.SizeX, board.SizeY)) {
    char w[32];
    std::snprintf(w, sizeof w, "%.3f", width);
    return ExportResult::Failure("Gcode.ToolTooWide", {w});
  }
  // The tab height must stay below the cut depth, or the tab would be as thick as the board. The
  // check applies only when tabs are asked for by count or spacing.
  if (o.job == GcodeJob::Outline &&
      (o.tabs < 0 || o.tabSpacing < 0 || o.tabWidth < 0 || o.tabHeight < 0 ||
       ((o.tabs > 0 || o.tabSpacing > 0) && o.tabHeight >= o.depth)))
    return ExportResult::Failure("Gcode.TabValues");
  // PlaceTabs needs one straight edge at least tab width plus tool width long. This check refuses
  // a tab that could fit on no edge.
  if (o.job == GcodeJob::Outline && o.tabWidth > 0 && (o.tabs > 0 || o.tabSpacing > 0)) {
    const double longest = LongestOutlineEdge(board, o);
    if (o.tabWidth + width > longest) {
      char a[32], b[32];
      std::snprintf(a, sizeof a, "%.3f", o.tabWidth + width);
      std::snprintf(b, sizeof b, "%.3f", longest);
      return ExportResult::Failure("Gcode.TabTooWide", {a, b});
    }
  }
  // Counts the holes of both plain and through-plated pads; a reference hole alone also gives the
  // drill job work.
  if (o.job == GcodeJob::Drill && DrillDiameters(board.Objects, true, true).empty() &&
      !(o.refHoles[0] || o.refHoles[1] || o.refHoles[2] || o.refHoles[3]))
    return ExportResult::Failure("Gcode.NoHoles");
  if (o.job == GcodeJob::Isolation || o.job == GcodeJob::Clearing) {
    MillingOptions m;
    m.layer = o.layer;
    if (!HasMillingElements(board.Objects, m, false)) return ExportResult::Failure("Milling.NoElements");
  }
  // A default ExportResult is ok.
  return {};
}

}  // namespace tf

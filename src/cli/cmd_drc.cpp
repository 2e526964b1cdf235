// drc: the design rule check of one board; one line per finding, or JSON.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli.h"
#include "cli/cli_args.h"
#include "cli/project_io.h"
#include "connect/drc.h"
#include "edit/drc_settings.h"
#include "util/rounding.h"

namespace tf::cli {
namespace {

// Runs the design rule check on one board and prints each finding as a tab-separated line or as
// JSON, then a caption. The limits start from the defaults of DrcLimits, are then replaced by the
// "DRC" section of an --ini file and are finally changed by each --set in turn, so a --set always
// wins over the file. Lengths are held as integer hundredths of a millimetre: RoundI(mm * 100)
// brings them in and Mm divides by 100 for output. The exit status is a failure when the check
// stopped, the findings code when anything was found, and success otherwise.
const char* const kUsage =
    "drc FILE [--board N] [--window X1,Y1,X2,Y2] [--ini SETTINGS.INI] [--set Key=Value ...] [--json]\n"
    "  --window  check only the findings meeting this rectangle (board coordinates in mm, y upwards)\n"
    "  --ini     read the switches and limits from the section \"DRC\" of a settings file\n"
    "  --set     Kupfer, Bohrungen, BohrMin, BohrMax, TrackMin, RingMin, BestMin, SilkOnPad, HoleOnSMD,\n"
    "            PadOhneLS, LSFremd = 0|1; WKupfer, WBohrungen, WBohrMin, WBohrMax, WTrackMin, WRingMin,\n"
    "            WBestMin = limit in mm";

// Maps layer numbers 1 to 7 to their short names. Index 0 and any out-of-range number give "?", so
// a bad layer never reads past the table.
const char* LayerName(int layer) {
  static const char* const names[] = {"?", "C1", "S1", "C2", "S2", "I1", "I2", "O"};
  return layer >= 1 && layer <= 7 ? names[layer] : "?";
}

// Applies one Key=Value to l, splitting at the first '='. Keys must match exactly, including case.
// Switches accept only "0" or "1". Limits accept 0 to 99.99 mm and are stored in hundredths, so
// "WTrackMin=1.5" stores 150. On a missing '=', a bad value or an unknown key, l is left unchanged
// and problem holds the message.
bool SetLimit(DrcLimits& l, const std::string& assignment, std::string& problem) {
  size_t eq = assignment.find('=');
  if (eq == std::string::npos) {
    problem = "--set takes Key=Value, not '" + assignment + "'";
    return false;
  }
  const std::string key = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  struct Switch {
    const char* key;
    // A pointer to a member lets each table row name the field it writes, through l.*s.field.
    bool DrcLimits::*field;
  };
  struct Limit {
    const char* key;
    int32_t DrcLimits::*field;
  };
  static const Switch switches[] = {{"Kupfer", &DrcLimits::Kupfer},       {"Bohrungen", &DrcLimits::Bohrungen},
                                    {"BohrMin", &DrcLimits::BohrMin},     {"BohrMax", &DrcLimits::BohrMax},
                                    {"TrackMin", &DrcLimits::TrackMin},   {"RingMin", &DrcLimits::RingMin},
                                    {"BestMin", &DrcLimits::BestMin},     {"SilkOnPad", &DrcLimits::SilkOnPad},
                                    {"HoleOnSMD", &DrcLimits::HoleOnSMD}, {"PadOhneLS", &DrcLimits::PadOhneLS},
                                    {"LSFremd", &DrcLimits::LSFremd}};
  static const Limit limits[] = {{"WKupfer", &DrcLimits::WKupfer},     {"WBohrungen", &DrcLimits::WBohrungen},
                                 {"WBohrMin", &DrcLimits::WBohrMin},   {"WBohrMax", &DrcLimits::WBohrMax},
                                 {"WTrackMin", &DrcLimits::WTrackMin}, {"WRingMin", &DrcLimits::WRingMin},
                                 {"WBestMin", &DrcLimits::WBestMin}};
  for (const Switch& s : switches) {
    if (key != s.key) continue;
    if (value != "0" && value != "1") {
      problem = key + " takes 0 or 1";
      return false;
    }
    // Only "1" turns a switch on; "0" is the only other value that gets this far.
    l.*s.field = value == "1";
    return true;
  }
  for (const Limit& s : limits) {
    if (key != s.key) continue;
    std::optional<double> mm = ParseMm(value);
    // The panel takes 0.00 to 99.99 mm.
    if (!mm || *mm < 0 || *mm > 99.99) {
      problem = key + " takes a length from 0 to 99.99 mm";
      return false;
    }
    // For example, 0.25 mm is stored as 25.
    l.*s.field = RoundI(*mm * 100);
    return true;
  }
  problem = "unknown check setting '" + key + "'";
  return false;
}

// Accepts exactly four comma-separated millimetre values. A fifth part fails at the n == 4 check,
// before anything is written past v. On failure area is not touched.
bool ParseWindow(const std::string& text, IntRect& area) {
  std::stringstream in(text);
  std::string part;
  double v[4];
  int n = 0;
  while (std::getline(in, part, ',')) {
    if (n == 4) return false;
    std::optional<double> mm = ParseMm(part);
    // The limit of 1e6 mm keeps v * 100 (at most 1e8) well inside int32_t before RoundI.
    if (!mm || std::fabs(*mm) > 1e6) return false;
    v[n++] = *mm;
  }
  if (n != 4) return false;
  area = {RoundI(v[0] * 100), RoundI(v[1] * 100), RoundI(v[2] * 100), RoundI(v[3] * 100)};
  // NormalizeRect is applied before use, so the corners need not be given in any particular order.
  NormalizeRect(area);
  return true;
}

double Mm(int32_t v) { return v / 100.0; }

// Every option is removed from the arguments first, so that SinglePositional sees only the board
// file and rejects anything left over.
int RunDrc(Context& ctx) {
  auto& a = ctx.args;
  std::string window, ini, problem;
  const std::optional<std::string> board = TakeBoardOption(a);
  const bool hasWindow = TakeOption(a, "--window", window);
  const bool hasIni = TakeOption(a, "--ini", ini);
  const bool json = TakeFlag(a, "--json");
  std::vector<std::string> sets = TakeOptions(a, "--set");
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return Fail("drc: " + problem + "\nusage: " + kUsage);

  DrcLimits limits;
  if (hasIni) {
    // Silently checking with the defaults would pass boards the user's limits reject.
    std::ifstream readable(ini, std::ios::binary);
    std::error_code ec;
    if (!readable || !std::filesystem::is_regular_file(ini, ec)) return Fail(Text({"FileNotReadable", {ini}}, ctx));
    // Loaded limits replace the defaults as a whole, before any --set is applied.
    limits = LoadDrcLimits(IniFile(ini));
  }
  for (const std::string& s : sets)
    if (!SetLimit(limits, s, problem)) return Fail("drc: " + problem);
  IntRect area;
  // The window is parsed before the board is loaded, so bad syntax fails without reading the file.
  if (hasWindow && !ParseWindow(window, area)) return Fail("drc: --window takes X1,Y1,X2,Y2 in mm");

  TProjekt p;
  // A failed load returns the usage code; LoadBoard is given ctx for its own reporting.
  if (!LoadBoard(file, board, p, ctx)) return kExitUsage;
  // Without --window the check covers the area DrcCompleteArea derives from the working board.
  if (!hasWindow) area = DrcCompleteArea(p.working);
  // This calls the check's own RunDrc overload, which takes the objects, the board, the limits and
  // the area, and not this command function.
  DrcResult result = RunDrc(p.Objects(), p.working, limits, area);

  if (json) {
    nlohmann::json out;
    // p.shown is printed plus one, so the first board appears as board 1.
    out["board"] = p.shown + 1;
    out["findings"] = nlohmann::json::array();
    for (const DrcFinding& f : result.findings) {
      nlohmann::json j;
      j["text"] = Text(f.text, ctx);
      j["kind"] = f.kind;
      j["layer"] = LayerName(f.layer);
      // The marker is written as [left, top, right, bottom] in mm.
      j["marker"] = {Mm(f.marker.Left), Mm(f.marker.Top), Mm(f.marker.Right), Mm(f.marker.Bottom)};
      // The outlines key appears only on findings that carry outlines. Each outline becomes an
      // array of [x, y] points in mm.
      if (!f.outlines.empty()) {
        nlohmann::json outlines = nlohmann::json::array();
        for (const SegmentOutline& o : f.outlines) {
          nlohmann::json points = nlohmann::json::array();
          for (IntPoint q : o) points.push_back({Mm(q.x), Mm(q.y)});
          outlines.push_back(points);
        }
        j["outlines"] = outlines;
      }
      out["findings"].push_back(j);
    }
    out["count"] = result.findings.size();
    out["caption"] = Text(result.caption, ctx);
    std::printf("%s\n", out.dump(2).c_str());
  } else {
    for (const DrcFinding& f : result.findings)
      std::printf("%s\t%s\t%.2f %.2f %.2f %.2f\n", Text(f.text, ctx).c_str(), LayerName(f.layer), Mm(f.marker.Left),
                  Mm(f.marker.Top), Mm(f.marker.Right), Mm(f.marker.Bottom));
    std::printf("%s\n", Text(result.caption, ctx).c_str());
  }
  // A check that stopped early fails even though its findings and caption were already printed.
  if (!result.stopped.empty()) return Fail(Text(result.stopped, ctx));
  return result.findings.empty() ? kExitOk : kExitFindings;
}

}  // namespace

// The option table here serves the command's help and option checking; kBoardOption supplies
// --board.
TF_CLI_COMMAND("drc", "design rule check of one board (exit 1 when anything is found)", kUsage, RunDrc,
               {kBoardOption,
                {"--window", "X1,Y1,X2,Y2", "report only findings meeting this rectangle (mm, y upwards)"},
                {"--ini", "SETTINGS.INI", "read the switches and limits from the section \"DRC\" of a settings file"},
                {"--set", "Key=Value", "one switch (0|1) or limit (mm) by its settings key; may be repeated"},
                {"--json", "", "print the findings as JSON"}});

}  // namespace tf::cli

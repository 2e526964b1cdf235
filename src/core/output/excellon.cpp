/*
 * Builds Excellon drill files and a drill summary. Distinct diameters of the selected copper pads
 * become tools 1..n in ascending order. The holes of each diameter are collected, optionally
 * ordered nearest-neighbour from the board corner, before the header, because the modern header
 * needs their plating. Coordinates are converted per unit, optionally mirrored for the bottom side
 * and zero-padded. A coordinate wider than the format fails the export with empty text.
 */
#include "output/excellon.h"

#include <algorithm>
#include <cstdio>

#include "model/geometry.h"
#include "output/drill_order.h"
#include "output/object_clone.h"
#include "util/output_file.h"
#include "util/rounding.h"

namespace tf {

namespace {

const char* const kCrLf = "\r\n";

// Vias follow the vias flag, all other pads the simple flag.
bool Selected(const TObjekt& o, bool simple, bool vias) { return o.Via ? vias : simple; }

// The 3.2 format has 5 digits, the 3.3 and 2.4 formats 6.
size_t FixedDigits(DrillUnit unit) { return unit == DrillUnit::Mm32 ? 5 : 6; }

// Gives "01" to "09", then "10" and up unchanged.
std::string TwoDigits(size_t i) { return (i < 10 ? "0" : "") + std::to_string(i); }

}  // namespace

// The diameter is twice Size2, rounded to whole units.
int32_t DrillDiameter(const TObjekt& o) { return RoundI(2.0 * o.Size2); }

bool IsDrillPad(const TObjekt& o) { return o.Kind == kPad && IsCopperLayer(o.Layer); }

std::vector<int32_t> DrillDiameters(const ObjectList& objects, bool simple, bool vias) {
  std::vector<int32_t> out;
  for (const auto& o : objects) {
    if (!IsDrillPad(*o) || !Selected(*o, simple, vias)) continue;
    int32_t d = DrillDiameter(*o);
    // Diameters below 1 are skipped and each size is listed once; after sorting, tool k is the
    // k-th smallest.
    if (d >= 1 && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<const TObjekt*> DrillsOfDiameter(const ObjectList& objects, int32_t boardHeight, int32_t d, bool sort,
                                             bool vias, bool simple) {
  std::vector<const TObjekt*> pads;
  for (const auto& o : objects) {
    if (!IsDrillPad(*o) || !Selected(*o, simple, vias)) continue;
    int32_t dd = DrillDiameter(*o);
    // d == 0 selects every pad with a nonzero diameter.
    if (d == 0 ? dd != 0 : dd == d) pads.push_back(o.get());
  }
  if (!sort || pads.size() < 2) return pads;
  // Since output y is SizeY + y, this start is output y 0 at x 0.
  NearestNeighbourOrder(pads, {0.0f, float(-boardHeight)});
  return pads;
}

std::string FormatDrillCoordinate(int64_t n, DrillUnit unit, bool deleteLeadingZeros) {
  std::string s;
  switch (unit) {
    // Inch24: 2540 units → 1000 → "10000", padded to "010000", i.e. 1.0000 in. Mm32 writes
    // hundredths of a mm as they are; Mm33 appends a 0 to make thousandths.
    case DrillUnit::Inch24: s = std::to_string(RoundL(double(n) / 2540.0 * 1000.0)) + "0"; break;
    case DrillUnit::Mm32: s = std::to_string(n); break;
    case DrillUnit::Mm33: s = std::to_string(n) + "0"; break;
  }
  if (deleteLeadingZeros) return s;
  // The sign is removed before padding so the zeros go after it: −5 in Mm32 becomes "-00005".
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  const size_t width = FixedDigits(unit);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  // Longer numbers are kept whole; MakeExcellon refuses to write them.
  return negative ? "-" + s : s;
}

std::string FormatDrillSize(int32_t d, DrillUnit unit) {
  // Inches are rounded to three decimals: 80 units → 31.496 → 0.031 → "0.031". Millimetres are
  // d/100: 80 → "0.8". If %.4g falls back to exponent form, the value is written whole.
  double v = unit == DrillUnit::Inch24 ? RoundEven(d / 2540.0 * 1000.0) / 1000.0 : d / 100.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  std::string s = buf;
  if (s.find('e') != std::string::npos) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    s = buf;
  }
  std::replace(s.begin(), s.end(), ',', '.');  // whatever the locale says
  return s;
}

// The current-revision form always writes the diameter with a point: a reader may take "C1" for a
// number in the coordinate format (gerbv makes it 100 mm in 3.3).
static std::string ToolSizeText(int32_t d, const DrillExportOptions& opt) {
  std::string s = FormatDrillSize(d, opt.unit);
  // 100 units in mm gives "1", written as "1.0".
  if (opt.modern && s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string DrillFileFunction(bool anyPlated, bool anyUnplated, bool innerLayers) {
  const std::string layers = innerLayers ? "4" : "2";
  // Plating is only told apart through the Via flag of each hole, which counts as plated.
  if (anyPlated && anyUnplated) return "MixedPlating,1," + layers;
  if (anyUnplated) return "NonPlated,1," + layers + ",NPTH";
  return "Plated,1," + layers + ",PTH";
}

std::string DrillFileFunction(const TPlatine& board, const DrillExportOptions& opt) {
  bool plated = false, unplated = false;
  // Recomputes the holes unsorted only to learn which plating kinds occur.
  for (int32_t d : DrillDiameters(board.Objects, opt.simple, opt.vias))
    for (const TObjekt* p : DrillsOfDiameter(board.Objects, board.SizeY, d, false, opt.vias, opt.simple))
      (p->Via ? plated : unplated) = true;
  return DrillFileFunction(plated, unplated, board.InnerLayers != 0);
}

ExcellonText MakeExcellon(const TPlatine& board, const DrillExportOptions& opt) {
  ExcellonText out;
  std::string& t = out.text;
  auto line = [&](const std::string& s) {
    t += s;
    t += kCrLf;
  };
  const std::vector<int32_t> diameters = DrillDiameters(board.Objects, opt.simple, opt.vias);
  const bool inch = opt.unit == DrillUnit::Inch24;
  if (!opt.noComments) {
    line("; Drill file");
    line(opt.unit == DrillUnit::Mm32   ? "; Format: 3.2 (000.00)"
         : opt.unit == DrillUnit::Mm33 ? "; Format: 3.3 (000.000)"
                                       : "; Format: 2.4 (00.0000)");
  }
  line("M48");

  // Holes in the order they are drilled; needed before the header for the modern file function.
  ObjectList moved;
  // The shifted copies live in `moved` until return, so the pointers in holes stay valid.
  if (opt.camOrigin) moved = CamOriginObjects(board);
  const ObjectList& objects = opt.camOrigin ? moved : board.Objects;
  std::vector<std::vector<const TObjekt*>> holes;
  bool anyPlated = false, anyUnplated = false;
  for (int32_t d : diameters) {
    // Holes are gathered before the header because the modern file function needs anyPlated and
    // anyUnplated.
    holes.push_back(DrillsOfDiameter(objects, board.SizeY, d, opt.sort, opt.vias, opt.simple));
    for (const TObjekt* p : holes.back()) (p->Via ? anyPlated : anyUnplated) = true;
  }

  if (opt.modern) {
    const char* format = opt.unit == DrillUnit::Mm32 ? "3:2" : opt.unit == DrillUnit::Mm33 ? "3:3" : "2:4";
    line(std::string(";FILE_FORMAT=") + format);
    line("; #@! TF.FileFunction," + DrillFileFunction(anyPlated, anyUnplated, board.InnerLayers != 0));
    // Deleted leading zeros leave the trailing ones: that is the TZ dialect.
    line(std::string(inch ? "INCH" : "METRIC") + (opt.deleteLeadingZeros ? ",TZ" : ",LZ"));
  } else if (inch) {
    // m71 writes the M71/M72 unit codes instead of METRIC/INCH.
    line(opt.m71 ? "M72" : "INCH");
  } else {
    line(opt.m71 ? "M71" : "METRIC");
  }
  // Tool table: tool k gets the k-th smallest diameter.
  for (size_t i = 0; i < diameters.size(); ++i)
    line("T" + TwoDigits(i + 1) + "C" + ToolSizeText(diameters[i], opt));

  int64_t left = 0, right = 0;
  // BottomHpgl mirrors x inside the objects' extent: with left 100 and right 900, x 300 becomes
  // 700.
  if (opt.side == DrillSide::BottomHpgl) {
    const LayerContext layers = board.Layers();
    const BoundsContext ctx{&layers, false};
    bool first = true;
    for (const auto& o : objects) {
      // These kinds take no part in the extent.
      if (o->Kind == kKindInvalid || o->Kind == kLegacyLine || o->Kind > kSmdPad) continue;
      IntRect r = BoundingRect(*o, ctx);
      left = first ? r.Left : std::min<int64_t>(left, r.Left);
      right = first ? r.Right : std::max<int64_t>(right, r.Right);
      first = false;
    }
  }

  // "%" ends the header.
  line("%");
  line("G05");
  if (!opt.noG90) line("G90");
  const size_t width = FixedDigits(opt.unit);
  // "X..Y.." of a board point on the chosen side; empty when a coordinate does not fit.
  auto xy = [&](TFloatPoint p) -> std::string {
    double x = p.x;
    // BottomGerber mirrors across the board width, or only flips the sign when the CAM origin is
    // used.
    if (opt.side == DrillSide::BottomGerber)
      x = opt.camOrigin ? -x : board.SizeX - x;
    else if (opt.side == DrillSide::BottomHpgl)
      x = double(right) - x + double(left);
    std::string xs = FormatDrillCoordinate(RoundL(x), opt.unit, opt.deleteLeadingZeros);
    // Output y is SizeY + y, so board y values of −SizeY..0 come out as 0..SizeY.
    std::string ys = FormatDrillCoordinate(RoundL(board.SizeY + double(p.y)), opt.unit, opt.deleteLeadingZeros);
    for (const std::string* s : {&xs, &ys}) {
      // The sign is not counted as a digit, and the width check applies only when zeros are kept.
      size_t digits = s->size() - (s->front() == '-' ? 1 : 0);
      if (!opt.deleteLeadingZeros && digits > width) {
        out.result = ExportResult::Failure("DrillCoordinateTooLarge", {*s});
        return {};
      }
    }
    return "X" + xs + "Y" + ys;
  };
  for (size_t i = 0; i < diameters.size(); ++i) {
    line("T" + TwoDigits(i + 1));
    for (const TObjekt* p : holes[i]) {
      const bool slot = IsSlot(*p);
      // A slot is written from its Points[0] and Points[1]; other holes from the pad centre.
      const std::string a = xy(slot ? p->Points[0] : p->Pos);
      const std::string b = slot ? xy(p->Points[1]) : std::string();
      // A failure in either coordinate discards all text written so far and returns the error.
      if (!out.result.ok) {
        out.text.clear();
        return out;
      }
      if (!slot) {
        line(a);
      } else if (opt.routedSlots) {
        // Move there, plunge, mill to the other end, lift, back to drilling.
        for (const std::string& l : {"G00" + a, std::string("M15"), "G01" + b, std::string("M16"), std::string("G05")})
          line(l);
      } else {
        // Non-routed slots are written on one line with the G85 slot code.
        line(a + "G85" + b);
      }
    }
  }
  // M30 ends the program.
  line("M30");
  return out;
}

ExportResult WriteExcellon(const TPlatine& board, const DrillExportOptions& options, const std::string& path) {
  ExcellonText e = MakeExcellon(board, options);
  // The file is written only when the whole text was built.
  if (!e.result.ok) return e.result;
  if (FileWriteResult written = WriteFileAtomically(path, e.text); !written.ok) return {false, written.error};
  return {};
}

// One line per diameter with its count right-aligned in 4 columns and its size in 8, then a rule
// and the total. For example, 125 units gives "1.25 mm".
std::vector<std::string> DrillListLines(const ObjectList& objects, bool simple, bool vias, bool mil, int language) {
  auto right = [](std::string s, size_t w) { return s.size() < w ? std::string(w - s.size(), ' ') + s : s; };
  std::vector<std::string> lines;
  size_t total = 0;
  for (int32_t d : DrillDiameters(objects, simple, vias)) {
    size_t count = 0;
    for (const auto& o : objects)
      if (IsDrillPad(*o) && Selected(*o, simple, vias) && DrillDiameter(*o) == d) ++count;
    total += count;
    std::string size;
    if (mil) {
      size = std::to_string(RoundI(d / 2.54)) + " mil";
    } else {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d.%02d mm", d / 100, d % 100);
      size = buf;
    }
    lines.push_back(right(std::to_string(count), 4) + " x " + right(size, 8));
  }
  lines.push_back(std::string(16, '-'));
  // The label after the total comes from Tr for the given language.
  lines.push_back(right(std::to_string(total), 4) + Tr("DrillListTotal", language));
  return lines;
}

}  // namespace tf

#include "import/excellon_reader.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "import/gerber_reader.h"
#include "import/number_text.h"
#include "util/rounding.h"

namespace tf {

namespace {

inline constexpr int32_t kMinDrillDiameter = 5;
inline constexpr size_t kMaxDiameterText = 100;
inline constexpr int32_t kHitTolerance = 4;

bool IsToolDefinition(std::string_view s) { return !s.empty() && s[0] == 'T' && s.find('C') != std::string_view::npos; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The diameter runs to the first letter that does not start an exponent, so feed and speed words
// behind it ("T1C0.8F200S65") are left out.
std::string_view DiameterText(std::string_view s) {
  s = s.substr(0, kMaxDiameterText);
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsLetter(s[i])) continue;
    bool exponent = (s[i] == 'e' || s[i] == 'E') && i > 0 && i + 1 < s.size() &&
                    ((s[i + 1] >= '0' && s[i + 1] <= '9') || s[i + 1] == '+' || s[i + 1] == '-');
    if (!exponent) return s.substr(0, i);
  }
  return s;
}

// Pads of the target by their rounded position, so each hit looks at a few candidates only.
class PadGrid {
 public:
  static constexpr int64_t kCell = 16;

  void Insert(TObjekt* pad, size_t order) {
    order_[pad] = order;
    cells_[Key(pad->Pos)].push_back(pad);
  }
  void Remove(TObjekt* pad) {
    auto& v = cells_[Key(pad->Pos)];
    v.erase(std::remove(v.begin(), v.end(), pad), v.end());
  }
  // Pads within the tolerance of p, in list order.
  std::vector<TObjekt*> Near(TFloatPoint p) const {
    std::vector<TObjekt*> found;
    const int64_t x = RoundL(p.x), y = RoundL(p.y);
    for (int64_t cx = Cell(x - kHitTolerance); cx <= Cell(x + kHitTolerance); ++cx)
      for (int64_t cy = Cell(y - kHitTolerance); cy <= Cell(y + kHitTolerance); ++cy) {
        auto it = cells_.find(Pack(cx, cy));
        if (it == cells_.end()) continue;
        for (TObjekt* pad : it->second)
          if (NearPoint(pad->Pos, p, kHitTolerance)) found.push_back(pad);
      }
    std::sort(found.begin(), found.end(), [&](TObjekt* a, TObjekt* b) { return order_.at(a) < order_.at(b); });
    return found;
  }

 private:
  static int64_t Cell(int64_t v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
  static uint64_t Pack(int64_t cx, int64_t cy) { return (uint64_t(cx) << 32) ^ (uint64_t(cy) & 0xffffffffu); }
  static uint64_t Key(TFloatPoint p) { return Pack(Cell(RoundL(p.x)), Cell(RoundL(p.y))); }

  std::unordered_map<uint64_t, std::vector<TObjekt*>> cells_;
  std::unordered_map<const TObjekt*, size_t> order_;
};

class Driller {
 public:
  Driller(const std::string& fileName, const ExcellonOptions& options, ObjectList& target, ImportStatus& status)
      : fileName_(fileName), options_(options), target_(target), status_(status) {}

  void Run(std::string_view text) {
    std::vector<ExcellonLine> lines = PrepareExcellonLines(text);
    millimetres_ = options_.unit == ExcellonUnit::Mm;
    if (options_.unit == ExcellonUnit::Auto)
      for (const ExcellonLine& line : lines)
        if (line.text.find("METRIC") != std::string_view::npos || line.text.find("M71") != std::string_view::npos)
          millimetres_ = true;
    format_ = ExcellonHeaderFormat(text, options_.format, millimetres_);
    tools_.fill(0);
    if (ReadExcellonTools(lines, millimetres_, fileName_, tools_, status_) >= 0) {
      for (size_t i = 0; i < target_.size(); ++i) {
        if (target_[i]->Kind == kPad) grid_.Insert(target_[i].get(), i);
        if (IsCopperLayer(target_[i]->Layer)) copperLayers_.insert(target_[i]->Layer);
      }
      nextOrder_ = target_.size();
      bool ok = true;
      for (const ExcellonLine& line : lines)
        if (!(ok = Line(line))) break;
      if (ok) EndPath();
    }
    // Pads merged into a through-plated pad go in one pass; earlier hits already skip them.
    if (!doomed_.empty()) DeleteObjects(target_, [&](const TObjekt& o) { return doomed_.count(&o) != 0; });
  }

 private:
  bool Fail(const char* id, int lineNo, std::string_view text) {
    status_.error = {id, {fileName_, std::to_string(lineNo), std::string(text.substr(0, 40))}};
    return false;
  }

  bool Coordinate(std::string_view text, int lineNo, float& out) {
    double v = 0;
    if (!ExcellonValue(text, format_, millimetres_, v)) return Fail("ImportBadNumber", lineNo, text);
    if (!(std::fabs(v) <= kMaxImportUnits)) return Fail("ImportValueRange", lineNo, text);
    out = float(v);
    return true;
  }

  bool Line(const ExcellonLine& line) {
    std::string_view s = line.text;
    lineNo_ = line.lineNo;
    if (s == "%" || s == "M95") inBody_ = true;
    if (s == "M48") inBody_ = false;
    // A definition in the body ("T01C0.8" after the header) also loads the tool.
    if (inBody_ && IsToolDefinition(s)) {
      EndPath();
      size_t end = 1;
      while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
      int32_t n = 0;
      if (ParseSmallInt(s.substr(1, end - 1), n) && n >= 1 && n <= kMaxExcellonTool) radius_ = RoundI(tools_[size_t(n)] / 2.0);
      return true;
    }
    if (s[0] == 'T' && s.find('C') == std::string_view::npos) {
      EndPath();
      int32_t n = 0;
      if (!ParseSmallInt(s.substr(1), n) || !AllDigits(TrimBlanks(s.substr(1))))
        return Fail("ImportBadNumber", line.lineNo, s);
      if (n >= 1 && n <= kMaxExcellonTool)
        radius_ = RoundI(tools_[size_t(n)] / 2.0);
      else if (n != 0)  // T0 unloads the tool in Excellon; it names no tool of the table
        AddImportWarning(status_, {"ExcellonToolIgnored", {fileName_, std::to_string(line.lineNo), std::to_string(n)}});
      return true;
    }
    // Routing: G00 moves with the tool up, M15 plunges, G01 (or a bare coordinate) mills, M16 or
    // M17 lifts, G05 returns to drilling.
    if (s.starts_with("G00")) {
      EndPath();
      routing_ = true;
      return Coordinates(s.substr(3), line.lineNo);
    }
    if (s.starts_with("G05") || s.starts_with("M30") || s.starts_with("M00")) {
      EndPath();
      if (!s.starts_with("M00")) routing_ = false;
      return true;
    }
    if (s == "M15") {
      routing_ = true;
      if (!down_) pathFrom_ = lineNo_;
      down_ = true;
      return true;
    }
    if (s == "M16" || s == "M17") {
      down_ = false;
      return true;
    }
    bool arc = false;
    if (s.starts_with("G01")) s.remove_prefix(3);
    if (s.starts_with("G02") || s.starts_with("G03")) {
      // The radius (A) or centre (I, J) behind the end point is not followed.
      s.remove_prefix(3);
      s = s.substr(0, s.find_first_of("AIJ"));
      arc = true;
    }
    const bool coordinates = !s.empty() && (s[0] == 'X' || (s[0] == 'Y' && s.find('X') == std::string_view::npos));
    if (!coordinates) return true;
    const TFloatPoint from = point_;
    if (size_t g85 = s.find("G85"); g85 != std::string_view::npos) {
      if (!Coordinates(s.substr(0, g85), line.lineNo)) return false;
      const TFloatPoint start = point_;
      if (!Coordinates(s.substr(g85 + 3), line.lineNo)) return false;
      Slot(start, point_);
      return true;
    }
    if (!Coordinates(s, line.lineNo)) return false;
    if (!routing_) {
      Hit();
    } else if (down_) {
      if (arc && !arcWarned_) Warn("ExcellonRouteArc"), arcWarned_ = true;
      Slot(from, point_);
    }
    return true;
  }

  // "X..Y..", "X.." or "Y..": the coordinates given replace those of the current point.
  bool Coordinates(std::string_view s, int lineNo) {
    if (s.empty()) return true;
    const size_t y = s.find('Y');
    if (s[0] == 'X') {
      if (!Coordinate(s.substr(1, y == std::string_view::npos ? y : y - 1), lineNo, point_.x)) return false;
    } else if (y != 0) {
      return Fail("ImportBadNumber", lineNo, s);
    }
    return y == std::string_view::npos || Coordinate(s.substr(y + 1), lineNo, point_.y);
  }

  void Warn(const char* id) { AddImportWarning(status_, {id, {fileName_, std::to_string(lineNo_)}}); }

  // A path still milling when something else begins: taken as drawn, but the file is not whole.
  void EndPath() {
    if (down_) AddImportWarning(status_, {"ExcellonRouteUnended", {fileName_, std::to_string(pathFrom_)}});
    down_ = false;
  }

  // A slot is a pad of its own: the hole milled from a to b, a bare hole on C2 like other holes
  // without copper; the copper around it stays what the Gerber files drew.
  void Slot(TFloatPoint a, TFloatPoint b) {
    if (std::fabs(double(a.x) - b.x) < 0.5 && std::fabs(double(a.y) - b.y) < 0.5) {
      Warn("ExcellonZeroSlot");
      Hit();
      return;
    }
    auto slot = NewSlotPad(a, b, kC2, float(radius_), float(radius_));
    slot->Clearance = 0;
    target_.push_back(std::move(slot));
  }

  void Hit() {
    std::vector<TObjekt*> found = grid_.Near(point_);
    if (found.empty()) {
      auto hole = NewPad(point_, kC2, kShapeRound, float(radius_), float(radius_));
      hole->Clearance = 0;
      grid_.Insert(hole.get(), nextOrder_++);
      target_.push_back(std::move(hole));
      return;
    }
    bool onC1 = false, onC2 = false;
    for (TObjekt* pad : found) {
      onC1 = onC1 || pad->Layer == kC1;
      onC2 = onC2 || pad->Layer == kC2;
    }
    if (options_.createVias && onC1 && onC2 && !OnePadOnEveryLayer(found)) {
      PlatedHoleThrough(found);
      return;
    }
    for (TObjekt* pad : found) {
      pad->Size2 = float(radius_);
      if (pad->Size1 < float(radius_)) pad->Size1 = float(radius_);
    }
    if (options_.createVias && onC1 && onC2) {
      found[0]->Via = 1;
      for (size_t i = 1; i < found.size(); ++i) {
        grid_.Remove(found[i]);
        doomed_.insert(found[i]);
      }
    }
  }

  // Whether one through-plated pad stands for the pads exactly: the same pad on every copper
  // layer the files drew on, since such a pad is on all of them.
  bool OnePadOnEveryLayer(const std::vector<TObjekt*>& found) const {
    std::set<int> layers;
    const TObjekt& first = *found[0];
    for (const TObjekt* pad : found) {
      if (!IsCopperLayer(pad->Layer) || !layers.insert(pad->Layer).second) return false;
      if (pad->Shape != first.Shape || std::fabs(pad->Size1 - first.Size1) > 0.5f ||
          pad->Points.size() != first.Points.size())
        return false;
      for (size_t i = 0; i < pad->Points.size(); ++i)
        if (!NearPoint(pad->Points[i], first.Points[i], kHitTolerance)) return false;
    }
    return layers == copperLayers_;
  }

  // Pads that differ between the layers (or layers without a pad there) keep their own copper;
  // the plated hole joins them as a through-plated pad without a ring, which adds no copper.
  void PlatedHoleThrough(const std::vector<TObjekt*>& found) {
    for (TObjekt* pad : found) pad->Size2 = 0;
    auto hole = NewPad(point_, kC1, kShapeRound, float(radius_), float(radius_));
    hole->Via = 1;
    hole->Clearance = 0;
    grid_.Insert(hole.get(), nextOrder_++);
    target_.push_back(std::move(hole));
  }

  const std::string& fileName_;
  const ExcellonOptions& options_;
  ObjectList& target_;
  ImportStatus& status_;
  bool millimetres_ = false;
  ExcellonFormat format_;
  bool inBody_ = false;
  ExcellonToolTable tools_{};
  PadGrid grid_;
  size_t nextOrder_ = 0;
  TFloatPoint point_;
  int32_t radius_ = 0;
  int lineNo_ = 0;
  bool routing_ = false;  // coordinates move (and mill with the tool down) instead of drilling
  bool down_ = false;
  int pathFrom_ = 0;      // line where the tool went down
  bool arcWarned_ = false;
  std::unordered_set<const TObjekt*> doomed_;
  std::set<int> copperLayers_;  // copper layers the Gerber files drew on
};

}  // namespace

std::vector<ExcellonLine> PrepareExcellonLines(std::string_view text) {
  std::vector<ExcellonLine> lines;
  int lineNo = 1;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      std::string_view s = TrimBlanks(text.substr(start, i - start));
      if (!s.empty() && s[0] != ';') lines.push_back({s, lineNo});
      if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
      ++lineNo;
    }
  }
  return lines;
}

int ReadExcellonTools(const std::vector<ExcellonLine>& lines, bool millimetres, const std::string& fileName,
                      ExcellonToolTable& tools, ImportStatus& status) {
  int count = 0;
  for (const ExcellonLine& line : lines) {
    std::string_view s = line.text;
    if (!IsToolDefinition(s)) continue;
    ++count;
    auto fail = [&](const char* id) {
      status.error = {id, {fileName, std::to_string(line.lineNo), std::string(s.substr(0, 40))}};
      return -1;
    };
    // The character right after "T" and every digit behind it.
    size_t end = 2;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    int32_t tool = 0;
    if (s.size() < 2 || !ParseSmallInt(s.substr(1, end - 1), tool)) return fail("ImportBadNumber");
    double value = 0;
    if (!ParseDecimal(DiameterText(s.substr(s.find('C', 1) + 1)), value)) return fail("ImportBadNumber");
    double units = value * (millimetres ? 100.0 : 2540.0);
    if (!(std::fabs(units) <= kMaxImportUnits)) return fail("ImportValueRange");
    if (tool < 1 || tool > kMaxExcellonTool) {
      AddImportWarning(status, {"ExcellonToolIgnored", {fileName, std::to_string(line.lineNo), std::to_string(tool)}});
      continue;
    }
    tools[size_t(tool)] = std::max(RoundI(units), kMinDrillDiameter);
  }
  return count;
}

bool ExcellonValue(std::string_view text, ExcellonFormat format, bool millimetres, double& out) {
  double v = 0;
  if (text.find('.') != std::string_view::npos) {
    if (!ParseDecimal(text, v)) return false;
  } else if (!FixedDigitValue(text, format.intDigits, format.decDigits, !format.trailingOmitted, v)) {
    return false;
  }
  out = v * (millimetres ? 100.0 : 2540.0);
  return true;
}

namespace {

// "3:3" or "3.2": integer and decimal digits, each 1 to 6.
bool DigitCounts(std::string_view s, char sep, int& i, int& d) {
  s = TrimBlanks(s);
  size_t at = s.find(sep);
  int32_t a = 0, b = 0;
  if (at == std::string_view::npos || !AllDigits(s.substr(0, at)) || !AllDigits(s.substr(at + 1)) ||
      !ParseSmallInt(s.substr(0, at), a) || !ParseSmallInt(s.substr(at + 1), b) || a < 1 || a > 6 || b < 1 || b > 6)
    return false;
  i = a;
  d = b;
  return true;
}

// "000.000": the digits a zero pattern shows.
bool ZeroPattern(std::string_view s, int& i, int& d) {
  size_t dot = s.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == s.size() || dot > 6 || s.size() - dot - 1 > 6) return false;
  for (size_t k = 0; k < s.size(); ++k)
    if (k != dot && s[k] != '0') return false;
  i = int(dot);
  d = int(s.size() - dot - 1);
  return true;
}

}  // namespace

ExcellonFormat ExcellonHeaderFormat(std::string_view text, const std::optional<ExcellonFormat>& given,
                                    bool millimetres) {
  ExcellonFormat f = given.value_or(millimetres ? kExcellonFormat33 : kExcellonFormat24);
  bool digitsStated = given.has_value();
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i != text.size() && text[i] != '\r' && text[i] != '\n') continue;
    std::string_view s = TrimBlanks(text.substr(start, i - start));
    start = i + 1;
    if (s.empty()) continue;
    if (s[0] == 'X' || s[0] == 'Y' || s == "%" || s == "M95") break;  // the header is over
    int a = 0, b = 0;
    if (s.starts_with(";FILE_FORMAT=") && !digitsStated && DigitCounts(s.substr(13), ':', a, b)) {
      f.intDigits = a, f.decDigits = b, digitsStated = true;
    } else if (s.starts_with("; Format:") && !digitsStated && DigitCounts(s.substr(9, 5), '.', a, b)) {
      f.intDigits = a, f.decDigits = b, digitsStated = true;  // our own drill files
    } else if (s.starts_with("METRIC") || s.starts_with("INCH")) {
      size_t at = s.find(',');
      while (at != std::string_view::npos) {
        size_t next = s.find(',', at + 1);
        std::string_view word = TrimBlanks(s.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        if (word == "LZ") f.trailingOmitted = true;
        if (word == "TZ") f.trailingOmitted = false;
        if (!digitsStated && ZeroPattern(word, a, b)) f.intDigits = a, f.decDigits = b, digitsStated = true;
        at = next;
      }
    }
  }
  return f;
}

bool IsExcellonText(std::string_view fileText) {
  for (const ExcellonLine& line : PrepareExcellonLines(fileText))
    if (IsToolDefinition(line.text)) return true;
  return false;
}

bool IsExcellonFile(const std::string& path) {
  ImportStatus status;
  std::string text;
  return LoadImportFile(path, text, status) && IsExcellonText(text);
}

ImportStatus ReadExcellonText(std::string_view fileText, const std::string& fileName, const ExcellonOptions& options,
                              ObjectList& target) {
  ImportStatus status;
  Driller(fileName, options, target, status).Run(fileText);
  return status;
}

ImportStatus ReadExcellonFile(const std::string& path, const ExcellonOptions& options, ObjectList& target) {
  ImportStatus status;
  std::string text;
  if (!LoadImportFile(path, text, status)) return status;
  return ReadExcellonText(text, path, options, target);
}

}  // namespace tf

#include "import/gerber_play.h"

#include <algorithm>
#include <cmath>

#include "import/number_text.h"
#include "util/rounding.h"

namespace tf {

namespace {

inline constexpr size_t kMaxPolygonVertices = 100;
inline constexpr int kMaxMoireRings = 100;

bool Sane(double v) { return std::isfinite(v) && std::fabs(v) <= 2 * kMaxImportUnits; }

double DegreesFrom(double cx, double cy, double px, double py) {
  double a = std::atan2(py - cy, px - cx) * 180.0 / kPi;
  return a < 0 ? a + 360.0 : a;
}

int32_t WholeDegrees(double a) {
  int32_t d = RoundI(a) % 360;
  return d < 0 ? d + 360 : d;
}

struct Point {
  double x = 0, y = 0;
};

class Player {
 public:
  Player(const GerberPlayInput& in, ObjectList& target, ImportBudget& budget, ImportStatus& status)
      : in_(in), target_(target), budget_(budget), status_(status), k_(in.format.UnitsPerFileUnit()) {}

  bool Run() {
    for (const GerberLine& line : in_.lines) {
      lineNo_ = line.lineNo;
      if (!Line(line.text)) return false;
    }
    return true;
  }

 private:
  bool Fail(const char* id, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{in_.fileName, std::to_string(lineNo_)};
    for (auto& a : extra) args.push_back(std::move(a));
    status_.error = {id, std::move(args)};
    return false;
  }

  // Objects and their points count against the file's budget.
  bool Add(std::unique_ptr<TObjekt> o) {
    if (!budget_.Spend(1 + int64_t(o->Points.size()))) return Fail("ImportTooManyObjects");
    o->Layer = in_.layer;
    o->Clearance = 0;
    target_.push_back(std::move(o));
    return true;
  }

  // The coordinate after `letter` (first occurrence), converted to board units.
  bool Coordinate(std::string_view s, char letter, bool isX, double& out, bool& present) {
    size_t p = s.find(letter);
    present = p != std::string_view::npos;
    if (!present) return true;
    size_t start = p + 1, end = start;
    if (end < s.size()) ++end;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    std::string_view text = s.substr(start, end - start);
    const GerberFormat& f = in_.format;
    double v = 0;
    if (!FixedDigitValue(text, isX ? f.xInt : f.yInt, isX ? f.xDec : f.yDec, f.leadingOmitted, v))
      return Fail("ImportBadNumber", {std::string(1, letter) + std::string(text)});
    v *= k_;
    if (!(std::fabs(v) <= kMaxImportUnits)) return Fail("ImportValueRange", {std::string(1, letter) + std::string(text)});
    out = v;
    return true;
  }

  bool Line(std::string_view s) {
    if (s.starts_with("G04")) return true;
    if (s.starts_with("%LPD*")) dark_ = true;
    if (s.starts_with("%LPC*")) dark_ = false;
    if (s.find('%') != std::string_view::npos) return true;

    auto has = [&](const char* word) { return s.find(word) != std::string_view::npos; };
    if (has("D01")) penDown_ = true;
    if (has("D02")) penDown_ = false;
    if (has("G36")) {
      region_ = true;
      regionPoints_.assign(1, current_);
    }
    if (has("G37")) {
      if (region_ && dark_ && !EmitRegion()) return false;
      region_ = false;
      regionPoints_.clear();
    }
    if (has("G75")) multiQuadrant_ = true;
    if (has("G74")) multiQuadrant_ = false;
    if (has("G03")) arcMode_ = true;
    if (has("G01")) arcMode_ = false;
    const bool flash = has("D03");

    Point next = current_;
    bool hasX = false, hasY = false;
    if (!Coordinate(s, 'X', true, next.x, hasX) || !Coordinate(s, 'Y', false, next.y, hasY)) return false;
    if ((hasX || hasY) && !flash) {
      if (region_) {
        if (penDown_)
          regionPoints_.push_back(next);
        else if (regionPoints_.size() == 1)
          regionPoints_[0] = next;
      } else if (dark_ && penDown_) {
        if (!(arcMode_ ? Arc(s, next) : Track(current_, next))) return false;
      }
    }
    size_t d = s.find('D');
    if (d != std::string_view::npos) {
      size_t e = d + 1;
      while (e < s.size() && e < d + 10 && s[e] >= '0' && s[e] <= '9') ++e;
      int32_t code = 0;
      if (e > d + 1 && ParseSmallInt(s.substr(d + 1, e - d - 1), code) && code >= 10 && code <= 999) dcode_ = code;
    }
    if (flash && dark_ && !Flash(next)) return false;
    current_ = next;
    return true;
  }

  const Aperture* Current() const {
    auto it = in_.apertures.find(dcode_);
    return it == in_.apertures.end() ? nullptr : &it->second;
  }

  bool EmitRegion() {
    if (regionPoints_.size() < 2) return true;
    if (!budget_.Spend(int64_t(regionPoints_.size()))) return Fail("ImportTooManyObjects");
    auto zone = NewZone(0, in_.layer);
    zone->Points.reserve(regionPoints_.size());
    for (const Point& p : regionPoints_) AddPoint(*zone, {float(p.x), float(p.y)});
    return Add(std::move(zone));
  }

  bool TrackOfWidth(double width, Point a, Point b) {
    if (!Sane(width) || !Sane(a.x) || !Sane(a.y) || !Sane(b.x) || !Sane(b.y)) return true;
    auto t = NewTrack(RoundI(width), in_.layer);
    AddPoint(*t, {float(a.x), float(a.y)});
    AddPoint(*t, {float(b.x), float(b.y)});
    return Add(std::move(t));
  }

  bool Track(Point a, Point b) {
    const Aperture* ap = Current();
    if (!ap) return true;
    return TrackOfWidth(ap->Param(0) * k_, a, b);
  }

  bool Arc(std::string_view s, Point q) {
    const Aperture* ap = Current();
    if (!ap) return true;
    double i = 0, j = 0;
    bool present = false;
    if (!Coordinate(s, 'I', true, i, present) || !Coordinate(s, 'J', false, j, present)) return false;
    const Point p = current_;
    Point c;
    if (multiQuadrant_) {
      c = {p.x + i, p.y + j};
    } else {
      int t = p.x > q.x ? (p.y >= q.y ? 2 : 1) : p.x == q.x ? (p.y >= q.y ? 3 : 1) : (p.y >= q.y ? 3 : 4);
      c.x = (t == 1 || t == 4) ? p.x - i : p.x + i;
      c.y = (t == 1 || t == 2) ? p.y - j : p.y + j;
    }
    double r = std::hypot(p.x - c.x, p.y - c.y);
    double d = ap->Param(0) * k_;
    if (!Sane(c.x) || !Sane(c.y) || !Sane(r + d)) return true;
    // A ring cannot reach inside its centre; a stroke wider than the arc's diameter fills it.
    auto circle = NewCircle({RoundI(c.x), RoundI(c.y)}, RoundI(r + d / 2), std::max(0, RoundI(r - d / 2)), in_.layer);
    circle->Spokes = WholeDegrees(DegreesFrom(c.x, c.y, p.x, p.y));
    circle->Width = WholeDegrees(DegreesFrom(c.x, c.y, q.x, q.y));
    return Add(std::move(circle));
  }

  bool Flash(Point at) {
    const Aperture* ap = Current();
    if (!ap) return true;
    const double p1 = ap->Param(0) * k_, p2 = ap->Param(1) * k_, p3 = ap->Param(2) * k_;
    if (!Sane(p1) || !Sane(p2) || !Sane(p3)) return true;
    const TFloatPoint pos{float(at.x), float(at.y)};
    switch (ap->shape) {
      case 'C':
        return Add(NewPad(pos, in_.layer, kShapeRound, float(p1 / 2), ap->params.size() > 1 ? float(p2 / 2) : 0.0f));
      case 'O': {
        double w = std::min(p1, p2);
        if (p1 > p2) return TrackOfWidth(w, {at.x - (p1 - p2) / 2, at.y}, {at.x + (p1 - p2) / 2, at.y});
        return TrackOfWidth(w, {at.x, at.y + (p2 - p1) / 2}, {at.x, at.y - (p2 - p1) / 2});
      }
      case 'R':
        if (RoundI(p1 / 2) == RoundI(p2 / 2))
          return Add(NewPad(pos, in_.layer, kShapeSquare, float(p1 / 2), ap->params.size() > 2 ? float(p3 / 2) : 0.0f));
        return Add(NewSmdPad(RoundPoint(pos), RoundI(p1), in_.layer, RoundI(p2)));
      case 'M':
        for (const MacroPrimitive& prim : ap->primitives)
          if (!MacroPrimitiveFlash(prim, at)) return false;
        return true;
      default:
        return true;
    }
  }

  bool Zone(const std::vector<Point>& pts) {
    if (pts.size() < 2) return true;
    for (const Point& p : pts)
      if (!Sane(p.x) || !Sane(p.y)) return true;
    if (!budget_.Spend(int64_t(pts.size()))) return Fail("ImportTooManyObjects");
    auto zone = NewZone(0, in_.layer);
    zone->Points.reserve(pts.size());
    for (const Point& p : pts) AddPoint(*zone, {float(p.x), float(p.y)});
    return Add(std::move(zone));
  }

  bool Ring(Point c, double outer, double inner, bool filled) {
    if (!Sane(c.x) || !Sane(c.y) || !Sane(outer) || !Sane(inner)) return true;
    auto circle = NewCircle({RoundI(c.x), RoundI(c.y)}, RoundI(outer), RoundI(inner), in_.layer);
    circle->Filled = filled ? 1 : 0;
    return Add(std::move(circle));
  }

  bool Rectangle(double left, double bottom, double w, double h) {
    return Zone({{left, bottom}, {left + w, bottom}, {left + w, bottom + h}, {left, bottom + h}});
  }

  // Exposure and rotation are not used.
  bool MacroPrimitiveFlash(const MacroPrimitive& prim, Point at) {
    auto v = [&](size_t i) { return i < prim.values.size() ? prim.values[i] * k_ : 0.0; };
    auto count = [&](size_t i) { return i < prim.values.size() ? RoundL(prim.values[i]) : 0; };
    switch (prim.code) {
      case 1:
        return Ring({at.x + v(2), at.y + v(3)}, double(RoundI(v(1) / 2)), 0, true);
      case 4: {
        int64_t n = count(1);
        size_t available = prim.values.size() >= 2 ? (prim.values.size() - 2) / 2 : 0;
        if (n < 1) return true;
        size_t take = std::min(size_t(n), available);
        std::vector<Point> pts;
        pts.reserve(take);
        for (size_t i = 0; i < take; ++i) pts.push_back({at.x + v(2 + 2 * i), at.y + v(3 + 2 * i)});
        return Zone(pts);
      }
      case 5: {
        int64_t n = count(1);
        if (n < 3 || n > int64_t(kMaxPolygonVertices)) return true;
        const Point c{at.x + v(2), at.y + v(3)};
        const double r = v(4) / 2, rotation = prim.values.size() > 5 ? prim.values[5] : 0.0;
        std::vector<Point> pts;
        for (int64_t i = 0; i < n; ++i) {
          double a = (360.0 / double(n) * double(i) + rotation) * kPi / 180.0;
          pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return Zone(pts);
      }
      case 6: {
        const Point c{at.x + v(0), at.y + v(1)};
        const double thickness = v(3), gap = v(4);
        const int64_t rings = std::min<int64_t>(count(5), kMaxMoireRings);
        for (int64_t ring = 0; ring < rings; ++ring) {
          double f = RoundEven(v(2) / 2 - thickness * double(ring) - gap * double(ring));
          double inner = RoundEven(f - thickness);
          if (inner >= 0 && !Ring(c, f, inner, false)) return false;
        }
        const double w = v(6), half = v(7) / 2;
        return TrackOfWidth(w, {c.x - half, c.y}, {c.x + half, c.y}) &&
               TrackOfWidth(w, {c.x, c.y + half}, {c.x, c.y - half});
      }
      case 21: {
        const double w = v(1), h = v(2);
        return Rectangle(at.x + v(3) - w / 2, at.y + v(4) - h / 2, w, h);
      }
      case 22:
        return Rectangle(at.x + v(3), at.y + v(4), v(1), v(2));
      default:
        return true;
    }
  }

  const GerberPlayInput& in_;
  ObjectList& target_;
  ImportBudget& budget_;
  ImportStatus& status_;
  const double k_;  // board units per file unit
  int lineNo_ = 0;
  Point current_;
  bool penDown_ = false;
  bool region_ = false;
  std::vector<Point> regionPoints_;
  bool arcMode_ = false;
  bool multiQuadrant_ = false;
  bool dark_ = true;
  int dcode_ = 0;
};

}  // namespace

bool PlayGerber(const GerberPlayInput& in, ObjectList& target, ImportBudget& budget, ImportStatus& status) {
  return Player(in, target, budget, status).Run();
}

}  // namespace tf

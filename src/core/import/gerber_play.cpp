/*
 * Plays one Gerber layer's prepared lines into board objects. Player walks the lines once, keeping
 * the graphics state: current point, pen, interpolation and quadrant mode, selected D code,
 * polarity and region contour. Draws become tracks, circles or zones and flashes become pads,
 * tracks or zones; each object goes to drawn_ together with whether clear polarity was on.
 * Step-and-repeat blocks are copied within drawn_ when the next "%SR" or the end arrives. Finish
 * hands drawn_ to ComposePolarity and moves the result into the target even after an error, so
 * reading stops at the first failing line but keeps what came before it.
 */
#include "import/gerber_play.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "import/gerber_polarity.h"
#include "import/gerber_shapes.h"
#include "import/number_text.h"
#include "model/geometry.h"
#include "util/rounding.h"

namespace tf {

namespace {

inline constexpr size_t kMaxPolygonVertices = 100;
inline constexpr int kMaxMoireRings = 100;

// Callers skip, without an error, anything that fails this: non-finite values or ones beyond twice
// kMaxImportUnits.
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) <= 2 * kMaxImportUnits; }
bool Sane(DPoint p) { return Sane(p.x) && Sane(p.y); }

// Angle of p seen from c, in degrees from 0 up to but not including 360.
double DegreesFrom(DPoint c, DPoint p) {
  double a = std::atan2(p.y - c.y, p.x - c.x) * 180.0 / kPi;
  return a < 0 ? a + 360.0 : a;
}

// Whether both ends of an arc of radius r lie within half a board unit of a whole degree.
bool EndsAtWholeDegrees(DPoint c, double r, DPoint p, DPoint q) {
  // The deviation is measured as arc length: at r = 1000, an end at 30.02 degrees is about 0.35
  // units off and passes, while one at 30.05 degrees is about 0.87 off and fails.
  for (DPoint e : {p, q}) {
    const double a = DegreesFrom(c, e);
    if (r * std::fabs(a - std::round(a)) * kPi / 180.0 > 0.5) return false;
  }
  return true;
}

// Wraps into 0..359: -90.3 rounds to -90 and becomes 270, and 360 becomes 0.
int32_t WholeDegrees(double a) {
  int32_t d = RoundI(a) % 360;
  return d < 0 ? d + 360 : d;
}

// Commands that change the image in a way the reader does not follow, unless they state the
// identity ("%MIA0B0*%", "%SFA1B1*%", ...).
const char* UnfollowedCommand(std::string_view s) {
  struct Rule {
    const char* prefix;
    const char* identity[3];
    const char* feature;
  };
  static const Rule kRules[] = {
      {"%MI", {"%MIA0B0*%", "%MI*%", nullptr}, "image mirroring (%MI) is not followed"},
      {"%SF", {"%SFA1B1*%", "%SFA1.0B1.0*%", "%SF*%"}, "the scale factor (%SF) is not followed"},
      {"%OF", {"%OFA0B0*%", "%OFA0.0B0.0*%", "%OF*%"}, "the image offset (%OF) is not followed"},
      {"%IR", {"%IR0*%", nullptr, nullptr}, "image rotation (%IR) is not followed"},
      {"%AS", {"%ASAXBY*%", nullptr, nullptr}, "axis selection (%AS) is not followed"},
      {"%LM", {"%LMN*%", nullptr, nullptr}, "object mirroring (%LM) is not followed"},
      {"%LR", {"%LR0*%", "%LR0.0*%", nullptr}, "object rotation (%LR) is not followed"},
      {"%LS", {"%LS1*%", "%LS1.0*%", nullptr}, "object scaling (%LS) is not followed"},
  };
  // Identity texts must match the whole line exactly; a line matching no prefix returns null and
  // is not warned about.
  for (const Rule& r : kRules) {
    if (!s.starts_with(r.prefix)) continue;
    for (const char* id : r.identity)
      if (id && s == id) return nullptr;
    return r.feature;
  }
  return nullptr;
}

class Player {
 public:
  Player(const GerberPlayInput& in, ObjectList& target, ImportBudget& budget, ImportStatus& status)
      : in_(in), target_(target), budget_(budget), status_(status), k_(in.format.UnitsPerFileUnit()) {}

  // Lines are handled in order until one fails; an open region and an open step-and-repeat block
  // are closed only when every line succeeded.
  bool Run() {
    if (in_.format.incremental) Warn("incremental coordinates are read as absolute ones");
    bool ok = true;
    for (const GerberLine& line : in_.lines) {
      lineNo_ = line.lineNo;
      if (!(ok = Line(line.text))) break;
    }
    if (ok && region_) ok = EndContour();
    if (ok) ok = CloseStepAndRepeat();
    Finish();  // what was drawn up to an error stays
    return ok;
  }

 private:
  // Puts the file name and line number first, then any extra arguments, and returns false so
  // callers can return Fail(...) directly.
  bool Fail(const char* id, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{in_.fileName, std::to_string(lineNo_)};
    for (auto& a : extra) args.push_back(std::move(a));
    status_.error = {id, std::move(args)};
    return false;
  }

  // Once per feature and file, at its first line.
  void Warn(const std::string& feature) {
    if (warned_.insert(feature).second)
      AddImportWarning(status_, {"ImportNotFaithful", {in_.fileName, std::to_string(lineNo_), feature}});
  }

  // Objects and their points count against the file's budget.
  bool Add(std::unique_ptr<TObjekt> o) {
    // Each object costs 1 plus its point count; clear records the polarity in force when it is
    // drawn.
    if (!budget_.Spend(1 + int64_t(o->Points.size()))) return Fail("ImportTooManyObjects");
    o->Layer = in_.layer;
    o->Clearance = 0;
    drawn_.push_back({std::move(o), !dark_});
    return true;
  }

  // What the layer shows goes to the target: objects as drawn, or zones where clear polarity or a
  // negative image erased parts of them.
  void Finish() {
    // ComposePolarity may make new objects, so layer and clearance are set again here.
    ObjectList shown = ComposePolarity(std::move(drawn_), negative_, in_.layer);
    for (auto& o : shown) {
      o->Layer = in_.layer;
      o->Clearance = 0;
      target_.push_back(std::move(o));
    }
  }

  // The coordinate after `letter` (first occurrence), converted to board units.
  bool Coordinate(std::string_view s, char letter, bool isX, double& out, bool& present) {
    size_t p = s.find(letter);
    present = p != std::string_view::npos;
    if (!present) return true;
    // The character after the letter is always taken, so a sign belongs to the number:
    // "X-1500Y200" gives "-1500" for X, and the digits end at the first non-digit.
    size_t start = p + 1, end = start;
    if (end < s.size()) ++end;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    std::string_view text = s.substr(start, end - start);
    const GerberFormat& f = in_.format;
    double v = 0;
    if (!FixedDigitValue(text, isX ? f.xInt : f.yInt, isX ? f.xDec : f.yDec, f.leadingOmitted, v))
      return Fail("ImportBadNumber", {std::string(1, letter) + std::string(text)});
    v *= k_;
    // The negated comparison also rejects NaN.
    if (!(std::fabs(v) <= kMaxImportUnits)) return Fail("ImportValueRange", {std::string(1, letter) + std::string(text)});
    out = v;
    return true;
  }

  // Only polarity, image polarity and step-and-repeat change state. Other "%" lines, including
  // "%FS", "%AM" and "%ADD" read elsewhere, at most cause a warning when UnfollowedCommand names
  // them.
  bool ExtendedCommand(std::string_view s) {
    if (s.starts_with("%LPD")) dark_ = true;
    if (s.starts_with("%LPC")) dark_ = false;
    if (s.starts_with("%IPNEG")) negative_ = true;
    if (s.starts_with("%IPPOS")) negative_ = false;
    if (s.starts_with("%SR")) return StepAndRepeat(s);
    if (const char* feature = UnfollowedCommand(s)) Warn(feature);
    return true;
  }

  // "%SRX3Y2I5.0J4.0*%" repeats what follows up to the next "%SR" 3 x 2 times, 5 and 4 file units apart.
  bool StepAndRepeat(std::string_view s) {
    // The previous block is repeated first, so "%SR*%" with no counts simply ends a block.
    if (!CloseStepAndRepeat()) return false;
    // Reads the number after the first such letter from index 3, with sign and decimal point; a
    // missing or unreadable one gives the fallback.
    auto number = [&](char letter, double fallback) {
      size_t p = s.find(letter, 3);
      if (p == std::string_view::npos) return fallback;
      size_t e = p + 1;
      while (e < s.size() && ((s[e] >= '0' && s[e] <= '9') || s[e] == '.' || s[e] == '-' || s[e] == '+')) ++e;
      double v = fallback;
      return ParseDecimal(s.substr(p + 1, e - p - 1), v) && std::isfinite(v) ? v : fallback;
    };
    // Counts are rounded and are at least 1; steps are given in file units and scaled by k_.
    repeatX_ = std::max(1.0, std::round(number('X', 1)));
    repeatY_ = std::max(1.0, std::round(number('Y', 1)));
    stepX_ = number('I', 0) * k_;
    stepY_ = number('J', 0) * k_;
    repeatFrom_ = drawn_.size();
    // With millimetres, I5.0 and X3 check 500 x 3 = 1500 units.
    if (!Sane(stepX_ * repeatX_) || !Sane(stepY_ * repeatY_)) return Fail("ImportValueRange", {std::string(s)});
    return true;
  }

  bool CloseStepAndRepeat() {
    const size_t end = drawn_.size();
    // An empty block repeats nothing, however often it asks to (the budget bounds the rest).
    if (end == repeatFrom_) repeatX_ = repeatY_ = 1;
    // Copies everything drawn since repeatFrom_ at each grid offset except (0, 0), which holds the
    // originals; a 3 x 2 block of 4 objects adds 5 x 4 = 20 copies, each keeping its clear flag.
    for (double iy = 0; iy < repeatY_; ++iy)
      for (double ix = 0; ix < repeatX_; ++ix) {
        if (ix == 0 && iy == 0) continue;
        for (size_t i = repeatFrom_; i < end; ++i) {
          std::unique_ptr<TObjekt> copy = CopyObject(*drawn_[i].object);
          MoveObject(*copy, ix * stepX_, iy * stepY_);
          if (!budget_.Spend(1 + int64_t(copy->Points.size()))) return Fail("ImportTooManyObjects");
          drawn_.push_back({std::move(copy), drawn_[i].clear});
        }
      }
    // Reset so that a later close, including the one at the end of Run, repeats nothing twice.
    repeatX_ = repeatY_ = 1;
    repeatFrom_ = drawn_.size();
    return true;
  }

  bool Line(std::string_view s) {
    // G04 comment lines are skipped even when they contain "%".
    if (s.starts_with("G04")) return true;
    if (s.find('%') != std::string_view::npos) return ExtendedCommand(s);

    // Mode words are searched anywhere in the line and applied before the coordinates, so
    // "G01X100Y200D01*" switches to linear, lowers the pen and draws, all in one line.
    auto has = [&](const char* word) { return s.find(word) != std::string_view::npos; };
    if (has("D01")) penDown_ = true;
    if (has("D02")) penDown_ = false;
    if (has("G36")) {
      region_ = true;
      // A region's contour starts at the current point.
      contour_.assign(1, current_);
    }
    if (has("G37")) {
      if (region_ && !EndContour()) return false;
      region_ = false;
      contour_.clear();
    }
    if (has("G75")) multiQuadrant_ = true;
    if (has("G74")) multiQuadrant_ = false;
    if (has("G02")) arcMode_ = true, clockwise_ = true;
    if (has("G03")) arcMode_ = true, clockwise_ = false;
    if (has("G01")) arcMode_ = false;
    if (has("G91")) Warn("incremental coordinates (G91) are read as absolute ones");
    const bool flash = has("D03");

    // A missing coordinate keeps its current value, so "Y500D01*" draws parallel to the y axis.
    DPoint next = current_;
    bool hasX = false, hasY = false;
    if (!Coordinate(s, 'X', true, next.x, hasX) || !Coordinate(s, 'Y', false, next.y, hasY)) return false;
    // Coordinates without a flash draw only with the pen down, or extend the region; a pen-up move
    // outside a region only moves the current point.
    if ((hasX || hasY) && !flash) {
      if (region_) {
        if (!RegionStep(s, next)) return false;
      } else if (penDown_) {
        if (!(arcMode_ ? Arc(s, next) : Track(current_, next))) return false;
      }
    }
    // The first "D" of the line selects the aperture when its digits give 10 to 999, so D01 to D03
    // leave the selection unchanged. The selection comes after the draw above and before the flash
    // below.
    size_t d = s.find('D');
    if (d != std::string_view::npos) {
      size_t e = d + 1;
      while (e < s.size() && e < d + 10 && s[e] >= '0' && s[e] <= '9') ++e;
      int32_t code = 0;
      if (e > d + 1 && ParseSmallInt(s.substr(d + 1, e - d - 1), code) && code >= 10 && code <= 999) dcode_ = code;
    }
    // Flashes inside a region draw nothing, but the current point still moves.
    if (flash && !region_ && !Flash(next)) return false;
    current_ = next;
    return true;
  }

  // Inside G36: a draw extends the contour (arcs flattened), a move starts the next contour.
  bool RegionStep(std::string_view s, DPoint next) {
    // A pen-up move closes the contour so far as its own zone and starts a new contour at the
    // move's target.
    if (!penDown_) {
      if (!EndContour()) return false;
      contour_.assign(1, next);
      return true;
    }
    if (!arcMode_) {
      contour_.push_back(next);
      return true;
    }
    std::optional<DPoint> c;
    if (!ArcOffsets(s, next, c)) return false;
    if (!c) {
      contour_.push_back(next);
      return true;
    }
    for (const DPoint& p : ArcPoints(*c, current_, next, clockwise_)) contour_.push_back(p);
    return true;
  }

  bool EndContour() {
    // Contours of fewer than three points make no zone and are dropped.
    if (contour_.size() >= 3 && !Zone(contour_)) return false;
    contour_.clear();
    return true;
  }

  // An undefined D code warns once per code, since Warn keeps each text once, and makes the caller
  // draw nothing.
  const Aperture* Current() {
    auto it = in_.apertures.find(dcode_);
    if (it != in_.apertures.end()) return &it->second;
    Warn("aperture D" + std::to_string(dcode_) + " is used but not defined");
    return nullptr;
  }

  // The width is rounded to whole board units and the end points are stored as floats.
  bool TrackOfWidth(double width, DPoint a, DPoint b) {
    if (!Sane(width) || !Sane(a) || !Sane(b)) return true;
    auto t = NewTrack(RoundI(width), in_.layer);
    AddPoint(*t, {float(a.x), float(a.y)});
    AddPoint(*t, {float(b.x), float(b.y)});
    return Add(std::move(t));
  }

  bool Track(DPoint a, DPoint b) {
    const Aperture* ap = Current();
    if (!ap) return true;
    // A rectangular aperture sweeps a rectangle along the draw, which a round-ended track cannot
    // show, so it becomes a zone.
    if (ap->shape == 'R') {
      const double w = ap->Param(0) * k_, h = ap->Param(1) * k_;
      if (!Sane(w) || !Sane(h) || !Sane(a) || !Sane(b)) return true;
      return Zone(SweptRectangle(a, b, w, h));
    }
    if (ap->shape != 'C') Warn(std::string("a draw with aperture shape ") + ap->shape + " is drawn with round ends");
    return TrackOfWidth(ap->Param(0) * k_, a, b);
  }

  // I and J of the line and the centre they give; a single-quadrant arc without a fitting centre
  // leaves `centre` empty.
  bool ArcOffsets(std::string_view s, DPoint q, std::optional<DPoint>& centre) {
    double i = 0, j = 0;
    bool present = false;
    if (!Coordinate(s, 'I', true, i, present) || !Coordinate(s, 'J', false, j, present)) return false;
    centre = ArcCentre(current_, q, i, j, multiQuadrant_, clockwise_);
    if (!centre) Warn("a single-quadrant arc has no fitting centre and is drawn straight");
    return true;
  }

  bool Arc(std::string_view s, DPoint q) {
    const Aperture* ap = Current();
    if (!ap) return true;
    std::optional<DPoint> c;
    if (!ArcOffsets(s, q, c)) return false;
    if (!c) return Track(current_, q);
    const DPoint p = current_;
    // In single-quadrant mode equal ends sweep nothing; in multi-quadrant mode they make a full
    // circle and go on.
    if (!multiQuadrant_ && std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.y - q.y) < 1e-9) return true;  // no sweep
    if (ap->shape != 'C') Warn(std::string("an arc with aperture shape ") + ap->shape + " is drawn with round ends");
    // A stroke of width d around radius r spans r - d/2 to r + d/2: with r = 1000 and d = 200 the
    // ring runs from 900 to 1100, and with d = 3000 the inner radius is clamped to 0.
    const double r = std::hypot(p.x - c->x, p.y - c->y), d = ap->Param(0) * k_;
    if (!Sane(*c) || !Sane(r + d)) return true;
    // Circle objects end at whole degrees; an arc that does not is followed as a polyline, whose
    // round ends are what the round aperture draws.
    if (!EndsAtWholeDegrees(*c, r, p, q)) {
      auto track = NewTrack(RoundI(d), in_.layer);
      AddPoint(*track, {float(p.x), float(p.y)});
      for (const DPoint& a : ArcPoints(*c, p, q, clockwise_)) AddPoint(*track, {float(a.x), float(a.y)});
      return Add(std::move(track));
    }
    // A ring cannot reach inside its centre; a stroke wider than the arc's diameter fills it.
    auto circle = NewCircle({RoundI(c->x), RoundI(c->y)}, RoundI(r + d / 2), std::max(0, RoundI(r - d / 2)), in_.layer);
    // Arcs run counter-clockwise; a clockwise one is the same arc from its end to its start.
    const DPoint from = clockwise_ ? q : p, to = clockwise_ ? p : q;
    // The start and end angles are stored in Spokes and Width as whole degrees.
    circle->Spokes = WholeDegrees(DegreesFrom(*c, from));
    circle->Width = WholeDegrees(DegreesFrom(*c, to));
    return Add(std::move(circle));
  }

  bool Flash(DPoint at) {
    const Aperture* ap = Current();
    if (!ap) return true;
    const double p1 = ap->Param(0) * k_, p2 = ap->Param(1) * k_, p3 = ap->Param(2) * k_;
    if (!Sane(p1) || !Sane(p2) || !Sane(p3) || !Sane(at)) return true;
    const TFloatPoint pos{float(at.x), float(at.y)};
    switch (ap->shape) {
      case 'C':
        // A second parameter is the hole diameter, passed as a radius; without it the hole is 0.
        return Add(NewPad(pos, in_.layer, kShapeRound, float(p1 / 2), ap->params.size() > 1 ? float(p2 / 2) : 0.0f));
      case 'O': {
        if (ap->params.size() > 2) Warn("the hole of an obround aperture is left out");
        // An obround becomes a round-ended track as wide as its short side, laid along the long
        // side: 300 by 100 gives width 100 from x - 100 to x + 100, and its round ends reach 300
        // in all.
        double w = std::min(p1, p2);
        if (p1 > p2) return TrackOfWidth(w, {at.x - (p1 - p2) / 2, at.y}, {at.x + (p1 - p2) / 2, at.y});
        return TrackOfWidth(w, {at.x, at.y + (p2 - p1) / 2}, {at.x, at.y - (p2 - p1) / 2});
      }
      case 'R':
        // Halves that round to the same value make a square pad of half side p1/2; other
        // rectangles become SMD pads with their full width and height.
        if (RoundI(p1 / 2) == RoundI(p2 / 2))
          return Add(NewPad(pos, in_.layer, kShapeSquare, float(p1 / 2), ap->params.size() > 2 ? float(p3 / 2) : 0.0f));
        if (ap->params.size() > 2) Warn("the hole of a rectangular aperture is left out");
        return Add(NewSmdPad(RoundPoint(pos), RoundI(p1), in_.layer, RoundI(p2)));
      case 'P':
        return PolygonFlash(*ap, at);
      case 'M':
        return MacroFlash(*ap, at);
      default:
        Warn(std::string("aperture shape ") + ap->shape + " is unknown and not drawn");
        return true;
    }
  }

  // "P": outer diameter, number of vertices, rotation.
  bool PolygonFlash(const Aperture& ap, DPoint at) {
    // Vertices lie on a circle of half the outer diameter, the first at the rotation angle in
    // degrees; a count outside 3 to 100, or a radius not above 0, draws nothing.
    const double r = ap.Param(0) * k_ / 2, n = std::round(ap.Param(1)), rotation = ap.Param(2);
    if (n < 3 || n > double(kMaxPolygonVertices) || !(r > 0)) return true;
    if (ap.params.size() > 3) Warn("the hole of a polygon aperture is left out");
    std::vector<DPoint> pts;
    for (int i = 0; i < int(n); ++i) {
      double a = (360.0 / n * i + rotation) * kPi / 180.0;
      pts.push_back({at.x + r * std::cos(a), at.y + r * std::sin(a)});
    }
    return Zone(pts);
  }

  bool MacroFlash(const Aperture& ap, DPoint at) {
    // If any primitive needs its exact outline, all of them are combined into one region whose
    // outlines become zones; otherwise each primitive becomes its own object.
    const bool exact = std::any_of(ap.primitives.begin(), ap.primitives.end(), NeedsExactOutline);
    if (!exact) {
      for (const MacroPrimitive& prim : ap.primitives)
        if (!MacroPrimitiveFlash(prim, at)) return false;
      return true;
    }
    std::vector<PrimitiveShape> shapes;
    for (const MacroPrimitive& prim : ap.primitives) {
      PrimitiveShape shape;
      if (MacroPrimitiveShape(prim, k_, shape))
        shapes.push_back(std::move(shape));
      else
        Warn("aperture macro primitive " + std::to_string(prim.code) + " is unknown and not drawn");
    }
    for (const Outline& outline : ZoneOutlines(RegionOfPrimitives(shapes, at)))
      if (!Zone(outline)) return false;
    return true;
  }

  // A zone with fewer than two points, or with any point out of range, is dropped without error.
  // It spends its point count here and again in Add, so n points cost 2n + 1.
  bool Zone(const std::vector<DPoint>& pts) {
    if (pts.size() < 2) return true;
    for (const DPoint& p : pts)
      if (!Sane(p)) return true;
    if (!budget_.Spend(int64_t(pts.size()))) return Fail("ImportTooManyObjects");
    auto zone = NewZone(0, in_.layer);
    zone->Points.reserve(pts.size());
    for (const DPoint& p : pts) AddPoint(*zone, {float(p.x), float(p.y)});
    return Add(std::move(zone));
  }

  bool Ring(DPoint c, double outer, double inner, bool filled) {
    if (!Sane(c) || !Sane(outer) || !Sane(inner)) return true;
    auto circle = NewCircle({RoundI(c.x), RoundI(c.y)}, RoundI(outer), RoundI(inner), in_.layer);
    circle->Filled = filled ? 1 : 0;
    return Add(std::move(circle));
  }

  // The corners go from (left, bottom) to the right, then up, then back to the left.
  bool Rectangle(double left, double bottom, double w, double h) {
    return Zone({{left, bottom}, {left + w, bottom}, {left + w, bottom + h}, {left, bottom + h}});
  }

  // Primitives with exposure on and no rotation become objects of their own.
  bool MacroPrimitiveFlash(const MacroPrimitive& prim, DPoint at) {
    // v scales a value to board units; count reads a value as a rounded plain number without
    // scaling.
    auto v = [&](size_t i) { return i < prim.values.size() ? prim.values[i] * k_ : 0.0; };
    auto count = [&](size_t i) { return i < prim.values.size() ? RoundL(prim.values[i]) : 0; };
    switch (prim.code) {
      case 1:
        // Circle: the values are exposure, diameter, x and y; it becomes a filled ring of half the
        // diameter with no hole.
        return Ring({at.x + v(2), at.y + v(3)}, double(RoundI(v(1) / 2)), 0, true);
      case 4: {
        int64_t n = count(1);
        // Outline: the values are exposure, vertex count, then x and y pairs; only as many points
        // as both the count and the available pairs allow are used.
        size_t available = prim.values.size() >= 2 ? (prim.values.size() - 2) / 2 : 0;
        if (n < 1) return true;
        size_t take = std::min(size_t(n), available);
        std::vector<DPoint> pts;
        pts.reserve(take);
        for (size_t i = 0; i < take; ++i) pts.push_back({at.x + v(2 + 2 * i), at.y + v(3 + 2 * i)});
        return Zone(pts);
      }
      // Polygon: exposure, vertex count, centre x and y, and diameter; the first vertex lies on
      // the positive x axis from the centre.
      case 5: {
        int64_t n = count(1);
        if (n < 3 || n > int64_t(kMaxPolygonVertices)) return true;
        const DPoint c{at.x + v(2), at.y + v(3)};
        const double r = v(4) / 2;
        std::vector<DPoint> pts;
        for (int64_t i = 0; i < n; ++i) {
          double a = (360.0 / double(n) * double(i)) * kPi / 180.0;
          pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return Zone(pts);
      }
      case 6: {
        const DPoint c{at.x + v(0), at.y + v(1)};
        const double thickness = v(3), gap = v(4);
        const int64_t rings = std::min<int64_t>(count(5), kMaxMoireRings);
        for (int64_t ring = 0; ring < rings; ++ring) {
          // Ring k has outer radius d/2 - k(thickness + gap) and an inner radius thickness less.
          // With d = 1000, thickness 100 and gap 50 the rings are 500/400, 350/250 and 200/100,
          // and the fourth, 50/-50, is skipped.
          double f = RoundEven(v(2) / 2 - thickness * double(ring) - gap * double(ring));
          double inner = RoundEven(f - thickness);
          if (inner >= 0 && !Ring(c, f, inner, false)) return false;
        }
        // The cross hair is two tracks of width v(6) and length v(7) through the centre.
        const double w = v(6), half = v(7) / 2;
        return TrackOfWidth(w, {c.x - half, c.y}, {c.x + half, c.y}) &&
               TrackOfWidth(w, {c.x, c.y + half}, {c.x, c.y - half});
      }
      // Centre rectangle: width, height, then the centre offset; code 22 gives the lower-left
      // corner instead.
      case 21: {
        const double w = v(1), h = v(2);
        return Rectangle(at.x + v(3) - w / 2, at.y + v(4) - h / 2, w, h);
      }
      case 22:
        return Rectangle(at.x + v(3), at.y + v(4), v(1), v(2));
      default:
        Warn("aperture macro primitive " + std::to_string(prim.code) + " is unknown and not drawn");
        return true;
    }
  }

  const GerberPlayInput& in_;
  ObjectList& target_;
  ImportBudget& budget_;
  ImportStatus& status_;
  const double k_;  // board units per file unit
  int lineNo_ = 0;
  DPoint current_;
  bool penDown_ = false;
  bool region_ = false;
  std::vector<DPoint> contour_;
  bool arcMode_ = false;
  bool clockwise_ = false;
  bool multiQuadrant_ = false;
  // True for dark polarity ("%LPD"), false after "%LPC".
  bool dark_ = true;
  bool negative_ = false;
  // Selected D code; it changes only when a D code from 10 to 999 appears.
  int dcode_ = 0;
  // Everything drawn so far, in drawing order, each object with its clear flag.
  std::vector<DrawnObject> drawn_;
  // Index in drawn_ where the open step-and-repeat block starts.
  size_t repeatFrom_ = 0;
  double repeatX_ = 1, repeatY_ = 1, stepX_ = 0, stepY_ = 0;
  // Feature texts already warned about in this file.
  std::set<std::string> warned_;
};

}  // namespace

// Each call uses a fresh Player, so no graphics state carries over between files.
bool PlayGerber(const GerberPlayInput& in, ObjectList& target, ImportBudget& budget, ImportStatus& status) {
  return Player(in, target, budget, status).Run();
}

}  // namespace tf

/*
 * Builds the area each object covers as a Region, in board units or, through a ViewMapping, in
 * device pixels. Body picks a builder by kind: capsules for segments, polygons for outlines,
 * rectangles, ellipses and flattened arcs. Every builder sends its points through a Mapper before
 * handing them to Region. ObjectRegion, SpokeRegion and ClearanceRegion combine Body, a grow
 * amount and the thermal spokes, and ObjectHitTest tests a small square against ObjectRegion.
 * Circles are built around the fraction of their centre and then shifted by whole units, so the
 * CircleShapes cache, guarded by its mutex, can reuse one outline for equal circles.
 */
#include "model/object_region.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/geometry.h"
#include "util/rounding.h"

namespace tf {

// Zoom is rounded to a thousandth, with ties going to even: 0.12345 becomes 123.45, then 123, then
// 0.123.
double ViewMapping::Scale() const { return RoundEven(zoom * 1000) / 1000; }

DPoint ViewMapping::ToDevice(DPoint p) const {
  double s = Scale();
  // When mirrored, x is counted from the right edge: with boardWidth 1000, x 200 becomes 800.
  double x = mirrored ? double(boardWidth) - p.x : p.x;
  // y is subtracted because board y runs upwards and device y runs downwards.
  return {originX + x * s, originY - p.y * s};
}

IntPoint ViewMapping::ToDevice(IntPoint p) const {
  DPoint d = ToDevice(DPoint{double(p.x), double(p.y)});
  return {RoundI(d.x), RoundI(d.y)};
}

// The seven points around a form the half circle on the side away from b. The seven around b use
// the same offsets negated, and p[0], p[8], p[9] and p[17] join the two caps along the sides.
std::array<IntPoint, 18> CapsulePolygon(IntPoint a, IntPoint b, int32_t width, double scale) {
  // A width of 5 gives a half-width of 2.
  double h = width / 2;  // integer division, toward zero
  // A zero width still gets half-width 1, so the capsule is never empty.
  if (h == 0) h = 1;
  // In a view the half-width is at least one pixel: at scale 0.1 a half-width of 2 is 0.2 pixels,
  // so it becomes 10.
  if (scale > 0 && h * scale < 1) h = 1 / scale;
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  // A zero-length segment gets an upward direction, so len is not zero and the result is a round
  // dot.
  if (dx == 0 && dy == 0) dy = 1;
  double len = std::sqrt(dx * dx + dy * dy);
  // (-m, l) and (m, -l) are the half-width offsets at right angles to the segment, one on each
  // side.
  double m = h * dy / len, l = h * dx / len;
  double u;
  // u is the angle of the vector from b to a, in 0..360: dx -1, dy 1 gives atan -45, then 315.
  if (dx != 0) {
    u = std::atan(dy / dx) * 180 / kPi;
    if (dx > 0) u += 180;
    if (u < 0) u += 360;
  } else {
    u = dy >= 0 ? 270 : 90;
  }
  u = u * kPi / 180;
  double tx[8], ty[8];
  // Offsets are spaced 22.5 degrees apart from the side offset and are rounded to whole units. i =
  // 4 points straight away from b.
  for (int i = 1; i <= 7; ++i) {
    tx[i] = RoundEven(std::sin(i * kPi / 8 + u) * h);
    ty[i] = RoundEven(std::cos(i * kPi / 8 + u) * h);
  }
  auto P = [](double x, double y) { return IntPoint{RoundI(x), RoundI(y)}; };
  std::array<IntPoint, 18> p;
  p[0] = P(a.x - m, a.y + l);
  for (int i = 1; i <= 7; ++i) p[size_t(i)] = P(a.x + tx[i], a.y - ty[i]);
  p[8] = P(a.x + m, a.y - l);
  p[9] = P(b.x + m, b.y - l);
  for (int i = 1; i <= 7; ++i) p[size_t(9 + i)] = P(b.x - tx[i], b.y + ty[i]);
  p[17] = P(b.x - m, b.y + l);
  return p;
}

// Half-extents are Size1/2 and Size2/2 for SMD pads. For other pads they are Size1, doubled along
// the long axis of shapes numbered in the oblong and rect ranges. Clearance is added to both.
// Diagonal spokes end at the corner of that box, not on a circle.
TFloatPoint SpokeEnd(const TObjekt& o, int direction, double angle) {
  TFloatPoint c = PadCentre(o);
  double ex, ey;
  if (o.Kind == kSmdPad) {
    ex = o.Size1 / 2.0;
    ey = o.Size2 / 2.0;
  } else {
    double fx = (o.Shape >= kShapeOblongH && o.Shape <= kShapeRectH) ? 2 : 1;
    double fy = (o.Shape >= kShapeOblongV && o.Shape <= kShapeRectV) ? 2 : 1;
    ex = fx * o.Size1;
    ey = fy * o.Size1;
  }
  ex += o.Clearance;
  ey += o.Clearance;
  static const int kDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static const int kDirY[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  // Directions outside 1..8 are clamped: 0 acts as 1 (up), 12 acts as 8 (up-left).
  int i = std::clamp(direction, 1, 8) - 1;
  TFloatPoint end{float(c.x + kDirX[i] * ex), float(c.y + kDirY[i] * ey)};
  return RotatePoint(end, c, -angle);
}

double SpokeObjectAngle(const TObjekt& o) { return o.Kind == kSmdPad ? SmdAngle(o) : PadAngle(o); }

// Param is a percentage. An SMD pad of 300 x 600 with Param 100 gives 300/3 = 100, and a pad with
// Size1 150 gives 150/1.5 = 100.
int32_t SpokeWidth(const TObjekt& o) {
  if (o.Kind == kSmdPad) return RoundI(std::min(o.Size1, o.Size2) / 3.0 / 100.0 * o.Param);
  return RoundI(o.Size1 / 1.5 / 100.0 * o.Param);
}

bool SpokesShown(const TObjekt& o, const RegionContext& ctx) {
  // Spokes need a pad or SMD pad with Option1 set. Continuity mode then shows them on every such
  // pad; otherwise only where ShowsThermal allows.
  if (!o.IsPadLike() || !o.Option1 || ctx.suppressSpokes) return false;
  return ctx.continuity || ShowsThermal(ctx.layers, o);
}

namespace {

// Turns board geometry into region input: board units, or device pixels through the view.
struct Mapper {
  const ViewMapping* view;
  CircleShapes* circles = nullptr;
  double Scale() const { return view ? view->Scale() : 1.0; }
  IntPoint Map(IntPoint p) const { return view ? view->ToDevice(p) : p; }
  DPoint Map(DPoint p) const { return view ? view->ToDevice(p) : p; }
};

IntPoint R(TFloatPoint p) { return RoundPoint(p); }

// Pen widths and margins from files can be anything; keep the sums inside int32.
int32_t Add(int64_t a, int64_t b) { return int32_t(std::clamp<int64_t>(a + b, -1000000000, 1000000000)); }
IntPoint R(double x, double y) { return {RoundI(x), RoundI(y)}; }

// The capsule is built in board units but takes the view scale, so its minimum width is one pixel;
// its points are then mapped one by one.
Region Capsule(const Mapper& mp, IntPoint a, IntPoint b, int32_t width) {
  std::array<IntPoint, 18> pts = CapsulePolygon(a, b, width, mp.Scale());
  for (IntPoint& p : pts) p = mp.Map(p);
  return Region::FromPolygon(pts);
}

// Float points are rounded to whole board units before mapping.
Region Polygon(const Mapper& mp, const std::vector<TFloatPoint>& points) {
  std::vector<IntPoint> pts;
  pts.reserve(points.size());
  for (const TFloatPoint& p : points) pts.push_back(mp.Map(R(p)));
  return Region::FromPolygon(pts);
}

Region Ellipse(const Mapper& mp, IntPoint lo, IntPoint hi) {
  IntPoint a = mp.Map(lo), b = mp.Map(hi);
  return Region::FromEllipse({a.x, a.y, b.x, b.y});
}

// Each pair of neighbouring points adds one capsule, with the pen grown on both sides: width 10
// with grow 3 gives 16.
Region TrackRegion(const Mapper& mp, const TObjekt& t, int32_t grow) {
  Region r;
  if (t.Points.size() < 2) return r;
  for (size_t i = 0; i + 1 < t.Points.size(); ++i)
    r.Unite(Capsule(mp, R(t.Points[i]), R(t.Points[i + 1]), Add(t.Width, 2 * int64_t(grow))));
  return r;
}

Region ZoneRegion(const Mapper& mp, const TObjekt& z, int32_t grow) {
  Region r;
  size_t n = z.Points.size();
  // The closing edge from the last point back to the first is included. A single point yields a
  // capsule from the point to itself, and only three or more points fill the interior.
  for (size_t i = 0; i < n; ++i) r.Unite(Capsule(mp, R(z.Points[i]), R(z.Points[(i + 1) % n]), Add(z.Width, 2 * int64_t(grow))));
  if (n >= 3) r.Unite(Polygon(mp, z.Points));
  return r;
}

// A disc of radius rho (board units) about the frame's centre, flattened as every curve is.
Region FrameDisc(const CircleShapes::Key& k, double rho) {
  // Frame 0 keeps board orientation, frame 1 flips y, and frame 2 also flips x. The radius becomes
  // rho * s pixels around (fx, fy).
  const double s = k.scale, flipX = k.frame == 2 ? -s : s, flipY = k.frame == 0 ? s : -s;
  const double px = rho * s;
  // A zero, negative or NaN radius gives an empty region.
  if (!(px > 0)) return {};
  // The step is the angle whose chord strays kFlatness from the circle, from px(1 - cos(step/2)) =
  // kFlatness. Discs no larger than kFlatness use quarter turns.
  const double step = px <= Region::kFlatness ? kPi / 2 : 2.0 * std::acos(1.0 - Region::kFlatness / px);
  // Capping the step at pi/8 gives at least 16 points; 16384 is the most.
  const int n = int(std::clamp(std::ceil(2 * kPi / std::min(step, kPi / 8)), 8.0, 16384.0));
  std::vector<DPoint> pts;
  pts.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    pts.push_back(DPoint{k.fx + rho * std::cos(a) * flipX, k.fy + rho * std::sin(a) * flipY});
  }
  return Region::FromPolygonD(pts);
}

// A pen wider than the centre-line radius makes the widened path overlap itself all round, which
// costs the polygon engine time quadratic in the points of the arc: such a ring is built as the
// outer disc minus the inner one, cut to the arc's sector, with round caps at its ends.
Region WideRingInFrame(const CircleShapes::Key& k, double sweepRad) {
  const bool full = k.sweep == 0;
  // pen is in pixels; half is converted back to board units because FrameDisc scales by s.
  const double s = k.scale, r = k.r, half = k.pen / 2 / s;  // board units
  const double flipX = k.frame == 2 ? -s : s, flipY = k.frame == 0 ? s : -s;
  Region reg = FrameDisc(k, r + half);
  // A filled ring, or one whose pen reaches the centre, keeps the whole outer disc.
  if (!k.filled && r - half > 0) reg.Subtract(FrameDisc(k, r - half));
  if (full) return reg;
  const double a0 = k.start * kPi / 180;
  auto at = [&](double a, double rho) { return DPoint{k.fx + rho * std::cos(a) * flipX, k.fy + rho * std::sin(a) * flipY}; };
  // Five points: the centre and four on a circle far enough out that their chords clear the disc.
  const bool narrow = sweepRad <= kPi;
  // Sweeps up to half a turn are cut out with a wedge over the sweep itself. Larger sweeps
  // subtract a wedge over the rest of the turn, starting where the arc ends.
  const double from = narrow ? a0 : a0 + sweepRad, span = narrow ? sweepRad : 2 * kPi - sweepRad;
  // Each of the three chords spans at most 60 degrees, so its nearest point lies at far * cos 30,
  // at least 1.73(r + half), outside the outer disc.
  const double far = 2 * (r + half) + 2 / s;
  std::vector<DPoint> wedge{DPoint{k.fx, k.fy}};
  for (int i = 0; i <= 3; ++i) wedge.push_back(at(from + span * i / 3, far));
  const Region cut = Region::FromPolygonD(wedge);
  if (narrow)
    reg.Intersect(cut);
  else
    reg.Subtract(cut);
  // The sector cut leaves flat ends, so each end of the arc gets a round cap: a disc of radius
  // half on the centre line.
  for (double a : {a0, a0 + sweepRad}) {
    CircleShapes::Key cap = k;
    const DPoint c = at(a, r);
    cap.fx = c.x;
    cap.fy = c.y;
    reg.Unite(FrameDisc(cap, half));
  }
  return reg;
}

// Round pen along the centre-line arc, plus the sector or disc when filled, around (fx, fy).
Region CircleInFrame(const CircleShapes::Key& k) {
  const bool full = k.sweep == 0;
  const double s = k.scale, r = k.r;
  double sweepRad = (full ? 360 : k.sweep) * kPi / 180;
  // A pen wider than the radius in pixels takes the ring path: r 10 at scale 1 with pen 12 goes
  // there.
  if (k.pen > r * s) return WideRingInFrame(k, sweepRad);
  // Here the tolerance is half of kFlatness, and n counts the segments over the sweep only, with
  // at least 1.
  double step = r * s <= Region::kFlatness ? kPi / 2 : 2.0 * std::acos(1.0 - Region::kFlatness / 2 / (r * s));
  int n = int(std::clamp(std::ceil(sweepRad / std::min(step, kPi / 8)), 1.0, 16384.0));
  const double flipX = k.frame == 2 ? -s : s, flipY = k.frame == 0 ? s : -s;
  std::vector<DPoint> arc;
  arc.reserve(size_t(n) + 2);
  double a0 = k.start * kPi / 180;
  for (int i = 0; i <= n; ++i) {
    // A full circle leaves out the point that would repeat the start, since the path is widened as
    // closed.
    if (full && i == n) break;
    double a = a0 + sweepRad * i / n;
    arc.push_back(DPoint{k.fx + r * std::cos(a) * flipX, k.fy + r * std::sin(a) * flipY});
  }
  Region reg = Region::FromWidenedPath(arc, k.pen, full);
  if (k.filled) {
    if (full) {
      // A full filled circle fills with the disc box prepared by CircleRegion. An arc fills with
      // the pie made of the centre and the arc points.
      reg.Unite(Region::FromEllipse({k.disc[0], k.disc[1], k.disc[2], k.disc[3]}));
    } else {
      std::vector<DPoint> pie;
      pie.push_back(DPoint{k.fx, k.fy});
      pie.insert(pie.end(), arc.begin(), arc.end());
      reg.Unite(Region::FromPolygonD(pie));
    }
  }
  return reg;
}

// rc is the centre-line radius, halfway between Size1 and Size2 (100 and 80 give 90). The pen is
// their difference (20) plus 2 * grow, scaled, and at least one pixel.
Region CircleRegion(const Mapper& mp, const TObjekt& c, int32_t grow) {
  double rc = (double(c.Size1) + c.Size2) / 2;
  IntPoint lo = R(c.Pos.x - rc, c.Pos.y - rc), hi = R(c.Pos.x + rc, c.Pos.y + rc);
  // Centre and radius come from the rounded box, so they match the filled disc built from the same
  // box.
  double cx = (double(lo.x) + hi.x) / 2, cy = (double(lo.y) + hi.y) / 2;
  CircleShapes::Key k;
  k.r = (double(hi.x) - lo.x) / 2;
  k.scale = mp.Scale();
  k.pen = std::max((RoundI(double(c.Size1) - c.Size2) + 2.0 * grow) * k.scale, 1.0);
  k.start = ArcStart(c);
  k.sweep = ArcSweep(c);
  k.frame = !mp.view ? 0 : mp.view->mirrored ? 2 : 1;
  k.filled = c.Filled;
  // The outline is built around the centre's fraction of a unit and shifted by whole units, so
  // its shape does not depend on where the circle lies.
  DPoint centre = mp.Map(DPoint{cx, cy});
  const double lim = Region::kCoordLimit;  // clamped as every region input is
  centre = {std::clamp(centre.x, -lim, lim), std::clamp(centre.y, -lim, lim)};
  // The whole part of the mapped centre becomes the shift and the fraction stays in the key:
  // 1234.6 gives shift 1234 and fx 0.6.
  const IntPoint shift{int32_t(std::floor(centre.x)), int32_t(std::floor(centre.y))};
  k.fx = centre.x - shift.x;
  k.fy = centre.y - shift.y;
  if (k.filled && k.sweep == 0) {
    IntPoint a = mp.Map(lo), b = mp.Map(hi);
    // The disc box is stored relative to the shift, so the key does not depend on where the circle
    // lies.
    k.disc = {Add(a.x, -int64_t(shift.x)), Add(a.y, -int64_t(shift.y)), Add(b.x, -int64_t(shift.x)),
              Add(b.y, -int64_t(shift.y))};
  }
  Region reg = mp.circles ? mp.circles->Get(k) : CircleInFrame(k);
  reg.Offset(shift.x, shift.y);
  return reg;
}

Region PadBody(const Mapper& mp, const TObjekt& p, int32_t grow) {
  switch (p.Shape) {
    case kShapeRound: {
      // Size1 is a radius here: the ellipse box is the centre plus or minus Size1 + grow.
      double e = double(p.Size1) + grow;
      return Ellipse(mp, R(p.Pos.x - e, p.Pos.y - e), R(p.Pos.x + e, p.Pos.y + e));
    }
    case kShapeOblongH:
    case kShapeOblongV:
      if (p.Points.size() < 2) return {};
      // An oblong is a capsule between its two outline points, with width 2(Size1 + grow): Size1
      // 100 with grow 10 gives 220.
      return Capsule(mp, R(p.Points[0]), R(p.Points[1]), RoundI(2.0 * (double(p.Size1) + grow)));
    case kShapeOctagon:
    case kShapeSquare:
    case kShapeOctOblongH:
    case kShapeRectH:
    case kShapeOctOblongV:
    case kShapeRectV: {
      return Polygon(mp, GrownPadOutline(p, grow));
    }
    default: return {};
  }
}

Region SmdBody(const Mapper& mp, const TObjekt& p, int32_t grow) {
  // Four corners are needed, and a negative grow counts as 0.
  if (p.Points.size() < 4) return {};
  return Polygon(mp, GrownSmdOutline(p, std::max(grow, 0)));
}

Region Spokes(const Mapper& mp, const TObjekt& o) {
  Region r;
  double angle = SpokeObjectAngle(o);
  int32_t width = SpokeWidth(o);
  IntPoint c = R(PadCentre(o));
  for (int i = 1; i <= 8; ++i)
    if (o.Spokes & (1 << (i - 1))) r.Unite(Capsule(mp, R(SpokeEnd(o, i, angle)), c, width));
  return r;
}

// The object's own area, grown by `grow` board units the way its clearance is drawn.
Region Body(const Mapper& mp, const TObjekt& o, int32_t grow) {
  switch (o.Kind) {
    case kPad: return PadBody(mp, o, grow);
    case kSmdPad: return SmdBody(mp, o, grow);
    case kTrack: return TrackRegion(mp, o, grow);
    case kZone: return ZoneRegion(mp, o, grow);
    case kCircle: return CircleRegion(mp, o, grow);
    case kText: {
      Region r;
      for (const auto& stroke : o.Strokes)
        if (stroke) r.Unite(TrackRegion(mp, *stroke, grow));
      return r;
    }
    case kLegacyText: {
      // Pos and (Size1, Size2) are opposite corners of the box. They are put in order and grown,
      // with Add keeping each sum inside int32.
      IntPoint a = R(o.Pos), b = R(o.Size1, o.Size2);
      IntRect box{Add(std::min(a.x, b.x), -grow), Add(std::min(a.y, b.y), -grow), Add(std::max(a.x, b.x), grow),
                  Add(std::max(a.y, b.y), grow)};
      IntPoint lo = mp.Map(IntPoint{box.Left, box.Top}), hi = mp.Map(IntPoint{box.Right, box.Bottom});
      return Region::FromRectangle({lo.x, lo.y, hi.x, hi.y});
    }
    default: return {};
  }
}

}  // namespace

Region CircleShapes::Get(const Key& key) {
  {
    // The lookup and the insert each take the lock. If two threads build the same key, try_emplace
    // keeps the first shape stored, and both threads return that one.
    std::lock_guard lock(mutex_);
    if (auto it = shapes_.find(key); it != shapes_.end()) return it->second;
  }
  Region shape = CircleInFrame(key);  // built outside the lock; a race only builds it twice
  std::lock_guard lock(mutex_);
  return shapes_.try_emplace(key, std::move(shape)).first->second;
}

Region ObjectRegion(const TObjekt& o, const RegionContext& ctx) {
  Mapper mp{ctx.view, ctx.circles};
  // The body itself is never grown; only ClearanceRegion grows it.
  Region r = Body(mp, o, 0);
  if (SpokesShown(o, ctx)) r.Unite(Spokes(mp, o));
  return r;
}

Region SpokeRegion(const TObjekt& o, const RegionContext& ctx) {
  // Only the pad test and Option1 apply here; ctx supplies the view and cache, not the switches.
  if (!o.IsPadLike() || !o.Option1) return {};
  return Spokes(Mapper{ctx.view, ctx.circles}, o);
}

Region ClearanceRegion(const TObjekt& o, const RegionContext& ctx) {
  Mapper mp{ctx.view, ctx.circles};
  if (o.KeepOut) return Body(mp, o, 0);
  // A negative Clearance counts as 0. At 0, tracks, zones, circles and texts still return their
  // bodies, but pads return nothing.
  int32_t grow = std::max(o.Clearance, 0);
  if (o.IsPadLike() && grow == 0) return {};
  return Body(mp, o, grow);
}

bool ObjectHitTest(const TObjekt& o, IntPoint p, double zoom, const RegionContext& ctx) {
  // The tolerance is round(2 / zoom) board units: zoom 0.5 gives 4; zoom 8 gives 0, which is
  // raised to 1; zoom 0 or less gives 1.
  int32_t k = zoom > 0 ? RoundI(2 / zoom) : 1;
  if (k <= 0) k = 1;
  IntPoint lo{p.x - k, p.y - k}, hi{p.x + k, p.y + k};
  if (ctx.view) {
    lo = ctx.view->ToDevice(lo);
    hi = ctx.view->ToDevice(hi);
  }
  RegionContext quiet = ctx;
  // Spokes are switched off so a click never selects a pad through its spokes.
  quiet.suppressSpokes = true;
  return ObjectRegion(o, quiet).TouchesRect({lo.x, lo.y, hi.x, hi.y});
}

}  // namespace tf

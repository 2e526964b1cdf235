/*
 * Turns board objects into integer polygons for isolation milling. Tracks, zone edges and text
 * strokes become capsules (a segment widened to width w with round ends), round pads and arc
 * objects become sampled arcs, and other pads keep their own rounded vertices. StdAngle and
 * TurnValue supply the angle arithmetic; ArcPoints appends sampled circle points, which
 * MillingCapsule and the shape builders combine. ObjectPolygons is the entry point and first
 * rejects objects with non-finite or out-of-range values. OrientClockwise uses the summed turn
 * values to settle the winding.
 */
#include "output/milling_polygons.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "model/region.h"
#include "util/rounding.h"

namespace tf {

static constexpr double kTwoPi = 2 * kPi;

double StdAngle(IntPoint a, IntPoint b) {
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  if (dx == 0 && dy == 0) return 0;
  double r = std::atan2(dy, dx);
  // atan2 gives [-pi, pi]; a tiny negative result plus 2pi can round up to exactly 2pi, which the
  // next line folds back to 0.
  if (r < 0) r += kTwoPi;
  if (r >= kTwoPi) r -= kTwoPi;
  return r;
}

double TurnValue(IntPoint p, IntPoint c, IntPoint n) {
  // d is the incoming direction minus the outgoing direction. Example: coming east (0) and leaving
  // north (pi/2) gives d = 3pi/2 after wrapping, so t = -pi/2 + 2pi = 3pi/2, a left turn by pi/2.
  double d = std::fmod(StdAngle(p, c) - StdAngle(c, n), kTwoPi);
  if (d < 0) d += kTwoPi;
  double t = kPi - d;
  if (t < 0) t += kTwoPi;
  if (t >= kTwoPi) t -= kTwoPi;
  return t;
}

// Point counts grow with the size; a damaged size (negative, or metres wide) must neither make a
// negative count nor fill the memory. 4096 points keep arcs up to a metre as fine as the rule asks.
constexpr int kMaxArcPoints = 4096;

void ArcPoints(MillPolygon& list, IntPoint c, IntPoint s, bool clockwise, int n, double w, IntPoint t) {
  // Counts of zero or less add no points because the loop below does not run.
  n = std::min(n, kMaxArcPoints);
  double beta = StdAngle(c, s), gamma = StdAngle(c, t);
  // When the end equals the start, delta is moved a full turn on, so the sweep becomes 2pi.
  double delta = gamma == beta ? gamma + kTwoPi : gamma;
  double sweep = std::fabs(beta - delta);
  if (std::fabs(sweep - kTwoPi) > 0.02) {
    // The sweep is turned into its complement when the direction disagrees. Example: start 0, end
    // pi/2, clockwise gives 3pi/2.
    if ((!clockwise && beta > delta) || (clockwise && beta < delta)) sweep = kTwoPi - sweep;
  }
  // Points run from i = 1, so the start point itself is not appended and the last point lies on
  // the end angle.
  for (int i = 1; i <= n; ++i) {
    double a = clockwise ? beta - sweep * i / n : beta + sweep * i / n;
    list.push_back({c.x + RoundI(std::cos(a) * w / 2), c.y + RoundI(std::sin(a) * w / 2)});
  }
}

MillPolygon MillingCapsule(IntPoint a, IntPoint b, int32_t w) {
  double phi = StdAngle(a, b);
  // (e, -f) is the direction rotated a quarter turn clockwise, so b1 and a2 lie on the right of a
  // -> b and b2 and a1 on the left.
  int32_t e = RoundI(std::sin(phi) * w / 2), f = RoundI(std::cos(phi) * w / 2);
  // n is between 3 and 4096. Example: w = 300 gives 13 points per end; a negative w gives 3.
  int n = std::clamp(w / 30, 0, kMaxArcPoints - 3) + 3;
  MillPolygon p;
  p.reserve(size_t(2 * n + 2));
  IntPoint b1{b.x + e, b.y - f}, b2{b.x - e, b.y + f};
  IntPoint a1{a.x - e, a.y + f}, a2{a.x + e, a.y - f};
  p.push_back(b1);
  ArcPoints(p, b, b1, false, n, w, b2);
  p.push_back(a1);
  ArcPoints(p, a, a1, false, n, w, a2);
  return p;
}

static std::vector<MillPolygon> PadPolygons(const TObjekt& o) {
  switch (o.Shape) {
    case kShapeRound: {
      IntPoint c = RoundPoint(o.Pos);
      IntPoint s{RoundI(o.Pos.x + o.Size1), RoundI(o.Pos.y)};
      MillPolygon p;
      // s == t gives a full circle of diameter 2 * Size1. Example: Size1 = 250 gives 22 points.
      ArcPoints(p, c, s, false, RoundI(o.Size1 / 25.0) + 12, RoundI(2.0 * o.Size1), s);
      return {p};
    }
    case kShapeOblongH:
    case kShapeOblongV:
      if (o.Points.size() < 2) return {};
      return {MillingCapsule(RoundPoint(o.Points[0]), RoundPoint(o.Points[1]), RoundI(2.0 * o.Size1))};
    case kShapeOctagon:
    case kShapeSquare:
    case kShapeOctOblongH:
    case kShapeRectH:
    case kShapeOctOblongV:
    case kShapeRectV: {
      MillPolygon p;
      for (const TFloatPoint& q : o.Points) p.push_back(RoundPoint(q));
      return {p};
    }
    default: return {};
  }
}

static std::vector<MillPolygon> ZonePolygons(const TObjekt& o) {
  std::vector<MillPolygon> out;
  size_t n = o.Points.size();
  // The modulo adds the closing edge from the last vertex back to the first.
  for (size_t i = 0; i < n && n >= 2; ++i) {
    IntPoint a = RoundPoint(o.Points[i]), b = RoundPoint(o.Points[(i + 1) % n]);
    if (a == b) continue;
    out.push_back(MillingCapsule(a, b, std::max(o.Width, 2)));
  }
  return out;
}

static std::vector<MillPolygon> CirclePolygons(const TObjekt& o) {
  IntPoint c = RoundPoint(o.Pos);
  // Spokes and Width are read as the start and end angles in degrees.
  double a = o.Spokes * kPi / 180.0, b = o.Width * kPi / 180.0;
  double r1 = o.Size1, r2 = o.Size2, rm = o.Size2 + (o.Size1 - o.Size2) / 2.0;
  auto at = [&](double ang, double r) {
    return IntPoint{RoundI(o.Pos.x + std::cos(ang) * r), RoundI(o.Pos.y + std::sin(ang) * r)};
  };
  IntPoint oa = at(a, r1), ob = at(b, r1), ia = at(a, r2), ib = at(b, r2), ma = at(a, rm), mb = at(b, rm);
  std::vector<MillPolygon> out;
  if (o.Filled) {
    MillPolygon p{oa};
    // Filled: the outer arc from angle a to angle b, closed by its chord, plus a capsule joining
    // the mid-radius points.
    ArcPoints(p, c, oa, false, RoundI(o.Size1 / 10.0) + 3, RoundI(2.0 * o.Size1), ob);
    out.push_back(std::move(p));
    out.push_back(MillingCapsule(mb, ma, RoundI(double(o.Size1) - o.Size2)));
    return out;
  }
  const int span = ArcSweep(o) == 0 ? 360 : ArcSweep(o);
  int m = RoundI(o.Size1 / 50.0) + 24;
  // The point count scales with the sweep. Example: Size1 = 1000 and a 90 degree sweep give m = 44
  // and p = 11.
  int p = std::max(1, RoundI(double(m) * span / 360.0));
  MillPolygon ring{oa};
  ArcPoints(ring, c, oa, false, p, RoundI(2.0 * o.Size1), ob);
  ring.push_back(ib);
  // The inner arc runs back clockwise, so the ring closes from ia to oa.
  ArcPoints(ring, c, ib, true, p, RoundI(2.0 * o.Size2), ia);
  out.push_back(std::move(ring));
  double v = (double(o.Size1) - o.Size2) / 2.0;
  int capPoints = RoundI(v / 10.0) + 8;
  MillPolygon capB, capA;
  // Round ends at both angles, centred on the middle radius, with diameter Size1 - Size2; s == t
  // makes each a full circle.
  ArcPoints(capB, mb, ob, false, capPoints, RoundI(2 * v), ob);
  ArcPoints(capA, ma, oa, false, capPoints, RoundI(2 * v), oa);
  out.push_back(std::move(capB));
  out.push_back(std::move(capA));
  return out;
}

static void SegmentCapsules(const TObjekt& track, bool keepZeroLength, std::vector<MillPolygon>& out) {
  for (size_t i = 0; i + 1 < track.Points.size(); ++i) {
    IntPoint a = RoundPoint(track.Points[i]), b = RoundPoint(track.Points[i + 1]);
    // A zero-length capsule is a disc, because both half arcs share one centre.
    if (a == b && !keepZeroLength) continue;
    out.push_back(MillingCapsule(a, b, track.Width));
  }
}

// Whether every coordinate and size of the object lies within what the region engine holds; the
// integer arithmetic of the outlines stays far from overflow there. A damaged object outside it
// cannot be milled.
static bool WithinMillingRange(const TObjekt& o) {
  auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) <= Region::kCoordLimit; };
  auto pointsOk = [&](const TObjekt& x) {
    if (!ok(x.Pos.x) || !ok(x.Pos.y) || !ok(x.Size1) || !ok(x.Size2) || !ok(x.Width)) return false;
    return std::all_of(x.Points.begin(), x.Points.end(), [&](TFloatPoint p) { return ok(p.x) && ok(p.y); });
  };
  if (!pointsOk(o)) return false;
  return std::all_of(o.Strokes.begin(), o.Strokes.end(), [&](const auto& s) { return !s || pointsOk(*s); });
}

std::vector<MillPolygon> ObjectPolygons(const TObjekt& o) {
  std::vector<MillPolygon> out;
  // Objects out of range yield no polygons.
  if (!WithinMillingRange(o)) return out;
  switch (o.Kind) {
    case kPad: return PadPolygons(o);
    case kZone: return ZonePolygons(o);
    case kCircle: return CirclePolygons(o);
    case kTrack: SegmentCapsules(o, false, out); return out;
    case kText:
      for (const auto& s : o.Strokes) SegmentCapsules(*s, true, out);
      return out;
    case kSmdPad: {
      MillPolygon p;
      for (const TFloatPoint& q : o.Points) p.push_back(RoundPoint(q));
      out.push_back(std::move(p));
      return out;
    }
    default: return out;
  }
}

void OrientClockwise(MillPolygon& poly) {
  std::reverse(poly.begin(), poly.end());
  size_t n = poly.size();
  if (n < 3) return;
  double s = 0, t = 0;
  for (size_t i = 0; i < n; ++i) {
    // For a counter-clockwise simple polygon (y up), the turn values sum to n*pi + 2pi. Example: a
    // square gives s = 6pi and t = 2pi, so the list is reversed back.
    double v = TurnValue(poly[(i + n - 1) % n], poly[i], poly[(i + 1) % n]);
    s += v;
    t += kTwoPi - v;
  }
  // With fewer than three points the list stays reversed.
  if (s > t) std::reverse(poly.begin(), poly.end());
}

}  // namespace tf

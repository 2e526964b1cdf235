/*
 * Turns Gerber geometry into polygon outlines: arcs are flattened into point lists, aperture macro
 * primitives become ordered dark and clear outline steps, and those steps are combined into
 * Regions. ZoneOutlines goes the other way, turning a Region into single zone polygons by
 * threading each hole into its outer boundary. Arc and circle point counts follow
 * Region::kFlatness, so chords stay within that tolerance of the true curve.
 */
#include "import/gerber_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/units.h"

namespace tf {

namespace {

constexpr double kTwoPi = 2 * kPi;
constexpr int kMaxArcSteps = 4096;

double Angle(DPoint c, DPoint p) { return std::atan2(p.y - c.y, p.x - c.x); }
double Distance(DPoint a, DPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Sweep from angle a0 to a1 in the arc's direction, in (0, 2 pi].
double Sweep(double a0, double a1, bool clockwise) {
  // Example: counter-clockwise from 0 to -pi/2 gives s = -pi/2, raised to 3pi/2; equal angles give
  // a full turn of 2pi, not zero.
  double s = clockwise ? a0 - a1 : a1 - a0;
  while (s <= 1e-12) s += kTwoPi;
  while (s > kTwoPi + 1e-12) s -= kTwoPi;
  return s;
}

int ArcSteps(double radius, double sweep) {
  // The step is the angle whose chord sags by kFlatness at this radius; radii under the flatness
  // use quarter turns. The clamp keeps steps at or below pi/8, so a full circle has at least 16
  // points, and the count is capped at 4096.
  double step = radius <= Region::kFlatness ? kPi / 2 : 2.0 * std::acos(1.0 - Region::kFlatness / radius);
  step = std::clamp(step, 1e-3, kPi / 8);
  return int(std::clamp(std::ceil(sweep / step), 1.0, double(kMaxArcSteps)));
}

DPoint Rotated(DPoint p, double degrees) {
  if (degrees == 0) return p;
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

Outline Circle(DPoint c, double r) {
  Outline o;
  // A zero, negative or NaN radius gives an empty outline, which add() drops as having fewer than
  // 3 points.
  if (!(r > 0)) return o;
  const int n = std::max(8, ArcSteps(r, kTwoPi));
  for (int i = 0; i < n; ++i) {
    double a = kTwoPi * i / n;
    o.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return o;
}

Outline Rect(double left, double bottom, double w, double h) {
  return {{left, bottom}, {left + w, bottom}, {left + w, bottom + h}, {left, bottom + h}};
}

// A bar of width w from a to b with square ends at a and b.
Outline Bar(DPoint a, DPoint b, double w) {
  const double len = Distance(a, b);
  if (!(len > 0) || !(w > 0)) return {};
  // (nx, ny) is the unit normal scaled to half the width. Example: a=(0,0), b=(10,0), w=2 gives
  // (0,1), so the corners are (0,-1), (10,-1), (10,1), (0,1), counter-clockwise.
  const double nx = -(b.y - a.y) / len * w / 2, ny = (b.x - a.x) / len * w / 2;
  return {{a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}};
}

// Monotone chain; counter-clockwise, without repeated points.
Outline ConvexHull(Outline pts) {
  // Points are sorted by x and then by y. The first pass builds the lower hull and the second the
  // upper hull; cross <= 0 drops collinear points.
  std::sort(pts.begin(), pts.end(), [](DPoint a, DPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](DPoint o, DPoint a, DPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  Outline hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper pass starts from the second-to-last point, and t = k + 1 stops it from popping
  // points of the lower hull.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The last point pushed repeats the first, so it is removed.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// Exposure is the first parameter of these codes; the moire and the thermal have none.
bool HasExposure(int code) { return code == 1 || code == 2 || code == 20 || code == 21 || code == 22 || code == 4 || code == 5; }

// Index of the rotation parameter, or -1 when the code has none.
int RotationIndex(const MacroPrimitive& prim) {
  // Indices count from the first value, which is the exposure for codes that have one. An outline
  // (4) holds exposure, n and then n + 1 coordinate pairs, so its rotation comes after them: n = 4
  // gives index 12. The n < 1e6 bound keeps lround in int range.
  switch (prim.code) {
    case 1: return 4;
    case 2:
    case 20: return 6;
    case 21:
    case 22:
    case 5: return 5;
    case 6: return 8;
    case 7: return 5;
    case 4: {
      const double n = prim.values.size() > 1 ? prim.values[1] : 0;
      return n >= 1 && n < 1e6 ? 2 + 2 * (int(std::lround(n)) + 1) : -1;
    }
    default: return -1;
  }
}

// Missing parameters read as 0.
double Raw(const MacroPrimitive& prim, int i) { return i >= 0 && size_t(i) < prim.values.size() ? prim.values[size_t(i)] : 0.0; }

constexpr size_t kMaxOutlineVertices = 10000;
constexpr int kMaxMoireRings = 100;

}  // namespace

std::optional<DPoint> ArcCentre(DPoint p, DPoint q, double i, double j, bool multiQuadrant, bool clockwise) {
  if (multiQuadrant) return DPoint{p.x + i, p.y + j};
  std::optional<DPoint> best;
  double bestMismatch = 0;
  for (double si : {1.0, -1.0})
    for (double sj : {1.0, -1.0}) {
      const DPoint c{p.x + si * std::fabs(i), p.y + sj * std::fabs(j)};
      const double r = Distance(c, p);
      if (!(r > 0)) continue;
      if (Sweep(Angle(c, p), Angle(c, q), clockwise) > kPi / 2 + 1e-3) continue;
      const double mismatch = std::fabs(r - Distance(c, q));
      if (!best || mismatch < bestMismatch) best = c, bestMismatch = mismatch;
    }
  return best;
}

// The radius moves linearly from r0 to r1, so the last point is exactly q even when the two
// distances differ. p is not emitted, since k starts at 1, because the caller already holds the
// start point.
Outline ArcPoints(DPoint c, DPoint p, DPoint q, bool clockwise) {
  const double r0 = Distance(c, p), r1 = Distance(c, q);
  const double a0 = Angle(c, p);
  const double sweep = Sweep(a0, Angle(c, q), clockwise);
  const int n = ArcSteps(std::max(r0, r1), sweep);
  Outline pts;
  pts.reserve(size_t(n));
  for (int k = 1; k < n; ++k) {
    const double t = double(k) / n, a = a0 + (clockwise ? -sweep : sweep) * t, r = r0 + (r1 - r0) * t;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  pts.push_back(q);
  return pts;
}

// The area covered by a w by h rectangle moving straight from a to b is the convex hull of its
// corners at both ends.
Outline SweptRectangle(DPoint a, DPoint b, double w, double h) {
  Outline corners;
  for (DPoint c : {a, b})
    for (double sx : {-0.5, 0.5})
      for (double sy : {-0.5, 0.5}) corners.push_back({c.x + sx * w, c.y + sy * h});
  return ConvexHull(std::move(corners));
}

bool NeedsExactOutline(const MacroPrimitive& prim) {
  if (prim.code == 2 || prim.code == 20 || prim.code == 7) return true;
  if (HasExposure(prim.code) && Raw(prim, 0) == 0) return true;
  const int rot = RotationIndex(prim);
  return rot >= 0 && Raw(prim, rot) != 0;
}

// k scales coordinates and sizes only; vertex counts, ring counts and rotation degrees are read
// through Raw and are not scaled.
bool MacroPrimitiveShape(const MacroPrimitive& prim, double k, PrimitiveShape& shape) {
  auto v = [&](int i) { return Raw(prim, i) * k; };
  shape = {};
  shape.exposure = !HasExposure(prim.code) || Raw(prim, 0) != 0;
  auto add = [&](Outline o, bool dark = true) {
    if (o.size() >= 3) shape.steps.push_back({std::move(o), dark});
  };
  switch (prim.code) {
    case 1: add(Circle({v(2), v(3)}, v(1) / 2)); break;
    case 2:
    case 20: add(Bar({v(2), v(3)}, {v(4), v(5)}, v(1))); break;
    // The centre form turns width, height and centre into a lower-left corner; code 22 gives that
    // corner directly.
    case 21: add(Rect(v(3) - v(1) / 2, v(4) - v(2) / 2, v(1), v(2))); break;
    case 22: add(Rect(v(3), v(4), v(1), v(2))); break;
    case 4: {
      const double n = Raw(prim, 1);
      if (!(n >= 1)) break;
      Outline o;
      // Only n pairs are read, so the closing repeat of the start point is skipped. Reading also
      // stops at 10000 vertices or when the values run out.
      for (size_t i = 0; i < size_t(std::min(n, double(kMaxOutlineVertices))) && 3 + 2 * i < prim.values.size(); ++i)
        o.push_back({v(int(2 + 2 * i)), v(int(3 + 2 * i))});
      add(std::move(o));
      break;
    }
    case 5: {
      const double n = std::round(Raw(prim, 1));
      if (n < 3 || n > 1000) break;
      Outline o;
      for (int i = 0; i < int(n); ++i) {
        const double a = kTwoPi * i / n;
        o.push_back({v(2) + v(4) / 2 * std::cos(a), v(3) + v(4) / 2 * std::sin(a)});
      }
      add(std::move(o));
      break;
    }
    case 6: {
      const DPoint c{v(0), v(1)};
      const double thickness = v(3), gap = v(4);
      // Each ring is an annulus, an outer circle minus an inner one, stepping inward by thickness
      // plus gap until the outer radius reaches zero; the two bars form the crosshair.
      const int rings = int(std::clamp(Raw(prim, 5), 0.0, double(kMaxMoireRings)));
      for (int ring = 0; ring < rings; ++ring) {
        const double outer = v(2) / 2 - (thickness + gap) * ring, inner = outer - thickness;
        if (!(outer > 0)) break;
        add(Circle(c, outer));
        add(Circle(c, inner), false);
      }
      add(Bar({c.x - v(7) / 2, c.y}, {c.x + v(7) / 2, c.y}, v(6)));
      add(Bar({c.x, c.y - v(7) / 2}, {c.x, c.y + v(7) / 2}, v(6)));
      break;
    }
    case 7: {
      const DPoint c{v(0), v(1)};
      const double outer = v(2) / 2, inner = v(3) / 2, gap = v(4);
      add(Circle(c, outer));
      add(Circle(c, inner), false);
      // The clear gap bars reach one unit past the outer circle on each side so that they cut it
      // fully. Example: outer 5, gap 1 gives a horizontal bar from x-6 to x+6.
      add(Rect(c.x - outer - 1, c.y - gap / 2, 2 * outer + 2, gap), false);
      add(Rect(c.x - gap / 2, c.y - outer - 1, gap, 2 * outer + 2), false);
      break;
    }
    default: return false;
  }
  // Rotation turns about the macro origin, not the primitive's centre. A code without a rotation
  // index gives Raw(-1) = 0, which leaves the points unchanged.
  const double rotation = Raw(prim, RotationIndex(prim));
  for (ShapeStep& s : shape.steps)
    for (DPoint& p : s.points) p = Rotated(p, rotation);
  return true;
}

// Order matters: the steps of each primitive build its own region, then an exposed primitive adds
// it to everything before it and an unexposed one erases it.
Region RegionOfPrimitives(const std::vector<PrimitiveShape>& shapes, DPoint at) {
  Region all;
  for (const PrimitiveShape& shape : shapes) {
    Region own;
    for (const ShapeStep& s : shape.steps) {
      Outline moved = s.points;
      for (DPoint& p : moved) p = {p.x + at.x, p.y + at.y};
      Region part = Region::FromPolygonD(moved);
      if (s.dark)
        own.Unite(std::move(part));
      else
        own.Subtract(part);
    }
    if (shape.exposure)
      all.Unite(std::move(own));
    else
      all.Subtract(own);
  }
  return all;
}

std::vector<Outline> ZoneOutlines(const Region& area) {
  std::vector<Outline> zones;
  for (const Region& part : area.Parts()) {
    std::vector<Outline> paths = part.Outlines();
    // The first outline of a part is its outer boundary and the rest are holes; degenerate
    // outlines are skipped.
    if (paths.empty() || paths[0].size() < 3) continue;
    const Outline& outer = paths[0];
    // Each hole hangs from the outer vertex nearest to its first vertex.
    std::multimap<size_t, size_t> holesAt;
    for (size_t h = 1; h < paths.size(); ++h) {
      if (paths[h].size() < 3) continue;
      size_t nearest = 0;
      double best = Distance(outer[0], paths[h][0]);
      for (size_t i = 1; i < outer.size(); ++i)
        if (double d = Distance(outer[i], paths[h][0]); d < best) best = d, nearest = i;
      holesAt.emplace(nearest, h);
    }
    Outline zone;
    for (size_t i = 0; i < outer.size(); ++i) {
      zone.push_back(outer[i]);
      auto [from, to] = holesAt.equal_range(i);
      for (auto it = from; it != to; ++it) {
        const Outline& hole = paths[it->second];
        // Each hole is entered from its outer vertex, walked fully, closed at its first vertex,
        // and left back at the same outer vertex, so the zone is one polygon with a zero-width
        // slit.
        zone.insert(zone.end(), hole.begin(), hole.end());
        zone.push_back(hole[0]);
        zone.push_back(outer[i]);
      }
    }
    zones.push_back(std::move(zone));
  }
  return zones;
}

}  // namespace tf

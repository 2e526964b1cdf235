#include "model/hatch.h"

#include <algorithm>

#include "model/region.h"
#include "util/rounding.h"

namespace tf {

int32_t HatchSpacing(const TObjekt& zone, int32_t penWidth) {
  int64_t s = zone.Option2 ? 2 * int64_t(penWidth) : int64_t(zone.Param);
  if (s < 10) s = 10;
  if (s > INT32_MAX) s = INT32_MAX;
  return int32_t(s);
}

namespace {

// One pass of scanlines across axis `u` (0 = lines of constant x, 1 = constant y). Vertices on a
// scanline are nudged 2 units off it first, so a line through a vertex still meets an even number
// of edges.
void Pass(std::vector<IntPoint> pts, int64_t lo, int64_t hi, int32_t s, bool alongX,
          std::vector<HatchSegment>& out) {
  auto u = [&](const IntPoint& p) -> int64_t { return alongX ? p.y : p.x; };  // scan axis
  auto v = [&](const IntPoint& p) -> int64_t { return alongX ? p.x : p.y; };  // along the line
  for (IntPoint& p : pts) {
    int32_t& c = alongX ? p.y : p.x;
    if (c % s == 0) c = c + 2;
  }
  const size_t n = pts.size();
  std::vector<int64_t> hits;
  for (int64_t line = int64_t(RoundEven(double(lo) / s)) * s; line < hi; line += s) {
    hits.clear();
    for (size_t i = 0; i < n; ++i) {
      const IntPoint& p = pts[i];
      const IntPoint& q = pts[(i + 1) % n];
      int64_t u1 = u(p), u2 = u(q);
      if (u1 == u2) continue;  // parallel to the scanline (never on it after the nudge)
      if (line < std::min(u1, u2) || line > std::max(u1, u2)) continue;
      double t = double(line - u1) / double(u2 - u1);
      hits.push_back(int64_t(RoundEven(double(v(p)) + t * double(v(q) - v(p)))));
    }
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (size_t k = 0; k + 1 < hits.size(); k += 2) {
      auto at = [&](int64_t w) {
        return alongX ? IntPoint{int32_t(w), int32_t(line)} : IntPoint{int32_t(line), int32_t(w)};
      };
      out.push_back({at(hits[k]), at(hits[k + 1])});
    }
  }
}

}  // namespace

std::vector<HatchSegment> HatchLines(const std::vector<TFloatPoint>& points, int32_t s) {
  std::vector<HatchSegment> out;
  if (points.size() < 2 || s <= 0) return out;
  std::vector<IntPoint> pts;
  pts.reserve(points.size());
  // Like the region engine, hatching holds coordinates within kCoordLimit: a damaged zone reaching
  // across the whole number range would otherwise ask for billions of lines.
  auto clamp = [](int32_t c) { return std::clamp(c, -Region::kCoordLimit, Region::kCoordLimit); };
  for (const TFloatPoint& p : points) {
    const IntPoint q = RoundPoint(p);
    pts.push_back({clamp(q.x), clamp(q.y)});
  }
  int64_t left = pts[0].x, right = pts[0].x, low = pts[0].y, high = pts[0].y;
  for (const IntPoint& p : pts) {
    left = std::min<int64_t>(left, p.x);
    right = std::max<int64_t>(right, p.x);
    low = std::min<int64_t>(low, p.y);
    high = std::max<int64_t>(high, p.y);
  }
  Pass(pts, left, right, s, false, out);
  Pass(pts, low, high, s, true, out);
  return out;
}

}  // namespace tf

#include "model/hatch.h"

#include <algorithm>
#include <utility>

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

// Like the region engine, hatching holds coordinates within kCoordLimit: a damaged zone reaching
// across the whole number range would otherwise ask for billions of lines.
std::vector<IntPoint> ClampedPoints(const std::vector<TFloatPoint>& points) {
  auto clamp = [](int32_t c) { return std::clamp(c, -Region::kCoordLimit, Region::kCoordLimit); };
  std::vector<IntPoint> pts;
  pts.reserve(points.size());
  for (const TFloatPoint& p : points) {
    const IntPoint q = RoundPoint(p);
    pts.push_back({clamp(q.x), clamp(q.y)});
  }
  return pts;
}

struct Extent {
  int64_t left, right, low, high;
};

Extent ExtentOf(const std::vector<IntPoint>& pts) {
  Extent e{pts[0].x, pts[0].x, pts[0].y, pts[0].y};
  for (const IntPoint& p : pts) {
    e.left = std::min<int64_t>(e.left, p.x);
    e.right = std::max<int64_t>(e.right, p.x);
    e.low = std::min<int64_t>(e.low, p.y);
    e.high = std::max<int64_t>(e.high, p.y);
  }
  return e;
}

// The scanlines of one pass: first + k*s for k in [0, count).
struct Scanlines {
  int64_t first = 0, count = 0;
};

Scanlines LinesOf(int64_t lo, int64_t hi, int32_t s) {
  Scanlines l;
  l.first = int64_t(RoundEven(double(lo) / s)) * s;
  l.count = std::max<int64_t>(0, CeilDiv(hi - l.first, s));
  return l;
}

struct Range {
  int64_t lo, hi;  // inclusive
};

// One pass of scanlines across axis `u` (0 = lines of constant x, 1 = constant y). Vertices on a
// scanline are nudged 2 units off it first, so a line through a vertex still meets an even number
// of edges. Each edge visits only the scanlines it spans, so the work follows the number of
// crossings, not lines times edges. `uWindow`/`vWindow` keep only what lies within them.
void Pass(std::vector<IntPoint> pts, int64_t lo, int64_t hi, int32_t s, bool alongX, Range uWindow, Range vWindow,
          std::vector<HatchSegment>& out) {
  auto u = [&](const IntPoint& p) -> int64_t { return alongX ? p.y : p.x; };  // scan axis
  auto v = [&](const IntPoint& p) -> int64_t { return alongX ? p.x : p.y; };  // along the line
  for (IntPoint& p : pts) {
    int32_t& c = alongX ? p.y : p.x;
    if (c % s == 0) c = c + 2;
  }
  const Scanlines lines = LinesOf(lo, hi, s);
  const int64_t kFrom = std::max<int64_t>(0, CeilDiv(uWindow.lo - lines.first, s));
  const int64_t kTo = std::min<int64_t>(lines.count - 1, FloorDiv(uWindow.hi - lines.first, s));
  if (kFrom > kTo) return;
  std::vector<std::pair<int64_t, int64_t>> hits;  // (scanline number, crossing)
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const IntPoint& p = pts[i];
    const IntPoint& q = pts[(i + 1) % n];
    const int64_t u1 = u(p), u2 = u(q);
    if (u1 == u2) continue;  // parallel to the scanlines (never on one after the nudge)
    const int64_t k0 = std::max(kFrom, CeilDiv(std::min(u1, u2) - lines.first, s));
    const int64_t k1 = std::min(kTo, FloorDiv(std::max(u1, u2) - lines.first, s));
    for (int64_t k = k0; k <= k1; ++k) {
      const double t = double(lines.first + k * s - u1) / double(u2 - u1);
      hits.push_back({k, int64_t(RoundEven(double(v(p)) + t * double(v(q) - v(p))))});
    }
  }
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  for (size_t a = 0; a < hits.size();) {
    size_t b = a;
    while (b < hits.size() && hits[b].first == hits[a].first) ++b;
    const int64_t line = lines.first + hits[a].first * s;
    auto at = [&](int64_t w) {
      return alongX ? IntPoint{int32_t(w), int32_t(line)} : IntPoint{int32_t(line), int32_t(w)};
    };
    for (size_t k = a; k + 1 < b; k += 2) {
      const int64_t from = std::max(hits[k].second, vWindow.lo), to = std::min(hits[k + 1].second, vWindow.hi);
      if (from <= to) out.push_back({at(from), at(to)});
    }
    a = b;
  }
}

constexpr Range kEverything{INT64_MIN / 4, INT64_MAX / 4};

}  // namespace

std::vector<HatchSegment> HatchLines(const std::vector<TFloatPoint>& points, int32_t s, const IntRect* window) {
  std::vector<HatchSegment> out;
  if (points.size() < 2 || s <= 0) return out;
  const std::vector<IntPoint> pts = ClampedPoints(points);
  const Extent e = ExtentOf(pts);
  Range x = kEverything, y = kEverything;
  if (window) {
    IntRect w = *window;
    NormalizeRect(w);
    x = {w.Left, w.Right};
    y = {w.Top, w.Bottom};
  }
  Pass(pts, e.left, e.right, s, false, x, y, out);
  Pass(pts, e.low, e.high, s, true, y, x, out);
  return out;
}

int64_t HatchScanlines(const std::vector<TFloatPoint>& points, int32_t s) {
  if (points.size() < 2 || s <= 0) return 0;
  const Extent e = ExtentOf(ClampedPoints(points));
  return LinesOf(e.left, e.right, s).count + LinesOf(e.low, e.high, s).count;
}

}  // namespace tf

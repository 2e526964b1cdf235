#pragma once
// One-pixel lines between whole pixels, stepped with the classic error term. The pixel and the
// error after any number of steps are known in closed form, so a line reaching far beyond the
// picture is stepped only where it meets the clip, and its pixels there are exactly those of
// stepping it from its start: they do not depend on the clip or on the picture's edges.
#include <algorithm>
#include <cstdint>
#include <utility>

namespace tf {

struct PixelBox {
  int64_t left, top, right, bottom;  // inclusive
  bool Contains(int64_t x, int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

namespace pixel_line {

// The steps k in [0, steps] where lo <= c(k) <= hi, for c moving one way (`up` or down) as k grows.
template <class C>
std::pair<int64_t, int64_t> Within(int64_t steps, int64_t lo, int64_t hi, bool up, C c) {
  // The first k for which `past(k)` holds, `past` turning true once; steps + 1 when it never does.
  auto first = [&](auto past) {
    int64_t l = 0, r = steps + 1;
    while (l < r) {
      const int64_t m = l + (r - l) / 2;
      if (past(m)) r = m;
      else l = m + 1;
    }
    return l;
  };
  if (up) return {first([&](int64_t k) { return c(k) >= lo; }), first([&](int64_t k) { return c(k) > hi; }) - 1};
  return {first([&](int64_t k) { return c(k) <= hi; }), first([&](int64_t k) { return c(k) < lo; }) - 1};
}

}  // namespace pixel_line

// Calls plot(x, y) for the pixels of the line from (x0, y0) to (x1, y1) that lie in `clip`, in
// stepping order. Coordinates up to 2^28 in size.
template <class Plot>
void StepLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const PixelBox& clip, Plot plot) {
  const int64_t a = x1 > x0 ? x1 - x0 : x0 - x1, b = y1 > y0 ? y1 - y0 : y0 - y1;
  const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const bool xMajor = a >= b;
  const int64_t steps = std::max(a, b);
  // The major axis advances at every step; the minor one this often in the first k steps.
  auto minor = [&](int64_t k) {
    if (steps == 0) return int64_t(0);
    return xMajor ? (2 * b * k + a) / (2 * a) : (2 * a * k + b) / (2 * b);
  };
  auto xAt = [&](int64_t k) { return x0 + sx * (xMajor ? k : minor(k)); };
  auto yAt = [&](int64_t k) { return y0 + sy * (xMajor ? minor(k) : k); };
  int64_t from = 0, to = steps;
  if (!clip.Contains(x0, y0) || !clip.Contains(x1, y1)) {
    const auto [fx, tx] = pixel_line::Within(steps, clip.left, clip.right, sx > 0, xAt);
    const auto [fy, ty] = pixel_line::Within(steps, clip.top, clip.bottom, sy > 0, yAt);
    from = std::max(fx, fy);
    to = std::min(tx, ty);
    if (from > to) return;
  }
  // The error term after `from` steps, then the steps themselves.
  const int64_t dx = a, dy = -b;
  int64_t err = xMajor ? a - b - from * b + a * minor(from) : a - b + from * a - b * minor(from);
  int64_t x = xAt(from), y = yAt(from);
  for (int64_t k = from;; ++k) {
    plot(x, y);
    if (k == to) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace tf

// Lines stepped only inside the clip take exactly the pixels of stepping them from their start.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "view/pixel_line.h"

namespace tf {
namespace {

using Pixels = std::vector<std::pair<int64_t, int64_t>>;

// Every step from the start, keeping the pixels in the clip.
Pixels SteppedFromStart(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const PixelBox& clip) {
  Pixels out;
  const int64_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int64_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  for (;;) {
    if (clip.Contains(x0, y0)) out.push_back({x0, y0});
    if (x0 == x1 && y0 == y1) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  return out;
}

Pixels Stepped(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const PixelBox& clip) {
  Pixels out;
  StepLine(x0, y0, x1, y1, clip, [&](int64_t x, int64_t y) { out.push_back({x, y}); });
  return out;
}

TEST(PixelLine, StepsInsideTheClipAsFromTheStart) {
  std::mt19937 rng(3);
  auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  size_t cut = 0;
  for (int i = 0; i < 20000; ++i) {
    // Short lines around small clips, and now and then long ones far beyond them.
    const int64_t span = i % 10 == 0 ? 100000 : 40;
    const int64_t x0 = pick(-span, span), y0 = pick(-span, span), x1 = pick(-span, span), y1 = pick(-span, span);
    const int64_t l = pick(-30, 20), t = pick(-30, 20);
    const PixelBox clip{l, t, l + pick(0, 25), t + pick(0, 25)};
    const Pixels expected = SteppedFromStart(x0, y0, x1, y1, clip);
    ASSERT_EQ(Stepped(x0, y0, x1, y1, clip), expected) << x0 << "," << y0 << " - " << x1 << "," << y1;
    cut += !clip.Contains(x0, y0) && !expected.empty();
  }
  EXPECT_GT(cut, 1000u);  // lines entering the clip from outside were among them
  for (auto [x0, y0, x1, y1] : std::vector<std::array<int64_t, 4>>{{5, 5, 5, 5}, {0, 0, 7, 0}, {0, 7, 0, 0}, {-3, -3, 9, 9}}) {
    const PixelBox clip{0, 0, 6, 6};
    EXPECT_EQ(Stepped(x0, y0, x1, y1, clip), SteppedFromStart(x0, y0, x1, y1, clip));
  }
}

}  // namespace
}  // namespace tf

#include <gtest/gtest.h>

#include <cstdlib>

#include "model/hatch.h"
#include "model/region.h"

namespace tf {
namespace {

using Segs = std::vector<HatchSegment>;

TEST(Hatch, RectangleOffTheGrid) {
  EXPECT_EQ(HatchLines({{110, -110}, {330, -110}, {330, -290}, {110, -290}}, 100),
            (Segs{{{200, -290}, {200, -110}}, {{300, -290}, {300, -110}}, {{110, -200}, {330, -200}}}));
}

TEST(Hatch, VerticesOnScanlinesAreNudged) {
  // Every vertex lies on a multiple of the spacing; lines through them still pair up.
  EXPECT_EQ(HatchLines({{0, 0}, {200, 0}, {200, -200}, {0, -200}}, 100),
            (Segs{{{100, -200}, {100, 0}}, {{0, -100}, {200, -100}}}));
  // A diamond with its tips on scanlines: the nudged tips make the lines slightly uneven.
  Segs d = HatchLines({{-150, 0}, {0, 150}, {150, 0}, {0, -150}}, 100);
  EXPECT_EQ(d, (Segs{{{-100, -49}, {-100, 49}}, {{0, -148}, {0, 148}}, {{100, -51}, {100, 51}},
                     {{-49, -100}, {49, -100}}, {{-148, 0}, {148, 0}}, {{-51, 100}, {51, 100}}}));
}

TEST(Hatch, ConcaveShapeGivesOneSegmentPerCrossing) {
  // A U: the line y = -150 crosses both arms, which give two separate segments.
  EXPECT_EQ(HatchLines({{0, 0}, {100, 0}, {100, -200}, {300, -200}, {300, 0}, {400, 0}, {400, -300}, {0, -300}}, 150),
            (Segs{{{150, -300}, {150, -200}},
                  {{300, -300}, {300, -200}},  // the arm's inner edge was nudged to x = 302
                  {{0, -150}, {100, -150}},
                  {{300, -150}, {400, -150}}}));
}

TEST(Hatch, SpacingFromTheZone) {
  auto z = NewZone(8, kC1);
  z->Param = 5;
  z->Option2 = 0;
  EXPECT_EQ(HatchSpacing(*z, 8), 10);  // never below 10
  z->Param = 70;
  EXPECT_EQ(HatchSpacing(*z, 8), 70);
  z->Option2 = 1;
  EXPECT_EQ(HatchSpacing(*z, 8), 16);
  EXPECT_TRUE(HatchLines({{0, 0}, {10, 0}}, 0).empty());
}

// A damaged zone reaching across the float range is hatched only within the coordinates the
// region engine holds: a bounded number of lines, none beyond the limit.
TEST(Hatch, DamagedZoneStaysWithinTheCoordinateLimit) {
  const float far = 3e38f;
  auto lines = HatchLines({{-far, -far}, {far, -far}, {far, far}, {-far, far}}, 1000000);
  EXPECT_EQ(lines.size(), 2u * 19);  // every 10 m from -90 m to 90 m; the edges at 100 m are nudged off
  for (const HatchSegment& l : lines)
    for (IntPoint p : {l.a, l.b}) {
      EXPECT_LE(std::abs(p.x), Region::kCoordLimit);
      EXPECT_LE(std::abs(p.y), Region::kCoordLimit);
    }
}

// A window keeps exactly the parts of the lines inside it: the same as hatching everything and
// clipping afterwards.
TEST(Hatch, WindowKeepsWhatLiesWithinIt) {
  const std::vector<TFloatPoint> u = {{0, 0}, {100, 0}, {100, -200}, {300, -200}, {300, 0}, {400, 0}, {400, -300}, {0, -300}};
  for (IntRect w : {IntRect{50, -250, 350, -50}, IntRect{-10, -310, 410, 10}, IntRect{120, -190, 280, -10},
                    IntRect{350, -40, 50, -260}}) {
    IntRect n = w;
    NormalizeRect(n);
    Segs expected;
    for (HatchSegment h : HatchLines(u, 30)) {
      const bool vertical = h.a.x == h.b.x;
      const int32_t at = vertical ? h.a.x : h.a.y;
      if (vertical ? (at < n.Left || at > n.Right) : (at < n.Top || at > n.Bottom)) continue;
      int32_t& lo = vertical ? h.a.y : h.a.x;
      int32_t& hi = vertical ? h.b.y : h.b.x;
      lo = std::max(lo, vertical ? n.Top : n.Left);
      hi = std::min(hi, vertical ? n.Bottom : n.Right);
      if (lo <= hi) expected.push_back(h);
    }
    EXPECT_EQ(HatchLines(u, 30, &w), expected);
  }
}

// A zone across the whole coordinate range at the finest spacing would have four million lines:
// a picture of a small area gets only its few, and the estimate says how many the whole has.
TEST(Hatch, HugeZoneSeenThroughASmallWindow) {
  const float lim = float(Region::kCoordLimit);
  const std::vector<TFloatPoint> huge = {{-lim, -lim}, {lim, -lim}, {lim, lim}, {-lim, lim}};
  const IntRect w{0, -1000, 1000, 0};
  const Segs lines = HatchLines(huge, 10, &w);
  EXPECT_EQ(lines.size(), 2u * 101);
  EXPECT_EQ(HatchScanlines(huge, 10), 4000000);
  EXPECT_EQ(HatchScanlines({{0, 0}, {95, 0}, {95, -45}}, 10), 10 + 4);
}

}  // namespace
}  // namespace tf

// Region semantics: closed areas, regularised boolean operations, curves within tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <random>
#include <utility>

#include "model/geometry.h"
#include "model/object_region.h"
#include "model/region.h"

namespace tf {
namespace {

Region Rect(int l, int t, int r, int b) { return Region::FromRectangle({l, t, r, b}); }

TEST(Region, RectangleIsClosedAndSharedEdgesDoNotIntersect) {
  Region a = Rect(0, 0, 10, 10);
  EXPECT_TRUE(a.Contains({0, 0}));
  EXPECT_TRUE(a.Contains({10, 5}));
  EXPECT_TRUE(a.Contains({5, 5}));
  EXPECT_FALSE(a.Contains({11, 5}));
  EXPECT_FALSE(a.Contains({5, -1}));
  EXPECT_FALSE(a.Intersects(Rect(10, 0, 20, 10)));  // shared edge
  EXPECT_FALSE(a.Intersects(Rect(10, 10, 20, 20)));  // shared corner
  EXPECT_TRUE(a.Intersects(Rect(9, 9, 20, 20)));
  Region shared = a;
  EXPECT_FALSE(shared.Intersect(Rect(10, 0, 20, 10)));
  EXPECT_TRUE(shared.Empty());
}

TEST(Region, EvenOddPolygonLeavesTheDoublyCoveredCentreOut) {
  // A pentagram: its inner pentagon is covered twice.
  std::vector<IntPoint> star;
  for (int i = 0; i < 5; ++i) {
    double a = kPi / 2 + i * 4 * kPi / 5;
    star.push_back({int(std::lround(100 * std::cos(a))), int(std::lround(100 * std::sin(a)))});
  }
  Region r = Region::FromPolygon(star);
  EXPECT_FALSE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({0, 80}));  // inside the top spike
  EXPECT_FALSE(Region::FromPolygon(std::vector<IntPoint>{{0, 0}, {10, 10}, {20, 20}}).Contains({10, 10}))
      << "a polygon without area is empty";
}

TEST(Region, EllipseStaysWithinHalfAUnitOfTheCurve) {
  Region c = Region::FromEllipse({-1000, -1000, 1000, 1000});
  for (int deg = 0; deg < 360; deg += 7) {
    double a = deg * kPi / 180;
    auto at = [&](double r) { return IntPoint{int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))}; };
    // Lattice points within 0.5 of the circle either way are not decided by the flattening.
    IntPoint in = at(998.5), out = at(1001.5);
    EXPECT_TRUE(c.Contains(in)) << deg;
    EXPECT_FALSE(c.Contains(out)) << deg;
  }
  EXPECT_NEAR(c.Area(), kPi * 1000 * 1000, 2 * kPi * 1000 * 0.5);
  Region e = Region::FromEllipse({0, 0, 200, 50});  // axes 100 and 25
  EXPECT_TRUE(e.Contains({100, 49}));
  EXPECT_TRUE(e.Contains({1, 25}));
  EXPECT_FALSE(e.Contains({100, 51}));
  EXPECT_TRUE(Region::FromEllipse({0, 0, 0, 50}).Empty());
}

TEST(Region, BooleanOperationsReportEmptiness) {
  Region a = Rect(0, 0, 100, 100);
  EXPECT_TRUE(a.Subtract(Rect(20, 20, 80, 80)));
  EXPECT_FALSE(a.Contains({50, 50}));
  EXPECT_TRUE(a.Contains({20, 50})) << "the hole's edge belongs to the closed area";
  EXPECT_TRUE(a.Contains({10, 10}));
  EXPECT_FALSE(a.Intersects(Rect(30, 30, 70, 70)));
  Region all = Rect(0, 0, 100, 100);
  EXPECT_FALSE(all.Subtract(Rect(-5, -5, 105, 105)));
  EXPECT_TRUE(all.Empty());

  Region u = Rect(0, 0, 10, 10);
  EXPECT_TRUE(u.Unite(Rect(5, 5, 30, 30)));
  EXPECT_TRUE(u.Contains({25, 25}));
  EXPECT_NEAR(u.Area(), 100 + 625 - 25, 1e-9);
  Region i = u;
  EXPECT_TRUE(i.Intersect(Rect(8, 8, 12, 12)));
  EXPECT_NEAR(i.Area(), 16, 1e-9);
  EXPECT_EQ(i.Bounds(), (IntRect{8, 8, 12, 12}));
  EXPECT_FALSE(Region().Intersects(u));
}

TEST(Region, OffsetBoundsAndRectangleTouch) {
  Region a = Region::FromEllipse({0, 0, 20, 20});
  a.Offset(100, -50);
  EXPECT_EQ(a.Bounds(), (IntRect{100, -50, 120, -30}));
  EXPECT_TRUE(a.Contains({110, -40}));
  EXPECT_TRUE(a.TouchesRect({118, -42, 130, -38}));
  EXPECT_FALSE(a.TouchesRect({120, -42, 130, -38})) << "touching the box edge at one point only";
  EXPECT_FALSE(a.TouchesRect({110, -40, 110, -30})) << "zero-width rectangle";
  EXPECT_EQ(Region().Bounds(), IntRect{});
}

TEST(Region, WidenedPathHasRoundEndsAndJoins) {
  std::vector<DPoint> path{{0, 0}, {100, 0}, {100, 100}};
  Region r = Region::FromWidenedPath(path, 20, false);
  EXPECT_TRUE(r.Contains({50, 9}));
  EXPECT_FALSE(r.Contains({50, 11}));
  EXPECT_TRUE(r.Contains({-9, 0}));
  EXPECT_FALSE(r.Contains({-8, -8})) << "round end, not square";
  EXPECT_TRUE(r.Contains({106, -6}));  // round join outside the corner
  EXPECT_FALSE(r.Contains({109, -9}));
  EXPECT_TRUE(Region::FromWidenedPath(path, 0, false).Empty());
}

// One sweep for rectangle - cut + fill covers exactly what the subtraction and union cover: cuts
// overlapping each other and the rectangle's edge, a ring with the plane inside its hole, fill on
// cut and on open area, fill reaching out of the rectangle.
TEST(Region, CutAndFillCoversWhatSubtractAndUniteCover) {
  Region cut = Rect(-20, 10, 30, 40);
  cut.Unite(Rect(20, 20, 60, 50));
  cut.Unite(Rect(25, 25, 45, 45));  // covered three times
  Region ring = Region::FromEllipse({100, 100, 180, 180});
  ring.Subtract(Region::FromEllipse({120, 120, 160, 160}));
  cut.Unite(std::move(ring));
  Region fill = Rect(30, 30, 40, 40);
  fill.Unite(Rect(150, 10, 260, 20));   // reaches out on the right
  fill.Unite(Rect(70, 70, 80, 80));     // on open plane
  fill.Unite(Region::FromEllipse({135, 135, 145, 145}));  // inside the ring's hole
  const IntRect rect{0, 0, 200, 200};

  Region expected = Region::FromRectangle(rect);
  expected.Subtract(cut);
  expected.Unite(fill);
  expected.Intersect(Region::FromRectangle(rect));
  Region got = Region::CutAndFill(rect, cut, fill);
  Region extra = got, missing = expected;
  extra.Subtract(expected);
  missing.Subtract(got);
  EXPECT_NEAR(got.Area(), expected.Area(), 1e-6);
  EXPECT_TRUE(extra.Empty());
  EXPECT_TRUE(missing.Empty());
  for (auto [p, in] : std::vector<std::pair<IntPoint, bool>>{
           {{10, 30}, false}, {{35, 35}, true}, {{50, 35}, false}, {{5, 5}, true}, {{140, 140}, true},
           {{110, 140}, false}, {{210, 15}, false}, {{199, 15}, true}, {{-5, 15}, false}})
    EXPECT_EQ(got.Contains(p), in) << p.x << "," << p.y;
  EXPECT_TRUE(Region::CutAndFill({0, 0, 0, 10}, cut, fill).Empty());
}

TEST(Region, PartsSplitAtCornersAndKeepIslandsApart) {
  Region r = Rect(0, 0, 10, 10);
  r.Unite(Rect(10, 10, 20, 20));  // meets the first at a corner only
  r.Unite(Rect(30, 0, 40, 10));
  r.Unite(Rect(35, 5, 50, 8));  // overlaps the third
  EXPECT_EQ(r.Parts().size(), 3u);

  Region ring = Rect(0, 0, 100, 100);
  ring.Subtract(Rect(10, 10, 90, 90));
  ring.Unite(Rect(40, 40, 60, 60));  // island inside the hole
  std::vector<Region> parts = ring.Parts();
  ASSERT_EQ(parts.size(), 2u);
  int withIsland = 0;
  for (const Region& p : parts) withIsland += p.Contains({50, 50});
  EXPECT_EQ(withIsland, 1);
}

// Parts taken in the intersecting sweep itself group the area as Parts() on the intersection does:
// outlines sharing an edge are one part, outlines meeting at a point are not.
TEST(Region, IntersectionPartsGroupAsPartsDo) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 4>> rects;
    std::array<int, 4> hole;  // cut out before the last rectangle is added; empty when all zero
    size_t parts;
    std::vector<IntPoint> probes;  // points inside the area or in its holes, off every outline
  };
  const Case cases[] = {
      {"shared edge", {{0, 0, 10, 10}, {10, 0, 20, 10}, {30, 0, 40, 10}}, {}, 2, {{5, 5}, {15, 5}, {35, 5}}},
      {"corner only", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {}, 2, {{5, 5}, {15, 15}}},
      {"corner plus a way round", {{0, 0, 10, 10}, {10, 10, 20, 20}, {0, 20, 20, 25}, {-5, 0, 0, 25}}, {}, 1,
       {{5, 5}, {15, 15}, {-2, 22}, {5, 15}}},
      {"island in a hole", {{0, 0, 100, 100}, {40, 40, 60, 60}}, {10, 10, 90, 90}, 2, {{5, 5}, {50, 50}, {20, 20}}},
      {"island on the hole's edge", {{0, 0, 100, 100}, {10, 40, 60, 60}}, {10, 10, 90, 90}, 1, {{5, 5}, {50, 50}, {70, 70}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Region r;
    for (size_t i = 0; i < c.rects.size(); ++i) {
      if (i + 1 == c.rects.size() && c.hole != std::array<int, 4>{}) r.Subtract(Rect(c.hole[0], c.hole[1], c.hole[2], c.hole[3]));
      r.Unite(Rect(c.rects[i][0], c.rects[i][1], c.rects[i][2], c.rects[i][3]));
    }
    const Region clip = Rect(-50, -50, 150, 150);
    Region::SplitParts split = r.IntersectionParts(clip);
    Region whole = r;
    whole.Intersect(clip);
    std::vector<Region> parts = whole.Parts();
    ASSERT_EQ(parts.size(), c.parts);
    EXPECT_EQ(split.count, c.parts);
    ASSERT_EQ(split.part.size(), split.outlines.size());
    auto at = [](const std::vector<Region>& regions, IntPoint p) {
      for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i].Contains(p)) return int(i);
      return -1;
    };
    for (IntPoint a : c.probes)
      for (IntPoint b : c.probes) {
        int wa = at(parts, a), wb = at(parts, b), sa = at(split.outlines, a), sb = at(split.outlines, b);
        ASSERT_EQ(sa >= 0, wa >= 0) << a.x << "," << a.y;
        if (wa < 0 || wb < 0) continue;
        EXPECT_EQ(wa == wb, split.part[size_t(sa)] == split.part[size_t(sb)])
            << a.x << "," << a.y << " and " << b.x << "," << b.y;
      }
  }
}

// The fast overlap test of convex pieces must agree with the general clipping path. Overlaps
// thinner than the vertex grid (1/16 unit) may vanish when clipping rounds, so such slivers may be
// answered either way; anything else must agree exactly.
TEST(Region, OverlapTestAgreesWithIntersection) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> coord(-60, 60), size(0, 40);
  auto shape = [&](int dx, int dy, const std::array<int, 5>& s) {
    int x = s[1] + dx, y = s[2] + dy, w = s[3], h = s[4];
    switch (s[0]) {
      case 0: return Rect(x, y, x + w, y + h);
      case 1: return Region::FromEllipse({x, y, x + w, y + h});
      case 2: return Region::FromPolygon(std::vector<IntPoint>{{x, y}, {x + w, y + h / 2}, {x + w / 3, y + h}});
      default: {  // non-convex: an L shape
        Region l = Rect(x, y, x + w, y + 5);
        l.Unite(Rect(x, y, x + 5, y + h));
        return l;
      }
    }
  };
  auto params = [&]() { return std::array<int, 5>{int(rng() % 4), coord(rng), coord(rng), size(rng), size(rng)}; };
  int overlaps = 0, slivers = 0;
  for (int i = 0; i < 3000; ++i) {
    std::array<int, 5> pa = params(), pb = params();
    Region a = shape(0, 0, pa), b = shape(0, 0, pb);
    Region c = a;
    bool expected = c.Intersect(b);
    bool fast = a.Intersects(b);
    ASSERT_EQ(fast, b.Intersects(a)) << i;
    overlaps += expected;
    if (fast == expected) continue;
    // A sliver: one unit of movement makes the clipped overlap real.
    ++slivers;
    bool near = false;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      Region moved = a;
      near |= moved.Intersect(shape(dx, dy, pb));
    }
    EXPECT_TRUE(fast && near) << i;
  }
  EXPECT_LE(slivers, 5);
  EXPECT_GT(overlaps, 100);  // the sample exercises both answers
  EXPECT_LT(overlaps, 2700);
}

// Tracks bent every way (back on themselves, along one line, with zero-length and very short
// segments), in board units and through a mirrored view: trimming their joints leaves out
// vertices and not the least area.
TEST(Region, TrimmingJointsKeepsTheArea) {
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ViewMapping view;
  view.zoom = 0.6;
  view.mirrored = true;
  view.boardWidth = 5000;
  size_t before = 0, after = 0;
  for (int i = 0; i < 400; ++i) {
    auto track = NewTrack(pick(0, 120), kC1);
    TFloatPoint p{float(pick(0, 4000)), -float(pick(0, 4000))};
    AddPoint(*track, p);
    for (int n = pick(1, 7); n > 0; --n) {
      switch (pick(0, 4)) {
        case 0: break;  // zero length
        case 1: p.x += float(pick(-3, 3)); break;
        default: p = {p.x + float(pick(-300, 300)), p.y + float(pick(-300, 300))};
      }
      AddPoint(*track, p);
    }
    RegionContext ctx;
    ctx.view = i % 4 == 3 ? &view : nullptr;
    track->Clearance = pick(0, 50);
    for (const Region& r : {ObjectRegion(*track, ctx), ClearanceRegion(*track, ctx)}) {
      Region trimmed = r;
      trimmed.TrimJoints();
      auto vertices = [](const Region& x) {
        size_t n = 0;
        for (const Region::Piece& piece : x.Pieces())
          for (const Region::Path& path : piece.paths) n += path.size();
        return n;
      };
      before += vertices(r);
      after += vertices(trimmed);
      Region extra = trimmed, missing = r;
      extra.Subtract(r);
      missing.Subtract(trimmed);
      // Each sweep rounds crossings of outlines to the grid its own way: the normalised areas may
      // differ by such rounding, but no area is lost or gained.
      EXPECT_LT(extra.Area() + missing.Area(), 1e-3) << "track " << i;
      EXPECT_NEAR(r.Area(), trimmed.Area(), 1.0) << "track " << i;
    }
  }
  EXPECT_LT(after, before * 9 / 10);
}

}  // namespace
}  // namespace tf

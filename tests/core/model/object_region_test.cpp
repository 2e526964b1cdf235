// Object areas per kind, thermal spokes, clearance silhouettes and the click test.
#include <gtest/gtest.h>

#include <random>

#include "model/geometry.h"
#include "model/object_region.h"

namespace tf {
namespace {

std::unique_ptr<TObjekt> Track(int width, std::vector<TFloatPoint> pts, uint8_t layer = kC1) {
  auto t = NewTrack(width, layer);
  for (TFloatPoint p : pts) AddPoint(*t, p);
  return t;
}

TEST(CapsulePolygon, HorizontalSegment) {
  std::array<IntPoint, 18> p = CapsulePolygon({0, 0}, {100, 0}, 20, 1);
  std::array<IntPoint, 18> expected = {{{0, 10},    {-4, 9},    {-7, 7},   {-9, 4},   {-10, 0}, {-9, -4},
                                        {-7, -7},   {-4, -9},   {0, -10},  {100, -10}, {104, -9}, {107, -7},
                                        {109, -4},  {110, 0},   {109, 4},  {107, 7},  {104, 9}, {100, 10}}};
  EXPECT_EQ(p, expected);
}

TEST(CapsulePolygon, ZeroLengthStandsVerticallyAndThinPensKeepOneUnit) {
  std::array<IntPoint, 18> p = CapsulePolygon({5, 5}, {5, 5}, 20, 1);
  EXPECT_EQ(p[0], (IntPoint{-5, 5}));
  EXPECT_EQ(p[4], (IntPoint{5, -5}));   // lowest point: the end at A is the lower half
  EXPECT_EQ(p[13], (IntPoint{5, 15}));  // highest point on B's half
  for (int w : {0, 1}) {
    std::array<IntPoint, 18> t = CapsulePolygon({0, 0}, {100, 0}, w, 1);
    EXPECT_EQ(t[0], (IntPoint{0, 1})) << w;
    EXPECT_EQ(t[13], (IntPoint{101, 0})) << w;
  }
  // Zoomed out to 0.1 pixel per unit, a 4-unit pen still covers one pixel: half-width 10 units.
  EXPECT_EQ(CapsulePolygon({0, 0}, {100, 0}, 4, 0.1)[0], (IntPoint{0, 10}));
}

TEST(ObjectRegion, TrackOfWidthZeroHasHalfWidthOne) {
  auto t = Track(0, {{0, 0}, {100, 0}});
  Region r = ObjectRegion(*t);
  EXPECT_TRUE(r.Contains({50, 1}));
  EXPECT_FALSE(r.Contains({50, 2}));
  EXPECT_TRUE(ObjectRegion(*Track(40, {{0, 0}})).Empty());
  Region bent = ObjectRegion(*Track(20, {{0, 0}, {100, 0}, {100, 100}}));
  EXPECT_TRUE(bent.Contains({100, 50}));
  EXPECT_TRUE(bent.Contains({50, -9}));
}

TEST(ObjectRegion, ZoneFillsOnlyFromThreePoints) {
  auto z = NewZone(10, kC1);
  AddPoint(*z, {0, 0});
  AddPoint(*z, {200, 0});
  EXPECT_TRUE(ObjectRegion(*z).Contains({100, 4}));
  EXPECT_FALSE(ObjectRegion(*z).Contains({100, 50}));
  AddPoint(*z, {100, 200});
  Region r = ObjectRegion(*z);
  EXPECT_TRUE(r.Contains({100, 50}));
  EXPECT_TRUE(r.Contains({100, -4})) << "the outline pen reaches outside the polygon";
}

TEST(ObjectRegion, CirclesRingsArcsAndSectors) {
  auto ring = NewCircle({0, 0}, 110, 90, kC1);  // centre line 100, pen 20
  Region r = ObjectRegion(*ring);
  EXPECT_TRUE(r.Contains({100, 0}));
  EXPECT_TRUE(r.Contains({0, -109}));
  EXPECT_FALSE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({0, 88}));
  ring->Filled = 1;
  EXPECT_TRUE(ObjectRegion(*ring).Contains({0, 0}));

  auto arc = NewCircle({0, 0}, 110, 90, kC1);
  arc->Spokes = 0;
  arc->Width = 90;  // counter-clockwise from +x to +y
  Region a = ObjectRegion(*arc);
  EXPECT_TRUE(a.Contains({71, 71}));
  EXPECT_FALSE(a.Contains({-71, 71}));
  EXPECT_FALSE(a.Contains({0, -100}));
  EXPECT_TRUE(a.Contains({-9, 100})) << "round cap at the stop end";
  EXPECT_FALSE(a.Contains({-12, 100}));
  EXPECT_FALSE(a.Contains({30, 30}));
  arc->Filled = 1;
  EXPECT_TRUE(ObjectRegion(*arc).Contains({30, 30}));
  EXPECT_FALSE(ObjectRegion(*arc).Contains({-30, 30}));

  auto wrap = NewCircle({0, 0}, 110, 90, kC1);  // 270 -> 90 passes through 0
  wrap->Spokes = 270;
  wrap->Width = 90;
  EXPECT_TRUE(ObjectRegion(*wrap).Contains({100, 0}));
  EXPECT_FALSE(ObjectRegion(*wrap).Contains({-100, 0}));
}

// Exact vertex lists, so that a shift by whole units must give back the very same outline.
std::vector<std::vector<DPoint>> Shifted(Region r, int32_t dx, int32_t dy) {
  r.Offset(dx, dy);
  return r.Outlines();
}

bool SameOutlines(const std::vector<std::vector<DPoint>>& a, const std::vector<std::vector<DPoint>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t j = 0; j < a[i].size(); ++j)
      if (a[i][j].x != b[i][j].x || a[i][j].y != b[i][j].y) return false;
  }
  return true;
}

// A circle's outline is built in its own frame: moved by whole units (or seen through a view
// moved by whole pixels) it is the same outline moved, and a cache of outlines gives exactly what
// building it gives. (Built where the circle lies, rounding there changed about 2 % of them.)
TEST(ObjectRegion, CircleOutlinesDoNotDependOnWhereTheCircleLies) {
  std::mt19937 rng(5);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  CircleShapes cache;
  int failures = 0;
  for (int i = 0; i < 600 && failures < 5; ++i) {
    auto circle = NewCircle({0, 0}, float(uniform(5, 300)), 0, kC1);
    circle->Size2 = float(uniform(0, int(circle->Size1) - 1));
    circle->Pos = {float(uniform(-200000, 200000)) + uniform(0, 3) * 0.25f, float(uniform(-200000, 200000))};
    if (i % 3 == 0) {  // an arc
      circle->Spokes = uniform(0, 359);
      circle->Width = uniform(10, 350);
    }
    circle->Filled = i % 4 == 0;
    circle->Clearance = i % 2 ? 0 : uniform(1, 100);
    ViewMapping view;  // every other circle seen through a view, some of them mirrored
    view.zoom = 0.05 + uniform(0, 400) / 97.0;
    view.originX = uniform(-2000, 2000);
    view.originY = uniform(-2000, 2000);
    view.mirrored = i % 4 == 1;
    view.boardWidth = 100000;
    RegionContext ctx;
    ctx.view = i % 2 ? &view : nullptr;
    const Region here = ClearanceRegion(*circle, ctx);
    // Moved by an even number of units (the circle's box rounds halves to even, which an odd
    // move could tip), or its view by whole pixels.
    IntPoint move{2 * uniform(-100000, 100000), 2 * uniform(-100000, 100000)};
    ViewMapping movedView = view;
    if (ctx.view) {
      movedView.originX += move.x;
      movedView.originY += move.y;
      ctx.view = &movedView;
    } else {
      circle->Pos = {circle->Pos.x + float(move.x), circle->Pos.y + float(move.y)};
    }
    const auto there = ClearanceRegion(*circle, ctx).Outlines();
    ctx.circles = &cache;  // built once, then taken from the cache: the same outlines
    const bool same = SameOutlines(Shifted(here, move.x, move.y), there) &&
                      SameOutlines(ClearanceRegion(*circle, ctx).Outlines(), there) &&
                      SameOutlines(ClearanceRegion(*circle, ctx).Outlines(), there);
    // A circle that differs in one thing only must not get the cached outline of the first.
    switch (i % 5) {
      case 0: circle->Filled = !circle->Filled; break;
      case 1: ++circle->Clearance; break;
      case 2: circle->Width = circle->Width == 0 ? 180 : circle->Width + 1; break;
      case 3:  // turned: start and stop move together
        circle->Spokes = (circle->Spokes + 1) % 360;
        circle->Width = (circle->Width + 1) % 360;
        break;
      case 4: movedView.mirrored = !movedView.mirrored; break;
    }
    const auto variant = ClearanceRegion(*circle, ctx).Outlines();
    ctx.circles = nullptr;
    const bool variantSame = SameOutlines(variant, ClearanceRegion(*circle, ctx).Outlines());
    if (!same || !variantSame) ++failures;
    EXPECT_TRUE(same) << "circle " << i << " at " << circle->Pos.x << "," << circle->Pos.y;
    EXPECT_TRUE(variantSame) << "variant " << i % 5 << " of circle " << i;
  }
}

TEST(ObjectRegion, PadShapes) {
  auto round = NewPad({0, 0}, kC1, kShapeRound, 50, 20);
  EXPECT_TRUE(ObjectRegion(*round).Contains({0, 49}));
  EXPECT_FALSE(ObjectRegion(*round).Contains({36, 36}));

  auto oblong = NewPad({0, 0}, kC1, kShapeOblongH, 50, 20);  // centre line -50..50, half-width 50
  Region o = ObjectRegion(*oblong);
  EXPECT_TRUE(o.Contains({99, 0}));
  EXPECT_TRUE(o.Contains({50, 49}));
  EXPECT_FALSE(o.Contains({95, 40}));

  auto oct = NewPad({0, 0}, kC1, kShapeOctagon, 50, 20);  // corner cut 29
  EXPECT_TRUE(ObjectRegion(*oct).Contains({50, 21}));
  EXPECT_FALSE(ObjectRegion(*oct).Contains({48, 48}));

  auto rect = NewPad({0, 0}, kC1, kShapeRectV, 50, 20);
  EXPECT_TRUE(ObjectRegion(*rect).Contains({50, 100}));
  EXPECT_FALSE(ObjectRegion(*rect).Contains({51, 0}));

  auto bad = NewPad({0, 0}, kC1, kShapeRound, 50, 20);
  bad->Shape = 10;
  EXPECT_TRUE(ObjectRegion(*bad).Empty());
}

TEST(ObjectRegion, SmdPadAndLegacyText) {
  auto smd = NewSmdPad({0, 0}, 100, kC1, 40);
  Region r = ObjectRegion(*smd);
  EXPECT_TRUE(r.Contains({50, 20}));
  EXPECT_FALSE(r.Contains({0, 21}));
  TObjekt legacy;
  legacy.Kind = kLegacyText;
  legacy.Layer = kS1;
  legacy.Pos = {10, 10};
  legacy.Size1 = -10.4f;
  legacy.Size2 = 30.6f;
  EXPECT_EQ(ObjectRegion(legacy).Bounds(), (IntRect{-10, 10, 10, 31}));
}

TEST(ObjectRegion, ThermalSpokesFollowTheSwitches) {
  auto pad = NewPad({0, 0}, kC1, kShapeRound, 50, 20);
  pad->Clearance = 40;
  pad->Option1 = 1;  // thermal relief, default mask up/right/down/left, spoke width 33
  RegionContext ctx;
  ctx.layers.activeLayer = kC1;
  EXPECT_FALSE(ObjectRegion(*pad, ctx).Contains({0, 80})) << "ground plane off";
  ctx.layers.groundPlane[kC1 - 1] = 1;
  EXPECT_TRUE(ObjectRegion(*pad, ctx).Contains({0, 80}));
  EXPECT_TRUE(ObjectRegion(*pad, ctx).Contains({-80, 0}));
  EXPECT_FALSE(ObjectRegion(*pad, ctx).Contains({57, 57})) << "no diagonal spokes in mask 85";
  ctx.suppressSpokes = true;
  EXPECT_FALSE(ObjectRegion(*pad, ctx).Contains({0, 80}));

  RegionContext walk;
  walk.continuity = true;  // forces spokes even without a ground plane
  EXPECT_TRUE(ObjectRegion(*pad, walk).Contains({0, 80}));
  pad->Spokes = 0;
  EXPECT_FALSE(ObjectRegion(*pad, walk).Contains({0, 80}));
  EXPECT_TRUE(SpokeRegion(*pad).Empty());
}

TEST(ObjectRegion, SpokeEndsTurnWithThePad) {
  auto pad = NewPad({100, 100}, kC1, kShapeRectH, 20, 5);  // half-extent 40 across x, 20 along y
  pad->Clearance = 10;
  EXPECT_EQ(RoundPoint(SpokeEnd(*pad, 1, 0)), (IntPoint{100, 130}));
  EXPECT_EQ(RoundPoint(SpokeEnd(*pad, 3, 0)), (IntPoint{150, 100}));
  EXPECT_EQ(RoundPoint(SpokeEnd(*pad, 6, 0)), (IntPoint{50, 70}));
  // Turned clockwise by 90 degrees, the upward spoke points right.
  EXPECT_EQ(RoundPoint(SpokeEnd(*pad, 1, 90)), (IntPoint{130, 100}));
  auto smd = NewSmdPad({0, 0}, 60, kC1, 30);
  smd->Clearance = 0;
  EXPECT_EQ(RoundPoint(SpokeEnd(*smd, 3, 0)), (IntPoint{30, 0}));
  EXPECT_EQ(SpokeWidth(*smd), 10);
}

TEST(ObjectRegion, ClearanceSilhouettes) {
  auto t = Track(20, {{0, 0}, {100, 0}});
  t->Clearance = 40;
  EXPECT_TRUE(ClearanceRegion(*t).Contains({50, 49}));
  EXPECT_FALSE(ClearanceRegion(*t).Contains({50, 52}));
  t->KeepOut = 1;
  EXPECT_FALSE(ClearanceRegion(*t).Contains({50, 15})) << "keep-out areas cut only their own area";
  auto pad = NewPad({0, 0}, kC1, kShapeSquare, 50, 20);
  EXPECT_TRUE(ClearanceRegion(*pad).Empty());
  pad->Clearance = 10;
  EXPECT_TRUE(ClearanceRegion(*pad).Contains({60, 60}));
  EXPECT_FALSE(ClearanceRegion(*pad).Contains({61, 0}));
  auto smd = NewSmdPad({0, 0}, 100, kC1, 40);
  smd->Clearance = 5;
  EXPECT_EQ(ClearanceRegion(*smd).Bounds(), (IntRect{-55, -25, 55, 25}));
}

TEST(ObjectHitTest, ToleranceSquareAndNoSpokes) {
  auto t = Track(0, {{0, 0}, {100, 0}});  // covers y in [-1, 1]
  // zoom 0.1: tolerance 20 units
  EXPECT_TRUE(ObjectHitTest(*t, {50, 20}, 0.1));
  EXPECT_FALSE(ObjectHitTest(*t, {50, 21}, 0.1)) << "square edge meets the track edge only";
  EXPECT_TRUE(ObjectHitTest(*t, {120, 0}, 0.1));
  // zoom 5: round(0.4) = 0 becomes 1
  EXPECT_TRUE(ObjectHitTest(*t, {50, 1}, 5));
  EXPECT_FALSE(ObjectHitTest(*t, {50, 2}, 5));

  auto pad = NewPad({0, 0}, kC1, kShapeRound, 50, 20);
  pad->Clearance = 40;
  pad->Option1 = 1;
  RegionContext ctx;
  ctx.continuity = true;
  EXPECT_TRUE(ObjectRegion(*pad, ctx).Contains({0, 85}));
  EXPECT_FALSE(ObjectHitTest(*pad, {0, 85}, 5, ctx));
  EXPECT_TRUE(ObjectHitTest(*pad, {0, 50}, 5, ctx));
}

TEST(ObjectRegion, ViewModeIsInDevicePixels) {
  ViewMapping view;
  view.zoom = 0.5;
  view.originX = 10;
  view.originY = 20;
  RegionContext ctx;
  ctx.view = &view;
  auto t = Track(20, {{0, 0}, {100, -100}});
  IntRect b = ObjectRegion(*t, ctx).Bounds();
  EXPECT_EQ(b, (IntRect{5, 15, 65, 75}));  // x: (0-10)..(100+10) / 2 + 10; y flipped
  EXPECT_TRUE(ObjectHitTest(*t, {50, -50}, 0.5, ctx));
  EXPECT_FALSE(ObjectHitTest(*t, {50, 50}, 0.5, ctx));
  auto thin = Track(0, {{0, 0}, {1000, 0}});
  view.zoom = 0.1;  // one unit is a tenth of a pixel: the track is kept one pixel thick either side
  EXPECT_EQ(ObjectRegion(*thin, ctx).Bounds().Bottom - ObjectRegion(*thin, ctx).Bounds().Top, 2);
}

}  // namespace
}  // namespace tf

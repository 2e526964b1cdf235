/*
 * Checks the milling output: the polygon helpers that build capsules, arcs and per-object
 * outlines, and ComputeContours, which turns a list of layout objects into closed contours for the
 * tool. Some tests pass Contains, a purely geometric inside test for tracks, zones and round pads,
 * as the region predicate; the others use the two-argument ComputeContours. Results are checked by
 * contour count, exact vertices, bounding extents and the largest radius around a centre, and the
 * last test confirms that the input objects are not modified.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/geometry.h"
#include "output/milling_contours.h"
#include "output/milling_graph.h"

using namespace tf;

namespace {

// Measures the distance from (x, y) to segment ab, clamping the projection parameter to [0, 1]; a
// zero-length segment measures to a. For example, a (0,0), b (10,0) and point (15,3) give t = 1.5,
// clamped to 1, so the distance is √34.
double SegDist(TFloatPoint a, TFloatPoint b, double x, double y) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0);
  return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

// Geometric stand-in for the region engine: tracks, zones and round pads.
bool Contains(const TObjekt& o, IntPoint q) {
  if (o.Kind == kTrack || o.Kind == kZone) {
    size_t n = o.Points.size();
    // Tracks are open polylines with n − 1 edges, while zones close back to their first point.
    size_t edges = o.Kind == kZone ? n : n - 1;
    for (size_t i = 0; i < edges; ++i)
      if (SegDist(o.Points[i], o.Points[(i + 1) % n], q.x, q.y) <= o.Width / 2.0) return true;
    // Zones also count their interior, tested against the vertices rounded to integers.
    if (o.Kind == kZone) {
      MillPolygon p;
      for (auto& v : o.Points) p.push_back(RoundPoint(v));
      return PointInPolygon(p, q.x, q.y);
    }
    return false;
  }
  // Pads are treated as discs of radius Size1 around Pos, whatever their shape.
  if (o.Kind == kPad) return std::hypot(q.x - o.Pos.x, q.y - o.Pos.y) <= o.Size1;
  return false;
}

std::unique_ptr<TObjekt> Track(std::initializer_list<TFloatPoint> pts, int w, uint8_t layer = kC1) {
  auto t = NewTrack(w, layer);
  for (auto p : pts) AddPoint(*t, p);
  return t;
}

}  // namespace

// Damaged pad sizes (negative, or kilometres wide) give capsules of bounded point count.
TEST(MillingPolygons, CapsuleOfDamagedWidthStaysBounded) {
  // A negative width still yields arcs of 3 points each, and a huge width is capped at 4096 points
  // per arc.
  EXPECT_EQ(MillingCapsule({0, 0}, {1000, 0}, -60).size(), size_t(2 * 3 + 2));
  EXPECT_EQ(MillingCapsule({0, 0}, {1000, 0}, 2000000000).size(), size_t(2 * 4096 + 2));
}

// Objects beyond the coordinates a layout holds (damaged files) have nothing to mill around.
TEST(MillingPolygons, DamagedObjectsGiveNoPolygons) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN position and a radius of 3e9 both give no polygons, while a normal oblong pad does give
  // some.
  EXPECT_TRUE(ObjectPolygons(*NewPad({nan, 0}, kC1, kShapeOblongH, 50, 20)).empty());
  EXPECT_TRUE(ObjectPolygons(*NewPad({0, 0}, kC1, kShapeRound, 3e9f, 20)).empty());
  EXPECT_FALSE(ObjectPolygons(*NewPad({0, 0}, kC1, kShapeOblongH, 50, 20)).empty());
}

TEST(MillingPolygons, CapsuleHasTwoArcsAndRunsClockwiseAfterOrienting) {
  MillPolygon c = MillingCapsule({0, 0}, {1000, 0}, 60);
  // Width 60 gives 60/30 + 3 = 5 points per arc, so 12 points in all.
  int n = 60 / 30 + 3;
  ASSERT_EQ(c.size(), size_t(2 * n + 2));
  EXPECT_EQ(c.front(), (IntPoint{1000, -30}));
  EXPECT_EQ(c[size_t(n)], (IntPoint{1000, 30}));  // the cap around B ends above B
  OrientClockwise(c);
  double area2 = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const IntPoint &a = c[i], &b = c[(i + 1) % c.size()];
    // The shoelace sum is twice the signed area, and it is negative for clockwise order when y
    // points up.
    area2 += double(a.x) * b.y - double(b.x) * a.y;
  }
  EXPECT_LT(area2, 0);  // clockwise with y up
}

TEST(MillingPolygons, FullCircleArcEndsAtStart) {
  MillPolygon p;
  ArcPoints(p, {0, 0}, {100, 0}, false, 16, 200, {100, 0});
  // Each point is one 22.5° step further from the start, so p[3] is the fourth step at 90° and
  // p[15] closes the circle.
  ASSERT_EQ(p.size(), 16u);
  EXPECT_EQ(p.back(), (IntPoint{100, 0}));
  EXPECT_EQ(p[3], (IntPoint{0, 100}));  // a quarter turn counter-clockwise
}

TEST(MillingContours, CrossingTracksGiveOneContourThroughTheirCrossings) {
  ObjectList objs;
  objs.push_back(Track({{0, -1000}, {2000, -1000}}, 100));
  objs.push_back(Track({{1000, 0}, {1000, -2000}}, 100));
  MillingOptions opt;
  MillingResult r = ComputeContours(objs, opt, Contains);
  ASSERT_EQ(r.contours.size(), 1u);
  // The outline passes the inner corners where the two capsules cross.
  const MillPolygon& c = r.contours[0];
  auto has = [&](IntPoint p) { return std::find(c.begin(), c.end(), p) != c.end(); };
  // A half width of 50 around the crossing at (1000, −1000) gives these four corners.
  EXPECT_TRUE(has({950, -950}) && has({1050, -950}) && has({950, -1050}) && has({1050, -1050}));
}

TEST(MillingContours, ZoneGivesOneOuterContour) {
  ObjectList objs;
  auto z = NewZone(40, kC1);
  for (TFloatPoint p : {TFloatPoint{0, 0}, {2000, 0}, {2000, -2000}, {0, -2000}}) AddPoint(*z, p);
  objs.push_back(std::move(z));
  MillingResult r = ComputeContours(objs, {}, Contains);
  ASSERT_EQ(r.contours.size(), 1u);
  IntRect box{r.contours[0][0].x, r.contours[0][0].y, r.contours[0][0].x, r.contours[0][0].y};
  for (auto& v : r.contours[0]) {
    box.Left = std::min(box.Left, v.x);
    box.Right = std::max(box.Right, v.x);
  }
  // The zone's edges are widened by half its width of 40.
  EXPECT_EQ(box.Left, -20);
  EXPECT_EQ(box.Right, 2020);
}

TEST(MillingContours, SeparateTracksGiveSeparateContoursAndWidthWidens) {
  ObjectList objs;
  objs.push_back(Track({{0, -1000}, {1000, -1000}}, 100));
  objs.push_back(Track({{0, -3000}, {1000, -3000}}, 100));
  MillingOptions opt;
  opt.millingWidth = 40;
  MillingResult r = ComputeContours(objs, opt, Contains);
  ASSERT_EQ(r.contours.size(), 2u);
  int minY = 0;
  for (auto& v : r.contours[0]) minY = std::min(minY, v.y);
  EXPECT_EQ(minY, -1070);  // half of (100 + 40) below the centre line
  EXPECT_EQ(objs[0]->Width, 100);  // the board is left as it was
}

TEST(MillingContours, SkippedElements) {
  ObjectList objs;
  objs.push_back(NewPad({0, 0}, kC1, kShapeRound, 40, 40));  // bare hole
  auto t = NewText({0, 0}, "A", false, false, kC1, 1, 1, 100, 0);
  t->Strokes.push_back(Track({{0, 0}, {0, 100}}, 10));
  objs.push_back(std::move(t));
  MillingOptions opt;
  opt.textSingleLine = true;
  // The bare round pad and the single-line text both give nothing.
  EXPECT_TRUE(ComputeContours(objs, opt, Contains).contours.empty());
  objs.push_back(Track({{0, -500}, {500, -500}}, 50, kC2));  // other layer
  EXPECT_TRUE(ComputeContours(objs, opt, Contains).contours.empty());
}

TEST(MillingContours, RegionEngineAgreesOnTracksAndZones) {
  ObjectList objs;
  objs.push_back(Track({{0, -1000}, {2000, -1000}}, 100));
  objs.push_back(Track({{1000, 0}, {1000, -2000}}, 100));
  auto z = NewZone(40, kC1);
  for (TFloatPoint p : {TFloatPoint{3000, 0}, {5000, 0}, {5000, -2000}, {3000, -2000}}) AddPoint(*z, p);
  objs.push_back(std::move(z));
  // In the two-argument form, the crossing tracks merge into one contour and the zone gives the
  // second.
  EXPECT_EQ(ComputeContours(objs, MillingOptions{}).contours.size(), 2u);
}

namespace {

// Counts the contours from the two-argument ComputeContours.
size_t ContourCount(ObjectList& objs, MillingOptions opt = {}) { return ComputeContours(objs, opt).contours.size(); }

// Returns the distance of the farthest vertex from centre, used to check contour radii.
double MaxRadius(const MillPolygon& c, IntPoint centre) {
  double r = 0;
  for (const IntPoint& v : c) r = std::max(r, std::hypot(v.x - centre.x, v.y - centre.y));
  return r;
}

}  // namespace

TEST(MillingContours, PadsWithHolesAndBareHoles) {
  // A pad is a bare hole when its outer radius, less half the tool, rounds to its drill radius.
  struct Case {
    float outer, drill;
    int32_t width;
    size_t contours;
  } cases[] = {{40, 40, 0, 0}, {40, 40, 20, 0}, {50, 40, 20, 1}, {41, 40, 0, 1}, {80, 40, 0, 1}};
  for (const Case& c : cases) {
    ObjectList objs;
    objs.push_back(NewPad({1000, -1000}, kC1, kShapeRound, c.outer, c.drill));
    MillingOptions opt;
    opt.millingWidth = c.width;
    EXPECT_EQ(ContourCount(objs, opt), c.contours) << c.outer << "/" << c.drill << " width " << c.width;
  }
  // The drilled centre of a pad is not milled: only the outer contour, at the pad's radius.
  ObjectList objs;
  objs.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 40));
  MillingResult r = ComputeContours(objs, MillingOptions{});
  ASSERT_EQ(r.contours.size(), 1u);
  // The radius lies within one unit of 80, so the contour follows Size1 as its radius.
  EXPECT_NEAR(MaxRadius(r.contours[0], {1000, -1000}), 80, 1);
}

TEST(MillingContours, RingGivesOuterContourAndHole) {
  ObjectList objs;
  objs.push_back(NewCircle({2000, -2000}, 600, 400, kC1));
  MillingResult r = ComputeContours(objs, MillingOptions{});
  ASSERT_EQ(r.contours.size(), 2u);
  std::vector<double> radii;
  for (const auto& c : r.contours) radii.push_back(MaxRadius(c, {2000, -2000}));
  // Sorting makes the check independent of the order in which contours are returned.
  std::sort(radii.begin(), radii.end());
  EXPECT_NEAR(radii[0], 400, 2);  // the hole in the middle
  EXPECT_NEAR(radii[1], 600, 2);
}

TEST(MillingContours, ThinCopperIsDroppedAndTextsFollowTheirMode) {
  ObjectList objs;
  objs.push_back(Track({{0, -1000}, {1000, -1000}}, 4));  // no room for a probe 3 units inside
  EXPECT_EQ(ContourCount(objs), 0u);
  objs.push_back(Track({{0, -3000}, {1000, -3000}}, 100));
  // The 4-wide track is still dropped when it sits next to the wide one.
  EXPECT_EQ(ContourCount(objs), 1u);

  ObjectList texts;
  auto t = NewText({0, 0}, "A", false, false, kC1, 1, 1, 100, 0);
  t->Strokes.push_back(Track({{0, 0}, {0, 500}, {300, 500}}, 30));
  texts.push_back(std::move(t));
  MillingOptions opt;
  EXPECT_EQ(ContourCount(texts, opt), 1u);  // outlined
  opt.textSingleLine = true;
  // In single-line mode, an unselected text adds no contour.
  EXPECT_EQ(ContourCount(texts, opt), 0u);
  texts[0]->Selected = 1;  // selected texts follow their own mode
  EXPECT_EQ(ContourCount(texts, opt), 1u);
}

TEST(MillingContours, BoardIsLeftUntouched) {
  ObjectList objs;
  auto z = NewZone(40, kC1);
  // The 0.25 would be lost if any rounding were written back to the zone.
  for (TFloatPoint p : {TFloatPoint{0.25f, 0}, {2000, 0}, {2000, -2000}, {0, -2000}}) AddPoint(*z, p);
  objs.push_back(std::move(z));
  objs.push_back(NewPad({3000, -1000}, kC1, kShapeRound, 80, 40));
  MillingOptions opt;
  opt.millingWidth = 30;
  ComputeContours(objs, opt);
  EXPECT_EQ(objs[0]->Points[0].x, 0.25f);
  EXPECT_EQ(objs[0]->Width, 40);
  EXPECT_EQ(objs[1]->Size1, 80.0f);
  for (const auto& o : objs) EXPECT_EQ(o->CopyMark, 0) << "a later copy would take it for its own";
}

#include <gtest/gtest.h>

#include <cmath>

#include "model/geometry.h"
#include "output/milling_contours.h"
#include "output/milling_graph.h"

using namespace tf;

namespace {

double SegDist(TFloatPoint a, TFloatPoint b, double x, double y) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0);
  return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

// Geometric stand-in for the region engine: tracks, zones and round pads.
bool Contains(const TObjekt& o, IntPoint q) {
  if (o.Kind == kTrack || o.Kind == kZone) {
    size_t n = o.Points.size();
    size_t edges = o.Kind == kZone ? n : n - 1;
    for (size_t i = 0; i < edges; ++i)
      if (SegDist(o.Points[i], o.Points[(i + 1) % n], q.x, q.y) <= o.Width / 2.0) return true;
    if (o.Kind == kZone) {
      MillPolygon p;
      for (auto& v : o.Points) p.push_back(RoundPoint(v));
      return PointInPolygon(p, q.x, q.y);
    }
    return false;
  }
  if (o.Kind == kPad) return std::hypot(q.x - o.Pos.x, q.y - o.Pos.y) <= o.Size1;
  return false;
}

std::unique_ptr<TObjekt> Track(std::initializer_list<TFloatPoint> pts, int w, uint8_t layer = kC1) {
  auto t = NewTrack(w, layer);
  for (auto p : pts) AddPoint(*t, p);
  return t;
}

}  // namespace

TEST(MillingPolygons, CapsuleHasTwoArcsAndRunsClockwiseAfterOrienting) {
  MillPolygon c = MillingCapsule({0, 0}, {1000, 0}, 60);
  int n = 60 / 30 + 3;
  ASSERT_EQ(c.size(), size_t(2 * n + 2));
  EXPECT_EQ(c.front(), (IntPoint{1000, -30}));
  EXPECT_EQ(c[size_t(n)], (IntPoint{1000, 30}));  // the cap around B ends above B
  OrientClockwise(c);
  double area2 = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const IntPoint &a = c[i], &b = c[(i + 1) % c.size()];
    area2 += double(a.x) * b.y - double(b.x) * a.y;
  }
  EXPECT_LT(area2, 0);  // clockwise with y up
}

TEST(MillingPolygons, FullCircleArcEndsAtStart) {
  MillPolygon p;
  ArcPoints(p, {0, 0}, {100, 0}, false, 16, 200, {100, 0});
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
  EXPECT_TRUE(ComputeContours(objs, opt, Contains).contours.empty());
  objs.push_back(Track({{0, -500}, {500, -500}}, 50, kC2));  // other layer
  EXPECT_TRUE(ComputeContours(objs, opt, Contains).contours.empty());
}

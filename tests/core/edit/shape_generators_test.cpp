// Polygons, spirals, tiling and the footprint wizard's pads, and the special-shapes tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "edit/shape_generators.h"
#include "edit/tools/shape_form_tool.h"
#include "model/geometry.h"
#include "tool_fixture.h"

namespace tf::test {
namespace {

// The default polygon is a hexagon of radius 1200, with its first point straight right of the
// centre. As a track it repeats its first point to close, giving 7 points, while the zone has 6.
// Empty options give width 40. The options {kS1, 40, true} make a keep-out zone, which is placed
// on C1, not on the requested S1.
TEST(ShapeGenerators, HexagonAsTrackReturnsToItsStartAndAsZoneDoesNot) {
  PolygonParams hex;
  const auto track = MakePolygon(hex, {5000, -5000}, {});
  ASSERT_EQ(track->Kind, kTrack);
  ASSERT_EQ(track->Points.size(), 7u);
  EXPECT_EQ(track->Points[0], (TFloatPoint{6200, -5000}));
  EXPECT_EQ(track->Points[1], (TFloatPoint{5600, -5000 + 1039}));  // 1200 * sin 60 = 1039.2
  EXPECT_EQ(track->Points[6], track->Points[0]);
  EXPECT_EQ(track->Width, 40);
  hex.filled = true;
  const auto zone = MakePolygon(hex, {5000, -5000}, {kS1, 40, true});
  EXPECT_EQ(zone->Kind, kZone);
  EXPECT_EQ(zone->Points.size(), 6u);
  EXPECT_EQ(zone->KeepOut, 1);
  EXPECT_EQ(zone->Layer, kC1) << "a keep-out zone lives on copper";
}

// One turn gives four quarter-circle arcs. Each middle radius grows by 50 from 75, and each ring
// is 40 wide. Arc k runs from k×90 to (k+1)×90 degrees, with the last stop of 360 stored as 0. The
// centres step around a 50-unit square, and the clearance comes from the options.
TEST(ShapeGenerators, SpiralOfOneTurn) {
  SpiralParams s;
  s.turns = 1;
  const auto arcs = MakeSpiral(s, {1000, -1000}, {kC2, 30, false});
  ASSERT_EQ(arcs.size(), 4u);
  const TFloatPoint centres[4] = {{1000, -1000}, {1000, -1050}, {1050, -1050}, {1050, -1000}};
  for (size_t k = 0; k < 4; ++k) {
    const TObjekt& a = *arcs[k];
    EXPECT_EQ((a.Size1 + a.Size2) / 2, 75 + 50 * int(k)) << k;
    EXPECT_EQ(a.Size1 - a.Size2, 40) << k;
    EXPECT_EQ(a.Spokes, int(k % 4) * 90) << k;
    EXPECT_EQ(a.Width, int((k + 1) % 4) * 90) << k;
    EXPECT_EQ(a.Pos, centres[k]) << k;
    EXPECT_EQ(a.Layer, kC2);
    EXPECT_EQ(a.Clearance, 30);
  }
}

// The fixture holds one selected pad at (1000,-1000). Offsets lists each object's position
// relative to that pad, and base excludes the board's setup steps from the undo count.
class Tiling : public ::testing::Test {
 protected:
  void SetUp() override {
    AddBoard(p, "Board 1");
    p.Objects().push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 30));
    p.Objects().back()->Selected = 1;
    base = p.ShownBoard().undo.size();
  }
  std::set<std::pair<float, float>> Offsets() {
    std::set<std::pair<float, float>> out;
    for (const auto& o : p.Objects()) out.insert({o->Pos.x - 1000, o->Pos.y + 1000});
    return out;
  }
  TProjekt p;
  ClipboardList buffer;
  size_t base = 0;
};

// Steps of 10 and 5 mm become 1000 and -500 units, with rows going down. The original pad counts
// as one of the six. Every copy and the original share the last group id, and the whole tiling is
// one undo step.
TEST_F(Tiling, ThreeByTwoGivesSixCopiesInOneGroup) {
  TileParams t;
  t.countX = 3;
  t.countY = 2;
  t.dxMm = 10;
  t.dyMm = 5;
  ASSERT_TRUE(TileSelection(p, buffer, t));
  ASSERT_EQ(p.Objects().size(), 6u);
  const std::set<std::pair<float, float>> want{{0, 0}, {1000, 0}, {2000, 0}, {0, -500}, {1000, -500}, {2000, -500}};
  EXPECT_EQ(Offsets(), want);
  const int32_t g = p.Objects()[0]->Groups.back();
  for (const auto& o : p.Objects()) {
    ASSERT_FALSE(o->Groups.empty());
    EXPECT_EQ(o->Groups.back(), g);
  }
  EXPECT_EQ(p.ShownBoard().undo.size() - base, 1u);
}

// A row of four uses only the x step and gives offsets of 0, 1000, 2000 and 3000.
TEST_F(Tiling, RowOfFourAndTooFewCopies) {
  TileParams t;
  t.row = true;
  t.rowCount = 4;
  t.dyMm = 0;
  ASSERT_TRUE(TileSelection(p, buffer, t));
  const std::set<std::pair<float, float>> want{{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}};
  EXPECT_EQ(Offsets(), want);

  const size_t steps = p.ShownBoard().undo.size();
  // A row count of 1 or a 1 by 1 grid makes no copies, so TileSelection returns false and records
  // no step.
  t.rowCount = 1;
  EXPECT_FALSE(TileSelection(p, buffer, t));
  t.row = false;
  t.countX = t.countY = 1;
  EXPECT_FALSE(TileSelection(p, buffer, t));
  EXPECT_EQ(p.ShownBoard().undo.size(), steps) << "nothing done, no step";
  EXPECT_EQ(p.Objects().size(), 4u);

  // Nothing selected: a step, and the board as it was, group ids included.
  for (auto& o : p.Objects()) o->Selected = 0;
  p.Objects()[0]->Groups = {7};
  t.rowCount = 3;
  t.row = true;
  // With nothing selected the call still succeeds and records a step. It adds no objects and
  // leaves existing group ids unchanged.
  EXPECT_TRUE(TileSelection(p, buffer, t));
  EXPECT_EQ(p.ShownBoard().undo.size(), steps + 1);
  EXPECT_EQ(p.Objects().size(), 4u);
  EXPECT_EQ(p.Objects()[0]->Groups, std::vector<int32_t>{7});
}

std::vector<TFloatPoint> Centres(const ObjectList& pads) {
  std::vector<TFloatPoint> out;
  for (const auto& o : pads) out.push_back(PadCentre(*o));
  return out;
}

// SIP pads lie 254 apart along x. DIP with yMm 7.62 places a second row at y 762 and alternates
// rows in the output order. Quad puts rows at y ±400 (half of 8 mm) and columns at x ±500 (half of
// 10 mm), centring pads on each side at 254 pitch. A 20 mm single ring gives radius 1000, starting
// on +x and stepping by 90 degrees. The dual ring with yMm 2 alternates an inner pad with one 200
// further out.
TEST(Footprint, PadPositionsPerPackage) {
  FootprintParams f;
  f.rowCount = 4;
  f.yMm = 7.62;
  f.type = Package::Sip;
  EXPECT_EQ(Centres(FootprintPads(f, kC1)), (std::vector<TFloatPoint>{{0, 0}, {254, 0}, {508, 0}, {762, 0}}));
  f.type = Package::Dip;
  EXPECT_EQ(Centres(FootprintPads(f, kC1)),
            (std::vector<TFloatPoint>{{0, 0}, {0, 762}, {254, 0}, {254, 762}, {508, 0}, {508, 762}, {762, 0}, {762, 762}}));

  f.type = Package::Quad;
  f.rowCount = 2;
  f.columnCount = 3;
  f.xMm = 10;
  f.yMm = 8;
  EXPECT_EQ(Centres(FootprintPads(f, kC1)),
            (std::vector<TFloatPoint>{{-127, -400}, {127, -400}, {-127, 400}, {127, 400},
                                      {-500, -254}, {-500, 0}, {-500, 254}, {500, -254}, {500, 0}, {500, 254}}));

  f.type = Package::SingleCircular;
  f.rowCount = 4;
  f.pitchMm = 20;  // a circle of 20 mm diameter
  EXPECT_EQ(Centres(FootprintPads(f, kC1)), (std::vector<TFloatPoint>{{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}));
  f.type = Package::DualCircular;
  f.yMm = 2;
  const auto dual = Centres(FootprintPads(f, kC1));
  ASSERT_EQ(dual.size(), 8u);
  EXPECT_EQ(dual[0], (TFloatPoint{1000, 0}));
  EXPECT_EQ(dual[1], (TFloatPoint{1200, 0}));
  EXPECT_EQ(dual[3], (TFloatPoint{0, 1200}));
}

// A 1 by 1 quad gives one pad per side, four in all. Through-hole pads default to sizes 90 and 30
// with clearance 40 on the given layer. SMD pads are 90 by 180 rectangles, and the column pads are
// turned.
TEST(Footprint, PadKindsSizesAndTurns) {
  FootprintParams f;
  f.type = Package::Quad;
  f.rowCount = 1;
  f.columnCount = 1;
  const auto holes = FootprintPads(f, kC2);
  EXPECT_EQ(holes[0]->Kind, kPad);
  EXPECT_EQ(holes[0]->Shape, kShapeRound);
  EXPECT_EQ(holes[0]->Size1, 90);
  EXPECT_EQ(holes[0]->Size2, 30);
  EXPECT_EQ(holes[0]->Clearance, 40);
  EXPECT_EQ(holes[0]->Layer, kC2);
  f.smd = true;
  const auto smd = FootprintPads(f, kC1);
  ASSERT_EQ(smd.size(), 4u);
  EXPECT_EQ(smd[0]->Kind, kSmdPad);
  EXPECT_NEAR(PointDistance(smd[0]->Points[0], smd[0]->Points[1]), 90, 0.01);
  EXPECT_NEAR(PointDistance(smd[0]->Points[1], smd[0]->Points[2]), 180, 0.01);
  // The column pads are turned by 90 degrees: their width now runs along y.
  EXPECT_NEAR(std::abs(smd[2]->Points[1].y - smd[2]->Points[0].y), 90, 0.01);
  EXPECT_EQ(smd[2]->Clearance, 40);
}

// Defaults depend on the package type and on the second argument, which selects SMD defaults such
// as the SMD height.
TEST(Footprint, DefaultsPerType) {
  const FootprintParams quad = DefaultFootprint(Package::Quad, false);
  EXPECT_EQ(quad.rowCount, 8);
  EXPECT_EQ(quad.columnCount, 8);
  EXPECT_DOUBLE_EQ(quad.xMm, 25.4);
  EXPECT_DOUBLE_EQ(quad.padDrillMm, 0.8);
  const FootprintParams ring = DefaultFootprint(Package::DualCircular, true);
  EXPECT_EQ(ring.rowCount, 16);
  EXPECT_DOUBLE_EQ(ring.pitchMm, 25.4);
  EXPECT_DOUBLE_EQ(ring.smdHeightMm, 1.6);
}

// The preview spiral snaps to the grid, so (2030,-2040) becomes (2000,-2000). Each click places
// four arcs in a group of their own and records one undo step. The polygon previews as one closed
// line of 7 points and places a track. A right press switches back to the edit tool.
TEST(SpecialShapeTool, EachClickPlacesAShapeAndRightClickLeaves) {
  ToolBench bench;
  SpecialShapeTool tool;
  SpecialShape shape;
  shape.spiral = true;
  shape.spiralParams.turns = 1;
  tool.SetShape(shape);
  bench.MoveTo(tool, 2030, -2040);
  EXPECT_EQ(tool.Figure().objects.size(), 4u) << "the spiral follows the mouse";
  EXPECT_EQ(tool.Figure().objects[0]->Pos, (TFloatPoint{2000, -2000})) << "on the grid";
  bench.Click(tool, 2030, -2040);
  bench.Click(tool, 5000, -5000);
  ASSERT_EQ(bench.Objects().size(), 8u);
  EXPECT_NE(bench.Objects()[0]->Groups, bench.Objects()[4]->Groups) << "one group per spiral";
  EXPECT_EQ(bench.UndoSteps(), 2u);

  shape.spiral = false;
  tool.SetShape(shape);
  bench.MoveTo(tool, 3000, -3000);
  ASSERT_EQ(tool.Figure().lines.size(), 1u);
  EXPECT_EQ(tool.Figure().lines[0].points.size(), 7u);
  bench.Click(tool, 3000, -3000);
  EXPECT_EQ(bench.Objects().back()->Kind, kTrack);
  EXPECT_EQ(bench.Press(tool, 0, 0, kRightButton).switchTool, std::optional<int>(kToolEdit));
}

}  // namespace
}  // namespace tf::test

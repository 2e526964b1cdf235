// The creating tools driven by scripts of clicks: each sequence gives the object it should, and
// every figure either becomes one object with one undo step or leaves nothing behind.
#include <gtest/gtest.h>

#include "edit/tools/measure_tool.h"
#include "edit/tools/polyline_tool.h"
#include "edit/tools/text_tool.h"
#include "model/geometry.h"
#include "model/undo.h"
#include "tool_fixture.h"

namespace tf::test {
namespace {

// Drives the creating tools on a ToolBench with scripted Click, MoveTo, Press and Release calls,
// then checks the objects on the board, the tool's Busy state and Figure, and the undo count. A
// track or zone sits on the board while it is drawn. On finishing, it is either kept as one undo
// step or removed when too few points remain. A right click with nothing in progress returns
// switchTool kToolEdit. The last tests cover where the measuring label goes and what it says.
std::vector<TFloatPoint> Pts(std::initializer_list<std::pair<float, float>> l) {
  std::vector<TFloatPoint> v;
  for (auto [x, y] : l) v.push_back({x, y});
  return v;
}

// mode goes into values.bendMode, and points are the expected corners from (1000,-1000) to
// (1300,-900). Mode 0 runs straight 200 and then diagonally 100, mode 1 goes diagonally first,
// modes 2 and 3 turn vertical-then-horizontal and horizontal-then-vertical, and mode 4 is one
// straight segment.
struct BendCase {
  int mode;
  std::vector<TFloatPoint> points;
};

class TrackBend : public ::testing::TestWithParam<BendCase> {};

TEST_P(TrackBend, TwoClicksAndARightClickMakeTheBentTrack) {
  ToolBench b;
  b.values.bendMode = GetParam().mode;
  auto t = MakeTool(kToolTrack);
  b.Click(*t, 1000, -1000);
  b.MoveTo(*t, 1300, -900);
  b.Click(*t, 1300, -900);
  // After two clicks the figure stays open; only the right click ends it.
  EXPECT_TRUE(t->Busy());
  b.Click(*t, 1300, -900, kRightButton);
  EXPECT_FALSE(t->Busy());
  ASSERT_EQ(b.Objects().size(), 1u);
  const TObjekt& o = *b.Objects()[0];
  EXPECT_EQ(o.Kind, kTrack);
  EXPECT_EQ(o.Layer, kC1);
  EXPECT_EQ(o.Width, b.values.trackWidth);
  EXPECT_EQ(o.Clearance, b.values.clearance);
  EXPECT_EQ(o.Points, GetParam().points);
  EXPECT_EQ(b.UndoSteps(), 1u);
}

// From (1000,-1000) to (1300,-900): dx 300, dy 100, so m = 100.
INSTANTIATE_TEST_SUITE_P(Modes, TrackBend,
                         ::testing::Values(BendCase{0, Pts({{1000, -1000}, {1200, -1000}, {1300, -900}})},
                                           BendCase{1, Pts({{1000, -1000}, {1100, -900}, {1300, -900}})},
                                           BendCase{2, Pts({{1000, -1000}, {1000, -900}, {1300, -900}})},
                                           BendCase{3, Pts({{1000, -1000}, {1300, -1000}, {1300, -900}})},
                                           BendCase{4, Pts({{1000, -1000}, {1300, -900}})}));

// The first click already puts a one-point track on the board. Finishing it with one point removes
// it and leaves no undo step.
TEST(TrackTool, AFigureWithTooFewPointsLeavesNothingBehind) {
  ToolBench b;
  auto t = MakeTool(kToolTrack);
  b.Click(*t, 1000, -1000);
  b.Click(*t, 1000, -1000);  // a double click on one point adds no zero-length segment
  ASSERT_EQ(b.Objects().size(), 1u);
  EXPECT_EQ(b.Objects()[0]->Points.size(), 1u);
  b.Click(*t, 0, 0, kRightButton);
  EXPECT_TRUE(b.Objects().empty());
  EXPECT_EQ(b.UndoSteps(), 0u);
  // A right click with nothing drawn leaves the tool.
  EXPECT_EQ(b.Click(*t, 0, 0, kRightButton).switchTool, kToolEdit);
}

// Delete drops (1500,-1500), so the rubber line restarts at (1500,-1000). Cancel keeps the
// two-point track, and one Undo removes all of it.
TEST(TrackTool, DeleteTakesBackTheLastPointAndCancelFinishes) {
  ToolBench b;
  auto t = MakeTool(kToolTrack);
  b.Click(*t, 1000, -1000);
  b.Click(*t, 1500, -1000);
  b.Click(*t, 1500, -1500);
  ToolOutput out;
  EXPECT_TRUE(t->Key(*b.ctx, PolylineTool::kKeyDelete, out));
  EXPECT_EQ(b.Objects()[0]->Points.size(), 2u);
  b.MoveTo(*t, 1500, -2000);
  ASSERT_EQ(t->Figure().lines.size(), 1u);
  EXPECT_EQ(t->Figure().lines[0].points.front(), (TFloatPoint{1500, -1000}));  // continues from the new end
  t->Cancel(*b.ctx, out);  // a tool change keeps what was drawn
  EXPECT_EQ(t->DrawnFigure(), nullptr);
  EXPECT_EQ(b.Objects().size(), 1u);
  EXPECT_TRUE(Undo(b.project));
  EXPECT_TRUE(b.Objects().empty());
}

// Either way the closing click adds no fourth point: three points, Closed set to 1, and one undo
// step.
TEST(ZoneTool, ClosesOnItsFirstPointOrByRightClick) {
  for (bool rightClick : {false, true}) {
    ToolBench b;
    auto t = MakeTool(kToolZone);
    b.Click(*t, 1000, -1000);
    b.Click(*t, 2000, -1000);
    b.Click(*t, 2000, -2000);
    EXPECT_EQ(b.Objects()[0]->Closed, 0);
    if (rightClick)
      b.Click(*t, 0, 0, kRightButton);
    else
      b.Click(*t, 1000, -1000);
    ASSERT_EQ(b.Objects().size(), 1u) << rightClick;
    EXPECT_EQ(b.Objects()[0]->Kind, kZone);
    EXPECT_EQ(b.Objects()[0]->Closed, 1);
    EXPECT_EQ(b.Objects()[0]->Points.size(), 3u);
    EXPECT_FALSE(t->Busy());
    EXPECT_EQ(b.UndoSteps(), 1u);
  }
}

// Closing on the first point after only two points deletes the zone. A keep-out drawn on S1 or S2
// goes to C1 or C2, while C2 stays as it is.
TEST(ZoneTool, TwoPointsAreDeletedAndKeepOutOnSilkscreenGoesToCopper) {
  ToolBench b;
  auto t = MakeTool(kToolZone);
  b.Click(*t, 1000, -1000);
  b.Click(*t, 2000, -1000);
  b.Click(*t, 1000, -1000);
  EXPECT_TRUE(b.Objects().empty());
  EXPECT_EQ(b.UndoSteps(), 0u);

  b.values.keepOut = true;
  for (auto [active, expected] : {std::pair{kS1, kC1}, std::pair{kS2, kC2}, std::pair{kC2, kC2}}) {
    b.project.working.ActiveLayer = active;
    b.Click(*t, 1000, -1000);
    b.Click(*t, 2000, -1000);
    b.Click(*t, 2000, -2000);
    b.Click(*t, 0, 0, kRightButton);
    ASSERT_FALSE(b.Objects().empty());
    EXPECT_EQ(b.Objects().back()->Layer, expected);
    EXPECT_EQ(b.Objects().back()->KeepOut, 1);
  }
}

// Via is 1 only for a plated pad on copper; a plated pad on S1 gets 0. Size1 holds the outer
// radius and Size2 the drill radius.
TEST(PadTool, ThroughPlatingOnCopperOnlyAndOneUndoStepPerPad) {
  ToolBench b;
  auto t = MakeTool(kToolPad);
  b.values.padOuterRadius = 90;
  b.values.padDrillRadius = 40;
  b.values.padShape = kShapeOctagon;
  struct Case {
    bool plated;
    int layer;
    uint8_t via;
  };
  for (Case c : {Case{true, kC1, 1}, Case{false, kC1, 0}, Case{true, kS1, 0}}) {
    b.values.throughPlated = c.plated;
    b.project.working.ActiveLayer = c.layer;
    b.Click(*t, 1010, -990);  // snapped to (1000, -1000)
    const TObjekt& p = *b.Objects().back();
    EXPECT_EQ(p.Kind, kPad);
    EXPECT_EQ(p.Via, c.via);
    EXPECT_EQ(p.Layer, c.layer);
    EXPECT_EQ(p.Pos, (TFloatPoint{1000, -1000}));
    EXPECT_EQ(p.Size1, 90);
    EXPECT_EQ(p.Size2, 40);
    EXPECT_EQ(p.Shape, kShapeOctagon);
  }
  EXPECT_EQ(b.UndoSteps(), 3u);
  // Ctrl turns the grid off; the preview follows the mouse.
  b.MoveTo(*t, 1234, -567, kNoButton, {false, true, false});
  ASSERT_EQ(t->Figure().objects.size(), 1u);
  EXPECT_EQ(t->Figure().objects[0]->Pos, (TFloatPoint{1234, -567}));
  EXPECT_EQ(b.Click(*t, 0, 0, kRightButton).switchTool, kToolEdit);
}

// The board spans x 0..16000 and y 0..-10000, so (-500,700) clamps to (0,0) and (99000,-99000)
// clamps to (16000,-10000).
TEST(CreatingTools, ClicksOffTheBoardPlaceOnItsEdge) {
  ToolBench b;  // 16000 x 10000
  auto pad = MakeTool(kToolPad);
  b.Click(*pad, -500, 700);
  ASSERT_EQ(b.Objects().size(), 1u);
  EXPECT_EQ(b.Objects()[0]->Pos, (TFloatPoint{0, 0}));
  auto track = MakeTool(kToolTrack);
  b.Click(*track, 15000, -9000);
  b.Click(*track, 99000, -99000);
  b.Click(*track, 0, 0, kRightButton);
  EXPECT_EQ(b.Objects()[1]->Points.back(), (TFloatPoint{16000, -10000}));
}

// A 120 by 60 pad centred at (2000,-2000) spans 1940..2060 and -2030..-1970. NormalizeRect makes
// the comparison independent of corner order.
TEST(SmdTool, PlacesTheCurrentSize) {
  ToolBench b;
  auto t = MakeTool(kToolSmd);
  b.values.smdWidth = 120;
  b.values.smdHeight = 60;
  b.Click(*t, 2000, -2000);
  ASSERT_EQ(b.Objects().size(), 1u);
  IntRect r = PointsRect(*b.Objects()[0]);
  NormalizeRect(r);
  EXPECT_EQ(r, (IntRect{1940, -2030, 2060, -1970}));
}

// The dragged radius 300 is the middle of the ring, and half of width 80 goes each way: 300+40
// gives Size1 340 and 300-40 gives Size2 260.
TEST(CircleTool, DraggedRingHasTheMiddleRadiusOfTheDrag) {
  ToolBench b;
  auto t = MakeTool(kToolCircle);
  b.values.trackWidth = 80;
  b.Press(*t, 1000, -1000);
  b.MoveTo(*t, 1300, -1100, kLeftButton);
  ASSERT_EQ(t->Figure().circles.size(), 1u);
  EXPECT_EQ(t->Figure().circles[0].radius, 300);
  b.Release(*t, 1300, -1100);
  ASSERT_EQ(b.Objects().size(), 1u);
  EXPECT_EQ(b.Objects()[0]->Size1, 340);
  EXPECT_EQ(b.Objects()[0]->Size2, 260);
  // A drag of 5 units or less creates nothing (grid off with Ctrl).
  const Modifiers ctrl{false, true, false};
  b.Press(*t, 3000, -3000, kLeftButton, ctrl);
  b.Release(*t, 3005, -3000, kLeftButton, ctrl);
  EXPECT_EQ(b.Objects().size(), 1u);
  EXPECT_EQ(b.UndoSteps(), 1u);
}

// The floating text is only in the figure until the click. Far outside, it is pulled in so its box
// ends within SizeX and at y 0. The click places R7 with its box's top-left at the click point and
// floats R8. The right click drops R8, so one object and one undo step remain.
TEST(TextTool, FloatsUnderTheMouseOnTheBoardAndNumbersTheNext) {
  ToolBench b;
  b.textValues.text = "R";
  b.textValues.autoNumber = true;
  b.numbering.next = 7;
  TextTool t;
  ASSERT_TRUE(t.Begin(*b.ctx));
  EXPECT_TRUE(b.Objects().empty());  // not on the board while it floats
  b.MoveTo(t, 100000, 100000);       // far outside: kept on the board
  const IntRect box = BoundingRect(*t.Figure().objects[0]);
  EXPECT_LE(box.Right, b.project.working.SizeX);
  EXPECT_LE(box.Bottom, 0);
  b.Click(t, 1000, -2000);
  ASSERT_EQ(b.Objects().size(), 1u);
  EXPECT_EQ(b.Objects()[0]->Text, "R7");
  EXPECT_EQ(BoundingRect(*b.Objects()[0]).Left, 1000);
  EXPECT_EQ(BoundingRect(*b.Objects()[0]).Top, -2000);
  EXPECT_TRUE(t.Busy());  // R8 floats already
  b.Click(t, 0, 0, kRightButton);
  EXPECT_FALSE(t.Busy());
  EXPECT_EQ(b.Objects().size(), 1u);
  EXPECT_EQ(b.UndoSteps(), 1u);
}

// A flip needs more than 10 pixels past the anchor: 10 keeps RightBelow and 30 flips. Near the
// right edge of the 800-pixel view, the label goes left. LeftBelow at (700,400) gives a top-left
// 120 pixels left and 20 below.
TEST(MeasureLabel, HysteresisAndVisibleArea) {
  // zoom 1: 20 pixels are 20 units; the anchor at pixel (400, 300).
  LabelPlacementInput in;
  in.zoom = 1;
  in.visibleWidth = 800;
  in.visibleHeight = 600;
  in.anchor = {400, -300};
  auto place = [&](double x, double y) {
    in.current = {float(x), float(y)};
    in.currentPixel = {int(x), int(-y)};
    // Feeding the result back into last lets each call see the corner it is leaving.
    in.last = PlaceMeasureLabel(in);
    return in.last;
  };
  EXPECT_EQ(place(500, -400), LabelCorner::RightBelow);
  EXPECT_EQ(place(390, -400), LabelCorner::RightBelow);  // 10 pixels left of the anchor: kept
  EXPECT_EQ(place(370, -400), LabelCorner::LeftBelow);   // 30 pixels: flips
  in.last = LabelCorner::RightBelow;
  EXPECT_EQ(place(700, -400), LabelCorner::LeftBelow);  // near the right edge
  EXPECT_EQ(MeasureLabelTopLeft({700, 400}, LabelCorner::LeftBelow), (IntPoint{580, 420}));
}

// (300,-400) gives 3 and 4 mm, so 100 units make a mm. The distance is 5 and the angle atan(4/3)
// is 53.1, followed by the UTF-8 degree sign. 254 units are 2.54 mm, which is 100 mil. The Chinese
// labels end in a full-width colon.
TEST(MeasureLabel, Values) {
  const auto mm = MeasureLabelLines({0, 0}, {300, -400}, false, kLangEn);
  EXPECT_EQ(mm[0], "dX: 3 mm");
  EXPECT_EQ(mm[1], "dY: 4 mm");
  EXPECT_EQ(mm[2], "Distance: 5 mm");
  EXPECT_EQ(mm[3], "Angle: 53.1 \xC2\xB0");
  const auto mil = MeasureLabelLines({0, 0}, {254, 0}, true, kLangZh);
  EXPECT_EQ(mil[0], "dX: 100 mil");
  EXPECT_EQ(mil[2], "距离： 100 mil");
  EXPECT_EQ(mil[3], "角度： 0 \xC2\xB0");
}

}  // namespace
}  // namespace tf::test

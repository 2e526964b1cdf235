// The edit tool driven by scripts: picking where objects overlap, selecting by click and frame,
// moving in grid steps on the board, node and virtual-node dragging, paste placing.
#include <gtest/gtest.h>

#include "edit/tools/paste_tool.h"
#include "edit/tools/pick.h"
#include "model/clipboard.h"
#include "model/geometry.h"
#include "model/undo.h"
#include "tool_fixture.h"

namespace tf::test {
namespace {

TObjekt& AddTrack(ToolBench& b, std::vector<TFloatPoint> pts, uint8_t layer = kC1, int32_t width = 50) {
  auto t = NewTrack(width, layer);
  t->Points = std::move(pts);
  b.Objects().push_back(std::move(t));
  b.index.Invalidate();
  return *b.Objects().back();
}

TObjekt& AddPad(ToolBench& b, TFloatPoint c, uint8_t layer = kC1, bool via = false) {
  auto p = NewPad(c, layer, kShapeRound, 60, 20);
  p->Via = via;
  b.Objects().push_back(std::move(p));
  b.index.Invalidate();
  return *b.Objects().back();
}

int Pick(ToolBench& b, double x, double y) {
  return PickObject(b.Objects(), b.project.working.Layers(), b.index, {{int32_t(x), int32_t(y)}, 1.0, false});
}

TEST(Pick, PadsWinOverTracksAndTheActiveLayerIsOnTop) {
  ToolBench b;
  AddPad(b, {1000, -1000});                     // 0, under the later track
  AddTrack(b, {{500, -1000}, {1500, -1000}});  // 1
  EXPECT_EQ(Pick(b, 1000, -1000), 0);
  EXPECT_EQ(Pick(b, 700, -1000), 1);
  EXPECT_EQ(Pick(b, 700, -3000), -1);
  // A C2 track over the C1 one: the active layer is drawn last, so it is found first.
  AddTrack(b, {{500, -1000}, {1500, -1000}}, kC2);  // 2
  b.project.working.ActiveLayer = kC1;
  EXPECT_EQ(Pick(b, 700, -1000), 1);
  b.project.working.ActiveLayer = kC2;
  EXPECT_EQ(Pick(b, 700, -1000), 2);
  // A hidden layer is not picked.
  b.project.working.LayerVisible[kC2 - 1] = 0;
  b.project.working.ActiveLayer = kC1;
  EXPECT_EQ(Pick(b, 700, -1000), 1);
}

TEST(Pick, AZoneOnTopLetsTheNextLayerCompete) {
  ToolBench b;
  AddTrack(b, {{500, -1000}, {1500, -1000}}, kC2);  // 0
  auto z = NewZone(10, kC1);
  z->Points = {{0, 0}, {3000, 0}, {3000, -3000}, {0, -3000}};
  b.Objects().push_back(std::move(z));  // 1
  b.index.Invalidate();
  b.project.working.ActiveLayer = kC1;
  EXPECT_EQ(Pick(b, 700, -1000), 1);  // the zone is first; the track below is not preferred over it
  AddPad(b, {2000, -2000}, kC2, true);  // 2: a through-plated pad below the zone wins
  EXPECT_EQ(Pick(b, 2000, -2000), 2);
}

TEST(EditTool, ClickShiftToggleAndFrameBothWays) {
  ToolBench b;
  AddTrack(b, {{500, -1000}, {1500, -1000}});
  AddPad(b, {3000, -3000});
  auto t = MakeTool(kToolEdit);
  b.Click(*t, 700, -1000);
  EXPECT_TRUE(b.Objects()[0]->Selected);
  b.Click(*t, 3000, -3000);  // without Shift the rest is deselected
  EXPECT_FALSE(b.Objects()[0]->Selected);
  EXPECT_TRUE(b.Objects()[1]->Selected);
  const Modifiers shift{true, false, false};
  b.Click(*t, 700, -1000, kLeftButton, shift);
  EXPECT_TRUE(b.Objects()[0]->Selected && b.Objects()[1]->Selected);
  b.Click(*t, 3000, -3000, kLeftButton, shift);
  EXPECT_FALSE(b.Objects()[1]->Selected);
  b.Click(*t, 5000, -5000);  // empty place: deselect all
  EXPECT_FALSE(b.Objects()[0]->Selected);

  // A frame that only touches the track selects it, dragged either way.
  for (auto [x0, y0, x1, y1] : {std::array{1400.0, -800.0, 2000.0, -1200.0}, std::array{2000.0, -1200.0, 1400.0, -800.0}}) {
    b.Click(*t, 5000, -5000);
    b.Drag(*t, x0, y0, x1, y1);
    EXPECT_TRUE(b.Objects()[0]->Selected);
    EXPECT_FALSE(b.Objects()[1]->Selected);
  }
  EXPECT_EQ(b.UndoSteps(), 0u);  // selecting is no change of the board
}

TEST(EditTool, DraggingMovesInGridStepsFromThePressAndStaysOnTheBoard) {
  ToolBench b;
  AddPad(b, {1000, -1000});
  AddTrack(b, {{5000, -5000}, {6000, -5000}});
  b.Objects()[1]->Selected = 1;
  auto t = MakeTool(kToolEdit);
  // Dragging an unselected object without Shift moves only that object, in grid steps.
  b.Drag(*t, 1010, -1010, 1240, -1340);
  EXPECT_EQ(b.Objects()[0]->Pos, (TFloatPoint{1200, -1300}));
  EXPECT_EQ(b.Objects()[1]->Points[0], (TFloatPoint{5000, -5000}));
  EXPECT_EQ(b.UndoSteps(), 1u);
  // Ctrl: unsnapped.
  b.Drag(*t, 1200, -1300, 1237, -1311, {false, true, false});
  EXPECT_EQ(b.Objects()[0]->Pos, (TFloatPoint{1237, -1311}));
  // Against the right edge: stops with the pad's box touching the edge.
  b.Drag(*t, 1237, -1311, 99000, -1311, {false, true, false});
  EXPECT_EQ(BoundingRect(*b.Objects()[0]).Right, b.project.working.SizeX);
  EXPECT_EQ(b.UndoSteps(), 3u);
  EXPECT_TRUE(Undo(b.project));
  EXPECT_EQ(b.Objects()[0]->Pos, (TFloatPoint{1237, -1311}));
}

TEST(EditTool, ShiftCatchesAMovedPadOntoATrackPoint) {
  ToolBench b;
  AddTrack(b, {{2000, -2000}, {3000, -2000}});
  AddPad(b, {1000, -1000});
  auto t = MakeTool(kToolEdit);
  // The pad lands 30 units from the track's end; Shift catches it exactly.
  b.Drag(*t, 1000, -1000, 2030, -2030, {true, true, false});
  EXPECT_EQ(b.Objects()[1]->Pos, (TFloatPoint{2000, -2000}));
}

TEST(EditTool, NodeDragAndVirtualNodes) {
  ToolBench b;
  AddTrack(b, {{1000, -1000}, {2000, -1000}, {2000, -2000}});
  b.Objects()[0]->Selected = 1;
  b.ctx->switches.virtualNodes = true;
  auto t = MakeTool(kToolEdit);
  b.Drag(*t, 2000, -1000, 2500, -1500);
  EXPECT_EQ(b.Objects()[0]->Points[1], (TFloatPoint{2500, -1500}));
  EXPECT_EQ(b.UndoSteps(), 1u);
  // The midpoint of the first segment becomes a new point.
  b.Drag(*t, 1750, -1250, 1550, -850);  // grid steps from the midpoint
  ASSERT_EQ(b.Objects()[0]->Points.size(), 4u);
  EXPECT_EQ(b.Objects()[0]->Points[1], (TFloatPoint{1550, -850}));
  EXPECT_EQ(b.UndoSteps(), 2u);
  EXPECT_TRUE(Undo(b.project));
  EXPECT_EQ(b.Objects()[0]->Points.size(), 3u);
  // Dragged away and back to where it started: the track stays as it was.
  b.Objects()[0]->Selected = 1;
  b.index.Invalidate();
  b.Press(*t, 1750, -1250);
  b.MoveTo(*t, 1750, -1250, kLeftButton);
  b.MoveTo(*t, 1900, -1600, kLeftButton);
  b.MoveTo(*t, 1750, -1250, kLeftButton);
  b.Release(*t, 1750, -1250);
  EXPECT_EQ(b.Objects()[0]->Points.size(), 3u);
}

TEST(EditTool, ArcHandlesTurnInFifteenDegreeSteps) {
  ToolBench b;
  b.Objects().push_back(NewCircle({5000, -5000}, 1040, 960, kC1));  // middle radius 1000
  b.Objects()[0]->Selected = 1;
  b.index.Invalidate();
  auto t = MakeTool(kToolEdit);
  // A full ring has both handles at 0 degrees; the stop handle wins. 97 degrees rounds to 90.
  b.Press(*t, 6000, -5000);
  b.MoveTo(*t, 6000, -5000, kLeftButton);
  const ToolOutput o = b.MoveTo(*t, 4878, -4000, kLeftButton);
  EXPECT_EQ(o.readout, ReadoutKind::Angles);
  b.Release(*t, 4878, -4000);
  EXPECT_EQ(b.Objects()[0]->Spokes, 0);
  EXPECT_EQ(b.Objects()[0]->Width, 90);
  EXPECT_EQ(b.UndoSteps(), 1u);
}

TEST(EditTool, RightClickOpensTheNodeMenuOnANodeAndTheContextMenuElsewhere) {
  ToolBench b;
  AddTrack(b, {{1000, -1000}, {2000, -1000}});
  auto t = MakeTool(kToolEdit);
  ToolOutput o = b.Click(*t, 1500, -1000, kRightButton);
  EXPECT_EQ(o.menu, MenuRequest::Context);
  EXPECT_EQ(o.menuObject, 0);
  EXPECT_TRUE(b.Objects()[0]->Selected);
  o = b.Click(*t, 2000, -1000, kRightButton);
  EXPECT_EQ(o.menu, MenuRequest::Node);
  EXPECT_EQ(o.menuNode, 1);
}

TEST(PasteTool, FollowsTheMouseAndPastesWithOneUndoStep) {
  ToolBench b;
  AddPad(b, {1000, -1000});
  AddPad(b, {1400, -1000});
  b.Objects()[0]->ConnectionList.push_back(b.Objects()[1].get());
  b.Objects()[1]->ConnectionList.push_back(b.Objects()[0].get());
  for (auto& o : b.Objects()) o->Selected = 1;
  CopySelection(b.Objects(), b.clipboard);
  PasteTool t;
  ASSERT_TRUE(t.Begin(*b.ctx));
  EXPECT_FALSE(b.Objects()[0]->Selected);
  b.MoveTo(t, 5000, -5000);  // the centre (1200,-1000) follows the mouse
  EXPECT_EQ(t.Figure().offset, (TFloatPoint{3800, -4000}));
  const ToolOutput out = b.Click(t, 5000, -5000);
  EXPECT_EQ(out.switchTool, kToolEdit);
  ASSERT_EQ(b.Objects().size(), 4u);
  EXPECT_EQ(b.Objects()[2]->Pos, (TFloatPoint{4800, -5000}));
  EXPECT_TRUE(b.Objects()[2]->Selected);
  ASSERT_EQ(b.Objects()[2]->ConnectionList.size(), 1u);
  EXPECT_EQ(b.Objects()[2]->ConnectionList[0], b.Objects()[3].get());
  EXPECT_EQ(b.UndoSteps(), 1u);
}

TEST(ZoomTool, SmallFramesZoomInByTheStepAroundThePress) {
  ToolBench b;
  b.view.zoom = 0.1;
  auto t = MakeTool(kToolZoom);
  b.Press(*t, 8000, -5000);
  b.MoveTo(*t, 8050, -5050, kLeftButton);  // 5 pixels at zoom 0.1
  b.Release(*t, 8050, -5050);
  EXPECT_DOUBLE_EQ(b.view.zoom, 0.14);
  EXPECT_EQ(b.project.ShownBoard().zoomHistory.size(), 1u);
  b.Press(*t, 1000, -1000);
  b.MoveTo(*t, 3000, -2000, kLeftButton);
  b.Release(*t, 3000, -2000);
  EXPECT_DOUBLE_EQ(b.view.zoom, 0.4);  // min(800 / 2000, 600 / 1000)
}

}  // namespace
}  // namespace tf::test

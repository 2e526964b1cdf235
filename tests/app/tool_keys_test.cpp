// The rules behind the arrow keys and Space, without a window.
#include <gtest/gtest.h>

#include "app/tool_keys.h"
#include "model/geometry.h"
#include "model/objekt.h"
#include "model/undo.h"

namespace tf::app {
namespace {

using A = ArrowAction;

TEST(ToolKeys, EachToolStepsItsOwnSizeWithinTheLimits) {
  // The cases read these values as a track width of 40, a pad outer of 160, a pad drill of 80 and
  // an SMD size of 150 × 100.
  const ToolSizes start{40, 160, 80, 150, 100};
  // Copies start and applies one change, so each expected result differs from start only in the
  // field named by its case.
  auto with = [&](auto change) {
    ToolSizes s = start;
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    ToolSizes before;
    A action;
    Arrow key;
    bool ctrl;
    bool taken;
    ToolSizes after;
  };
  // A plain key steps by 1 and Ctrl steps by 10. Left and Down shrink while Right and Up grow. For
  // pads Left/Right change the drill and Up/Down the outer size; for SMD pads they change width
  // and height. A step that would pass a limit is refused whole, never clamped. Examples: 5 - 10
  // is refused while 9988 + 10 = 9998 is taken. 159 + 1 lets the drill reach the outer size of
  // 160, but 155 + 10 passes it. An outer size or SMD height of 5 cannot shrink.
  const Case cases[] = {
      {"track narrower", start, A::TrackWidth, Arrow::Left, false, true, with([](ToolSizes& s) { s.trackWidth = 39; })},
      {"track wider", start, A::TrackWidth, Arrow::Right, false, true, with([](ToolSizes& s) { s.trackWidth = 41; })},
      {"track up widens", start, A::TrackWidth, Arrow::Up, false, true, with([](ToolSizes& s) { s.trackWidth = 41; })},
      {"track down narrows", start, A::TrackWidth, Arrow::Down, false, true, with([](ToolSizes& s) { s.trackWidth = 39; })},
      {"track ctrl", start, A::TrackWidth, Arrow::Right, true, true, with([](ToolSizes& s) { s.trackWidth = 50; })},
      {"track reaches 0", with([](ToolSizes& s) { s.trackWidth = 1; }), A::TrackWidth, Arrow::Left, false, true,
       with([](ToolSizes& s) { s.trackWidth = 0; })},
      {"track below 0", with([](ToolSizes& s) { s.trackWidth = 0; }), A::TrackWidth, Arrow::Down, false, false, {}},
      {"track ctrl below 0", with([](ToolSizes& s) { s.trackWidth = 5; }), A::TrackWidth, Arrow::Left, true, false, {}},
      {"track reaches 9998", with([](ToolSizes& s) { s.trackWidth = 9988; }), A::TrackWidth, Arrow::Up, true, true,
       with([](ToolSizes& s) { s.trackWidth = 9998; })},
      {"track above 9998", with([](ToolSizes& s) { s.trackWidth = 9998; }), A::TrackWidth, Arrow::Right, false, false, {}},
      {"drill smaller", start, A::PadSizes, Arrow::Left, false, true, with([](ToolSizes& s) { s.padDrill = 79; })},
      {"drill larger", start, A::PadSizes, Arrow::Right, true, true, with([](ToolSizes& s) { s.padDrill = 90; })},
      {"outer larger", start, A::PadSizes, Arrow::Up, false, true, with([](ToolSizes& s) { s.padOuter = 161; })},
      {"outer smaller", start, A::PadSizes, Arrow::Down, true, true, with([](ToolSizes& s) { s.padOuter = 150; })},
      {"drill at 0", with([](ToolSizes& s) { s.padDrill = 0; }), A::PadSizes, Arrow::Left, false, false, {}},
      {"drill past outer", with([](ToolSizes& s) { s.padDrill = 155; }), A::PadSizes, Arrow::Right, true, false, {}},
      {"drill up to outer", with([](ToolSizes& s) { s.padDrill = 159; }), A::PadSizes, Arrow::Right, false, true,
       with([](ToolSizes& s) { s.padDrill = 160; })},
      {"outer below drill", with([](ToolSizes& s) { s.padDrill = 155; }), A::PadSizes, Arrow::Down, true, false, {}},
      {"outer at 9998", with([](ToolSizes& s) { s.padOuter = 9998; }), A::PadSizes, Arrow::Up, false, false, {}},
      {"outer at panel minimum", with([](ToolSizes& s) { s.padOuter = 5, s.padDrill = 0; }), A::PadSizes, Arrow::Down,
       false, false, {}},
      {"smd narrower", start, A::SmdSizes, Arrow::Left, false, true, with([](ToolSizes& s) { s.smdWidth = 149; })},
      {"smd wider", start, A::SmdSizes, Arrow::Right, true, true, with([](ToolSizes& s) { s.smdWidth = 160; })},
      {"smd taller", start, A::SmdSizes, Arrow::Up, false, true, with([](ToolSizes& s) { s.smdHeight = 101; })},
      {"smd lower", start, A::SmdSizes, Arrow::Down, false, true, with([](ToolSizes& s) { s.smdHeight = 99; })},
      {"smd at panel minimum", with([](ToolSizes& s) { s.smdHeight = 5; }), A::SmdSizes, Arrow::Down, false, false, {}},
      {"smd above 9998", with([](ToolSizes& s) { s.smdWidth = 9990; }), A::SmdSizes, Arrow::Right, true, false, {}},
      {"moving is no size", start, A::MoveSelection, Arrow::Right, false, false, {}},
  };
  for (const Case& c : cases) {
    ToolSizes s = c.before;
    EXPECT_EQ(StepToolSize(s, c.action, c.key, c.ctrl), c.taken) << c.what;
    // When a step is refused the sizes must equal the ones from before, so a refused step leaves
    // nothing half changed.
    EXPECT_EQ(s, c.taken ? c.after : c.before) << c.what;
  }
}

TEST(ToolKeys, ToolDecidesWhatTheArrowsDo) {
  // The first argument is the tool mode, and the second says whether a track is being drawn. That
  // flag matters only for mode 1. Modes 2 and 14 always size pads, and the other modes listed move
  // the selection even with the flag set.
  EXPECT_EQ(ArrowActionFor(1, true), A::TrackWidth);
  EXPECT_EQ(ArrowActionFor(1, false), A::MoveSelection) << "no track being drawn";
  EXPECT_EQ(ArrowActionFor(2, false), A::PadSizes);
  EXPECT_EQ(ArrowActionFor(14, false), A::SmdSizes);
  for (int mode : {0, 3, 5, 6, 12, 15}) EXPECT_EQ(ArrowActionFor(mode, true), A::MoveSelection) << mode;

  // Up gives +y on the board. With Ctrl the move is one unit whatever the step, so both 127 and
  // 63.5 turn into 1.
  EXPECT_EQ(ArrowMoveVector(Arrow::Left, 127, false), (TFloatPoint{-127, 0}));
  EXPECT_EQ(ArrowMoveVector(Arrow::Up, 127, false), (TFloatPoint{0, 127})) << "up is +y on the board";
  EXPECT_EQ(ArrowMoveVector(Arrow::Down, 127, true), (TFloatPoint{0, -1})) << "Ctrl moves one unit, not ten steps";
  EXPECT_EQ(ArrowMoveVector(Arrow::Right, 63.5, true), (TFloatPoint{1, 0}));
}

TEST(ToolKeys, SpaceStepsTheBendModeOrHoldsTheZoomTool) {
  // The bend mode counts 0 to 4 and wraps from 4 back to 0.
  EXPECT_EQ(NextBendMode(0), 1);
  EXPECT_EQ(NextBendMode(3), 4);
  EXPECT_EQ(NextBendMode(4), 0);
  using S = SpaceAction;
  // When the second flag is set, Space steps the bend mode even if the third is set too. Without
  // it, modes 0, 1, 2, 6, 12 and 14 switch to the zoom tool and modes 3, 7 and 10 do nothing. A
  // held left button (third flag) or an earlier switch (fourth flag) also gives None.
  EXPECT_EQ(SpacePressAction(1, true, false, false), S::StepBendMode);
  EXPECT_EQ(SpacePressAction(5, true, true, false), S::StepBendMode);
  EXPECT_EQ(SpacePressAction(1, false, false, false), S::SwitchToZoom);
  for (int mode : {0, 2, 6, 12, 14}) EXPECT_EQ(SpacePressAction(mode, false, false, false), S::SwitchToZoom) << mode;
  for (int mode : {3, 7, 10}) EXPECT_EQ(SpacePressAction(mode, false, false, false), S::None) << mode;
  EXPECT_EQ(SpacePressAction(0, false, true, false), S::None) << "left button down";
  EXPECT_EQ(SpacePressAction(0, false, false, true), S::None) << "already switched";
}

class MoveSelection : public ::testing::Test {
 protected:
  // The first pad and the track are selected. The second pad, at the track's far end, is not.
  // modified is cleared after AddBoard so the tests see only the change made by the move.
  void SetUp() override {
    AddBoard(p, "B");  // 16000 x 10000
    p.modified = false;
    ObjectList& list = p.Objects();
    list.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 30));
    auto t = NewTrack(40, kC1);
    AddPoint(*t, {1000, -1000});
    AddPoint(*t, {3000, -2000});
    list.push_back(std::move(t));
    list.push_back(NewPad({3000, -2000}, kC1, kShapeRound, 80, 30));
    list[0]->Selected = 1;
    list[1]->Selected = 1;
  }
  TProjekt p;
};

TEST_F(MoveSelection, MovesTheSelectedObjectsAfterOneUndoStep) {
  // The return value is the number of moved objects. The pad's position and its centre both move,
  // and so does every track point. The unselected pad stays even though the track ends on it.
  EXPECT_EQ(MoveSelectionBy(p, {127, -1}), 2u);
  const ObjectList& list = p.Objects();
  EXPECT_EQ(list[0]->Pos, (TFloatPoint{1127, -1001}));
  EXPECT_EQ(PadCentre(*list[0]), (TFloatPoint{1127, -1001}));
  EXPECT_EQ(list[1]->Points[1], (TFloatPoint{3127, -2001}));
  EXPECT_EQ(list[2]->Pos, (TFloatPoint{3000, -2000})) << "unselected stays";
  EXPECT_TRUE(p.modified);
  // One Undo brings back both the pad and the track, so the whole move was a single step.
  ASSERT_TRUE(Undo(p));
  EXPECT_EQ(p.Objects()[0]->Pos, (TFloatPoint{1000, -1000}));
  EXPECT_EQ(p.Objects()[1]->Points[1], (TFloatPoint{3000, -2000}));
}

TEST_F(MoveSelection, NothingSelectedOrLeavingTheBoardChangesNothing) {
  const size_t undo = p.ShownBoard().undo.size();
  // The selection's bounds: x 920..3020 (pad radius 80, track half width 20), y -2020..-920.
  EXPECT_EQ(MoveSelectionBy(p, {-921, 0}), 0u) << "past the left edge";
  EXPECT_EQ(MoveSelectionBy(p, {0, 921}), 0u) << "past the top edge";
  EXPECT_EQ(MoveSelectionBy(p, {0, -7981}), 0u) << "past the bottom edge";
  EXPECT_EQ(MoveSelectionBy(p, {12981, 0}), 0u) << "past the right edge";
  EXPECT_EQ(p.ShownBoard().undo.size(), undo);
  EXPECT_FALSE(p.modified);
  EXPECT_EQ(p.Objects()[0]->Pos, (TFloatPoint{1000, -1000}));
  EXPECT_EQ(MoveSelectionBy(p, {-920, 0}), 2u) << "touching the edge is allowed";

  // A selection already partly beyond an edge may still move away from it.
  EXPECT_EQ(MoveSelectionBy(p, {0, 0}), 0u);
  // MoveObject shifts the pad outside the board without going through the edge check. Moving
  // further out is then refused, but moving 1 unit back is allowed even though the pad is still
  // partly outside.
  MoveObject(*p.Objects()[0], -200, 0);
  EXPECT_EQ(MoveSelectionBy(p, {-1, 0}), 0u);
  EXPECT_EQ(MoveSelectionBy(p, {1, 0}), 2u);

  for (auto& o : p.Objects()) o->Selected = 0;
  const size_t undoNow = p.ShownBoard().undo.size();
  // With nothing selected the move returns 0 and adds no undo step.
  EXPECT_EQ(MoveSelectionBy(p, {127, 0}), 0u);
  EXPECT_EQ(p.ShownBoard().undo.size(), undoNow) << "no undo step for nothing";
}

}  // namespace
}  // namespace tf::app

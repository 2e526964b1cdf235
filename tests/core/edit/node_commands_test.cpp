// The node menu's commands on tracks and zones.
#include <gtest/gtest.h>

#include "edit/node_commands.h"
#include "model/undo.h"

namespace tf::test {
namespace {

// SetUp records the undo size after adding the board, so Steps counts only the steps recorded by
// the test itself.
class NodeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    AddBoard(p, "Board 1");
    // A grid of 127 makes snapped values multiples of 127, which the expected points below follow.
    p.working.GridStep = 127;
    base = p.ShownBoard().undo.size();
  }
  TObjekt& Add(std::unique_ptr<TObjekt> o, std::initializer_list<TFloatPoint> points) {
    for (TFloatPoint q : points) AddPoint(*o, q);
    p.Objects().push_back(std::move(o));
    return *p.Objects().back();
  }
  size_t Steps() { return p.ShownBoard().undo.size() - base; }
  TProjekt p;
  size_t base = 0;
};

// At the start, the new point is 6 grid steps (762) up and left of the first node. InsertNode at 2
// takes the midpoint (2000,-1000) of points 1 and 2. It snaps x to 16×127 = 2032 and y to -8×127 =
// -1016.
TEST_F(NodeCommands, NewNodeAtTheStartGoesUpLeftAndOnTheGrid) {
  TObjekt& t = Add(NewTrack(40, kC1), {{1000, -1000}, {3000, -1000}});
  ASSERT_TRUE(InsertNode(p, 0, 0));
  ASSERT_EQ(t.Points.size(), 3u);
  EXPECT_EQ(t.Points[0], (TFloatPoint{762, -762}));
  EXPECT_EQ(t.Points[1], (TFloatPoint{1000, -1000}));
  // Further in: the snapped midpoint of the node and its predecessor.
  ASSERT_TRUE(InsertNode(p, 0, 2));
  EXPECT_EQ(t.Points[2], (TFloatPoint{2032, -1016}));
  // Each successful insert records its own undo step.
  EXPECT_EQ(Steps(), 2u);
}

// A two-point track cannot lose a node. A refused or out-of-range removal returns false and
// records no step.
TEST_F(NodeCommands, RemoveKeepsTheMinimumPointCount) {
  Add(NewTrack(40, kC1), {{0, 0}, {100, 0}});
  EXPECT_FALSE(CanRemoveNode(*p.Objects()[0]));
  EXPECT_FALSE(RemoveNode(p, 0, 0));
  EXPECT_EQ(Steps(), 0u) << "a refused command records nothing";
  TObjekt& z = Add(NewZone(20, kC1), {{0, 0}, {100, 0}, {100, -100}, {0, -100}});
  ASSERT_TRUE(RemoveNode(p, 1, 2));
  EXPECT_EQ(z.Points, (std::vector<TFloatPoint>{{0, 0}, {100, 0}, {0, -100}}));
  EXPECT_FALSE(RemoveNode(p, 1, 0)) << "a zone keeps three points";
  EXPECT_FALSE(RemoveNode(p, 5, 0)) << "no such object";
}

// Splitting at node 2 of five leaves points 0 to 2 in the original and puts points 2 to 4,
// reversed, into the new track. Both therefore share node (200,0). The first and last nodes cannot
// be split.
TEST_F(NodeCommands, SplitLeavesTheHeadAndMovesTheTailBackwards) {
  auto track = NewTrack(55, kI1);
  track->KeepOut = 1;
  track->Clearance = 90;
  AddGroup(*track, 3);
  Add(std::move(track), {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
  EXPECT_FALSE(CanSplitAt(*p.Objects()[0], 0));
  EXPECT_FALSE(CanSplitAt(*p.Objects()[0], 4));
  // The last argument, 40, becomes the new track's clearance.
  ASSERT_TRUE(SplitTrack(p, 0, 2, 40));
  ASSERT_EQ(p.Objects().size(), 2u);
  const TObjekt& a = *p.Objects()[0];
  const TObjekt& b = *p.Objects()[1];
  EXPECT_EQ(a.Points, (std::vector<TFloatPoint>{{0, 0}, {100, 0}, {200, 0}}));
  EXPECT_EQ(b.Points, (std::vector<TFloatPoint>{{400, 0}, {300, 0}, {200, 0}}));
  EXPECT_EQ(b.Width, 55);
  EXPECT_EQ(b.Layer, kI1);
  EXPECT_EQ(b.KeepOut, 1);
  EXPECT_EQ(b.Clearance, 40) << "the current clearance, not the split track's";
  // The tail keeps width, layer and keep-out but gets no group membership.
  EXPECT_TRUE(b.Groups.empty());
  EXPECT_EQ(Steps(), 1u);
  ASSERT_TRUE(Undo(p));
  EXPECT_EQ(p.Objects().size(), 1u);
}

// Node 2 at (500,-10) snaps to (508,0), since 500/127 rounds to 4. Aligning all nodes snaps both
// (10,-10) and (20,-20) to (0,0), and both points are kept.
TEST_F(NodeCommands, AlignKeepsEveryPointEvenWhenTwoMeet) {
  TObjekt& z = Add(NewZone(20, kC1), {{10, -10}, {20, -20}, {500, -10}, {500, -500}});
  ASSERT_TRUE(AlignNodeToGrid(p, 0, 2));
  EXPECT_EQ(z.Points[2], (TFloatPoint{508, 0}));
  EXPECT_EQ(z.Points[0], (TFloatPoint{10, -10})) << "only the one node";
  ASSERT_TRUE(AlignAllNodesToGrid(p, 0));
  EXPECT_EQ(z.Points, (std::vector<TFloatPoint>{{0, 0}, {0, 0}, {508, 0}, {508, -508}}));
}

// A pad has no nodes, so node commands refuse it and record nothing.
TEST_F(NodeCommands, OnlyTracksAndZonesHaveNodes) {
  p.Objects().push_back(NewPad({100, -100}, kC1, kShapeRound, 50, 20));
  EXPECT_FALSE(InsertNode(p, 0, 0));
  EXPECT_FALSE(AlignAllNodesToGrid(p, 0));
  EXPECT_EQ(Steps(), 0u);
}

}  // namespace
}  // namespace tf::test

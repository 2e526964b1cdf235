// The edit commands on the selection: one undo step each, groups kept together, nothing half done.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "edit/edit_commands.h"
#include "edit/value_input.h"
#include "model/geometry.h"
#include "model/undo.h"

namespace tf::test {
namespace {

// Builds a project with one board and grid step 127, and records the undo depth after setup, so
// Steps counts only what the commands add. Track (width 40) and Pad (radius 80) append objects,
// selected by default, and return references to them. The tests call the selection commands on p
// directly and check points, positions, layers, names and undo steps, and that a refused command
// changes nothing. ExpectNear allows 0.01 for points that went through rotation.
class EditCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    AddBoard(p, "Board 1");
    p.working.GridStep = 127;
    base = p.ShownBoard().undo.size();
  }
  TObjekt& Track(std::initializer_list<TFloatPoint> points, bool selected = true, int layer = kC1) {
    auto t = NewTrack(40, uint8_t(layer));
    for (TFloatPoint q : points) AddPoint(*t, q);
    t->Selected = selected ? 1 : 0;
    p.Objects().push_back(std::move(t));
    return *p.Objects().back();
  }
  TObjekt& Pad(TFloatPoint c, bool selected = true) {
    p.Objects().push_back(NewPad(c, kC1, kShapeRound, 80, 30));
    p.Objects().back()->Selected = selected ? 1 : 0;
    return *p.Objects().back();
  }
  size_t Steps() { return p.ShownBoard().undo.size() - base; }
  static void ExpectNear(TFloatPoint a, TFloatPoint b) {
    EXPECT_NEAR(a.x, b.x, 0.01);
    EXPECT_NEAR(a.y, b.y, 0.01);
  }

  TProjekt p;
  size_t base = 0;
};

// The box centre is (2000,-1000). A clockwise quarter turn sends offset (-1000,0) to (0,1000), so
// (1000,-1000) ends at (2000,0). An empty message means the turn was done.
TEST_F(EditCommands, RotateTurnsClockwiseAboutTheSelectionCentre) {
  TObjekt& t = Track({{1000, -1000}, {3000, -1000}});
  EXPECT_TRUE(RotateSelection(p, 90).empty());
  ExpectNear(t.Points[0], {2000, 0});
  ExpectNear(t.Points[1], {2000, -2000});
  EXPECT_EQ(Steps(), 1u);
}

// The centre is taken afresh each time: two 45-degree turns equal one of 90 only while the centre
// of the box stays where it was.
TEST_F(EditCommands, TwoHalfTurnsMatchOneWholeOnlyForAFixedCentre) {
  auto turned = [this](std::initializer_list<TFloatPoint> points, std::initializer_list<double> angles) {
    p.Objects().clear();
    TObjekt& t = Track(points);
    for (double a : angles) RotateSelection(p, a);
    return t.Points;
  };
  const auto straightTwice = turned({{2000, -3000}, {4000, -3000}}, {45, 45});
  const auto straightOnce = turned({{2000, -3000}, {4000, -3000}}, {90});
  for (size_t i = 0; i < 2; ++i) ExpectNear(straightTwice[i], straightOnce[i]);
  const auto bentTwice = turned({{2000, -3000}, {4000, -3000}, {4000, -4000}}, {45, 45});
  const auto bentOnce = turned({{2000, -3000}, {4000, -3000}, {4000, -4000}}, {90});
  // The bent track's box changes after the first 45-degree turn, so the second turn uses another
  // centre and the points end more than 10 apart.
  EXPECT_GT(PointDistance(bentTwice[0], bentOnce[0]), 10.0);
}

// The pads' box spans x 20..6080, so its centre is (3050,-100). A quarter turn would lift
// (100,-100) to y 2850, off the board. The pad's centre and outline stay put, with no step and no
// modified flag.
TEST_F(EditCommands, RotationOffTheBoardIsRefusedAndLeavesNoTrace) {
  TObjekt& a = Pad({100, -100});
  Pad({6000, -100});
  p.modified = false;
  const Message m = RotateSelection(p, 90);
  EXPECT_EQ(m.id, "Edit.RotateOffBoard");
  EXPECT_EQ(a.Pos, (TFloatPoint{100, -100}));
  EXPECT_EQ(a.Points[0], (TFloatPoint{20, -100}));
  EXPECT_EQ(Steps(), 0u);
  EXPECT_FALSE(p.modified);
}

// The box x 920..3080 has its centre line at 2000, swapping 1000 and 3000. Then y -2080..-920 has
// its centre at -1500, swapping -1000 and -2000.
TEST_F(EditCommands, MirrorSwapsAboutTheCentreLine) {
  TObjekt& a = Pad({1000, -1000});
  TObjekt& b = Pad({3000, -2000});
  MirrorSelection(p, true);
  EXPECT_EQ(a.Pos, (TFloatPoint{3000, -1000}));
  EXPECT_EQ(b.Pos, (TFloatPoint{1000, -2000}));
  MirrorSelection(p, false);
  EXPECT_EQ(a.Pos, (TFloatPoint{3000, -2000}));
  EXPECT_EQ(Steps(), 2u);
}

// Unselected objects only: each command still adds one step and leaves every object as it was.
TEST_F(EditCommands, WithNothingSelectedEveryCommandRecordsAStepAndChangesNothing) {
  Track({{1000, -1000}, {3000, -1000}}, false);
  Pad({1000, -1000}, false);
  const std::function<void()> commands[] = {
      [this] { RotateSelection(p, 45); },        [this] { MirrorSelection(p, true); },
      [this] { MirrorSelection(p, false); },     [this] { AlignSelectionToGrid(p); },
      [this] { AlignSelection(p, AlignEdge::Left); }, [this] { SwitchSelectionSide(p); },
      [this] { SetSelectionLayer(p, kS1); },     [this] { NameSelectionCommand(p, "x"); },
  };
  for (size_t i = 0; i < std::size(commands); ++i) {
    commands[i]();
    EXPECT_EQ(Steps(), i + 1);
    EXPECT_EQ(p.Objects()[0]->Points[0], (TFloatPoint{1000, -1000})) << i;
    EXPECT_EQ(p.Objects()[0]->Layer, kC1) << i;
    EXPECT_EQ(p.Objects()[1]->Pos, (TFloatPoint{1000, -1000})) << i;
    EXPECT_TRUE(p.Objects()[1]->Name.empty()) << i;
  }
}

// single's box already starts at 980, the left edge of the whole selection.
TEST_F(EditCommands, AlignLeftMovesAGroupAsOneUnit) {
  TObjekt& g1 = Track({{2000, -1000}, {2500, -1000}});
  TObjekt& g2 = Track({{2300, -2000}, {2800, -2000}});
  AddGroup(g1, 1);
  AddGroup(g2, 1);
  TObjekt& single = Track({{1000, -3000}, {1500, -3000}});
  AlignSelection(p, AlignEdge::Left);
  // The group's box starts at 2000 - 20, the whole box at 1000 - 20: the group moves by -1000.
  EXPECT_NEAR(g1.Points[0].x, 1000, 1);
  EXPECT_NEAR(g2.Points[0].x, 1300, 1);
  EXPECT_EQ(single.Points[0].x, 1000);
  EXPECT_EQ(Steps(), 1u);
}

// The zero-length short track is moved against the long track's box: its centre x 3000 for
// HorizontalCentre and y -2000 for VerticalCentre.
TEST_F(EditCommands, AlignEdgesAndCentres) {
  struct Case {
    AlignEdge edge;
    TFloatPoint movedFirst;  // the short track's first point afterwards
  };
  // Long track box x 980..5020, y -3020..-980; short track box x 1980..2020, y -3020..-2980.
  const Case cases[] = {
      {AlignEdge::Top, {2000, -1000}},  {AlignEdge::Bottom, {2000, -3000}},
      {AlignEdge::Left, {1000, -3000}}, {AlignEdge::Right, {5000, -3000}},
      {AlignEdge::HorizontalCentre, {3000, -3000}}, {AlignEdge::VerticalCentre, {2000, -2000}},
  };
  for (const Case& c : cases) {
    p.Objects().clear();
    Track({{1000, -1000}, {5000, -1000}, {5000, -3000}});
    TObjekt& s = Track({{2000, -3000}, {2000, -3000}});
    AlignSelection(p, c.edge);
    EXPECT_NEAR(s.Points[0].x, c.movedFirst.x, 1) << int(c.edge);
    EXPECT_NEAR(s.Points[0].y, c.movedFirst.y, 1) << int(c.edge);
  }
}

// The grouped pad snaps to 1016, which is 8 times 127, so its group moves by 16 each way. The
// loose track's first point snaps to 254, which is 2 times 127, and its second point moves along
// by the same -46.
TEST_F(EditCommands, AlignToGridPutsTheGroupsPadOnTheGridAndMovesTheRestAlong) {
  TObjekt& track = Track({{1010, -1010}, {2000, -1010}});
  TObjekt& pad = Pad({1000, -1000});
  AddGroup(track, 7);
  AddGroup(pad, 7);
  TObjekt& loose = Track({{300, -300}, {600, -300}});
  AlignSelectionToGrid(p);
  EXPECT_EQ(pad.Pos, (TFloatPoint{1016, -1016}));
  EXPECT_EQ(track.Points[0], (TFloatPoint{1026, -1026})) << "off the grid, where it was relative to the pad";
  EXPECT_EQ(loose.Points[0], (TFloatPoint{254, -254}));
  EXPECT_EQ(loose.Points[1], (TFloatPoint{554, -254}));
}

// The grid is counted from the origin at 50. The centre 1010 lies 960 from it, the nearest
// multiple of 127 is 1016, and 1016 plus 50 gives 1066. For y, -1000 snaps to -1016.
TEST_F(EditCommands, AlignToGridTakesTheSmdCentreAndTheOrigin) {
  p.working.OriginX = 50000;  // origin at x = 50 units
  auto smd = NewSmdPad({1000, -1000}, 90, kC1, 180);
  smd->Selected = 1;
  MoveObject(*smd, 10, 0);
  p.Objects().push_back(std::move(smd));
  AlignSelectionToGrid(p);
  const TFloatPoint c = PadCentre(*p.Objects().back());
  EXPECT_EQ(c, (TFloatPoint{1066, -1016}));
}

// C1 and C2 swap, as do S1 and S2, while the inner layer I1 and layer O stay.
TEST_F(EditCommands, SwitchSideAndSetLayer) {
  TObjekt& c1 = Track({{100, -100}, {200, -100}}, true, kC1);
  TObjekt& s2 = Track({{100, -100}, {200, -100}}, true, kS2);
  TObjekt& i1 = Track({{100, -100}, {200, -100}}, true, kI1);
  TObjekt& o = Track({{100, -100}, {200, -100}}, true, kO);
  SwitchSelectionSide(p);
  EXPECT_EQ(c1.Layer, kC2);
  EXPECT_EQ(s2.Layer, kS1);
  EXPECT_EQ(i1.Layer, kI1);
  EXPECT_EQ(o.Layer, kO);

  p.Objects().clear();
  auto zone = NewZone(20, kC1);
  zone->KeepOut = 1;
  zone->Selected = 1;
  p.Objects().push_back(std::move(zone));
  TObjekt& z = *p.Objects().back();
  // A keep-out zone moved to copper stays a keep-out; moved to silkscreen, it loses KeepOut.
  SetSelectionLayer(p, kC2);
  EXPECT_EQ(z.KeepOut, 1) << "kept on copper";
  SetSelectionLayer(p, kS1);
  EXPECT_EQ(z.Layer, kS1);
  EXPECT_EQ(z.KeepOut, 0);
}

// Only tracks wholly outside x 0 and up, y 0 and down, are deleted. The one crossing the left edge
// stays, and the count 2 comes back with one step.
TEST_F(EditCommands, DeleteOutsideKeepsWhatOverlapsTheEdge) {
  Track({{-500, -1000}, {100, -1000}}, false);          // crosses the left edge
  Track({{-2000, -1000}, {-1000, -1000}}, false);       // entirely left of the board
  Track({{1000, 500}, {2000, 500}}, false);             // above the board
  Track({{1000, -1000}, {2000, -1000}}, false);         // inside
  EXPECT_EQ(DeleteOutsideBoard(p), 2u);
  ASSERT_EQ(p.Objects().size(), 2u);
  EXPECT_EQ(p.Objects()[0]->Points[0].x, -500);
  EXPECT_EQ(Steps(), 1u);
}

// The name is trimmed of spaces, and one Undo restores the empty name.
TEST_F(EditCommands, NamingIsOneUndoStep) {
  TObjekt& a = Pad({1000, -1000});
  NameSelectionCommand(p, "  R1 ");
  EXPECT_EQ(a.Name, "R1");
  EXPECT_TRUE(Undo(p));
  EXPECT_TRUE(p.Objects()[0]->Name.empty());
}

// A comma counts as the decimal point, spaces are trimmed and -360 is inside the range. Letters,
// nan, inf, hex and two commas are refused. A range of {0,0} marks a field that takes text.
TEST(ValueInput, CommaNumbersAndTheRange) {
  const ValueRange angle{-360, 360};
  EXPECT_EQ(ParseValueInput("12,5", angle), 12.5);
  EXPECT_EQ(ParseValueInput(" -360 ", angle), -360.0);
  EXPECT_EQ(ParseValueInput("400", angle), std::nullopt);
  for (const char* bad : {"", "  ", "abc", "12a", "1,2,3", "nan", "inf", "0x10"})
    EXPECT_EQ(ParseValueInput(bad, angle), std::nullopt) << bad;
  EXPECT_TRUE((ValueRange{0, 0}).TakesText());
  EXPECT_FALSE(angle.TakesText());
}

}  // namespace
}  // namespace tf::test

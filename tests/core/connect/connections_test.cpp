// The connections tool, clearing connections and the rubber bands.
#include <gtest/gtest.h>

#include "connect/connections.h"
#include "connect_fixtures.h"
#include "model/geometry.h"

namespace tf {
namespace {

using test::AddPad;
using test::AddTrack;

// Before each test: a fresh project with pad a on C1 and pad b on C2, and the connection tool
// activated over the project's objects.
struct ToolBoard : ::testing::Test {
  TProjekt p;
  TObjekt* a = nullptr;
  TObjekt* b = nullptr;
  ConnectionToolState tool;
  void SetUp() override {
    NewProject(p, nullptr);
    a = &AddPad(p.Objects(), kC1, {1000, -1000});
    b = &AddPad(p.Objects(), kC2, {3000, -1000});
    ActivateConnectionTool(tool, p.Objects());
  }
  // A click is a hover followed by a press, because the press receives only the tool and the
  // project and acts on the pad last hovered. nullptr stands for empty space.
  ConnectionClick Click(TObjekt* pad) {
    ConnectionToolMove(tool, pad);
    return ConnectionToolPress(tool, p);
  }
};

// Pads on different copper layers can be connected. The second click toggles the pair and clears
// tool.start, and both ConnectionLists stay mirror images of each other.
TEST_F(ToolBoard, SecondClickConnectsAndTheSamePairAgainDisconnectsInEitherOrder) {
  EXPECT_EQ(Click(a), ConnectionClick::Started);
  EXPECT_EQ(Click(b), ConnectionClick::Connected);
  EXPECT_EQ(a->ConnectionList, (std::vector<TObjekt*>{b}));
  EXPECT_EQ(b->ConnectionList, (std::vector<TObjekt*>{a}));
  EXPECT_EQ(tool.start, nullptr);
  EXPECT_EQ(Click(b), ConnectionClick::Started);
  EXPECT_EQ(Click(a), ConnectionClick::Disconnected);
  EXPECT_TRUE(a->ConnectionList.empty());
  EXPECT_TRUE(b->ConnectionList.empty());
  EXPECT_EQ(p.ShownBoard().undo.size(), 2u) << "one undo step per toggle";
}

// Neither empty space nor the start pad ends the gesture; tool.start stays a so a later click on
// another pad can still complete it.
TEST_F(ToolBoard, ClickingTheStartPadAgainOrEmptySpaceDoesNothing) {
  EXPECT_EQ(Click(nullptr), ConnectionClick::Nothing);
  EXPECT_EQ(Click(a), ConnectionClick::Started);
  EXPECT_EQ(Click(a), ConnectionClick::Nothing);
  EXPECT_EQ(tool.start, a);
  EXPECT_EQ(Click(nullptr), ConnectionClick::Nothing);
  EXPECT_EQ(tool.start, a);
  EXPECT_TRUE(a->ConnectionList.empty());
}

// ConnectionToolMove returns whether the hover changed. The silk pad clears the hover without
// being selected, so the next move onto the track changes nothing and returns false.
TEST_F(ToolBoard, HoverSelectsOnlyCopperPads) {
  TObjekt& silk = AddPad(p.Objects(), kS1, {5000, -1000});
  TObjekt& track = AddTrack(p.Objects(), kC1, {{0, 0}, {10, 0}});
  EXPECT_TRUE(ConnectionToolMove(tool, a));
  EXPECT_EQ(a->Selected, 1);
  EXPECT_FALSE(ConnectionToolMove(tool, a));
  EXPECT_TRUE(ConnectionToolMove(tool, b));
  EXPECT_EQ(a->Selected, 0);
  EXPECT_TRUE(ConnectionToolMove(tool, &silk));
  EXPECT_EQ(tool.hover, nullptr);
  EXPECT_EQ(silk.Selected, 0);
  EXPECT_FALSE(ConnectionToolMove(tool, &track));
  EXPECT_EQ(b->Selected, 0);
}

// p0-p1 are joined by a C1 track. p5-p6 have zero clearance and are joined by the C2 plane. Only
// p3-p4 is left unrouted.
TEST(ClearConnections, RemovesWhatCopperJoinsAndCountsEachConnectionOnce) {
  ObjectList list;
  TObjekt& p0 = AddPad(list, kC1, {1000, -1000});
  TObjekt& p1 = AddPad(list, kC1, {3000, -1000});
  AddTrack(list, kC1, {{1000, -1000}, {3000, -1000}});  // routes p0-p1
  TObjekt& p3 = AddPad(list, kC2, {1000, -3000});
  TObjekt& p4 = AddPad(list, kC2, {3000, -3000});       // p3-p4 unrouted
  TObjekt& p5 = AddPad(list, kC2, {1000, -6000}, 80, false, 0);
  TObjekt& p6 = AddPad(list, kC2, {6000, -6000}, 80, false, 0);  // joined by the C2 plane
  Connect(p0, p1);
  Connect(p3, p4);
  Connect(p5, p6);
  // The track is selected beforehand, so the last check shows ClearConnections leaves nothing
  // selected.
  list[2]->Selected = 1;

  ClearConnectionsResult r = ClearConnections(list, test::Board({kC2}));
  EXPECT_EQ(r.removed, 2);
  EXPECT_EQ(r.remaining, 1);
  EXPECT_EQ(Tr(r.message, kLangEn), "2 connections (rubberbands) removed.\r1 connections (rubberbands) remaining.");
  EXPECT_EQ(Tr(r.message, kLangZh), "删除多余的[2]条网络布线\r保留未布线[1]条网络连线");
  EXPECT_TRUE(p0.ConnectionList.empty() && p1.ConnectionList.empty());
  EXPECT_TRUE(p5.ConnectionList.empty() && p6.ConnectionList.empty());
  EXPECT_EQ(p3.ConnectionList, (std::vector<TObjekt*>{&p4}));
  EXPECT_EQ(p4.ConnectionList, (std::vector<TObjekt*>{&p3}));
  EXPECT_TRUE(test::SelectedIndexes(list).empty());

  ClearConnectionsResult again = ClearConnections(list, test::Board());
  // Without planes nothing further is joined. The one p3-p4 connection counts once even though
  // both pads list it.
  EXPECT_EQ(again.removed, 0);
  EXPECT_EQ(again.remaining, 1);
}

// Each entry in a pad's ConnectionList yields a band, so one connection gives two bands, one from
// each end.
TEST(RubberBands, OneLinePerPartnerEntryFromPadCentres) {
  ObjectList list;
  TObjekt& pad = AddPad(list, kC1, {1000, -1000});
  auto smd = NewSmdPad({3000, -1000}, 100, kC1, 50);
  MoveObject(*smd, 20, 0);  // the SMD centre follows its corners, not Pos
  list.push_back(std::move(smd));
  TObjekt& s = *list.back();
  Connect(pad, s);
  pad.Selected = s.Selected = 1;
  // true highlights the bands of selected pads; with false, even selected pads give unhighlighted
  // bands.
  std::vector<RubberBand> bands = RubberBands(list, true);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].pad, &pad);
  // 3000 + 20 from the move gives 3020.
  EXPECT_EQ(bands[0].to, (TFloatPoint{3020, -1000}));
  EXPECT_TRUE(bands[0].highlighted);
  EXPECT_EQ(bands[1].from, (TFloatPoint{3020, -1000}));
  EXPECT_FALSE(RubberBands(list, false)[0].highlighted);
}

}  // namespace
}  // namespace tf

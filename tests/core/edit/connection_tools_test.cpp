// The connections and autorouter tools driven by scripts of points: bands are made, removed,
// routed and resolved through the tools exactly as the drawing area sends its events.
#include <gtest/gtest.h>

#include "connect/autorouter.h"
#include "connect/connections.h"
#include "edit/tools/autoroute_tool.h"
#include "edit/tools/connect_tool.h"
#include "tool_fixture.h"

namespace tf::test {
namespace {

// Two pads on C1 two centimetres apart, a pad on S1 and a track elsewhere on C1.
struct PadBench : ToolBench {
  TObjekt *a, *b, *silk, *track;
  PadBench() {
    Objects().push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 30));
    Objects().push_back(NewPad({3000, -1000}, kC1, kShapeRound, 80, 30));
    Objects().push_back(NewPad({5000, -1000}, kS1, kShapeRound, 80, 30));
    auto t = NewTrack(40, kC1);
    AddPoint(*t, {1000, -3000});
    AddPoint(*t, {3000, -3000});
    Objects().push_back(std::move(t));
    a = Objects()[0].get();
    b = Objects()[1].get();
    silk = Objects()[2].get();
    track = Objects()[3].get();
  }
  ToolOutput Activate(Tool& t) {
    last = {};
    t.Activate(*ctx, last);
    return last;
  }
  // The window sends a move before every click.
  void ClickAt(Tool& t, double x, double y) {
    MoveTo(t, x, y);
    Click(t, x, y);
  }
};

TEST(ConnectTool, ActivationDeselectsOnlyPads) {
  PadBench pb;
  pb.a->Selected = pb.track->Selected = 1;
  auto t = MakeTool(kToolConnect);
  pb.Activate(*t);
  EXPECT_FALSE(pb.a->Selected);
  EXPECT_TRUE(pb.track->Selected);
}

TEST(ConnectTool, TwoPadsConnectAndTheSamePairClickedAgainDisconnects) {
  PadBench pb;
  auto t = MakeTool(kToolConnect);
  pb.Activate(*t);
  EXPECT_TRUE(pb.MoveTo(*t, 1010, -1000).boardChanged);
  EXPECT_TRUE(pb.a->Selected) << "the pad under the mouse is highlighted";
  EXPECT_FALSE(pb.MoveTo(*t, 1020, -1000).boardChanged) << "same pad: no repaint";
  pb.Click(*t, 1010, -1000);
  EXPECT_EQ(t->HintId(), "Status.9.second");
  EXPECT_TRUE(pb.MoveTo(*t, 2000, -1500).boardChanged);
  EXPECT_FALSE(pb.a->Selected) << "the highlight leaves with the mouse";
  ASSERT_EQ(t->Figure().lines.size(), 1u);
  EXPECT_TRUE(t->Figure().lines[0].dotted);
  EXPECT_EQ(t->Figure().lines[0].points.front(), (TFloatPoint{1000, -1000}));
  EXPECT_EQ(t->Figure().lines[0].points.back(), (TFloatPoint{2000, -1500}));

  pb.MoveTo(*t, 3000, -990);
  EXPECT_TRUE(pb.Click(*t, 3000, -990).boardChanged);
  EXPECT_TRUE(HasConnection(*pb.a, *pb.b));
  EXPECT_TRUE(HasConnection(*pb.b, *pb.a));
  EXPECT_EQ(pb.UndoSteps(), 1u);
  EXPECT_TRUE(t->Figure().lines.empty()) << "the pair is done";
  EXPECT_EQ(t->HintId(), "Status.9");

  // The other way round removes it again.
  pb.ClickAt(*t, 3000, -1000);
  pb.ClickAt(*t, 1000, -1000);
  EXPECT_FALSE(HasConnection(*pb.a, *pb.b));
  EXPECT_FALSE(HasConnection(*pb.b, *pb.a));
  EXPECT_EQ(pb.UndoSteps(), 2u);
}

TEST(ConnectTool, ClicksThatJoinNothing) {
  PadBench pb;
  auto t = MakeTool(kToolConnect);
  pb.Activate(*t);
  pb.ClickAt(*t, 8000, -8000);  // empty board: no start pad
  EXPECT_EQ(t->HintId(), "Status.9");
  pb.ClickAt(*t, 5000, -1000);  // a pad on the silkscreen is never a hover pad
  EXPECT_FALSE(pb.silk->Selected);
  EXPECT_EQ(t->HintId(), "Status.9");
  pb.ClickAt(*t, 1000, -1000);
  pb.ClickAt(*t, 1000, -1000);  // the start pad again: nothing, it stays the start pad
  pb.ClickAt(*t, 2000, -3000);  // a track is not a pad
  EXPECT_EQ(t->HintId(), "Status.9.second");
  EXPECT_TRUE(pb.a->ConnectionList.empty());
  EXPECT_EQ(pb.UndoSteps(), 0u);
  EXPECT_EQ(pb.Click(*t, 1000, -1000, kRightButton).switchTool, std::optional<int>(kToolEdit));
}

TEST(AutorouteTool, ClickOnABandRoutesItAndAClickOnTheTrackResolvesIt) {
  PadBench pb;
  Connect(*pb.a, *pb.b);
  pb.values.routeWidth = 40;
  pb.values.routeClearance = 20;
  std::vector<std::string> statuses;
  int windows = 0;
  RouteCallbacks cb;
  cb.status = [&](const Message& m) { statuses.push_back(Tr(m, kLangEn)); };
  cb.window = [&](const std::optional<IntRect>& r) { windows += r ? 1 : 0; };
  pb.ctx->route = &cb;
  auto t = MakeTool(kToolAutoroute);
  EXPECT_EQ(Tr(*pb.Activate(*t).toolStatus, kLangEn), "Ready");

  pb.MoveTo(*t, 2000, -1002);  // on the band, between the pads
  EXPECT_TRUE(pb.a->Selected && pb.b->Selected);
  EXPECT_TRUE(pb.last.boardChanged) << "the band turns fuchsia";
  pb.MoveTo(*t, 2001, -1002);
  EXPECT_FALSE(pb.last.boardChanged) << "same pair: no repaint";

  const ToolOutput routed1 = pb.Click(*t, 2000, -1002);
  ASSERT_EQ(pb.Objects().size(), 5u);
  const TObjekt& routed = *pb.Objects().back();
  EXPECT_TRUE(routed.Autorouted);
  EXPECT_EQ(routed.Width, 40);
  EXPECT_EQ(routed.Layer, kC1);
  EXPECT_FALSE(HasConnection(*pb.a, *pb.b));
  ASSERT_TRUE(routed1.toolStatus);
  EXPECT_EQ(Tr(*routed1.toolStatus, kLangEn), "Successful");
  EXPECT_EQ(statuses.front(), "Analyzing...");
  EXPECT_GE(windows, 1) << "the search window is shown while it is searched";
  EXPECT_EQ(pb.UndoSteps(), 1u);

  // A point on the routed track away from the pads.
  const TFloatPoint mid{(routed.Points[0].x + routed.Points[1].x) / 2, (routed.Points[0].y + routed.Points[1].y) / 2};
  pb.MoveTo(*t, mid.x, mid.y);
  EXPECT_EQ(static_cast<AutorouteTool&>(*t).LastHover(), RouterHover::Track);
  const ToolOutput resolved = pb.Click(*t, mid.x, mid.y);
  EXPECT_EQ(pb.Objects().size(), 4u);
  EXPECT_TRUE(HasConnection(*pb.a, *pb.b));
  ASSERT_TRUE(resolved.toolStatus);
  EXPECT_EQ(Tr(*resolved.toolStatus, kLangEn), "Autoroute resolved");
  EXPECT_EQ(pb.UndoSteps(), 2u);
}

TEST(AutorouteTool, AClickAwayFromBandsAndRoutedTracksDoesNothing) {
  PadBench pb;
  Connect(*pb.a, *pb.b);
  auto t = MakeTool(kToolAutoroute);
  pb.Activate(*t);
  pb.MoveTo(*t, 2000, -3000);  // on a plain track
  EXPECT_EQ(static_cast<AutorouteTool&>(*t).LastHover(), RouterHover::Nothing);
  EXPECT_FALSE(pb.Click(*t, 2000, -3000).toolStatus);
  EXPECT_EQ(pb.Objects().size(), 4u);
  EXPECT_EQ(pb.UndoSteps(), 0u);
}

}  // namespace
}  // namespace tf::test

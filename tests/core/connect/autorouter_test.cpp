// The autorouter: hover, routing around obstacles, resolving, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "connect/autorouter.h"
#include "connect/autorouter_grid.h"
#include "connect/connections.h"
#include "connect_fixtures.h"
#include "model/geometry.h"

namespace tf {
namespace {

// A 100 x 100 mm board with pads A (list 0) and B (list 1) on C2, connected and selected.
struct RouteBoard {
  TProjekt project;
  TObjekt* a = nullptr;
  // Both point at the objects owned by project.Objects(), so tests can read and set their flags
  // after routing.
  TObjekt* b = nullptr;

  // The board is sizeX by 10000 units with C2 active. Pads A and B are connected and both
  // selected, which is what AutoRoute needs in order to attempt a route.
  explicit RouteBoard(TFloatPoint pa = {1000, -1000}, TFloatPoint pb = {3000, -1000}, int32_t sizeX = 10000) {
    NewProject(project, nullptr);
    project.working.SizeX = sizeX;
    project.working.SizeY = 10000;
    project.working.ActiveLayer = kC2;
    ObjectList& list = project.Objects();
    list.push_back(NewPad(pa, kC2, kShapeRound, 80, 30));
    list.push_back(NewPad(pb, kC2, kShapeRound, 80, 30));
    a = list[0].get();
    b = list[1].get();
    Connect(*a, *b);
    a->Selected = b->Selected = 1;
  }
  ObjectList& Objects() { return project.Objects(); }
  // Each call empties statuses first, so statuses.front() and back() always describe the latest
  // route. Messages are stored translated to English.
  RouteOutcome Route(RouteParams params = {}) {
    statuses.clear();
    RouteCallbacks cb;
    cb.status = [&](const Message& m) { statuses.push_back(Tr(m, kLangEn)); };
    return AutoRoute(project, params, cb);
  }
  std::vector<std::string> statuses;
};

// Fixed pairs of arguments and pitches, including a zero second argument.
TEST(Autorouter, Pitch) {
  EXPECT_EQ(RouterPitch(40, 20), 80);
  EXPECT_EQ(RouterPitch(10, 10), 40);
  EXPECT_EQ(RouterPitch(100, 30), 160);
  EXPECT_EQ(RouterPitch(45, 0), 40);
}

// Routing consumes the connection: a track from B to A replaces the rubber band and costs one undo
// step. Resolving then removes the track, restores the connection on both pads and costs a second
// undo step.
TEST(Autorouter, FreeRouteThenResolve) {
  RouteBoard rb;
  const size_t undoBefore = rb.project.ShownBoard().undo.size();
  RouteOutcome r = rb.Route();
  ASSERT_TRUE(r.found) << testing::PrintToString(rb.statuses);
  EXPECT_EQ(rb.statuses.front(), "Analyzing...");
  EXPECT_EQ(rb.statuses.back(), "Successful");
  ASSERT_EQ(rb.Objects().size(), 3u);
  const TObjekt& t = *rb.Objects()[2];
  EXPECT_EQ(r.track, &t);
  EXPECT_EQ(t.Kind, kTrack);
  EXPECT_EQ(t.Layer, kC2);
  EXPECT_EQ(t.Width, 40);
  EXPECT_EQ(t.Clearance, kDefaultClearance);
  EXPECT_TRUE(t.Autorouted);
  EXPECT_EQ(t.FromPad, rb.a);
  EXPECT_EQ(t.ToPad, rb.b);
  ASSERT_GE(t.Points.size(), 2u);
  // Both pads sit at y -1000, so every point must stay on that line.
  EXPECT_LE(t.Points.size(), 4u);  // a straight horizontal route
  EXPECT_EQ(t.Points.front(), (TFloatPoint{3000, -1000}));
  EXPECT_EQ(t.Points.back(), (TFloatPoint{1000, -1000}));
  for (const TFloatPoint& p : t.Points) EXPECT_EQ(p.y, -1000);
  EXPECT_TRUE(rb.a->ConnectionList.empty());
  EXPECT_TRUE(rb.b->ConnectionList.empty());
  EXPECT_TRUE(t.Selected && rb.a->Selected && rb.b->Selected);
  EXPECT_EQ(rb.project.ShownBoard().undo.size(), undoBefore + 1);

  // Resolve: only the track selected.
  rb.a->Selected = rb.b->Selected = 0;
  Message status;
  ASSERT_TRUE(ResolveRoute(rb.project, &status));
  EXPECT_EQ(Tr(status, kLangFr), "Routage annulé");
  ASSERT_EQ(rb.Objects().size(), 2u);
  EXPECT_TRUE(HasConnection(*rb.a, *rb.b));
  EXPECT_TRUE(HasConnection(*rb.b, *rb.a));
  EXPECT_EQ(rb.project.ShownBoard().undo.size(), undoBefore + 2);
  EXPECT_FALSE(ResolveRoute(rb.project)) << "nothing selected and autorouted is left";
}

// Once pad A is deleted, ResolveRoute returns true but keeps the track. It only clears the
// Autorouted flag, since there is no pair left to reconnect.
TEST(Autorouter, ResolveWithPadGoneKeepsPlainTrack) {
  RouteBoard rb;
  ASSERT_TRUE(rb.Route().found);
  DeleteObject(rb.Objects(), 0);  // pad A; deleting clears the track's link
  // The track moves from index 2 to index 1 once pad A is removed.
  TObjekt& t = *rb.Objects()[1];
  t.Selected = 1;
  ASSERT_TRUE(ResolveRoute(rb.project));
  EXPECT_EQ(rb.Objects().size(), 2u);
  EXPECT_FALSE(t.Autorouted);
}

// Whether the track, widened by twice the clearance less a pixel of rounding, misses `o`.
bool KeepsClear(const TObjekt& track, const TObjekt& o, int32_t clearance) {
  // With width 40 and clearance 20 the probe is 40 + 40 - 10 = 70 wide.
  auto probe = NewTrack(track.Width + 2 * clearance - 10, track.Layer);
  probe->Points = track.Points;
  return !ObjectRegion(*probe).Intersects(ObjectRegion(o));
}

// Only copper on C2 that is not a keep-out forces a detour: the plain C2 wall yields more than
// four points. The keep-out wall and the C1 wall leave the route straight.
TEST(Autorouter, AvoidsCopperOfTheActiveLayerOnly) {
  struct Case {
    const char* name;
    uint8_t layer;
    bool keepOut;
    bool detour;
  } cases[] = {{"wall on the active layer", kC2, false, true},
               {"keep-out zone on the active layer", kC2, true, false},
               {"track on another layer", kC1, false, false}};
  for (const Case& c : cases) {
    RouteBoard rb;
    // The wall runs at x 2000 from y -600 to -1400, across the straight line y -1000 between the
    // pads.
    TObjekt& wall = test::AddTrack(rb.Objects(), c.layer, {{2000, -600}, {2000, -1400}}, 40);
    wall.KeepOut = c.keepOut;
    RouteOutcome r = rb.Route();
    ASSERT_TRUE(r.found) << c.name;
    const TObjekt& t = *r.track;
    EXPECT_EQ(t.Points.size() > 4, c.detour) << c.name;
    if (c.detour) {
      EXPECT_TRUE(KeepsClear(t, wall, 20)) << c.name;
    }
    EXPECT_EQ(t.Points.front(), (TFloatPoint{3000, -1000})) << c.name;
    EXPECT_EQ(t.Points.back(), (TFloatPoint{1000, -1000})) << c.name;
  }
}

// A C1 pad of radius 300 sits midway between A and B. The route must bend at least 69 units away
// from y -1000 (drill 30, clearance 20 twice, less 1), yet stays under 300, so it crosses that
// pad's C1 copper.
TEST(Autorouter, PadOfAnotherLayerBlocksItsDrillSquareOnly) {
  RouteBoard rb;
  rb.Objects().push_back(NewPad({2000, -1000}, kC1, kShapeRound, 300, 30));
  RouteOutcome r = rb.Route();
  ASSERT_TRUE(r.found);
  const TObjekt& t = *r.track;
  double farthest = 0;
  for (const TFloatPoint& p : t.Points) farthest = std::max(farthest, std::fabs(p.y + 1000.0));
  EXPECT_GT(farthest, 30 + 20 + 20 - 1);  // around the drill with clearance
  EXPECT_LT(farthest, 300);               // but through the pad's copper on C1
}

// The ring on C2 spans radii 400 to 500 around A, so no cell path leaves A. The attempt is
// reported but nothing changes: the connection, the selection and the undo stack stay as they
// were.
TEST(Autorouter, EnclosedPadIsNotFound) {
  RouteBoard rb;
  rb.Objects().push_back(NewCircle({1000, -1000}, 500, 400, kC2));  // a closed ring around A
  const size_t undoBefore = rb.project.ShownBoard().undo.size();
  RouteOutcome r = rb.Route();
  EXPECT_TRUE(r.attempted);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(rb.statuses.back(), "Not found");
  EXPECT_EQ(rb.Objects().size(), 3u);
  EXPECT_TRUE(HasConnection(*rb.a, *rb.b));
  EXPECT_TRUE(rb.a->Selected && rb.b->Selected);
  EXPECT_EQ(rb.project.ShownBoard().undo.size(), undoBefore) << "no undo step without a path";
}

TEST(Autorouter, RefusesWhatTheGridCannotHoldAndRoutesOneCell) {
  // A 70000-unit board needs too many grid columns, so the route is refused with "Not found".
  RouteBoard wide({1000, -1000}, {3000, -1000}, 70000);  // 874 columns at pitch 80
  EXPECT_FALSE(wide.Route().found);
  EXPECT_EQ(wide.statuses.back(), "Not found");
  // Pad A lies 500 units left of the board, off the grid. The route fails and the connection is
  // kept.
  RouteBoard outside({-500, -1000}, {3000, -1000});
  EXPECT_FALSE(outside.Route().found);
  EXPECT_TRUE(HasConnection(*outside.a, *outside.b));

  // Pads only 10 units apart fall in one cell; the track is just B's centre followed by A's.
  RouteBoard close({1000, -1000}, {1010, -1000});  // one cell
  RouteOutcome r = close.Route();
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.track->Points, (std::vector<TFloatPoint>{{1010, -1000}, {1000, -1000}}));

  RouteBoard none;
  // With only one pad selected there is no selected pair, so nothing is attempted.
  none.a->Selected = 0;
  EXPECT_FALSE(none.Route().attempted);
}

TEST(Autorouter, RepairPrefersTheNegativeShift) {
  ViewMapping view;
  // At zoom 0.2, board coordinates near 2000 map to pixels near 400, hence the 398..402 rectangle.
  view.zoom = 0.2;
  // A small obstacle centred on the horizontal middle segment: both directions clear alike.
  Region obstacle = Region::FromRectangle({398, 398, 402, 402});  // board (1990..2010, -1990..-2010)
  std::vector<IntPoint> pts{{1000, -1000}, {1000, -2000}, {3000, -2000}, {3000, -3000}};
  // The obstacle sits on the middle segment at y -2000. The segment is moved to a lower y, and its
  // ends keep their x so the path stays orthogonal.
  ASSERT_TRUE(router::RepairClearance(pts, obstacle, 80, 20, kC2, view));
  EXPECT_LT(pts[1].y, -2000);
  EXPECT_EQ(pts[1].y, pts[2].y);
  EXPECT_EQ(pts[1].x, 1000);
  EXPECT_EQ(pts[2].x, 3000);
  EXPECT_EQ(pts[3], (IntPoint{3000, -3000}));

  // The last segment, into S, is never moved: touching there fails.
  std::vector<IntPoint> last{{1000, -1000}, {1000, -2000}, {3000, -2000}};
  EXPECT_FALSE(router::RepairClearance(last, obstacle, 80, 20, kC2, view));
}

TEST(Autorouter, HoverFindsBandsAndAutoroutedTracks) {
  RouteBoard rb({1000, -1000}, {3000, -3000});
  ObjectList& list = rb.Objects();
  rb.a->Selected = rb.b->Selected = 0;
  // Hovering at (200,204) lies within the 6-pixel tolerance of the A-B band and selects both pads.
  // (200,215) is beyond it and clears their selection again.
  ViewMapping view;  // 0.1 pixel per unit: tolerance round(6) = 6
  view.zoom = 0.1;
  EXPECT_EQ(AutorouterHover(list, view, {200, 204}, nullptr), RouterHover::Band);
  EXPECT_TRUE(rb.a->Selected && rb.b->Selected);
  EXPECT_EQ(AutorouterHover(list, view, {200, 215}, nullptr), RouterHover::Nothing);
  EXPECT_FALSE(rb.a->Selected || rb.b->Selected);
  EXPECT_EQ(AutorouterHover(list, view, {90, 300}, nullptr), RouterHover::Nothing) << "outside the band's box";

  // At zoom 0.1 this track runs from pixel x 500 to 600. Hovering (550,500) with it as the
  // candidate returns Track and selects it only while Autorouted is set.
  TObjekt& t = test::AddTrack(list, kC2, {{5000, -5000}, {6000, -5000}});
  t.Autorouted = 1;
  EXPECT_EQ(AutorouterHover(list, view, {550, 500}, &t), RouterHover::Track);
  EXPECT_TRUE(t.Selected);
  t.Autorouted = 0;
  EXPECT_EQ(AutorouterHover(list, view, {550, 500}, &t), RouterHover::Nothing);
  EXPECT_FALSE(t.Selected);
}

}  // namespace
}  // namespace tf

/*
 * Checks the view-state helpers that convert between client pixels, content pixels and board units
 * under zoom, scroll position and mirroring. It also covers grid snapping about an origin, zoom
 * limits, rounding and centring, the zoom history, auto-scroll near the edges, the overview's
 * geometry and clicks, and the filter that turns scroll messages into zoom requests. View builds
 * an 800 x 600 client in an 820 x 620 box over a 16000 x 10000 unit board. Board y grows upward,
 * so client rows map to negative board y.
 */
#include "edit/view_state.h"

#include <gtest/gtest.h>

#include "model/objekt.h"
#include "util/rounding.h"

namespace tf {
namespace {

// The other fields keep ViewState's defaults; tests change single fields on the copy they get
// back.
ViewState View(double zoom, int hpos = 0, int vpos = 0) {
  ViewState v;
  v.zoom = zoom;
  v.hpos = hpos;
  v.vpos = vpos;
  v.clientWidth = 800;
  v.clientHeight = 600;
  v.boxWidth = 820;
  v.boxHeight = 620;
  v.boardWidth = 16000;
  v.boardHeight = 10000;
  return v;
}

TEST(ViewMapping, DeviceToBoardRoundsToWholeUnits) {
  struct Case {
    double zoom;
    int hpos, vpos;
    IntPoint client, board;
  };
  // Board x is round((client x + hpos) / zoom), ties to even, and y is the same with the sign
  // flipped: with hpos 100, vpos 50 and zoom 0.1, (15, 25) gives (115 / 0.1, -75 / 0.1) = (1150,
  // -750).
  const Case cases[] = {
      {0.1, 0, 0, {0, 0}, {0, 0}},
      {0.1, 0, 0, {15, 25}, {150, -250}},
      {0.1, 100, 50, {15, 25}, {1150, -750}},
      {0.3, 0, 0, {1, 1}, {3, -3}},         // 3.333 -> 3
      {0.3, 0, 0, {5, 5}, {17, -17}},       // 16.667 -> 17
      {0.4, 0, 0, {1, 1}, {2, -2}},         // 2.5 -> 2 (ties to even)
      {0.4, 0, 0, {3, 3}, {8, -8}},         // 7.5 -> 8
      {2.0, 10, 0, {1, 0}, {6, 0}},         // 5.5 -> 6
  };
  for (const Case& c : cases) {
    ViewState v = View(c.zoom, c.hpos, c.vpos);
    // The board is enlarged so that none of the mapped points lies past its edge.
    v.boardWidth = v.boardHeight = 100000;
    EXPECT_EQ(ClientToBoard(v, c.client), c.board) << c.zoom << " " << c.client.x;
  }
}

TEST(ViewMapping, BoardPixelRoundTrip) {
  for (double zoom : {0.01, 0.1, 0.137, 1.0, 2.0}) {
    ViewState v = View(zoom, 37, 11);
    for (IntPoint d : {IntPoint{0, 0}, IntPoint{13, 7}, IntPoint{799, 599}}) {
      IntPoint b = ClientToBoard(v, d);
      IntPoint back = BoardToClient(v, ToFloatPoint(b));
      // One board unit is zoom pixels, so the pixel comes back within half a unit's width.
      EXPECT_LE(std::abs(back.x - d.x), zoom > 1 ? int(zoom / 2 + 1) : 0) << zoom;
      EXPECT_LE(std::abs(back.y - d.y), zoom > 1 ? int(zoom / 2 + 1) : 0) << zoom;
    }
    for (IntPoint b : {IntPoint{0, 0}, IntPoint{1234, -567}}) {
      if (zoom < 1) continue;  // below one pixel per unit several units share a pixel
      EXPECT_EQ(ClientToBoard(v, BoardToClient(v, ToFloatPoint(b))), b);
    }
  }
}

TEST(ViewMapping, MirroredViewExchangesLeftAndRight) {
  ViewState v = View(0.1);
  v.mirrored = true;
  // Mirrored content x is (boardWidth - x) * zoom: (16000 - 0) * 0.1 = 1600, while y is
  // unaffected.
  EXPECT_EQ(BoardToContent(v, {0, 0}), (IntPoint{1600, 0}));
  EXPECT_EQ(BoardToContent(v, {16000, -10000}), (IntPoint{0, 1000}));
  EXPECT_EQ(ContentToBoard(v, {1600, 0}), (IntPoint{0, 0}));
  // The reverse: 16000 - 100 / 0.1 = 15000, and 50 / 0.1 = 500 below the origin.
  EXPECT_EQ(ContentToBoard(v, {100, 50}), (IntPoint{15000, -500}));
}

TEST(ViewMapping, SnapGoesThroughTheOrigin) {
  // Grid 127 with the origin at 50 units: lattice ..., -77, 50, 177, ...
  EXPECT_EQ(SnapToGrid({100, 0}, 127, {50000, 0}).x, 50.0f);
  EXPECT_EQ(SnapToGrid({120, 0}, 127, {50000, 0}).x, 177.0f);
  EXPECT_EQ(SnapToGrid({-20, 0}, 127, {50000, 0}).x, -77.0f);
  // Negative origin: phase = o - trunc(o / s) * s keeps the sign of o.
  EXPECT_EQ(SnapToGrid({0, -300}, 127, {0, -10000}).y, -264.0f);
  // Exactly half way rounds to even.
  EXPECT_EQ(SnapToGrid({50, 0}, 100, {0, 0}).x, 0.0f);
  // 150 / 100 = 1.5 rounds to the even 2, giving 200.
  EXPECT_EQ(SnapToGrid({150, 0}, 100, {0, 0}).x, 200.0f);
  ViewState v = View(0.1);
  // Client x 13 at zoom 0.1 is 130 units; with snapping on it goes to the grid point 127.
  EXPECT_EQ(ScreenToBoard(v, {13, 0}, true, 127, {0, 0}).x, 127.0f);
  EXPECT_EQ(ScreenToBoard(v, {13, 0}, false, 127, {0, 0}).x, 130.0f);
}

TEST(ViewZoom, MaximumZoomByPlatform) {
  // The values fit a cap of 32000 pixels across the board's width, doubled with large coordinates,
  // under ceilings of 2 and 5: 32000 / 40000 = 0.8 and 32000 / 30000 = 1.0667, shown as 1.067.
  EXPECT_DOUBLE_EQ(MaxZoom(40000, 10000, false), 0.8);
  EXPECT_DOUBLE_EQ(MaxZoom(40000, 10000, true), 1.6);
  EXPECT_DOUBLE_EQ(MaxZoom(1000, 1000, false), 2.0);
  EXPECT_DOUBLE_EQ(MaxZoom(1000, 1000, true), 5.0);
  EXPECT_DOUBLE_EQ(MaxZoom(30000, 7000, false), 1.067);  // rounded to three decimals
}

TEST(ViewZoom, SetZoomRoundsAndClamps) {
  ViewState v = View(0.1);
  // Below the floor, the zoom is raised to 0.01.
  SetZoom(v, 0.004);
  EXPECT_DOUBLE_EQ(v.zoom, 0.01);
  SetZoom(v, 0.0104);  // rounds to 0.010
  EXPECT_DOUBLE_EQ(v.zoom, 0.01);
  SetZoom(v, 0.12345);
  EXPECT_DOUBLE_EQ(v.zoom, 0.123);
  SetZoom(v, 50);
  EXPECT_DOUBLE_EQ(v.zoom, 2.0);
  EXPECT_EQ(HorizontalIncrement(v), 50);
  // At zoom 2, the content width is 16000 * 2 + 1 pixels.
  EXPECT_EQ(ContentWidth(v), 32001);
}

TEST(ViewZoom, SetZoomKeepsTheViewCentre) {
  ViewState v = View(0.1, 200, 100);  // centre at (600 + 200 / 0.1 ...) = (6000, 4000)
  SetZoom(v, 0.2);
  // Centre (6000, 4000) at zoom 0.2: hpos = 0.2 * (6000 - 2000) = 800.
  EXPECT_EQ(v.hpos, 800);
  // The same for y: 0.2 * (4000 - 300 / 0.2) = 500.
  EXPECT_EQ(v.vpos, RoundI(0.2 * (4000 - 1500)));
}

TEST(ViewZoom, CentreIsCappedOnNormalPlatforms) {
  ViewState v = View(0.05);
  v.boardWidth = 40000;
  v.boardHeight = 10000;
  ViewState w = v;
  // (1500 + 400) / 0.05 = 38000 units; at zoom 0.8 half the client width is 500 units, so the
  // capped centre gives 0.8 * 29500 = 23600.
  v.hpos = 1500;  // view centre 38000 units: beyond the cap
  SetZoom(v, 0.8);
  EXPECT_DOUBLE_EQ(v.zoom, 0.8);
  EXPECT_EQ(v.hpos, RoundI(0.8 * (30000 - 500)));
  // With large coordinates the centre is not capped, so 38000 is kept.
  w.largeCoordinates = true;
  w.hpos = 1500;
  SetZoom(w, 0.8);
  EXPECT_EQ(w.hpos, RoundI(0.8 * (38000 - 500)));
}

TEST(ViewZoom, ZoomInKeepsTheBoardPointUnderTheCursor) {
  struct Case {
    IntPoint cursor;
    bool centred;  // false where the scroll range stops the centring
  };
  for (const Case& c : {Case{{400, 300}, true}, Case{{123, 456}, true}, Case{{790, 10}, false}}) {
    ViewState v = View(0.1, 300, 200);
    const IntPoint before = ClientToBoard(v, c.cursor);
    ZoomResult r = ZoomIn(v, c.cursor, true);
    ASSERT_TRUE(r.done);
    // One step in multiplies the zoom by 1.4: 0.1 becomes 0.14.
    EXPECT_DOUBLE_EQ(v.zoom, 0.14);
    // Within one pixel of the new zoom.
    EXPECT_NEAR(ClientToBoard(v, r.cursor).x, before.x, 1 / v.zoom);
    EXPECT_NEAR(ClientToBoard(v, r.cursor).y, before.y, 1 / v.zoom);
    if (c.centred) {
      EXPECT_NEAR(r.cursor.x, 400, 1);
      EXPECT_NEAR(r.cursor.y, 300, 1);
    }
  }
  // In the mirrored photo view the same holds.
  ViewState m = View(0.1, 300, 200);
  m.mirrored = true;
  const IntPoint before = ClientToBoard(m, {400, 300});
  ZoomResult r = ZoomIn(m, {400, 300}, true);
  EXPECT_NEAR(ClientToBoard(m, r.cursor).x, before.x, 1 / m.zoom);
  EXPECT_NEAR(r.cursor.x, 400, 1);
}

TEST(ViewZoom, ZoomInRefusedOutsideOrAtMaximum) {
  ViewState v = View(0.1);
  // With the flag false, the cursor counts as outside the view and nothing happens.
  EXPECT_FALSE(ZoomIn(v, {10, 10}, false).done);
  v.zoom = 2.0;
  EXPECT_FALSE(ZoomIn(v, {10, 10}, true).done);
  EXPECT_DOUBLE_EQ(v.zoom, 2.0);
}

TEST(ViewZoom, ZoomOutStopsAtTheFloorAndFollowsThePoint) {
  ViewState v = View(0.0105);
  // 0.0105 / 1.4 would fall below the 0.01 floor, so the step is refused, not clamped.
  EXPECT_FALSE(ZoomOut(v, {10, 10}, true).done);
  v = View(0.5, 2000, 1000);
  const IntPoint under = ClientToBoard(v, {100, 100});
  ZoomResult r = ZoomOut(v, {100, 100}, true);
  ASSERT_TRUE(r.done);
  // 0.5 / 1.4 = 0.3571, rounded to 0.357.
  EXPECT_DOUBLE_EQ(v.zoom, 0.357);
  EXPECT_NEAR(ClientToBoard(v, r.cursor).x, under.x, 2 / v.zoom);
  EXPECT_NEAR(ClientToBoard(v, r.cursor).y, under.y, 2 / v.zoom);
}

TEST(ViewZoom, ZoomToBoardFitsTheScrollBox) {
  ViewState v = View(0.5, 100, 100);
  std::vector<ZoomHistoryEntry> h;
  ZoomToBoard(v, h);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_DOUBLE_EQ(h[0].Zoom, 0.5);
  EXPECT_DOUBLE_EQ(v.zoom, 0.051);  // min(810 / 16000, 610 / 10000) = 0.0506 -> 0.051
  EXPECT_TRUE(PreviousZoom(v, h));
  EXPECT_DOUBLE_EQ(v.zoom, 0.5);
  // PreviousZoom restores the scroll position along with the zoom and pops the entry, so a second
  // call has nothing left and returns false.
  EXPECT_EQ(v.hpos, 100);
  EXPECT_TRUE(h.empty());
  EXPECT_FALSE(PreviousZoom(v, h));
}

TEST(ViewZoom, ZoomToSelectionOfANarrowTrackOnlyPushesHistory) {
  ObjectList list;
  auto t = NewTrack(20, kC1);
  AddPoint(*t, {1000, -1000});
  AddPoint(*t, {1000, -3000});
  t->Selected = 1;
  list.push_back(std::move(t));
  ViewState v = View(0.1, 40, 30);
  std::vector<ZoomHistoryEntry> h;
  // Its bounding rectangle is 20 units wide (half the width on each side): below 0.5 mm.
  EXPECT_FALSE(ZoomToSelection(v, h, list, LayerContext{}));
  // Even though the zoom is refused, one history entry has been pushed.
  EXPECT_EQ(h.size(), 1u);
  EXPECT_DOUBLE_EQ(v.zoom, 0.1);
  EXPECT_EQ(v.hpos, 40);
}

TEST(ViewZoom, ZoomToObjectsCentresTheirRectangle) {
  ObjectList list;
  list.push_back(NewPad({2000, -2000}, kC1, kShapeRound, 100, 40));
  list.push_back(NewPad({6000, -4000}, kC1, kShapeRound, 100, 40));
  ViewState v = View(0.05);
  std::vector<ZoomHistoryEntry> h;
  ASSERT_TRUE(ZoomToObjects(v, h, list, LayerContext{}));
  // Rect 1900..6100 x -4100..-1900: zoom min(800 / 4200, 600 / 2200) = 0.190.
  EXPECT_DOUBLE_EQ(v.zoom, 0.19);
  // Centre (4000, 3000) less 10: hpos = 0.19 * (3990 - round(400 / 0.19)).
  EXPECT_EQ(v.hpos, RoundI(0.19 * (3990 - RoundEven(400 / 0.19))));
  // The same for y: centre 3000 less 10, with half the client height, 300 / 0.19, in place of 400
  // / 0.19.
  EXPECT_EQ(v.vpos, RoundI(0.19 * (2990 - RoundEven(300 / 0.19))));
}

TEST(ViewScroll, AutoScrollNearTheEdges) {
  // 16000 * 0.2 + 1 = 3201 and 10000 * 0.2 + 1 = 2001.
  ViewState v = View(0.2, 0, 0);  // content 3201 x 2001
  EXPECT_FALSE(AutoScrollNear(v, {400, 300}));
  // Points are given in content pixels, as the later call with hpos + 799 shows.
  EXPECT_FALSE(AutoScrollNear(v, {3, 300}));  // already at the left edge
  EXPECT_TRUE(AutoScrollNear(v, {795, 300}));
  EXPECT_EQ(v.hpos, 50);
  EXPECT_EQ(v.dragScrollX, 50);
  // After the first scroll hpos is 50, so x 52 lies two pixels inside the view's left edge; the
  // step back of 50 ends at 0.
  EXPECT_TRUE(AutoScrollNear(v, {52, 598}));  // left edge of the view and bottom at once
  EXPECT_EQ(v.hpos, 0);
  EXPECT_EQ(v.dragScrollX, 0);
  EXPECT_EQ(v.vpos, 37);
  EXPECT_EQ(v.dragScrollY, 37);
  // The last step is clamped to the range and the drag offset follows what really scrolled.
  v.dragScrollX = 0;
  v.boardWidth = 16020;  // the view's right edge (15925 units) is still left of the board's
  v.hpos = MaxHpos(v) - 20;
  // Only 20 pixels of range are left, so hpos stops at MaxHpos and the drag offset grows by 20,
  // not by a full step.
  EXPECT_TRUE(AutoScrollNear(v, {v.hpos + 799, 300}));
  EXPECT_EQ(v.hpos, MaxHpos(v));
  EXPECT_EQ(v.dragScrollX, 20);
}

TEST(ViewOverview, GeometryDragAndClicks) {
  ViewState v = View(0.1, 200, 100);
  // 200 units per overview pixel: the board's 16000 x 10000 units become the 80 x 50 rectangle,
  // set 6 pixels in, and the frame is one pixel larger on each side.
  EXPECT_DOUBLE_EQ(OverviewScale(v), 200.0);
  EXPECT_EQ(OverviewBoardRect(v), (PixelRect{6, 0, 80, 50}));
  EXPECT_EQ(OverviewFrameRect(v), (PixelRect{5, -1, 82, 52}));
  // 800 / 0.1 / 200 = 40 wide, 30 high, at (10, 5).
  EXPECT_EQ(OverviewZoomRect(v), (PixelRect{10, 5, 40, 30}));
  // Left 70 is held at 80 - 40 = 40 and top -5 at 0; 40 overview pixels are 8000 units, so hpos =
  // 8000 * 0.1 = 800.
  PixelRect kept = OverviewDragTo(v, 70, -5);  // kept inside: left <= 80 - 40
  EXPECT_EQ(kept.left, 40);
  EXPECT_EQ(kept.top, 0);
  EXPECT_EQ(v.hpos, 800);
  EXPECT_EQ(v.vpos, 0);
  std::vector<ZoomHistoryEntry> h;
  // A click with false zooms in by 1.4 and one with true zooms back out; each pushes a history
  // entry, hence two.
  OverviewClick(v, h, false);
  EXPECT_DOUBLE_EQ(v.zoom, 0.14);
  OverviewClick(v, h, true);
  EXPECT_DOUBLE_EQ(v.zoom, 0.1);
  EXPECT_EQ(h.size(), 2u);
}

TEST(ViewScroll, ScrollMessagesBecomeZoomRequests) {
  ScrollZoomFilter f;
  // A line or page scroll only arms the filter; the following EndScroll turns it into zoom in or
  // zoom out, and a lone EndScroll does nothing.
  EXPECT_EQ(f.Feed(ScrollCode::LineUp, true, false), ScrollAction::None);
  EXPECT_EQ(f.Feed(ScrollCode::EndScroll, true, false), ScrollAction::ZoomIn);
  EXPECT_EQ(f.Feed(ScrollCode::PageDown, true, false), ScrollAction::None);
  EXPECT_EQ(f.Feed(ScrollCode::EndScroll, true, false), ScrollAction::ZoomOut);
  EXPECT_EQ(f.Feed(ScrollCode::EndScroll, true, false), ScrollAction::None);
  // Thumb moves always scroll, and so does every message while the left button is down (third
  // argument) or with zooming switched off (second argument).
  EXPECT_EQ(f.Feed(ScrollCode::Thumb, true, false), ScrollAction::Scroll);
  EXPECT_EQ(f.Feed(ScrollCode::LineUp, true, true), ScrollAction::Scroll);   // left button down
  EXPECT_EQ(f.Feed(ScrollCode::LineUp, false, false), ScrollAction::Scroll); // switched off
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// Regions built for the view land on the same pixels as the view's own conversion.
TEST(ViewMapping, RegionMappingAgreesWithTheView) {
  // The zoom 0.137 and the non-zero scroll make fractional pixel positions, and both board corners
  // are checked, in the plain and the mirrored view, so both conversions must round alike.
  for (bool mirrored : {false, true}) {
    ViewState v;
    v.zoom = 0.137;
    v.hpos = 55;
    v.vpos = 17;
    v.boardWidth = 16000;
    v.boardHeight = 10000;
    v.mirrored = mirrored;
    const ViewMapping m = RegionMapping(v);
    for (IntPoint b : {IntPoint{0, 0}, IntPoint{1234, -567}, IntPoint{16000, -10000}})
      EXPECT_EQ(m.ToDevice(b), BoardToClient(v, ToFloatPoint(b))) << mirrored << " " << b.x;
  }
}

}  // namespace
}  // namespace tf

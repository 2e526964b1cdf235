/*
 * Checks the view helpers that turn board geometry into text and pixel positions: number
 * formatting, grid menu captions and tags, the coordinate readout, ruler intervals and ticks,
 * origin placement and grid line layout. The cases share one scale: a board unit is 0.01 mm (10000
 * units are 100 mm), a grid tag is millimetres times 1000000, and origins are held in thousandths
 * of a unit. Ruler, origin and grid cases use a ViewState whose zoom is pixels per board unit and
 * whose hpos and vpos are scroll offsets in pixels, set before each call.
 */
#include <gtest/gtest.h>

#include "edit/view_state.h"
#include "view/coordinate_readout.h"
#include "view/grid_menu.h"
#include "view/number_format.h"
#include "view/origin.h"
#include "view/rulers.h"

namespace tf {
namespace {

// The third argument of FormatGeneral is the minimum count of exponent digits: 1234 with 2 gives
// 1.23E03, 123456 with 0 gives 1.2346E5. Trailing zeros are dropped after rounding, so 9.99996 at
// five significant digits prints as 10.
TEST(NumberFormat, GeneralAndFixed) {
  struct G {
    double v;
    int precision, digits;
    const char* text;
  };
  for (const G& g : {G{0, 4, 1, "0"}, G{12.34, 4, 1, "12.34"}, G{123.45, 4, 1, "123.5"}, G{0.5, 3, 2, "0.5"},
                     G{-2.5, 3, 2, "-2.5"}, G{100, 3, 2, "100"}, G{1234, 3, 2, "1.23E03"}, G{123456, 5, 0, "1.2346E5"},
                     G{-12345.67, 4, 1, "-1.235E4"}, G{0.0001, 4, 1, "0.0001"}, G{0.00001, 4, 1, "1E-5"},
                     G{9.99996, 5, 0, "10"}})
    EXPECT_EQ(FormatGeneral(g.v, g.precision, g.digits), g.text) << g.v;
  struct F {
    double v;
    int precision, decimals;
    const char* text;
  };
  // FormatFixed prints the given count of decimals; 2.675 gives 2.67 because its double lies just
  // below 2.675, while -1.25, which is exact, rounds away from zero to -1.3.
  for (const F& f : {F{19.685, 15, 1, "19.7"}, F{0.5, 6, 3, "0.500"}, F{99.9998, 6, 1, "100.0"}, F{0.04, 6, 1, "0.0"},
                     F{0.06, 6, 1, "0.1"}, F{2.675, 6, 2, "2.67"}, F{-1.25, 6, 1, "-1.3"}, F{50, 6, 1, "50.0"}})
    EXPECT_EQ(FormatFixed(f.v, f.precision, f.decimals), f.text) << f.v;
  // PadLeft fills with spaces up to the width and leaves a longer string as it is, as the
  // 10-character "0.07938 mm" in width 9 shows.
  EXPECT_EQ(PadLeft("12.5 mil", 11), "   12.5 mil");
  EXPECT_EQ(PadLeft("0.07938 mm", 9), "0.07938 mm");
}

// Mil captions keep at least one decimal and are padded to 11 characters; mm captions keep up to
// four significant digits and are padded to 9. So 7.9375 units, which is 0.079375 mm, becomes
// "0.07938 mm" unpadded, and 31.75 units, 0.3175 mm, is 12.5 mil at 0.0254 mm per mil.
TEST(GridMenu, ButtonCaptionsInMmAndMil) {
  struct Case {
    double step;
    bool mil;
    const char* caption;
  };
  const Case cases[] = {
      {31.75, true, "   12.5 mil"},  {15.875, true, "   6.25 mil"}, {7.9375, true, "  3.125 mil"},
      {254, true, "  100.0 mil"},   {63.5, true, "   25.0 mil"},  {508, true, "  200.0 mil"},
      {127, false, "  1.27 mm"},    {50, false, "   0.5 mm"},     {7.9375, false, "0.07938 mm"},
      {31.75, false, "0.3175 mm"},  {508, false, "  5.08 mm"},
  };
  for (const Case& c : cases) EXPECT_EQ(GridButtonCaption(c.step, c.mil), c.caption) << c.step << " " << c.mil;
}

TEST(GridMenu, TagsAndFixedItems) {
  // A large tag is divided by 10000 to give board units: 317500 / 10000 = 31.75 units, which is
  // 0.3175 mm.
  EXPECT_DOUBLE_EQ(GridStepFromTag(317500), 31.75);
  EXPECT_DOUBLE_EQ(GridStepFromTag(127), 127.0);  // small tags are board units
  EXPECT_TRUE(TagMatchesStep(317500, 31.75));
  EXPECT_TRUE(TagMatchesStep(127, 127.0));
  // Tag 1270000 gives 127 units, not 127.5, so it does not match.
  EXPECT_FALSE(TagMatchesStep(1270000, 127.5));
  EXPECT_STREQ(kFixedGridItems[2].name, "N03175mm18RM1");
  EXPECT_EQ(FixedGridCaption(kFixedGridItems[2], true), "  12.5 mil (1/80 \")");
  EXPECT_EQ(FixedGridCaption(kFixedGridItems[5], false), "        2.54 mm (RM)");
  EXPECT_EQ(UnitButtonCaption(true), "mil");
  EXPECT_EQ(UnitButtonCaption(false), "mm");
}

TEST(GridMenu, UserValues) {
  // Tag 500000 is 0.5 mm; in mil it is 0.5 / 0.0254 = 19.685, shown with one decimal as 19.7.
  EXPECT_EQ(UserGridCaption(500000, false), "      0.500 mm");
  EXPECT_EQ(UserGridCaption(500000, true), "  19.7 mil");
  EXPECT_EQ(UserGridCaption(50, false), "      0.500 mm");  // a small tag is in board units
  UserGridValues u;
  auto a = u.Add(0.5);
  EXPECT_TRUE(a.added);
  EXPECT_EQ(a.tag, 500000);
  EXPECT_TRUE(u.Add(0.2).added);
  // Tags stay in ascending order, so 0.2 mm sorts before 0.5 mm though it was added later.
  EXPECT_EQ(u.tags, (std::vector<int32_t>{200000, 500000}));
  // An existing value, fixed or user, is chosen and nothing is added.
  auto again = u.Add(0.5);
  EXPECT_FALSE(again.added);
  EXPECT_EQ(again.tag, 500000);
  // 0.635 mm is a fixed grid item, so Add returns its tag 635000 and leaves the user list
  // unchanged.
  auto fixed = u.Add(0.635);
  EXPECT_FALSE(fixed.added);
  EXPECT_EQ(fixed.tag, 635000);
  EXPECT_EQ(u.tags.size(), 2u);
  // IsUserStep and Remove take a step in board units: 50 units is the 0.5 mm user value, while
  // 63.5 units is the fixed 0.635 mm item, which Remove refuses.
  EXPECT_TRUE(u.IsUserStep(50));
  EXPECT_FALSE(u.IsUserStep(63.5));
  EXPECT_FALSE(u.Remove(63.5));
  EXPECT_TRUE(u.Remove(50));
  EXPECT_EQ(u.tags, (std::vector<int32_t>{200000}));
  // Setting keys are numbered from 8 on, so index 2 gives T10.
  EXPECT_EQ(UserGridValues::SettingsKey(0), "T8");
  EXPECT_EQ(UserGridValues::SettingsKey(2), "T10");
}

TEST(CoordinateReadout, ValuesRelativeToTheOrigin) {
  const IntPoint bottomLeft{0, -10000 * 1000};  // board 10000 units high
  struct Case {
    IntPoint p, origin;
    bool mil;
    const char* x;
    const char* y;
  };
  // The readout's y grows downwards from the origin. For point (1000, -1000) and origin (500.4,
  // -300.6) units, the origin rounds to (500, -301), giving x = 1000 - 500 = 500 units = 5 mm and
  // y = -(-1000 + 301) = 699 units = 6.99 mm. Mil values round to whole mils: 12.34 mm / 0.0254 =
  // 485.8 reads 486.
  const Case cases[] = {
      {{0, 0}, bottomLeft, false, "0 mm", "-100 mm"},  // the top edge is above the origin
      {{0, 0}, bottomLeft, true, "0 mil", "-3937 mil"},
      {{1234, -10000}, bottomLeft, false, "12.34 mm", "0 mm"},
      {{12345, -2000}, {0, 0}, false, "123.5 mm", "20 mm"},
      {{1234, -2000}, {0, 0}, true, "486 mil", "787 mil"},
      {{1000, -1000}, {500400, -300600}, false, "5 mm", "6.99 mm"},  // origin rounded to whole units
      {{1234567, 0}, {0, 0}, false, "1.235E4 mm", "0 mm"},
  };
  for (const Case& c : cases) {
    Readout r = CoordinateReadout(c.p, c.origin, c.mil, ReadoutMode::Position);
    EXPECT_EQ(r.xText, c.x) << c.p.x;
    EXPECT_EQ(r.yText, c.y) << c.p.y;
    EXPECT_EQ(r.xCaption, " X:");
    EXPECT_FALSE(r.red);
  }
  // Move mode switches the captions to deltas and flags the readout red; ArcReadout puts its first
  // value under a Start caption, shows its second in degrees and is red as well.
  Readout move = CoordinateReadout({100, -100}, {0, 0}, false, ReadoutMode::Move);
  EXPECT_EQ(move.xCaption, "dX:");
  EXPECT_EQ(move.yCaption, "dY:");
  EXPECT_TRUE(move.red);
  Readout arc = ArcReadout(30, 270);
  EXPECT_EQ(arc.xCaption, "Start:");
  EXPECT_EQ(arc.yText, "270 °");
  EXPECT_TRUE(arc.red);
}

TEST(Rulers, MajorIntervalsTickLengthsAndLabels) {
  struct Interval {
    double zoom;
    bool mil;
    int major;
  };
  // A coarser zoom gives a larger major interval in ruler indices, and mil rulers choose their own
  // steps: 50 at zoom 0.1, against 100 for mm.
  for (const Interval& c : {Interval{0.04, false, 500}, Interval{0.1, false, 100}, Interval{0.3, false, 50},
                            Interval{1.0, false, 10}, Interval{0.1, true, 50}, Interval{0.01, true, 500}})
    EXPECT_EQ(RulerMajorInterval(c.zoom, c.mil), c.major) << c.zoom << " " << c.mil;
  struct Tick {
    int i, major, length;
  };
  // The length depends on where the index falls in the major interval. With major 10, multiples of
  // 10 get 14, multiples of 5 get 8 and the rest 4; with larger majors the minor ticks drop to 4
  // or to 0. Negative indices follow the same rule.
  for (const Tick& t : {Tick{10, 10, 14}, Tick{5, 10, 8}, Tick{1, 10, 4}, Tick{50, 100, 8}, Tick{10, 100, 4},
                        Tick{5, 100, 0}, Tick{10, 50, 4}, Tick{5, 50, 0}, Tick{100, 500, 4}, Tick{50, 500, 0},
                        Tick{-20, 10, 14}, Tick{-15, 10, 8}})
    EXPECT_EQ(RulerTickLength(t.i, t.major, false), t.length) << t.i << "/" << t.major;
  // The true flag lengthens the major tick from 14 to 16.
  EXPECT_EQ(RulerTickLength(10, 10, true), 16);
  // In mm one ruler index is a tenth of a millimetre, so 100 reads 10 and -25 reads -2.5, and
  // large values switch to the exponent form. In mil one index reads as 10 mil.
  EXPECT_EQ(RulerLabel(100, false), "10");
  EXPECT_EQ(RulerLabel(-25, false), "-2.5");
  EXPECT_EQ(RulerLabel(12340, false), "1.23E03");
  EXPECT_EQ(RulerLabel(5, true), "50");
}

TEST(Rulers, TickPositionsFollowZoomScrollAndOrigin) {
  ViewState v;
  v.zoom = 1.0;
  v.boardWidth = 16000;
  v.boardHeight = 10000;
  // At zoom 1 one ruler index is 10 board units (0.1 mm), so index 10 lies 100 pixels past the
  // 24-pixel start.
  auto ticks = HorizontalRulerTicks(v, {0, 0}, false, 400);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().index, 0);
  EXPECT_DOUBLE_EQ(ticks.front().pos, 24);  // the scroll box starts 24 pixels in
  EXPECT_EQ(ticks.front().label, "0");
  auto at = [](const std::vector<RulerTick>& ts, int i) {
    for (const RulerTick& t : ts)
      if (t.index == i) return t;
    return RulerTick{};
  };
  EXPECT_DOUBLE_EQ(at(ticks, 10).pos, 124);
  EXPECT_EQ(at(ticks, 10).label, "1");
  // Scrolled by 50 pixels with the origin at 80 units: tick 0 sits on board x 80.
  v.hpos = 50;
  // The origin's 80000 thousandths are 80 units, so at zoom 1 tick 0 is 80 pixels in, less the
  // 50-pixel scroll, plus the 24-pixel start.
  ticks = HorizontalRulerTicks(v, {80000, 0}, false, 400);
  EXPECT_DOUBLE_EQ(at(ticks, 0).pos, 80 - 50 + 24);
  EXPECT_EQ(at(ticks, 0).label, "0");
  EXPECT_EQ(at(ticks, 20).label, "2");

  // Origin at the bottom-left corner: the top edge reads -100 mm, values grow downwards.
  v = ViewState{};
  v.zoom = 0.1;
  v.boardWidth = 16000;
  v.boardHeight = 10000;
  // The vertical ruler starts 2 pixels down. Index -1000 is the top edge at -100 mm, and index
  // -900 lies 1000 board units lower, which is 100 pixels at zoom 0.1.
  auto vt = VerticalRulerTicks(v, {0, -10000 * 1000}, false, 300);
  RulerTick top = at(vt, -1000);
  EXPECT_DOUBLE_EQ(top.pos, 2);
  EXPECT_EQ(top.label, "-100");
  EXPECT_DOUBLE_EQ(at(vt, -900).pos, 102);  // 0.1 mm is one pixel at this zoom
  EXPECT_EQ(at(vt, -900).label, "-90");

  ViewState m;
  m.zoom = 0.1;
  m.hpos = 5;
  m.vpos = 3;
  // Markers scale, scroll and add offsets of 26 and 2 pixels: x = 100 * 0.1 - 5 + 26 = 31, and y =
  // 200 * 0.1 - 3 + 2 = 19, with the sign of board y flipped.
  RulerMarkers markers = RulerMarkerPositions(m, {100, -200});
  EXPECT_EQ(markers.x, 10 - 5 + 26);
  EXPECT_EQ(markers.y, 20 - 3 + 2);
}

TEST(Origin, CommandsAndDrag) {
  ViewState v;
  v.zoom = 0.1;
  v.boardWidth = 16000;
  v.boardHeight = 10000;
  // The bottom-left origin of a board 10000 units high is y = -10000 units, held as -10000000
  // thousandths.
  EXPECT_EQ(OriginBottomLeft(10000), (IntPoint{0, -10000000}));
  EXPECT_EQ(OriginTopLeft(), (IntPoint{0, 0}));
  // The click position rounds to the grid through 0, not through the old origin.
  EXPECT_EQ(OriginAtClick(v, {13, 7}, 127, false, {50000, 0}), (IntPoint{127000, -127000}));
  EXPECT_EQ(OriginAtClick(v, {13, 7}, 127, true, {0, 0}), (IntPoint{130000, -70000}));
  // Nothing is returned when the new origin equals the current one.
  EXPECT_FALSE(OriginAtClick(v, {13, 7}, 127, false, {127000, -127000}).has_value());
  // Dragging snaps to the lattice through the current origin; with Ctrl to whole units.
  EXPECT_EQ(DragOrigin(v, {13, 7}, 127, {50000, 0}, false), (IntPoint{177000, -127000}));
  EXPECT_EQ(DragOrigin(v, {13, 7}, 127, {50000, 0}, true), (IntPoint{130000, -70000}));
  // Capped at the board's right and bottom edges only.
  EXPECT_EQ(DragOrigin(v, {2000, 2000}, 127, {0, 0}, true), (IntPoint{16000000, -10000000}));
  EXPECT_EQ(DragOrigin(v, {-50, -30}, 127, {0, 0}, true), (IntPoint{-500000, 300000}));
  // The centre is the origin in pixels: 127 units * 0.1 = 12.7, rounded to 13.
  EXPECT_EQ(OriginMarkerCentre(v, {127000, -127000}), (IntPoint{13, 13}));
  BoardSettings s;
  // SetOrigin reports whether the stored origin changed, so repeating the same value returns
  // false.
  EXPECT_TRUE(SetOrigin(s, {1000, -2000}));
  EXPECT_FALSE(SetOrigin(s, {1000, -2000}));
  EXPECT_EQ(s.OriginY, -2000);
}

}  // namespace
}  // namespace tf

#include "view/color_scheme.h"
#include "view/grid_draw.h"

namespace tf {
namespace {

TEST(Grid, LinesThroughTheOriginWithMarking) {
  BoardSettings b;
  b.SizeX = 1000;
  b.SizeY = 1000;
  b.GridStep = 100;
  b.OriginX = 250000;
  b.OriginY = -250000;
  const IntRect all{-10, -1010, 1010, 10};
  auto xs = [](const std::vector<GridLine>& ls, bool thickOnly) {
    std::vector<int32_t> out;
    for (const GridLine& l : ls)
      if (!thickOnly || l.penWidth > 0) out.push_back(l.at);
    return out;
  };
  // With step 100 and the origin at 250 units, the lines fall at 50, 150 and so on up to 950,
  // offset by 250 mod 100 = 50. The fourth argument is how many steps apart the thick lines are.
  GridLines g = ComputeGridLines(b, 0.1, 5, all);
  ASSERT_TRUE(g.drawn);
  EXPECT_EQ(xs(g.vertical, false), (std::vector<int32_t>{50, 150, 250, 350, 450, 550, 650, 750, 850, 950}));
  EXPECT_EQ(xs(g.horizontal, false).front(), -50);
  // Every fifth line counted from the origin is thick: round(2 / zoom) + 1 units.
  EXPECT_EQ(xs(g.vertical, true), (std::vector<int32_t>{250, 750}));
  EXPECT_EQ(xs(g.horizontal, true), (std::vector<int32_t>{-250, -750}));
  EXPECT_EQ(g.vertical[2].penWidth, 21);
  // With marking 2 the thick lines repeat every 200 units through 250, reaching back to 50.
  g = ComputeGridLines(b, 0.1, 2, all);
  EXPECT_EQ(xs(g.vertical, true), (std::vector<int32_t>{50, 250, 450, 650, 850}));
  // Only lines meeting the clip rectangle (grown by 2w + 1) are listed.
  g = ComputeGridLines(b, 0.1, 0, IntRect{300, -600, 420, -380});
  EXPECT_EQ(xs(g.vertical, false), (std::vector<int32_t>{350}));
  EXPECT_EQ(xs(g.horizontal, false), (std::vector<int32_t>{-450, -550}));
  // Lines closer than four pixels are not drawn at all.
  EXPECT_FALSE(ComputeGridLines(b, 0.02, 0, all).drawn);
  // A dark background gives a lighter axis colour, and a light one saturates to white.
  EXPECT_EQ(OriginAxisColor(0x464646), Bgr(130, 130, 150));
  EXPECT_EQ(OriginAxisColor(0xF0F0F0), Bgr(255, 255, 255));
}

}  // namespace
}  // namespace tf

// The properties panel's model: fields read from objects and written back by the panel's rules.
#include <gtest/gtest.h>

#include <cmath>

#include "edit/properties.h"
#include "model/geometry.h"
#include "text/stroke_text.h"

namespace tf::test {
namespace {

// With nothing selected the Board page is chosen. One selected pad gives the Pad page and that
// pad's index. Two selected objects give the Summary page.
TEST(Properties, PageFollowsTheSelection) {
  ObjectList list;
  list.push_back(NewTrack(40, kC1));
  list.push_back(NewPad({100, -100}, kC1, kShapeRound, 50, 20));
  EXPECT_EQ(ChoosePage(list).page, PropertiesPage::Board);
  list[1]->Selected = 1;
  EXPECT_EQ(ChoosePage(list).page, PropertiesPage::Pad);
  EXPECT_EQ(ChoosePage(list).object, 1);
  list[0]->Selected = 1;
  EXPECT_EQ(ChoosePage(list).page, PropertiesPage::Summary);
}

TEST(Properties, PositionsAreShownRelativeToTheOriginAndWrittenBack) {
  // At 1000 per unit, the origin is (1000,-2000), and 100 board units show as 1.0.
  const int32_t ox = 1000 * 1000, oy = -2000 * 1000;  // origin at (1000, -2000)
  // ShownX(3500) is (3500-1000)/100 = 25. ShownY(-2500) is (-2000-(-2500))/100 = 5, because shown
  // y is measured downwards. BoardX and BoardY reverse these.
  EXPECT_DOUBLE_EQ(ShownX(3500, ox), 25.0);
  EXPECT_DOUBLE_EQ(ShownY(-2500, oy), 5.0) << "shown y grows downwards";
  EXPECT_EQ(BoardX(25.0, ox), 3500);
  EXPECT_EQ(BoardY(5.0, oy), -2500);
}

// One millimetre of width gives about 3.1 from the formula. A zero width gives exactly zero.
TEST(Properties, ImaxOfOneMillimetre) {
  EXPECT_NEAR(Imax(1.0, 35, 20), 0.7 * 5.25 * std::sqrt(0.035 * 1 * 1.035 * 20), 1e-9);
  EXPECT_NEAR(Imax(1.0, 35, 20), 3.1, 0.05);
  EXPECT_EQ(Imax(0, 35, 20), 0.0);
}

// Each 45 degrees of turn moves the spoke bits by one place. At 90 degrees bit 0 moves to bit 2,
// and SpokesFromButtons moves bit 0 back to bit 6. The loop checks that the two functions undo
// each other for every tested mask and angle, including 359 degrees.
TEST(Properties, SpokeButtonsTurnWithThePad) {
  EXPECT_EQ(SpokeButtons(1, 90), 4) << "the top spoke of a pad turned by 90 degrees shows on the right";
  EXPECT_EQ(SpokesFromButtons(1, 90), 64) << "clicking the top button stores the left spoke";
  EXPECT_EQ(SpokeButtons(0x81, 45), 0x03) << "bit 7 wraps to bit 0";
  for (int spokes : {0, 1, 85, 170, 255})
    for (double a : {0.0, 45.0, 135.0, 270.0, 359.0}) EXPECT_EQ(SpokesFromButtons(SpokeButtons(spokes, a), a), spokes);
}

// With these settings, Size1 90 reads as an outer diameter of 1.8 and drill 30 as 0.6. The pad at
// (1000,-1000) shows as (10,10).
TEST(Properties, PadEditing) {
  BoardSettings b;
  auto pad = NewPad({1000, -1000}, kC1, kShapeSquare, 90, 30);
  pad->Clearance = 10;
  PadFields f = ReadPad(*pad, b);
  EXPECT_DOUBLE_EQ(f.outer, 1.8);
  EXPECT_DOUBLE_EQ(f.x, 10.0);
  EXPECT_DOUBLE_EQ(f.y, 10.0);
  f.outer = 0.4;  // below the drill of 0.6
  f.x = 12.0;
  f.thermal.on = true;
  WritePad(*pad, f, b);
  // Size1 is raised to equal the drill, 30, so the new outline point lies 30 from the new centre
  // (1200,-1000) on each axis.
  EXPECT_EQ(pad->Size1, 30) << "the outer diameter rises to the drill";
  EXPECT_EQ(pad->Pos, (TFloatPoint{1200, -1000}));
  EXPECT_EQ(pad->Points[0], (TFloatPoint{1170, -970})) << "the outline follows";
  // Turning thermal relief on raises the clearance from 10 to 40 and sets Option1 to 1.
  EXPECT_EQ(pad->Clearance, 40) << "thermal relief needs room";
  EXPECT_EQ(pad->Option1, 1);
}

// A spacing of 2.0 would be 200 units but is capped at twice the zone width of 50, giving 100.
TEST(Properties, ZoneHatchSpacingIsAtMostTwiceTheWidth) {
  auto z = NewZone(50, kC1);
  ZoneFields f = ReadZone(*z);
  f.hatched = true;
  f.hatchSpacing = 2.0;
  WriteZone(*z, f);
  EXPECT_EQ(z->Param, 100);
  EXPECT_EQ(z->Option1, 1);
}

// A width of 0.5 is stored as 50 on any layer. The keep-out flag is written only once the track is
// on copper.
TEST(Properties, KeepOutIsWrittenOnCopperOnly) {
  auto t = NewTrack(40, kS1);
  WriteTrack(*t, {0.5, true});
  EXPECT_EQ(t->Width, 50);
  EXPECT_EQ(t->KeepOut, 0);
  t->Layer = kC2;
  WriteTrack(*t, {0.5, true});
  EXPECT_EQ(t->KeepOut, 1);
}

// The SMD pad of 90 by 180 reads back as 0.9 by 1.8 after turning. Moving x to 30 puts the centre
// at 3000, and changing the width keeps the angle.
TEST(Properties, SmdAndCircleRoundTrip) {
  BoardSettings b;
  auto s = NewSmdPad({2000, -2000}, 90, kC1, 180);
  RotateObject(*s, {2000, -2000}, 90);
  const double angle = SmdAngle(*s);
  SmdFields f = ReadSmd(*s, b);
  EXPECT_NEAR(f.width, 0.9, 1e-4);
  EXPECT_NEAR(f.height, 1.8, 1e-4);
  f.x = 30;
  f.width = 1.2;
  WriteSmd(*s, f, b);
  EXPECT_NEAR(PadCentre(*s).x, 3000, 0.01);
  EXPECT_NEAR(SmdAngle(*s), angle, 0.01) << "resizing keeps the turn";
  EXPECT_NEAR(ReadSmd(*s, b).width, 1.2, 1e-3);

  auto c = NewCircle({1000, -1000}, 120, 80, kC1);
  // A ring of 120 and 80 reads as width (120-80)/100 = 0.4 and diameter (120+80)/100 = 2.0.
  // Diameter 3.0 at width 0.4 gives a middle radius of 150, so the sizes become 170 and 130. The
  // start angle goes into Spokes and the stop angle into Width.
  CircleFields cf = ReadCircle(*c, b);
  EXPECT_DOUBLE_EQ(cf.width, 0.4);
  EXPECT_DOUBLE_EQ(cf.diameter, 2.0);
  cf.diameter = 3.0;
  cf.start = 90;
  cf.stop = 180;
  WriteCircle(*c, cf, b);
  EXPECT_EQ(c->Size1, 170);
  EXPECT_EQ(c->Size2, 130);
  EXPECT_EQ(c->Spokes, 90);
  EXPECT_EQ(c->Width, 180);
}

// A height of 4.0 stores Size1 400. The 60-character text is cut to 50. The bounding box centre
// moves by at most one unit.
TEST(Properties, TextStaysCentredWhenItsHeightChanges) {
  auto t = NewText({2000, -2000}, "AB", false, false, kS1, 1, 1, 200, 0);
  BuildTextStrokes(*t);
  const IntRect before = BoundingRect(*t);
  TextFields f = ReadText(*t);
  EXPECT_EQ(f.text, "AB");
  f.height = 4.0;
  f.text = std::string(60, 'x');
  WriteText(*t, f, false);
  EXPECT_EQ(t->Size1, 400);
  EXPECT_EQ(t->Text.size(), 50u);
  const IntRect after = BoundingRect(*t);
  EXPECT_NEAR((after.Left + after.Right) / 2.0, (before.Left + before.Right) / 2.0, 1.0);
  EXPECT_NEAR((after.Top + after.Bottom) / 2.0, (before.Top + before.Bottom) / 2.0, 1.0);
}

// Only the three selected objects are counted. Pads are listed before tracks even though a track
// comes first in the list. Lines are joined by CRLF with a tab between count and name.
TEST(Properties, SummaryCountsKindsInTheirOrder) {
  ObjectList list;
  list.push_back(NewTrack(40, kC1));
  list.push_back(NewPad({100, -100}, kC1, kShapeRound, 50, 20));
  list.push_back(NewTrack(40, kC1));
  list.push_back(NewZone(40, kC1));
  list[3]->Selected = 0;
  for (int i = 0; i < 3; ++i) list[size_t(i)]->Selected = 1;
  EXPECT_EQ(SelectionSummary(list, kLangEn), "1\tPads\r\n2\tTracks\r\n3\tElements");
  EXPECT_EQ(SelectionSummary(list, kLangZh), "1\t过孔焊盘\r\n2\t布线\r\n3\t元素");
}

TEST(Properties, BoardPageResizesRenamesAndMarksModified) {
  TProjekt p;
  AddBoard(p, "Board 1");
  p.modified = false;
  BoardFields f = ReadBoard(p);
  EXPECT_EQ(f.name, "Board 1");
  EXPECT_DOUBLE_EQ(f.width, 160.0);
  EXPECT_FALSE(WriteBoard(p, f)) << "same size";
  EXPECT_TRUE(p.modified);
  f.width = 123.45;
  f.name = "  Top side  ";
  f.innerLayers = true;
  EXPECT_TRUE(WriteBoard(p, f));
  EXPECT_EQ(p.working.SizeX, 12345);
  EXPECT_EQ(p.ShownBoard().tabName, "Top side ");
  EXPECT_EQ(p.working.InnerLayers, 1);
  EXPECT_DOUBLE_EQ(BoardAreaDm2(100, 160), 1.6);
}

}  // namespace
}  // namespace tf::test

// Gerber features that used to become wrong copper: each read from a small hand-written file whose
// objects are known.
#include <gtest/gtest.h>

#include <cmath>

#include "import_test_util.h"

namespace tf {
namespace {

using test::CountKind;
using test::ReadGerber;
using test::ZoneArea;

constexpr const char* kMm = "%FSLAX33Y33*%\n%MOMM*%\n";

ObjectList Read(const std::string& body, ImportStatus* status = nullptr) {
  ImportStatus s;
  ObjectList list = ReadGerber(std::string(kMm) + body, &s);
  EXPECT_TRUE(s.ok()) << Tr(s.error, kLangEn);
  if (status) *status = s;
  return list;
}

TEST(GerberFaithful, EveryContourOfARegionIsAZoneOfItsOwn) {
  auto list = Read("G36*\nX0Y0D02*\nX1000Y0D01*\nX1000Y1000D01*\nX0Y1000D01*\nX0Y0D01*\n"
                   "X5000Y0D02*\nX6000Y0D01*\nX6000Y1000D01*\nX5000Y0D01*\nG37*\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Points, (std::vector<TFloatPoint>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
  EXPECT_EQ(list[1]->Points, (std::vector<TFloatPoint>{{500, 0}, {600, 0}, {600, 100}, {500, 0}}));
}

TEST(GerberFaithful, RegionArcsFollowTheCurve) {
  // A half disc of radius 10 mm: the straight edge, then a counter-clockwise arc back.
  auto list = Read("G75*\nG36*\nX-10000Y0D02*\nG01X10000Y0D01*\nG03X-10000Y0I-10000J0D01*\nG37*\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_GT(list[0]->Points.size(), 20u);
  for (TFloatPoint p : list[0]->Points) EXPECT_LE(PointDistance(p, {0, 0}), 1000.01);
  EXPECT_NEAR(ZoneArea(*list[0]).Area(), kPi * 1000 * 1000 / 2, 1600);  // within the flattening
}

TEST(GerberFaithful, StepAndRepeatCopiesTheBlock) {
  auto list = Read("%ADD10C,0.5*%\nD10*\n%SRX3Y2I5.0J4.0*%\nX1000Y1000D03*\n%SR*%\nX0Y0D03*\n");
  ASSERT_EQ(list.size(), 7u);
  std::vector<TFloatPoint> at;
  for (const auto& o : list) at.push_back(o->Pos);
  EXPECT_EQ(at, (std::vector<TFloatPoint>{{100, 100}, {600, 100}, {1100, 100}, {100, 500}, {600, 500}, {1100, 500},
                                          {0, 0}}));
  // A huge repeat of an empty block is nothing; of a full one, it stops at the file's budget.
  EXPECT_TRUE(Read("%SRX999999999Y999999999I0J0*%\n%SR*%\n").empty());
  ImportStatus status;
  ReadGerber(std::string(kMm) + "%ADD10C,0.5*%\nD10*\n%SRX999999999Y999999999I0J0*%\nX0Y0D03*\n", &status);
  EXPECT_EQ(status.error.id, "ImportTooManyObjects");
}

TEST(GerberFaithful, ClearPolarityCutsThroughCopper) {
  // A clear bar across a dark track leaves two pieces of copper; the pad it misses stays a pad.
  auto list = Read("%ADD10C,1*%\n%ADD11R,1X3*%\nD10*\nX0Y0D02*\nX10000Y0D01*\nX20000Y0D03*\n"
                   "%LPC*%\nD11*\nX5000Y0D03*\n");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Kind, kPad);
  ASSERT_EQ(CountKind(list, kZone), 2u);
  for (size_t i = 1; i < 3; ++i) {
    const Region piece = ZoneArea(*list[i]);
    EXPECT_FALSE(piece.Contains({500, 0}));
    EXPECT_NEAR(piece.Area(), 450 * 100 + kPi * 50 * 50 / 2, 250);  // 4.5 mm of track and one (flattened) round end
  }
}

TEST(GerberFaithful, NegativeImageInvertsInsideItsExtent) {
  auto list = Read("%IPNEG*%\n%ADD10R,1X1*%\nD10*\nX0Y0D03*\nX4000Y0D03*\nX4000Y2000D03*\n");
  ASSERT_EQ(list.size(), 1u);
  const Region area = ZoneArea(*list[0]);
  // The extent is 5 x 3 mm; the three 1 mm squares are holes.
  EXPECT_NEAR(area.Area(), 500 * 300 - 3 * 100 * 100, 1);
  EXPECT_FALSE(area.Contains({10, 30}));
  EXPECT_FALSE(area.Contains({410, 170}));
  EXPECT_TRUE(area.Contains({200, 100}));
}

TEST(GerberFaithful, MacroPrimitivesGiveTheirExactOutline) {
  struct Case {
    const char* name;
    const char* macro;
    size_t zones;
    double area;      // square board units
    IntPoint inside;  // relative to the flash at the origin
    IntPoint outside;
  };
  const Case cases[] = {
      // Thermal: ring 2.0 / 1.0 mm with 0.2 mm gaps: four quarter rings.
      {"thermal", "7,0,0,2.0,1.0,0.2,0", 4, kPi * (100 * 100 - 50 * 50) - 4 * 20 * 50, {60, 60}, {0, 90}},
      {"thermal rotated", "7,0,0,2.0,1.0,0.2,45", 4, kPi * (100 * 100 - 50 * 50) - 4 * 20 * 50, {0, 90}, {60, 60}},
      // Vector line 2 mm long, 0.4 mm wide, turned a quarter round the origin.
      {"vector line", "20,1,0.4,0,0,2.0,0,90", 1, 200 * 40, {0, 150}, {150, 0}},
      {"old vector line", "2,1,0.4,0,0,2.0,0,0", 1, 200 * 40, {150, 0}, {0, 150}},
      // Centre line 2 x 0.2 mm turned by 45 degrees.
      {"rotated centre line", "21,1,2.0,0.2,0,0,45", 1, 200 * 20, {50, 50}, {80, 0}},
      // Exposure off: a square with a round hole.
      {"exposure off", "21,1,2.0,2.0,0,0,0*1,0,1.0,0,0", 1, 200 * 200 - kPi * 50 * 50, {80, 80}, {0, 0}},
  };
  for (const auto& c : cases) {
    ImportStatus status;
    auto list = Read(std::string("%AMM*") + c.macro + "*%\n%ADD10M*%\nD10*\nX0Y0D03*\n", &status);
    EXPECT_TRUE(status.warnings.empty()) << c.name;
    ASSERT_EQ(list.size(), c.zones) << c.name;
    Region all;
    for (const auto& o : list) {
      EXPECT_EQ(o->Kind, kZone) << c.name;
      all.Unite(ZoneArea(*o));
    }
    EXPECT_NEAR(all.Area(), c.area, c.area * 0.01) << c.name;
    EXPECT_TRUE(all.Contains(c.inside)) << c.name;
    EXPECT_FALSE(all.Contains(c.outside)) << c.name;
  }
}

TEST(GerberFaithful, RectangleDrawsSweepTheRectangle) {
  auto list = Read("%ADD10R,0.2X0.1*%\nD10*\nX0Y0D02*\nX10000Y0D01*\nX20000Y10000D01*\n");
  ASSERT_EQ(list.size(), 2u);
  // Along x: a 10.2 x 0.1 mm rectangle with square ends.
  EXPECT_EQ(list[0]->Kind, kZone);
  EXPECT_EQ(list[0]->Points.size(), 4u);
  EXPECT_NEAR(ZoneArea(*list[0]).Area(), 1020 * 10, 1);
  // Diagonal: the hexagon the moving rectangle covers.
  EXPECT_EQ(list[1]->Points.size(), 6u);
  EXPECT_NEAR(ZoneArea(*list[1]).Area(), 20 * 10 + 1000 * 10 + 1000 * 20, 1);
}

TEST(GerberFaithful, WhatIsNotFollowedIsNamedWithFileAndLine) {
  ImportStatus status;
  auto list = Read("%MIA1B0*%\n%SFA1B1*%\n%AMODD*9,1,2*%\n%ADD10ODD*%\n%ADD11O,1X2*%\nD10*\nX0Y0D03*\n"
                   "D11*\nX0Y0D02*\nX1000Y0D01*\nX2000Y0D01*\n",
                   &status);
  std::vector<std::string> texts;
  for (const Message& w : status.warnings) texts.push_back(Tr(w, kLangEn));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "board.gbr, line 3: image mirroring (%MI) is not followed. The imported layout differs from "
                       "the file there.",
                       "board.gbr, line 9: aperture macro primitive 9 is unknown and not drawn. The imported layout "
                       "differs from the file there.",
                       "board.gbr, line 12: a draw with aperture shape O is drawn with round ends. The imported layout "
                       "differs from the file there."}));
  EXPECT_EQ(list.size(), 2u);  // the two draws
}

}  // namespace
}  // namespace tf

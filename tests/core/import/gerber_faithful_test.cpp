// Gerber features that used to become wrong copper: each read from a small hand-written file whose
// objects are known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "import_test_util.h"
#include "model/object_region.h"
#include "util/rounding.h"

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

// A rounded rectangle the way CAD programs define it: radius $1, the four corner centres $2..$9.
constexpr const char* kRoundRect =
    "%AMRRECT*0 radius $1, corner centres $2..$9*4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*"
    "1,1,$1+$1,$2,$3*1,1,$1+$1,$4,$5*1,1,$1+$1,$6,$7*1,1,$1+$1,$8,$9*"
    "20,1,$1+$1,$2,$3,$4,$5,0*20,1,$1+$1,$4,$5,$6,$7,0*20,1,$1+$1,$6,$7,$8,$9,0*20,1,$1+$1,$8,$9,$2,$3,0*%\n";

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

Region AllCopper(const ObjectList& list) {
  Region all;
  for (const auto& o : list) all.Unite(o->Kind == kZone ? ZoneArea(*o) : ObjectRegion(*o));
  return all;
}

TEST(GerberFaithful, MacrosReadEveryParameterAndTheirArithmetic) {
  // A 1.5 x 8.5 mm pad with 0.25 mm corners, upright and turned by 45 degrees through its corner
  // parameters: one island of the full area, the last corner where the file puts it.
  for (double turn : {0.0, 45.0}) {
    const double a = turn * kPi / 180;
    std::string ad = "%ADD10RRECT,0.25";
    for (DPoint c : {DPoint{-0.5, -4}, {0.5, -4}, {0.5, 4}, {-0.5, 4}})
      ad += "X" + Num(c.x * std::cos(a) - c.y * std::sin(a)) + "X" + Num(c.x * std::sin(a) + c.y * std::cos(a));
    ImportStatus status;
    auto list = Read(std::string(kRoundRect) + ad + "*%\nD10*\nX0Y0D03*\n", &status);
    EXPECT_TRUE(status.warnings.empty()) << turn;
    ASSERT_EQ(list.size(), 1u) << turn;
    const Region pad = AllCopper(list);
    EXPECT_NEAR(pad.Area(), 150 * 850 - (4 - kPi) * 25 * 25, 150 * 850 * 0.002) << turn;
    const DPoint corner{-0.6 * 100, 4.1 * 100};  // inside the fourth corner's rounding
    EXPECT_TRUE(pad.Contains({RoundI(corner.x * std::cos(a) - corner.y * std::sin(a)),
                              RoundI(corner.x * std::sin(a) + corner.y * std::cos(a))}))
        << turn;
  }

  struct Case {
    const char* name;
    std::string file;
    double area;
    IntPoint inside, outside;
    const char* warning;  // expected warning id, or empty
  };
  std::string hundred = "%AMH*1,1,$100,0,0*%\n%ADD10H";
  for (int i = 1; i <= 100; ++i) hundred += (i == 1 ? "," : "X") + std::string(i == 100 ? "2" : "1");
  const Case cases[] = {
      // Trapezoid wide at the bottom, turned by $9 = 180 degrees: wide at the top.
      {"rotation in $9", "%AMT*4,1,4,$1,$2,$3,$4,$5,$6,$7,$8,$1,$2,$9*%\n%ADD10T,-1X-0.5X1X-0.5X0.5X0.5X-0.5X0.5X180*%\n",
       (200 + 100) / 2.0 * 100, {80, 40}, {80, -40}, ""},
      {"a hundred parameters", hundred + "*%\n", kPi * 100 * 100, {90, 0}, {110, 0}, ""},
      // $3 = 0.5 + 0.25 x 2 = 1 mm, then doubled in place: a 2 mm square.
      {"variable definitions", "%AMV*$3=$1+$2x2*$3=$3x2*21,1,$3,$3,0,0,0*%\n%ADD10V,0.5X0.25*%\n", 200 * 200, {95, 95},
       {105, 0}, ""},
      // A variable used before it has a value counts 0, also in its own definition.
      {"undefined variable", "%AMU*$4=$4+1*21,1,$4,$4,0,0,0*%\n%ADD10U*%\n%ADD11U*%\n", 100 * 100, {45, 45}, {55, 0},
       "ImportMacroUndefined"},
  };
  for (const auto& c : cases) {
    ImportStatus status;
    auto list = Read(c.file + "D10*\nX0Y0D03*\n", &status);
    const Region copper = AllCopper(list);
    EXPECT_NEAR(copper.Area(), c.area, c.area * 0.01) << c.name;
    EXPECT_TRUE(copper.Contains(c.inside)) << c.name;
    EXPECT_FALSE(copper.Contains(c.outside)) << c.name;
    if (*c.warning) {
      ASSERT_EQ(status.warnings.size(), 1u) << c.name;  // once, though two apertures use the macro
      EXPECT_EQ(status.warnings[0].id, c.warning);
      EXPECT_EQ(Tr(status.warnings[0], kLangEn),
                "board.gbr, line 4: aperture macro U uses $4, which has no value; it counts as 0.");
    } else {
      EXPECT_TRUE(status.warnings.empty()) << c.name;
    }
  }
}

TEST(GerberFaithful, MacroFaultsAreWarningsNeverACrash) {
  const std::pair<const char*, const char*> cases[] = {
      {"%AMB*1,1,$1x*%\n%ADD10B,1*%\n", "ImportMacroBadExpression"},
      {"%AMB*$1=*1,1,1,0,0*%\n%ADD10B,1*%\n", "ImportMacroBadExpression"},
      {"%AMB*$99999=1*1,1,1,0,0*%\n%ADD10B,1*%\n", "ImportMacroBadExpression"},
      {"%AMB*x,1,1,0,0*1,1,1,0,0*%\n%ADD10B,1*%\n", "ImportMacroBadPrimitive"},
  };
  for (const auto& [file, id] : cases) {
    ImportStatus status;
    Read(std::string(file) + "D10*\nX0Y0D03*\n", &status);
    ASSERT_FALSE(status.warnings.empty()) << file;
    EXPECT_EQ(status.warnings[0].id, id) << file;
  }
}

TEST(GerberFaithful, ArcsOffWholeDegreesKeepTheirEnds) {
  // Radius 10 mm from 0 to 33.3 degrees: a circle object would end at 33 degrees, 52 um short.
  const double a = 33.3 * kPi / 180;
  const std::string end = "X" + std::to_string(std::lround(10000 * std::cos(a))) + "Y" +
                          std::to_string(std::lround(10000 * std::sin(a)));
  auto list = Read("%ADD10C,0.2*%\nD10*\nG75*\nX10000Y0D02*\nG03" + end + "I-10000J0D01*\n"
                   "X-10000Y0D02*\nG03X0Y10000I10000J0D01*\n");
  ASSERT_EQ(list.size(), 2u);
  const TObjekt& track = *list[0];
  ASSERT_EQ(track.Kind, kTrack);
  EXPECT_EQ(track.Width, 20);
  EXPECT_EQ(track.Points.front(), (TFloatPoint{1000, 0}));
  EXPECT_NEAR(track.Points.back().x, 1000 * std::cos(a), 0.1);
  EXPECT_NEAR(track.Points.back().y, 1000 * std::sin(a), 0.1);
  for (TFloatPoint p : track.Points) EXPECT_NEAR(PointDistance(p, {0, 0}), 1000, 0.5);
  // A quarter circle ends at whole degrees: one arc object.
  EXPECT_EQ(list[1]->Kind, kCircle);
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

/*
 * Tests the Gerber player, which runs the commands of a file in order and turns flashes, draws,
 * arcs, regions and aperture macros into board objects. ReadGerber, from the test utilities, plays
 * a string as a file named board.gbr on a chosen layer and fills an ImportStatus with the error
 * and warnings. The tests cover coordinate formats, standard and macro apertures, both arc
 * quadrant modes, clear polarity, the macro expression evaluator on its own, and errors reported
 * with file and line. They also cover the object budget that stops a small file from producing
 * unbounded output.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "import/gerber_apertures.h"
#include "import_test_util.h"

namespace tf {
namespace {

using test::CountKind;
using test::ReadGerber;

// 3 integer and 3 decimal digits in millimetres, so X1000 is 1.000 mm, or 100 board units.
constexpr const char* kMm = "%FSLAX33Y33*%\n%MOMM*%\n";

TEST(PlayGerber, InchCoordinatesWithLeadingZerosOmitted) {
  // 2.4 inches with leading zeros omitted: X1234 is 0.1234 in, and 0.1234 x 2540 = 313.436 units;
  // Y-567 gives -0.0567 x 2540 = -144.018.
  auto list = ReadGerber("%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX1234Y-567D03*\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(list[0]->Pos.x, 313.436, 1e-3);
  EXPECT_NEAR(list[0]->Pos.y, -144.018, 1e-3);
}

TEST(PlayGerber, TrailingZerosOmittedAndDefaultFormat) {
  // 2.4 with trailing zeros omitted: "15" is 15.0000 and "-025" is -02.5000.
  auto list = ReadGerber("%FSTAX24Y24*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nX15Y-025D03*\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FLOAT_EQ(list[0]->Pos.x, 1500);
  EXPECT_FLOAT_EQ(list[0]->Pos.y, -250);
  // Without %FS: 3.4, leading zeros omitted, inches.
  auto plain = ReadGerber("%ADD10C,0.1*%\nD10*\nX10000Y-5000D03*\n");
  ASSERT_EQ(plain.size(), 1u);
  // X10000 in the default 3.4 format is 1.0000 in, or 2540 units.
  EXPECT_FLOAT_EQ(plain[0]->Pos.x, 2540);
  EXPECT_FLOAT_EQ(plain[0]->Pos.y, -1270);
}

TEST(PlayGerber, StandardApertureFlashesAndTracks) {
  ImportStatus status;
  auto list = ReadGerber(std::string(kMm) +
                             "%ADD10C,1.6X0.8*%\n%ADD11R,1.6X1.6X0.8*%\n%ADD12R,1.6X0.8*%\n%ADD13O,2.0X1.0*%\n"
                             "%ADD14C,0.25*%\n%ADD15O,1.0X3.0*%\n%ADD16P,1.0X6*%\n"
                             "G54D10*\nX1000Y2000D03*\n"
                             "G54D11*X3000Y2000D03*\n"  // select and flash on one line
                             "D12*\nX5000Y2000D3*\n"
                             "D13*\nX7000Y2000D03*\n"
                             "D15*\nX9000Y2000D03*\n"
                             "D16*\nX9000Y4000D03*\n"
                             "D14*\nX0Y0D02*\nX10000Y0D1*\nY500D01*\nD77*\nX0D01*\nM02*\n",
                         &status, kC2);
  ASSERT_TRUE(status.ok()) << Tr(status.error, kLangEn);
  // The count is six flashes and two draws; the draw with the undefined D77 adds nothing.
  ASSERT_EQ(list.size(), 8u);
  for (const auto& o : list) {
    EXPECT_EQ(o->Layer, kC2);
    EXPECT_EQ(o->Clearance, 0);
  }
  const TObjekt& round = *list[0];
  EXPECT_EQ(round.Kind, kPad);
  EXPECT_EQ(round.Shape, kShapeRound);
  EXPECT_EQ(round.Pos, (TFloatPoint{100, 200}));
  // For a pad, Size1 and Size2 are the outer and hole radii: the 1.6 mm diameter is 160 units, so
  // 80, and the 0.8 mm hole gives 40.
  EXPECT_FLOAT_EQ(round.Size1, 80);
  EXPECT_FLOAT_EQ(round.Size2, 40);

  const TObjekt& square = *list[1];
  EXPECT_EQ(square.Kind, kPad);
  EXPECT_EQ(square.Shape, kShapeSquare);
  EXPECT_EQ(square.Pos, (TFloatPoint{300, 200}));
  // A rectangle aperture with a hole becomes a square pad, with the same radius fields as the
  // round one.
  EXPECT_FLOAT_EQ(square.Size1, 80);
  EXPECT_FLOAT_EQ(square.Size2, 40);

  const TObjekt& smd = *list[2];
  EXPECT_EQ(smd.Kind, kSmdPad);
  EXPECT_EQ(smd.Pos, (TFloatPoint{500, 200}));
  // A rectangle with no hole becomes an SMD pad, whose Size1 and Size2 are its full width and
  // height.
  EXPECT_FLOAT_EQ(smd.Size1, 160);
  EXPECT_FLOAT_EQ(smd.Size2, 80);

  // Obround 2.0 x 1.0: a horizontal track of width 1.0 whose caps reach the aperture's ends.
  const TObjekt& obround = *list[3];
  EXPECT_EQ(obround.Kind, kTrack);
  EXPECT_EQ(obround.Width, 100);
  // The centre is at 700, so the points at 700 ± 50 put the caps, of radius 50, at 600 and 800.
  EXPECT_EQ(obround.Points, (std::vector<TFloatPoint>{{650, 200}, {750, 200}}));
  const TObjekt& tall = *list[4];
  EXPECT_EQ(tall.Width, 100);
  // O,1.0X3.0 is taller than it is wide, so the track runs vertically, from 100 above the centre
  // to 100 below it.
  EXPECT_EQ(tall.Points, (std::vector<TFloatPoint>{{900, 300}, {900, 100}}));

  // Polygon 1.0 with six corners: a hexagon zone of radius 50.
  const TObjekt& hexagon = *list[5];
  EXPECT_EQ(hexagon.Kind, kZone);
  ASSERT_EQ(hexagon.Points.size(), 6u);
  for (TFloatPoint p : hexagon.Points) EXPECT_NEAR(PointDistance(p, {900, 400}), 50, 1e-3);

  // Draws: a missing coordinate keeps its value; an undefined aperture draws nothing and says so.
  EXPECT_EQ(list[6]->Kind, kTrack);
  // The C,0.25 aperture gives a track width of 25.
  EXPECT_EQ(list[6]->Width, 25);
  EXPECT_EQ(list[6]->Points, (std::vector<TFloatPoint>{{0, 0}, {1000, 0}}));
  EXPECT_EQ(list[7]->Points, (std::vector<TFloatPoint>{{1000, 0}, {1000, 50}}));
  ASSERT_EQ(status.warnings.size(), 1u);
  EXPECT_EQ(Tr(status.warnings[0], kLangEn),
            "board.gbr, line 26: aperture D77 is used but not defined. The imported layout differs from the file "
            "there.");
}

struct ArcCase {
  const char* name;
  const char* commands;  // after "%ADD10C,0.2*%" and "D10*"; centre expected at (1000, 1000)
  // Expected start and stop angles in degrees, counter-clockwise; a full circle gives 0 and 0.
  int32_t start, stop;
};

TEST(PlayGerber, ArcsInBothQuadrantModes) {
  const ArcCase cases[] = {
      {"multi", "G75*\nX15000Y10000D02*\nG03X10000Y15000I-5000J0D01*\n", 0, 90},
      {"multi full circle", "G75*\nX15000Y10000D02*\nG03X15000Y10000I-5000J0D01*\n", 0, 0},
      {"single q1", "G74*\nX15000Y10000D02*\nG03X10000Y15000I5000J0D01*\n", 0, 90},
      {"single q2", "G74*\nX10000Y15000D02*\nG03X5000Y10000I0J5000D01*\n", 90, 180},
      {"single q3", "G74*\nX5000Y10000D02*\nG03X10000Y5000I5000J0D01*\n", 180, 270},
      {"single q4", "G74*\nX10000Y5000D02*\nG03X15000Y10000I0J5000D01*\n", 270, 0},
      // Clockwise arcs are the counter-clockwise arc from their end to their start.
      {"multi cw", "G75*\nX10000Y15000D02*\nG02X15000Y10000I0J-5000D01*\n", 0, 90},
      {"multi cw three quarters", "G75*\nX15000Y10000D02*\nG02X10000Y15000I-5000J0D01*\n", 90, 0},
      {"single cw q1", "G74*\nX10000Y15000D02*\nG02X15000Y10000I0J5000D01*\n", 0, 90},
      {"single cw q3", "G74*\nX10000Y5000D02*\nG02X5000Y10000I0J5000D01*\n", 180, 270},
  };
  for (const auto& c : cases) {
    ImportStatus status;
    auto list = ReadGerber(std::string(kMm) + "%ADD10C,0.2*%\nD10*\n" + c.commands, &status);
    ASSERT_TRUE(status.ok()) << c.name;
    ASSERT_EQ(list.size(), 1u) << c.name;
    const TObjekt& arc = *list[0];
    EXPECT_EQ(arc.Kind, kCircle) << c.name;
    EXPECT_EQ(arc.Pos, (TFloatPoint{1000, 1000})) << c.name;
    // The 5 mm radius is 500 units, and the 0.2 mm aperture adds and removes 10, giving 510 and
    // 490.
    EXPECT_FLOAT_EQ(arc.Size1, 510) << c.name;
    EXPECT_FLOAT_EQ(arc.Size2, 490) << c.name;
    EXPECT_EQ(arc.Spokes, c.start) << c.name;
    EXPECT_EQ(arc.Width, c.stop) << c.name;
  }
}

TEST(PlayGerber, RegionsAndPolarity) {
  ImportStatus status;
  auto list = ReadGerber(std::string(kMm) +
                             "%ADD10C,0.5*%\nD10*\nX7000Y7000D02*\n"
                             "G36*\nX0Y0D02*\nX1000Y0D01*\nX1000Y1000D01*\nX0Y1000D01*\nX0Y0D01*\nG37*\n"
                             "%LPC*%\nG36*\nX0Y0D02*\nX500Y0D01*\nX500Y500D01*\nG37*\n"
                             "X2000Y2000D03*\nX3000Y3000D01*\n"
                             "%LPD*%\nX4000Y4000D03*\n",
                         &status, kI1);
  // The D02 before the region only moves the current point, so it leaves nothing.
  ASSERT_TRUE(status.ok());
  // The pad nothing erases stays a pad; the square with the clear triangle cut out becomes a zone;
  // the clear flash and draw that erase nothing dark leave nothing.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Kind, kPad);
  EXPECT_EQ(list[0]->Pos, (TFloatPoint{400, 400}));
  const TObjekt& zone = *list[1];
  EXPECT_EQ(zone.Kind, kZone);
  EXPECT_EQ(zone.Width, 0);
  // The zone takes the layer passed to ReadGerber.
  EXPECT_EQ(zone.Layer, kI1);
  const Region area = test::ZoneArea(zone);
  // The clear triangle (0,0), (50,0), (50,50) removes half of a 50 x 50 square from the 100 x 100
  // one. (40, 10) lies below its diagonal, inside the cut, and (20, 40) lies above it.
  EXPECT_NEAR(area.Area(), 100 * 100 - 50 * 50 / 2, 1);
  EXPECT_FALSE(area.Contains({40, 10}));
  EXPECT_TRUE(area.Contains({20, 40}));
}

TEST(PlayGerber, LargeRegionKeepsEveryPoint) {
  std::string text = std::string(kMm) + "G36*\nX0Y0D02*\n";
  // A zigzag between y = 0 and y = 1, so no point lies in line with its neighbours. With the start
  // point that gives 12001 points, and X12000 in 3.3 is 12 mm, or 1200 units.
  for (int i = 1; i <= 12000; ++i) text += "X" + std::to_string(i) + "Y" + std::to_string(i % 2) + "D01*\n";
  text += "G37*\n";
  auto list = ReadGerber(text);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->Points.size(), 12001u);
  EXPECT_FLOAT_EQ(list[0]->Points.back().x, 1200.0f);
}

TEST(PlayGerber, MacroPrimitives) {
  ImportStatus status;
  auto list = ReadGerber(std::string(kMm) +
                             "%AMCIRC*1,1,$1,0.5,-0.5*%\n"
                             "%AMOUTL*4,1,3,0,0,1,0,1,1,0,0,0*%\n"
                             "%AMPOLY*5,1,4,0,0,2.0,45*%\n"
                             "%AMMOIRE*6,0,0,4.0,0.5,0.5,3,0.1,5.0,0*%\n"
                             "%AMCLINE*21,1,$1,$2,0,0,0*%\n"
                             "%AMLLINE*22,1,1.0,0.5,0.2,0.1,0*%\n"
                             "%ADD10CIRC,1.2*%\n%ADD11OUTL*%\n%ADD12POLY*%\n%ADD13MOIRE*%\n%ADD14CLINE,2X1*%\n"
                             "%ADD15LLINE*%\n%ADD16MISSING,1*%\n"
                             "D10*X1000Y0D03*\nD11*X2000Y0D03*\nD12*X3000Y0D03*\nD13*X4000Y0D03*\n"
                             "D14*X5000Y0D03*\nD15*X6000Y0D03*\nD16*X7000Y0D03*\n",
                         &status);
  ASSERT_TRUE(status.ok());
  // One object per primitive, except the moire, which gives two rings and two cross hair lines;
  // the flash with the undefined macro MISSING adds nothing.
  ASSERT_EQ(list.size(), 1u + 1 + 1 + 4 + 1 + 1);
  const TObjekt& circle = *list[0];
  EXPECT_EQ(circle.Kind, kCircle);
  EXPECT_EQ(circle.Filled, 1);
  // The flash at (100, 0) plus the primitive's (0.5, -0.5) mm offset gives (150, -50), and the
  // diameter $1 = 1.2 mm gives radius 60.
  EXPECT_EQ(circle.Pos, (TFloatPoint{150, -50}));
  EXPECT_FLOAT_EQ(circle.Size1, 60);
  // Equal start and stop angles mark a full circle.
  EXPECT_EQ(circle.Spokes, circle.Width);

  EXPECT_EQ(list[1]->Kind, kZone);
  // The outline primitive repeats its first vertex to close. The zone keeps the three distinct
  // corners, moved by the flash at (200, 0).
  EXPECT_EQ(list[1]->Points, (std::vector<TFloatPoint>{{200, 0}, {300, 0}, {300, 100}}));

  // Rotated by 45 degrees about the flash point: the exact outline, corners 100 from the centre.
  const TObjekt& poly = *list[2];
  ASSERT_EQ(poly.Points.size(), 4u);
  for (TFloatPoint p : poly.Points) {
    EXPECT_NEAR(PointDistance(p, {300, 0}), 100, 0.1);
    EXPECT_NEAR(std::fabs(p.x - 300), 100 * std::sqrt(0.5), 0.1);
  }

  // Moire: diameter 4, ring 0.5, gap 0.5: rings of outer radius 200 and 100 (the third would reach
  // below the centre), then the cross hair.
  EXPECT_EQ(list[3]->Kind, kCircle);
  EXPECT_FLOAT_EQ(list[3]->Size1, 200);
  EXPECT_FLOAT_EQ(list[3]->Size2, 150);
  EXPECT_FLOAT_EQ(list[4]->Size1, 100);
  EXPECT_FLOAT_EQ(list[4]->Size2, 50);
  EXPECT_EQ(list[5]->Kind, kTrack);
  EXPECT_EQ(list[5]->Width, 10);
  // The cross hair is 0.1 mm thick and 5 mm long about the flash at (400, 0): x runs from 150 to
  // 650, then the vertical line from 250 to -250.
  EXPECT_EQ(list[5]->Points, (std::vector<TFloatPoint>{{150, 0}, {650, 0}}));
  EXPECT_EQ(list[6]->Points, (std::vector<TFloatPoint>{{400, 250}, {400, -250}}));

  EXPECT_EQ(list[7]->Points, (std::vector<TFloatPoint>{{400, -50}, {600, -50}, {600, 50}, {400, 50}}));
  EXPECT_EQ(list[8]->Points, (std::vector<TFloatPoint>{{620, 10}, {720, 10}, {720, 60}, {620, 60}}));
}

TEST(MacroExpressions, ProductsBindStrongerThanSums) {
  // $1 = 1, $2 = 2 and $3 = 0.
  const MacroVariables vars = VariablesOf({1.0, 2.0, 0.0});
  // X and x both multiply. Division by zero yields 0, so "$1/0+5" is 5. Minus and division group
  // left to right ("1-2-3" is -4, "8/2/2" is 2), and a sign may follow an operator ("2x-$2") or
  // repeat ("--$1").
  const std::pair<const char*, double> cases[] = {
      {"$1+$2X2", 5.0},  {"$2X$2-1", 3.0},  {"$1/$3", 0.0},     {"$1/0+5", 5.0},  {"-$2X3", -6.0},
      {"1.5x2", 3.0},    {"($1+1)/4", 0.5}, {"$1-(2X3)", -5.0}, {"1-2-3", -4.0},  {"8/2/2", 2.0},
      {"$1-$2x$2+1", -2.0}, {"2x-$2", -4.0}, {"--$1", 1.0},
  };
  for (const auto& [expr, expected] : cases) {
    double v = -99;
    int undefined = -1;
    ASSERT_TRUE(EvaluateMacroExpression(expr, vars, v, &undefined)) << expr;
    EXPECT_DOUBLE_EQ(v, expected) << expr;
    // undefined is set to 0 when every variable used has a value.
    EXPECT_EQ(undefined, 0) << expr;
  }
  double v = -1;
  int undefined = 0;
  ASSERT_TRUE(EvaluateMacroExpression("$2+$9x$12", vars, v, &undefined));
  EXPECT_DOUBLE_EQ(v, 2.0);  // unset variables count 0, the first is named
  EXPECT_EQ(undefined, 9);
  const std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
  // Each of these fails: empty text, a bare $, $0, a trailing operator, unbalanced brackets, two
  // numbers with no operator between them, an unknown operator and a doubled operator.
  for (std::string bad : {"", "$", "$0", "1+", "((1)", "1 2", "$1%2", "2xx3"})
    EXPECT_FALSE(EvaluateMacroExpression(bad, vars, v)) << bad;
  EXPECT_FALSE(EvaluateMacroExpression(deep, vars, v));  // nesting is bounded
}

TEST(MacroExpressions, VariableDefinitionsApplyInOrder) {
  // Each primitive sees the variables as the definitions before it left them, not their final
  // values, and $5 = $1/0 is 0 by the division rule.
  auto list = ReadGerber(std::string(kMm) +
                         "%AMV*1,1,$1,0,0*$1=$1+$2X2*1,1,$1,0,0*$5=$1/0*1,1,$5+1,0,0*%\n%ADD10V,0.5X0.25*%\n"
                         "D10*X0Y0D03*\n");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_FLOAT_EQ(list[0]->Size1, 25);   // 0.5 / 2
  EXPECT_FLOAT_EQ(list[1]->Size1, 50);   // 0.5 + 0.25 x 2 = 1.0
  EXPECT_FLOAT_EQ(list[2]->Size1, 50);   // 0 + 1
}

TEST(PlayGerber, ErrorsNameFileAndLineAndKeepWhatWasRead) {
  struct Case {
    const char* body;
    const char* id;
    const char* line;
  };
  const Case cases[] = {
      {"X.5Y0D03*\n", "ImportBadNumber", "5"},
      {"X0Y0D02*\nXY0D01*\n", "ImportBadNumber", "6"},
      {"X9999999999999Y0D03*\n", "ImportValueRange", "5"},
  };
  for (const auto& c : cases) {
    ImportStatus status;
    auto list = ReadGerber(std::string(kMm) + "%ADD10C,1*%\nD10*X100Y100D03*\n" + c.body + "X200Y200D03*\n", &status);
    EXPECT_EQ(status.error.id, c.id) << c.body;
    ASSERT_EQ(status.error.args.size(), 3u);
    EXPECT_EQ(status.error.args[0], "board.gbr");
    EXPECT_EQ(status.error.args[1], c.line) << c.body;
    EXPECT_EQ(list.size(), 1u) << c.body;  // the flash before the error stays, nothing after it
  }
  ImportStatus status;
  ReadGerber("%FSLAX2Y24*%\n", &status);
  EXPECT_EQ(status.error.id, "ImportBadFormat");
  EXPECT_NE(Tr(status.error, kLangEn).find("board.gbr, line 1"), std::string::npos);
}

TEST(PlayGerber, BadApertureDefinitionsAreSkippedWithAWarning) {
  ImportStatus status;
  auto list = ReadGerber(std::string(kMm) + "%ADD1C,1*%\n%ADD10C,abc*%\n%ADD11C,1*%\nD10*X0Y0D03*\nD11*X0Y0D03*\n",
                         &status);
  ASSERT_TRUE(status.ok());
  // Only the D11 flash is drawn: D10 was skipped for its bad size, so its flash warns that it is
  // undefined.
  EXPECT_EQ(list.size(), 1u);
  ASSERT_EQ(status.warnings.size(), 3u);
  EXPECT_EQ(status.warnings[1].id, "ImportApertureSkipped");
  // args[1] is the line number, 4 for the ADD10 definition, and args[2] is the reason's text.
  EXPECT_EQ(status.warnings[1].args[1], "4");
  EXPECT_EQ(status.warnings[2].args[2], "aperture D10 is used but not defined");
}

TEST(PlayGerber, OutputIsBoundedByTheFileSize) {
  // A tiny file whose one macro makes many objects per flash must stop, not fill the memory.
  std::string macro = "%AMBIG*";
  // Each moire primitive can give up to 100 rings and two cross hair lines. So one flash asks for
  // about 5100 objects, and the 200 flashes for about a million.
  for (int i = 0; i < 50; ++i) macro += "6,0,0,40,0.01,0,100,0.01,1,0*";
  macro += "%\n";
  std::string flashes;
  for (int i = 0; i < 200; ++i) flashes += "D03*\n";
  ImportStatus status;
  auto list = ReadGerber(std::string(kMm) + macro + "%ADD10BIG*%\nD10*\n" + flashes, &status);
  EXPECT_EQ(status.error.id, "ImportTooManyObjects");
  // ForFileSize gives the object allowance for a file of the given size, and 5000 bytes is more
  // than this file's length.
  EXPECT_LE(list.size(), size_t(ImportBudget::ForFileSize(5000).remaining));
}

TEST(PlayGerber, MalformedInputStaysValid) {
  // Empty and truncated commands, huge or negative counts in macros, stray region ends, an
  // overlong D code, signs without digits, a clear region, an expression that overflows, and
  // variables out of range must each end without a malformed object, whatever the status says.
  const char* inputs[] = {"", "%", "%%%%", "*****", "%AM", "%ADD", "%ADD10", "%ADD10C,", "%ADD10C,1X*%\nD10*D03*",
                          "%AMX*5,1,1000000000,0,0,1,0*%\n%ADD10X*%\nD10*D03*", "%AMX*4,1,-5,1,1*%\n%ADD10X*%\nD10*D03*",
                          "G36*\nG37*\nG37*", "D99999999999999*", "X-Y-D01*", "%LPC*%G36*X1D01*G37*",
                          "%AMX*1,1,$1X$1X$1X$1X$1X$1X$1X$1X$1X$1,0,0*%\n%ADD10X,1E300*%\nD10*D03*",
                          "%AMX*$0=1*$100=1*$1=$1/0*1,1,$1*%\n%ADD10X,1*%\nD10*D03*"};
  for (const char* in : inputs) {
    ImportStatus status;
    auto list = ReadGerber(in, &status);
    EXPECT_FALSE(ValidateObjects(list)) << in;  // nothing the reader made is malformed
  }
}

}  // namespace
}  // namespace tf

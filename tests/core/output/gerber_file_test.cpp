/*
 * Checks the exact Gerber text that TGerberFile produces, mostly by comparing strings. Each test
 * builds a Writer, which sets Path to a temporary file and calls BeginFile before anything is
 * drawn. It then calls drawing methods and compares either Contents() or the part after the
 * "%LPD*%" line. Aperture definitions are always placed before that line, even when a width is
 * first used later, so Body() shows only drawing commands. EndFile writes the file to Path, and a
 * later BeginFile starts numbering again from D10.
 */
#include <gtest/gtest.h>

#include "gerber_test_util.h"
#include "output/gerber_file.h"

namespace tf {
namespace {

// A writer whose file goes to the test's temporary folder; Body() is what came after "%LPD*%".
struct Writer {
  TGerberFile g;
  explicit Writer(const std::string& layer = "L") {
    g.Path = (testing::TempDir() / "w.gbr").string();
    g.BeginFile(layer);
  }
  std::string Body() const {
    std::string s = g.Contents();
    // Everything after the first light-polarity line, CR LF included, counts as the body; the
    // header and all "%ADD" lines come before it.
    const std::string mark = "%LPD*%\r\n";
    return s.substr(s.find(mark) + mark.size());
  }
};

// A file without any aperture definition is taken for the old RS-274-D dialect; one is always defined.
TEST(GerberFile, EmptyLayerIsHeaderOneApertureAndEnd) {
  Writer w("COPPER1");
  ASSERT_TRUE(w.g.EndFile().ok);
  // Nothing was drawn, yet the file still defines the 0.10 aperture and ends with M02.
  EXPECT_EQ(testing::ReadFile(w.g.Path),
            "%FSLAX32Y32*%\r\n%MOMM*%\r\n%LNCOPPER1*%\r\nG71*\r\nG01*\r\n%ADD10C, 0.10*%\r\n%LPD*%\r\nM02*\r\n");
}

TEST(GerberFile, RegionsOnlyFileDefinesOneAperture) {
  Writer w;
  w.g.BeginRegion();
  w.g.MoveTo(0, 0);
  w.g.DrawTo(100, 0);
  w.g.DrawTo(0, 100);
  w.g.EndRegion();
  // No G54 selection comes before G36, because a region needs no drawn aperture; the default D10
  // is defined anyway.
  EXPECT_NE(w.g.Contents().find("G01*\r\n%ADD10C, 0.10*%\r\n%LPD*%\r\nG36*"), std::string::npos);
}

TEST(GerberFile, ApertureNumbersStartAtTenInEveryFile) {
  Writer w;
  w.g.SetPenwidth(10);
  w.g.SetPenwidth(20);
  w.g.SetPenwidth(10);  // selected again, not defined again
  // Each new width takes the next number from D10, and a width seen before only selects its old
  // number.
  EXPECT_EQ(w.Body(), "G54D10*\r\nG54D11*\r\nG54D10*\r\n");
  ASSERT_TRUE(w.g.EndFile().ok);
  w.g.BeginFile("L");
  w.g.SetPenwidth(30);
  ASSERT_TRUE(w.g.EndFile().ok);
  // The second file starts from D10 again, so width 30 gets D10 rather than D12 and is written as
  // 0.30.
  EXPECT_NE(testing::ReadFile(w.g.Path).find("%ADD10C, 0.30*%\r\n%LPD*%\r\nG54D10*\r\n"), std::string::npos);
}

TEST(GerberFile, CoordinatesAreSignedAndUnlimited) {
  Writer w;
  w.g.MoveTo(-5, 1234567);
  w.g.DrawTo(0, -100000);
  // Coordinates are written as bare integers with their minus sign, no zero padding and no cap on
  // the number of digits.
  EXPECT_EQ(w.Body(), "X-5Y1234567D02*\r\nX0Y-100000D01*\r\n");
}

TEST(GerberFile, NegativeWidthIsDefinedAsZero) {
  Writer w;
  w.g.SetPenwidth(-40);
  // The negative width is clamped, so -40 is defined as 0.00.
  EXPECT_NE(w.g.Contents().find("%ADD10C, 0.00*%"), std::string::npos);
}

TEST(GerberFile, MirroredPointAtZeroIsAtTheMirrorWidth) {
  Writer w;
  w.g.Mirror = true;
  w.g.MirrorWidth = 1600;
  w.g.MoveTo(0, 5);
  w.g.DrawTo(1600, 5);
  // Mirroring sets x to MirrorWidth - x: 0 becomes 1600 and 1600 becomes 0, while y is left alone.
  EXPECT_EQ(w.Body(), "X1600Y5D02*\r\nX0Y5D01*\r\n");
}

TEST(GerberFile, FilledSectorIsClosedThroughTheCentre) {
  Writer w;
  w.g.WriteArc({0, 0}, {100, 0}, {0, 100}, true);
  // The arc is first stroked (G75, then G03 from (100,0) to (0,100) with I/J -100,0 from start to
  // centre). It is then repeated inside G36/G37 and closed through (0,0) back to (100,0). A final
  // draw to (100,0) follows.
  EXPECT_EQ(w.Body(),
            "G75*\r\nG01X100Y0D02*\r\nG03X0Y100I-100J0D01*\r\nG01*\r\n"
            "G36*\r\nG75*\r\nG01X100Y0D02*\r\nG03X0Y100I-100J0D01*\r\nG01*\r\nX0Y0D01*\r\nX100Y0D01*\r\nG37*\r\n"
            "X100Y0D01*\r\n");
}

TEST(GerberFile, PadsWithoutShapeAndBareHoles) {
  TPlatine b;
  testing::AddPad(b, {100, -100}, kC1, kShapeRound, 50, 20).Shape = 0;
  testing::AddPad(b, {200, -100}, kC1, kShapeRound, 30, 30, 40);  // bare hole
  Writer w;
  w.g.PlotObject(*b.Objects[0], 0, false);
  w.g.PlotObject(*b.Objects[0], 40, true);
  w.g.PlotObject(*b.Objects[1], 0, false);
  // A pad whose Shape is 0 gives no output in either pass, and a bare hole gives none in the
  // normal pass.
  EXPECT_EQ(w.Body(), "");
  w.g.PlotObject(*b.Objects[1], 40, true);  // the clearance pass still cuts its ring
  // In the clearance pass the hole is flashed (D03) with its own aperture: radius 30 grown by 40
  // gives diameter 140, defined as 1.40.
  EXPECT_EQ(w.Body(), "X200Y-100D02*\r\nG54D10*\r\nD03*\r\n");
  EXPECT_NE(w.g.Contents().find("%ADD10C, 1.40*%"), std::string::npos);
}

TEST(GerberFile, GrownPolygonPadKeepsItsRotation) {
  TPlatine b;
  TObjekt& pad = testing::AddPad(b, {0, 0}, kC1, kShapeSquare, 50, 20);
  RotateObject(pad, {0, 0}, 45);
  Writer w;
  // The grown square becomes a region. Its corners are at 60 * 1.414 = 84.85, which rounds to 85,
  // and the outline is closed by repeating the first point.
  w.g.PlotPad(pad, 10);  // radius 60, turned by 45 degrees: corners on the axes at 60 * sqrt 2
  EXPECT_EQ(w.Body(), "G36*\r\nX0Y85D02*\r\nX85Y0D01*\r\nX0Y-85D01*\r\nX-85Y0D01*\r\nX0Y85D01*\r\nG37*\r\n");
}

}  // namespace
}  // namespace tf

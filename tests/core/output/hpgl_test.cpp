/*
 * Tests the HPGL output in pieces: conversion of board points to plotter units with scaling and
 * mirroring, drill file names per language, and the command lines of contour, drill and outline
 * files. Small boards of pads are built directly. The generated text is split into CR LF lines by
 * Lines and compared with expected commands. MakeContourFiles returns the contour file first and
 * any extra drill files after it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/geometry.h"
#include "output/hpgl.h"

using namespace tf;

namespace {

// Splits the text on CR LF; empty text gives no lines, and a last piece without CR LF fails the
// test and is dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

TPlatine BoardWithPads() {
  TPlatine b;
  b.SizeX = 10000;
  b.SizeY = 5000;
  b.Objects.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 40));  // 0.8 mm drill
  b.Objects.push_back(NewPad({3000, -1000}, kC1, kShapeRound, 80, 40));
  b.Objects.push_back(NewPad({2000, -2000}, kC2, kShapeRound, 100, 60));  // 1.2 mm drill
  return b;
}

}  // namespace

TEST(Hpgl, PointScalingAndMirror) {
  HpglOptions o;
  IntRect box{0, -5000, 10000, 0};
  // Units are scaled by 0.4 and y is shifted by the fifth argument: x 10000 becomes 4000, and y
  // gives (-5000 + 5000) * 0.4 = 0.
  EXPECT_EQ(HPGLPoint({10000, -5000}, o, box, 5000), (IntPoint{4000, 0}));
  o.scale03937 = true;
  EXPECT_EQ(HPGLPoint({10000, 0}, o, box, 5000), (IntPoint{3937, 1968}));  // 1968.5 rounds to even
  o.scale03937 = false;
  o.mirror = HpglMirror::Horizontal;
  // Horizontal mirroring measures x from the box's right edge: (10000 - 1000) * 0.4 = 3600.
  // Passing false as the last argument turns mirroring off and gives 400.
  EXPECT_EQ(HPGLPoint({1000, -5000}, o, box, 5000), (IntPoint{3600, 0}));
  EXPECT_EQ(HPGLPoint({1000, -5000}, o, box, 5000, false), (IntPoint{400, 0}));
}

TEST(Hpgl, ExtraFileNamesPerLanguage) {
  // The same kind of file gets a different name in each language.
  EXPECT_EQ(ExtraDrillFileName(HpglDrills::EachDiameter, 80, kLangEn), "DRIL_80.PLT");
  EXPECT_EQ(ExtraDrillFileName(HpglDrills::EachDiameter, 80, kLangZh), "BOHR_80.PLT");
  EXPECT_EQ(ExtraDrillFileName(HpglDrills::OneFile, 0, kLangFr), "PERCAGES.PLT");
  EXPECT_EQ(ExtraDrillFileName(HpglDrills::Milled, 0, kLangZh), "BOHR_FRS.PLT");
}

TEST(Hpgl, ContourFileWithReferenceHoleAndPilots) {
  TPlatine b = BoardWithPads();
  MillingResult c;
  c.contours = {{{100, -100}, {200, -100}, {200, -200}}};
  c.millingBox = {0, -3000, 4000, 0};
  HpglContourOptions opt;
  opt.pilotHoles = true;
  // With the board height of 5000, the contour point (100,-100) becomes (40, (-100 + 5000) * 0.4 =
  // 1960), and the reference hole's y of -3000 becomes 800.
  auto files = MakeContourFiles(b, c, opt, kLangEn);
  ASSERT_EQ(files.size(), 1u);
  std::vector<std::string> expected = {"IN;", "PT0;", "PU;",
                                       "PA0,800;", "PD;", "PU;",  // Bottom/Left at (Left, Top)
                                       "PA40,1960;", "PD;", "PA80,1960;", "PA80,1920;", "PA40,1960;", "PU;",
                                       // pilot holes of the C1 pads only, in the drill order (the C2 pad is
                                       // nearest the corner and swaps places with the first pad)
                                       "PA1200,1600;", "PD;", "PA1200,1600;", "PU;",
                                       "PA400,1600;", "PD;", "PA400,1600;", "PU;"};
  EXPECT_EQ(Lines(files[0].text), expected);
}

TEST(Hpgl, DrillFilesOwnLayersAndMilling) {
  TPlatine b = BoardWithPads();
  MillingResult c;
  c.millingBox = {0, -3000, 4000, 0};
  HpglContourOptions opt;
  opt.hpgl.refHoles = {false, false, false, false};
  opt.drills = HpglDrills::OneFile;
  opt.drillsOwnLayers = true;
  auto files = MakeContourFiles(b, c, opt, kLangEn);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].name, "DRILLING.PLT");
  auto lines = Lines(files[1].text);
  ASSERT_GE(lines.size(), 4u);
  // Giving each layer its own drills brings in pen changes: the fourth line selects pen 2, and pen
  // 3 is selected later.
  EXPECT_EQ(lines[3], "SP2;");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SP3;"), lines.end());

  opt.drills = HpglDrills::Milled;
  opt.millDrillWidthMm = 1.0;  // tool radius 50: the 0.8 mm holes are plunged, the 1.2 mm one milled
  files = MakeContourFiles(b, c, opt, kLangEn);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].name, "DRIL_MIL.PLT");
  lines = Lines(files[1].text);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CI4;"), 1);  // (60 - 50) * 0.4
  // A plunged hole is written like a pilot hole, its centre followed by the same point again. So
  // the two 0.8 mm holes account for the two matches, and only the 1.2 mm hole gets a CI.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PA400,1600;"), 2);

  opt.drills = HpglDrills::EachDiameter;
  files = MakeContourFiles(b, c, opt, kLangEn);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[1].name, "DRIL_80.PLT");
  // One file per drill diameter, 80 before 120.
  EXPECT_EQ(files[2].name, "DRIL_120.PLT");
}

TEST(Hpgl, OutlineFullCircleClosesOnItself) {
  TPlatine b;
  b.SizeY = 5000;
  b.Objects.push_back(NewCircle({2000, -2000}, 1010, 990, kO));
  HpglOutlineOptions opt;
  opt.hpgl.refHoles = {false, false, false, false};
  ASSERT_TRUE(HasOutlineElements(b.Objects, false));
  auto lines = Lines(MakeOutlineFile(b, opt));
  // The mean radius is (1010 + 990) / 2 = 1000, giving 1000 / 100 + 30 = 40 segments. The start
  // point is (2000 + 1000, -2000), which becomes (1200, 1200); the pen goes down after it, and the
  // last point closes the circle.
  int n = 1000 / 100 + 30;
  ASSERT_EQ(lines.size(), size_t(3 + n + 1 + 2));  // opening, n + 1 points, PD, PU
  EXPECT_EQ(lines[3], "PA1200,1200;");
  EXPECT_EQ(lines[4], "PD;");
  EXPECT_EQ(lines[lines.size() - 2], "PA1200,1200;");
  // When only selected elements count, the unselected circle no longer counts as an outline
  // element.
  EXPECT_FALSE(HasOutlineElements(b.Objects, true));
}

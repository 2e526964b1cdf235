/*
 * Tests importing whole Gerber and Excellon files into a project. ReadGerberFile reads one file on
 * disk into an object list for a given layer. RunGerberImport takes the file paths in
 * GerberImportOptions and places the result on a new board or on the current one, and
 * CheckImportFiles checks those paths through a GerberImportUi before anything is read. Sample
 * files come from the test data directory; the error and mask tests write small files to the
 * temporary directory and remove them at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "import/gerber_import.h"
#include "model/geometry.h"
#include "model/undo.h"
#include "import_test_util.h"

namespace tf {
namespace {

// The data root comes from the TF_TEST_DATA macro given at build time.
const std::string kForeign = std::string(TF_TEST_DATA) + "/foreign/";

// Kind and layer of every object, counted.
std::map<std::pair<int, int>, int> Census(const ObjectList& list) {
  std::map<std::pair<int, int>, int> n;
  // operator[] starts a new (Kind, Layer) pair at 0 before counting it, so a pair that never
  // occurs also reads as 0 in the tests.
  for (const auto& o : list) ++n[{o->Kind, o->Layer}];
  return n;
}

// Union of the bounding rectangles of all objects. The list must not be empty, because its first
// object seeds the result.
IntRect Bounds(const ObjectList& list) {
  IntRect all = BoundingRect(*list.front());
  for (const auto& o : list) {
    IntRect r = BoundingRect(*o);
    all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
           std::max(all.Bottom, r.Bottom)};
  }
  return all;
}

// A project set up by NewProject without a UI. The pad test below shows that it starts with no
// objects.
TProjekt FreshProject() {
  TProjekt p;
  NewProject(p, nullptr);
  return p;
}

TEST(ForeignFiles, MacrosRegionsAndArcsInMillimetres) {
  ObjectList list;
  ImportStatus status = ReadGerberFile(kForeign + "macros_mm.gbr", kC1, list);
  ASSERT_TRUE(status.ok()) << Tr(status.error, kLangEn);
  EXPECT_TRUE(status.warnings.empty());
  EXPECT_EQ(Census(list), (std::map<std::pair<int, int>, int>{{{kTrack, kC1}, 2}, {{kCircle, kC1}, 1}, {{kZone, kC1}, 5}}));
  // For an arc, Size1 and Size2 are its radius plus and minus half the line width: 512.5 and 487.5
  // here, before rounding.
  const TObjekt& arc = *list[2];
  EXPECT_EQ(arc.Pos, (TFloatPoint{500, 500}));
  EXPECT_FLOAT_EQ(arc.Size1, 512);  // 512.5 and 487.5 round to even
  EXPECT_FLOAT_EQ(arc.Size2, 488);
  // For an arc object, Spokes holds the start angle and Width the stop angle in degrees, as in the
  // arc cases of the player tests. This one runs from 0 to 90.
  EXPECT_EQ(arc.Spokes, 0);
  EXPECT_EQ(arc.Width, 90);
  // Donut: the inner disc has exposure off, so the flash is a ring (a zone with its hole).
  const Region ring = test::ZoneArea(*list[3]);
  EXPECT_NEAR(ring.Area(), kPi * (100 * 100 - 50 * 50), 150);  // circles flattened within 0.35 units
  // The ring's centre at (2000, 0) lies in the hole; a point 75 units out lies between the radii
  // 50 and 100.
  EXPECT_FALSE(ring.Contains({2000, 0}));
  EXPECT_TRUE(ring.Contains({2075, 0}));
  // Flashed outlines list each corner once, while the region in list[7] repeats its first point as
  // the file drew it.
  EXPECT_EQ(list[4]->Points, (std::vector<TFloatPoint>{{2425, -40}, {2575, -40}, {2575, 40}, {2425, 40}}));
  // The octagon is rotated by 22.5 degrees: its exact outline.
  ASSERT_EQ(list[5]->Points.size(), 8u);
  for (TFloatPoint p : list[5]->Points) EXPECT_NEAR(PointDistance(p, {3000, 0}), 86.59, 0.1);
  EXPECT_EQ(list[6]->Points, (std::vector<TFloatPoint>{{3400, -100}, {3600, -100}, {3500, 100}}));
  EXPECT_EQ(list[7]->Points, (std::vector<TFloatPoint>{{0, 2000}, {500, 2000}, {500, 2500}, {0, 2500}, {0, 2000}}));
}

TEST(ForeignFiles, InchTrailingZerosAndSingleQuadrantArcs) {
  ObjectList list;
  ImportStatus status = ReadGerberFile(kForeign + "arcs_inch.gbr", kS1, list);
  ASSERT_TRUE(status.ok()) << Tr(status.error, kLangEn);
  ASSERT_EQ(list.size(), 7u);
  // Board units are 0.01 mm, so one inch is 2540 units.
  EXPECT_EQ(list[0]->Pos, (TFloatPoint{2540, 2540}));
  EXPECT_FLOAT_EQ(list[0]->Size1, 76.2f);
  EXPECT_FLOAT_EQ(list[0]->Size2, 38.1f);
  EXPECT_EQ(list[1]->Pos, (TFloatPoint{5080, 2540}));
  EXPECT_EQ(list[2]->Shape, kShapeSquare);
  EXPECT_EQ(list[2]->Pos, (TFloatPoint{7620, 2540}));
  EXPECT_EQ(list[3]->Kind, kSmdPad);
  EXPECT_FLOAT_EQ(list[3]->Size1, 203);
  EXPECT_FLOAT_EQ(list[3]->Size2, 102);
  EXPECT_EQ(list[4]->Kind, kTrack);
  EXPECT_EQ(list[4]->Width, 102);
  EXPECT_NEAR(list[4]->Points[0].y, 2590.8, 1e-3);
  const TObjekt& arc = *list[5];
  EXPECT_EQ(arc.Kind, kCircle);
  EXPECT_EQ(arc.Pos, (TFloatPoint{12700, 2540}));
  // The arc has radius 2540 around (12700, 2540), and its two sizes lie 13 units to either side.
  EXPECT_FLOAT_EQ(arc.Size1, 2553);
  EXPECT_FLOAT_EQ(arc.Size2, 2527);
  EXPECT_EQ(arc.Width, 90);
  EXPECT_EQ(list[6]->Points, (std::vector<TFloatPoint>{{15240, 2540}, {17780, 2540}}));
}

TEST(RunGerberImport, NewBoardWithDrillsViasAndPlacement) {
  TProjekt p = FreshProject();
  GerberImportOptions options;
  // Each index of gerberFiles is a fixed layer. These tests use 0 for C1, 1 for S1, 2 for C2, 4
  // for O and 6 for I2.
  options.gerberFiles[0] = kForeign + "arcs_inch.gbr";  // C1
  options.gerberFiles[2] = kForeign + "arcs_inch.gbr";  // C2
  options.gerberFiles[4] = kForeign + "macros_mm.gbr";  // O
  options.drillFile = kForeign + "drill_inch.drl";
  GerberImportResult r = RunGerberImport(p, options, nullptr);
  ASSERT_TRUE(r.error.empty()) << Tr(r.error, kLangEn);
  // Importing onto a new board adds a second board to the fresh project and shows it; r.board is
  // that board's index.
  ASSERT_EQ(p.boards.size(), 2u);
  EXPECT_EQ(r.board, 1);
  EXPECT_EQ(p.ShownBoard().Name(), "XGerber");
  const ObjectList& objs = p.Objects();
  auto n = Census(objs);
  EXPECT_EQ(n[std::make_pair(int(kPad), int(kC1))], 3);
  EXPECT_EQ(n[std::make_pair(int(kPad), int(kC2))], 1);  // the C2 pads joined their C1 partners; one bare hole
  EXPECT_EQ(n[std::make_pair(int(kSmdPad), int(kC2))], 1);
  EXPECT_EQ(n[std::make_pair(int(kZone), int(kO))], 5);
  // The count is the 7 objects of each copy of the inch file, less the 3 C2 pads merged into their
  // C1 partners, plus one hole with no pad, plus the 8 objects of the millimetre file.
  EXPECT_EQ(objs.size(), 7u + 7u - 3u + 1u + 8u);
  int vias = 0;
  for (const auto& o : objs)
    if (o->Kind == kPad && o->Layer == kC1) {
      EXPECT_EQ(o->Via, 1);
      vias += o->Via;
      // Size2 is the hole size, and it differs between the square and the round vias.
      EXPECT_FLOAT_EQ(o->Size2, o->Shape == kShapeSquare ? 44 : 38);
    }
  EXPECT_EQ(vias, 3);
  // The content starts 5 mm from the left and top edges, and the board has the same margin.
  IntRect b = Bounds(objs);
  EXPECT_EQ(b.Left, 500);
  // y runs negative into the board. So the top margin shows as Bottom = -500 (the largest y), and
  // the height reaches 5 mm past the most negative y, which Bounds keeps in Top.
  EXPECT_EQ(b.Bottom, -500);
  EXPECT_EQ(p.working.SizeX, b.Right + 500);
  EXPECT_EQ(p.working.SizeY, 500 - b.Top);
  EXPECT_EQ(p.working.InnerLayers, 0);  // no inner files, no inner layers
}

TEST(RunGerberImport, InnerFilesSwitchTheInnerLayersOn) {
  TProjekt p = FreshProject();
  GerberImportOptions options;
  options.gerberFiles[0] = kForeign + "arcs_inch.gbr";  // C1
  options.gerberFiles[6] = kForeign + "arcs_inch.gbr";  // I2
  ASSERT_TRUE(RunGerberImport(p, options, nullptr).error.empty());
  // A file in an inner-layer field sets InnerLayers to 1 and makes I2 visible. LayerVisible is
  // indexed from layer 1, hence kI2 - 1.
  EXPECT_EQ(p.working.InnerLayers, 1);
  EXPECT_EQ(p.working.LayerVisible[kI2 - 1], 1);
  EXPECT_EQ(Census(p.Objects())[std::make_pair(int(kPad), int(kI2))], 3);
}

TEST(RunGerberImport, MetricDrillFormatAndMerging) {
  TProjekt p = FreshProject();
  GerberImportOptions options;
  options.gerberFiles[0] = kForeign + "macros_mm.gbr";
  options.drillFile = kForeign + "drill_metric.drl";
  // The metric drill file is read with the 3.3 digit format set here in the options.
  options.format = kExcellonFormat33;
  options.mergeTracks = true;
  ASSERT_TRUE(RunGerberImport(p, options, nullptr).error.empty());
  auto n = Census(p.Objects());
  EXPECT_EQ(n[std::make_pair(int(kTrack), int(kC1))], 1);  // the two segments share a corner
  EXPECT_EQ(n[std::make_pair(int(kPad), int(kC2))], 2);    // the holes: no pads under them
  for (const auto& o : p.Objects()) {
    if (o->Kind == kPad) {
      // The millimetre copper file has no pads, so every pad here is a hole from the drill file,
      // and it has one of that file's two sizes.
      EXPECT_TRUE(o->Size2 == 40 || o->Size2 == 150);
    }
  }
}

struct RecordingUi : GerberImportUi {
  // Both questions return answer, so one test can take the cancel path and then the accept path.
  bool answer = true;
  std::vector<std::pair<std::string, Message>> shown;
  void Warn(const std::string& caption, const Message& text) override { shown.push_back({caption, text}); }
  bool AskYesNo(const std::string& caption, const Message& text) override {
    shown.push_back({caption, text});
    return answer;
  }
  bool ConfirmOkCancel(const std::string& caption, const Message& text) override {
    shown.push_back({caption, text});
    return answer;
  }
};

TEST(RunGerberImport, IntoCurrentBoardAsksAndCanBeUndone) {
  TProjekt p = FreshProject();
  p.Objects().push_back(NewPad({100, -100}, kC1, kShapeRound, 50, 20));
  GerberImportOptions options;
  options.gerberFiles[1] = kForeign + "arcs_inch.gbr";
  options.intoCurrentBoard = true;
  RecordingUi ui;
  ui.answer = false;
  // Declining the question about clearing the current board cancels the import before anything
  // changes: the one pad stays, and exactly one message was shown.
  EXPECT_TRUE(RunGerberImport(p, options, &ui).cancelled);
  ASSERT_EQ(p.Objects().size(), 1u);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].first, "Traceforge");
  EXPECT_EQ(ui.shown[0].second.id, "ImportClearCurrentBoard");

  ui.answer = true;
  GerberImportResult r = RunGerberImport(p, options, &ui);
  EXPECT_FALSE(r.cancelled);
  // No board is added when importing into the current one. The old pad is replaced by the 7
  // imported objects, all on S1 because field 1 was used.
  EXPECT_EQ(p.boards.size(), 1u);
  EXPECT_EQ(p.Objects().size(), 7u);
  for (const auto& o : p.Objects()) EXPECT_EQ(o->Layer, kS1);
  // The whole import is one undo step: undoing it brings back only the original pad.
  ASSERT_TRUE(Undo(p));
  ASSERT_EQ(p.Objects().size(), 1u);
  EXPECT_EQ(p.Objects()[0]->Pos, (TFloatPoint{100, -100}));
}

TEST(RunGerberImport, ReadingStopsAtAnErrorAndPlacesWhatWasRead) {
  auto dir = std::filesystem::temp_directory_path() / "tf_import_error";
  std::filesystem::create_directories(dir);
  const std::string bad = (dir / "bad.gbr").string();
  std::ofstream(bad) << "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nX1000Y1000D03*\nXQ1D03*\n";
  TProjekt p = FreshProject();
  GerberImportOptions options;
  options.gerberFiles[0] = kForeign + "arcs_inch.gbr";
  options.gerberFiles[1] = bad;
  options.gerberFiles[2] = kForeign + "arcs_inch.gbr";  // not read after the error
  options.drillFile = kForeign + "drill_inch.drl";     // neither
  // Files are read in field order, so the first file is read, the bad file stops reading, and the
  // third file and the drill file are never opened.
  GerberImportResult r = RunGerberImport(p, options, nullptr);
  EXPECT_EQ(r.error.id, "ImportBadNumber");
  EXPECT_EQ(Tr(r.error, kLangEn), bad + ", line 6: \"XQ1\" is not a valid number. Reading stopped.");
  // 8 is the first file's 7 objects plus the one flash before the bad line. They are still placed
  // with the 5 mm margin.
  EXPECT_EQ(p.Objects().size(), 8u);
  EXPECT_EQ(Bounds(p.Objects()).Left, 500);
  std::filesystem::remove_all(dir);
}

// A solder-mask file opens the copper under its openings and covers the rest, so the masks of an
// imported board export as they were.
TEST(RunGerberImport, MaskFilesOpenTheCopperUnderThem) {
  // The process id in the directory name keeps separate test processes from writing the same
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("tf_import_mask_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string copper = (dir / "top.gbr").string(), mask = (dir / "mask.gbr").string();
  // A round pad, an SMD pad, a pad drawn as a region, and a pad the mask covers (a tented via).
  std::ofstream(copper) << "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,1*%\n%ADD11R,2X1*%\nD10*\nX0Y0D03*\nD11*\nX5000Y0D03*\n"
                           "G36*\nX9500Y-500D02*\nX10500Y-500D01*\nX10500Y500D01*\nX9500Y500D01*\nX9500Y-500D01*\nG37*\n"
                           "D10*\nX15000Y0D03*\n";
  // Openings 0.05 mm larger, and one over nothing.
  std::ofstream(mask) << "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,1.1*%\n%ADD11R,2.1X1.1*%\n%ADD12R,1.1X1.1*%\n"
                         "D10*\nX0Y0D03*\nD11*\nX5000Y0D03*\nD12*\nX10000Y0D03*\nD10*\nX20000Y0D03*\n";
  TProjekt p = FreshProject();
  GerberImportOptions options;
  options.gerberFiles[0] = copper;
  options.maskFiles[0] = mask;
  GerberImportResult r = RunGerberImport(p, options, nullptr);
  ASSERT_TRUE(r.error.empty()) << Tr(r.error, kLangEn);
  const ObjectList& list = p.Objects();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->Kind, kPad);
  EXPECT_EQ(list[1]->Kind, kSmdPad);
  EXPECT_EQ(list[2]->Kind, kZone);
  // SolderMask is 1 for the three pads under an opening. It is 0 for the pad at (15000, 0), which
  // no opening covers.
  const std::vector<int> open{list[0]->SolderMask, list[1]->SolderMask, list[2]->SolderMask, list[3]->SolderMask};
  EXPECT_EQ(open, (std::vector<int>{1, 1, 1, 0}));
  // The opening at (20000, 0) has no copper under it, so it is dropped and counted in the single
  // warning.
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(Tr(r.warnings[0], kLangEn),
            mask + ": openings of this solder mask over no pad or copper area are not kept (1).");
  std::filesystem::remove_all(dir);
}

TEST(CheckImportFiles, StopsAtTheFirstFieldThatFails) {
  const std::string gerber = kForeign + "arcs_inch.gbr", drill = kForeign + "drill_inch.drl";
  RecordingUi ui;
  GerberImportOptions options;
  options.gerberFiles[0] = "  " + gerber + " ";
  options.gerberFiles[1] = kForeign + "missing.gbr";
  options.gerberFiles[2] = drill;
  // The first field is trimmed and passes. The second names a missing file, so checking stops
  // there with one message, and the drill file in the third field is never questioned.
  EXPECT_FALSE(CheckImportFiles(options, ui));
  EXPECT_EQ(options.gerberFiles[0], gerber);  // trimmed
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].first, "Gerber-Import");
  EXPECT_EQ(ui.shown[0].second.id, "ImportFileMissing");

  // A drill file in a Gerber field and a Gerber file in the drill field are questioned.
  options.gerberFiles[1].clear();
  options.drillFile = gerber;
  ui.shown.clear();
  ui.answer = false;
  // With the missing file gone, the drill file in a Gerber field is questioned first, and
  // answering no stops the check.
  EXPECT_FALSE(CheckImportFiles(options, ui));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].second.id, "ImportNotGerber");
  ui.shown.clear();
  ui.answer = true;
  // Answering yes goes on to the drill field, which holds a Gerber file. That is questioned too,
  // under its own caption, and the check then passes.
  EXPECT_TRUE(CheckImportFiles(options, ui));
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].first, "Excellon-Import");
  EXPECT_EQ(ui.shown[1].second.id, "ImportNotExcellon");

  options.gerberFiles[2].clear();
  options.drillFile = drill;
  ui.shown.clear();
  // With each file in a field of its own kind, nothing is asked.
  EXPECT_TRUE(CheckImportFiles(options, ui));
  EXPECT_TRUE(ui.shown.empty());
}

TEST(ImportMessages, EveryLanguageHasItsText) {
  for (const char* id : {"ImportFileMissing", "ImportNotGerber", "ImportNotExcellon", "ImportClearCurrentBoard",
                         "ImportReadFailed", "ImportBadNumber", "ImportValueRange", "ImportBadFormat",
                         "ImportTooManyObjects", "ImportApertureSkipped", "ExcellonToolIgnored", "ImportMacroBadPrimitive",
                         "ImportMacroBadExpression", "ImportMacroUndefined", "ExcellonRouteUnended", "ExcellonZeroSlot",
                         "ExcellonRouteArc", "ImportWarningsHeader", "ImportStrictFailed", "ImportMaskUnmatched",
                         "ImportMaskOneSided"}) {
    // Every import message id must have a text, and the Chinese and French texts must differ from
    // the English one.
    ASSERT_TRUE(HasText(id)) << id;
    EXPECT_NE(Tr(id, kLangZh), Tr(id, kLangEn)) << id;
    EXPECT_NE(Tr(id, kLangFr), Tr(id, kLangEn)) << id;
  }
  EXPECT_EQ(Tr("ImportFileMissing", kLangZh, {"a.gbr"}), "a.gbr\r\r此文件不存在。");
  EXPECT_EQ(Tr("ImportNotGerber", kLangZh, {"a.gbr"}),
            "a.gbr\r\rDiese Datei scheint keine gültige XGerber-Datei zu sein.\r您想继续吗？\r\n");
  EXPECT_EQ(Tr("ImportClearCurrentBoard", kLangEn), "All objects of the current board will be deleted.\rDo you want to continue?\r");
}

}  // namespace
}  // namespace tf

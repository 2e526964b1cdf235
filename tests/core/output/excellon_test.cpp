/*
 * Tests the Excellon drill export. MakeExcellon's text for the DrillBoard fixture is compared with
 * hand-written golden files under ten option sets. The coordinate and size formatters, hole
 * selection, nearest-neighbour order, two-digit tool numbers, refusal of over-long coordinates,
 * the modern header, file writing and the drill list are then each checked alone. Sizes are board
 * units of 0.01 mm, and a pad's hole argument is half the diameter, as the tool T09C0.9 from hole
 * argument 45 shows.
 */
#include <gtest/gtest.h>

#include "gerber_test_util.h"
#include "output/excellon.h"

namespace tf {
namespace {

using testing::DrillBoard;
using testing::Expected;

struct DrillCase {
  const char* expected;
  DrillExportOptions options;
};

// The unit is set before the callback runs, so each case starts from the default options, and the
// callback could still override the unit.
DrillExportOptions Opt(DrillUnit unit, auto&& change) {
  DrillExportOptions o;
  o.unit = unit;
  change(o);
  return o;
}

class ExcellonGolden : public ::testing::TestWithParam<DrillCase> {};

TEST_P(ExcellonGolden, MatchesHandWrittenFile) {
  TPlatine board;
  DrillBoard(board);
  board.OriginX = 500000;  // only used with the CAM origin option
  board.OriginY = -1000000;
  ExcellonText e = MakeExcellon(board, GetParam().options);
  ASSERT_TRUE(e.result.ok) << e.result.message.id;
  EXPECT_EQ(e.text, Expected(GetParam().expected));
}

auto nothing = [](DrillExportOptions&) {};

INSTANTIATE_TEST_SUITE_P(
    Formats, ExcellonGolden,
    ::testing::Values(
        DrillCase{"excellon_inch_sorted.drl", Opt(DrillUnit::Inch24, nothing)},
        DrillCase{"excellon_mm32_sorted.drl", Opt(DrillUnit::Mm32, nothing)},
        DrillCase{"excellon_mm33_nlz_m71_nog90_unsorted.drl", Opt(DrillUnit::Mm33,
                                                                  [](DrillExportOptions& o) {
                                                                    // This case turns four options on together, so its
                                                                    // single golden file covers all of them at once.
                                                                    o.deleteLeadingZeros = true;
                                                                    o.m71 = true;
                                                                    o.noG90 = true;
                                                                    o.sort = false;
                                                                  })},
        DrillCase{"excellon_inch_m72_nocomments.drl", Opt(DrillUnit::Inch24,
                                                          [](DrillExportOptions& o) {
                                                            o.m71 = true;
                                                            o.noComments = true;
                                                          })},
        DrillCase{"excellon_mm32_bottom_gerber.drl",
                  Opt(DrillUnit::Mm32, [](DrillExportOptions& o) { o.side = DrillSide::BottomGerber; })},
        DrillCase{"excellon_mm32_bottom_hpgl.drl",
                  Opt(DrillUnit::Mm32, [](DrillExportOptions& o) { o.side = DrillSide::BottomHpgl; })},
        DrillCase{"excellon_mm32_simple_only.drl", Opt(DrillUnit::Mm32, [](DrillExportOptions& o) { o.vias = false; })},
        DrillCase{"excellon_mm32_none.drl", Opt(DrillUnit::Mm32,
                                                [](DrillExportOptions& o) {
                                                  o.vias = false;
                                                  o.simple = false;
                                                })},
        DrillCase{"excellon_mm32_cam_bottom_gerber.drl", Opt(DrillUnit::Mm32,
                                                             [](DrillExportOptions& o) {
                                                               o.camOrigin = true;
                                                               o.side = DrillSide::BottomGerber;
                                                             })},
        DrillCase{"excellon_mm33_modern.drl", Opt(DrillUnit::Mm33, [](DrillExportOptions& o) { o.modern = true; })}));

// Coordinates are board units of 0.01 mm. Mm32 has two decimals, so -123 is -00123, and Mm33 has
// three, so 123 is 001230. Inch24 has four: 2540 is 25.4 mm, one inch, so 010000, while 1000 (10
// mm, 0.3937 inch) gives 3940, the value kept to thousandths. Zero without leading zeros still
// gives 00, not an empty field.
TEST(ExcellonFormat, CoordinatesPerUnit) {
  struct {
    int64_t n;
    DrillUnit unit;
    bool noLeadingZeros;
    const char* text;
  } cases[] = {
      {-123, DrillUnit::Mm32, false, "-00123"},  {123, DrillUnit::Mm32, true, "123"},
      {123, DrillUnit::Mm33, false, "001230"},   {0, DrillUnit::Mm33, true, "00"},
      {2540, DrillUnit::Inch24, false, "010000"}, {1000, DrillUnit::Inch24, true, "3940"},
      {127, DrillUnit::Inch24, false, "000500"},  // 0.05 inch exactly
      {-2540, DrillUnit::Inch24, false, "-010000"},
      {99999, DrillUnit::Mm32, false, "99999"},
      {123456, DrillUnit::Mm32, false, "123456"},  // never cut to its last digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDrillCoordinate(c.n, c.unit, c.noLeadingZeros), c.text) << c.n;
}

TEST(ExcellonFormat, ToolSizes) {
  EXPECT_EQ(FormatDrillSize(80, DrillUnit::Mm32), "0.8");
  EXPECT_EQ(FormatDrillSize(100, DrillUnit::Mm33), "1");
  EXPECT_EQ(FormatDrillSize(1234, DrillUnit::Mm32), "12.34");
  EXPECT_EQ(FormatDrillSize(80, DrillUnit::Inch24), "0.031");
  EXPECT_EQ(FormatDrillSize(81, DrillUnit::Inch24), "0.032");
  EXPECT_EQ(FormatDrillSize(4000, DrillUnit::Inch24), "1.575");
}

TEST(ExcellonDrills, DiametersSkipPadsWithoutHoleAndOffCopper) {
  TPlatine board;
  DrillBoard(board);
  // The second flag alone keeps both diameters, the first alone keeps only 80, and with neither no
  // hole is listed.
  EXPECT_EQ(DrillDiameters(board.Objects, true, true), (std::vector<int32_t>{80, 100}));
  EXPECT_EQ(DrillDiameters(board.Objects, false, true), (std::vector<int32_t>{80, 100}));
  EXPECT_EQ(DrillDiameters(board.Objects, true, false), (std::vector<int32_t>{80}));
  EXPECT_TRUE(DrillDiameters(board.Objects, false, false).empty());
  // Diameter 0 asks for every pad with a hole.
  EXPECT_EQ(DrillsOfDiameter(board.Objects, board.SizeY, 0, false, true, true).size(), 4u);
}

TEST(ExcellonDrills, NearestNeighbourTiesKeepTheEarlierPad) {
  TPlatine board;
  board.SizeY = 1000;
  // Both first candidates are 100 from the corner (0, -1000); the earlier one wins, and from it
  // the two remaining pads are again equally far.
  testing::AddPad(board, {100, -1000}, kC1, kShapeRound, 50, 20);
  testing::AddPad(board, {0, -900}, kC1, kShapeRound, 50, 20);
  testing::AddPad(board, {200, -900}, kC1, kShapeRound, 50, 20);
  // Hole argument 20 is diameter 40, so all three pads are asked for. After the two distances of
  // 100 come two of about 141, so the order rests on ties alone.
  auto order = DrillsOfDiameter(board.Objects, board.SizeY, 40, true, true, true);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], board.Objects[0].get());
  EXPECT_EQ(order[1], board.Objects[1].get());
  EXPECT_EQ(order[2], board.Objects[2].get());
}

TEST(ExcellonDrills, ToolNumbersAboveNine) {
  TPlatine board;
  // Pad i has hole argument 5 * i, so diameter 10 * i. Eleven sizes from 0.1 to 1.1 mm become T01
  // to T11, and pad 10 at x = 1000 is written X01000 under T10.
  for (int i = 1; i <= 11; ++i) testing::AddPad(board, {float(100 * i), -100}, kC1, kShapeRound, 200, float(5 * i));
  DrillExportOptions o;
  o.unit = DrillUnit::Mm32;
  std::string text = MakeExcellon(board, o).text;
  EXPECT_NE(text.find("\r\nT09C0.9\r\nT10C1\r\nT11C1.1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nT10\r\nX01000Y"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nT11\r\nX01100Y"), std::string::npos) << text;
}

TEST(ExcellonDrills, CoordinateBeyondTheFormatIsRefused) {
  TPlatine board;
  board.SizeX = 120000;  // 1.2 m
  // 110000 units is 1100 mm, which needs four integer digits where Mm32 has three, so the padded
  // form cannot hold it and the export fails.
  testing::AddPad(board, {110000, -100}, kC1, kShapeRound, 80, 40);
  DrillExportOptions o;
  o.unit = DrillUnit::Mm32;
  ExcellonText e = MakeExcellon(board, o);
  EXPECT_FALSE(e.result.ok);
  EXPECT_EQ(e.result.message.id, "DrillCoordinateTooLarge");
  // Without leading zeros the reader counts the decimals from the end: nothing is lost.
  o.deleteLeadingZeros = true;
  e = MakeExcellon(board, o);
  ASSERT_TRUE(e.result.ok);
  EXPECT_NE(e.text.find("X110000Y"), std::string::npos);
}

TEST(ExcellonDrills, ModernFileFunctionFollowsThePlating) {
  TPlatine board;
  DrillBoard(board);
  DrillExportOptions o;
  o.modern = true;
  // Only vias are drilled, so the header says Plated with the default inch unit. Switching to
  // plain holes gives NonPlated, deleted leading zeros show as TZ, and one inner-layer setting
  // widens the span from 1,2 to 1,4.
  o.simple = false;
  EXPECT_NE(MakeExcellon(board, o).text.find("\r\n; #@! TF.FileFunction,Plated,1,2,PTH\r\nINCH,LZ\r\n"),
            std::string::npos);
  o.simple = true;
  o.vias = false;
  o.deleteLeadingZeros = true;
  board.InnerLayers = 1;
  EXPECT_NE(MakeExcellon(board, o).text.find("\r\n; #@! TF.FileFunction,NonPlated,1,4,NPTH\r\nINCH,TZ\r\n"),
            std::string::npos);
}

TEST(ExcellonDrills, WriteReportsAnUncreatableFile) {
  TPlatine board;
  DrillBoard(board);
  auto dir = testing::TempDir();
  // A file in a directory that does not exist cannot be created. Default options write the same
  // text as the Inch24 golden case, where the board origin set there plays no part.
  EXPECT_FALSE(WriteExcellon(board, {}, (dir / "missing" / "x.drl").string()).ok);
  ASSERT_TRUE(WriteExcellon(board, {}, (dir / "x.drl").string()).ok);
  EXPECT_EQ(testing::ReadFile(dir / "x.drl"), Expected("excellon_inch_sorted.drl"));
}

TEST(DrillList, CountsPerDiameterAndTotal) {
  TPlatine board;
  DrillBoard(board);
  // The first list counts three 0.80 mm holes and one 1.00 mm hole, four in all. The second keeps
  // only the two 0.80 mm holes, shown in mil: 0.8 mm is 31.5 mil, written 31.
  EXPECT_EQ(DrillListLines(board.Objects, true, true, false, kLangEn),
            (std::vector<std::string>{"   3 x  0.80 mm", "   1 x  1.00 mm", "----------------", "   4 drilings"}));
  EXPECT_EQ(DrillListLines(board.Objects, true, false, true, kLangFr),
            (std::vector<std::string>{"   2 x   31 mil", "----------------", "   2 percages"}));
}

}  // namespace
}  // namespace tf

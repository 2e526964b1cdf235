/*
 * Tests lists of integers kept in one INI section as numbered keys. Each format named here fixes a
 * section, a key prefix, a starting index and an end rule, as the cases show. ReadValueList reads
 * keys in order until the format's end rule. WriteValueList rewrites the section compactly from
 * the first index. The size-pair and grid helpers convert between stored integers and sizes.
 */
#include <gtest/gtest.h>

#include "files/settings_lists.h"
#include "settings_test_util.h"

using namespace tf;

namespace {
class ValueListTest : public test::SettingsFolder {};
}  // namespace

TEST_F(ValueListTest, TrackWidthsSkipNegativesAndAreRewrittenCompact) {
  // T1=-5 is skipped, and the missing T3 stops the read, so T4 is never reached. The T0 in [Other]
  // must not leak in.
  WriteText("l.ini", "[L_POPUP]\nT0=40\nT1=-5\nT2=100\nT4=60\n[Other]\nT0=1\n");
  IniFile ini(Path("l.ini"));
  const std::vector<int32_t> widths = ReadValueList(ini, kTrackWidthList);
  EXPECT_EQ(widths, (std::vector<int32_t>{40, 100}));  // T3 missing ends the list
  ASSERT_TRUE(WriteValueList(ini, kTrackWidthList, widths));
  // Rewritten without the gap: 100 moves from T2 to T1, and the old T2 and T4 are gone.
  EXPECT_EQ(ini.ReadSectionValues("L_POPUP"), (std::vector<std::pair<std::string, std::string>>{{"T0", "40"}, {"T1", "100"}}));
  EXPECT_EQ(ini.ReadInteger("Other", "T0", 0), 1);
}

TEST_F(ValueListTest, EndRules) {
  struct Case {
    const char* text;
    ValueListFormat format;
    std::vector<int32_t> want;
  };
  // Negatives differ for track widths: -1 ends the list like a missing key, while other negatives
  // such as -5 or -7 are skipped. Pad sizes end at 0 or at any negative. Grid steps start at T8,
  // so T0 is ignored, and -2 is skipped.
  const Case cases[] = {
      {"[L_POPUP]\nT0=40\nT1=-1\nT2=100\n", kTrackWidthList, {40}},       // a stored -1 ends like a missing key
      {"[L_POPUP]\nT0=abc\nT1=50\n", kTrackWidthList, {}},               // unreadable reads as missing
      {"[l_popup]\nt0=0\nt1=-7\nt2=8\n", kTrackWidthList, {0, 8}},        // case-insensitive, 0 is a value
      {"[LA_POPUP]\nS0=1800060\nS1=0\nS2=900030\n", kPadSizeList, {1800060}},
      {"[LA_POPUP]\nS0=1800060\nS1=-3\nS2=900030\n", kPadSizeList, {1800060}},
      {"[SMD_POPUP]\nS1=900180\n", kSmdSizeList, {}},                    // S0 missing reads as 0
      {"[SMD_POPUP]\nS0=900180\nS1=1200060\n", kSmdSizeList, {900180, 1200060}},
      {"[R_POPUP]\nT0=100\nT8=500000\nT9=-2\nT10=250000\n", kGridList, {500000, 250000}},
      {"", kGridList, {}},
  };
  for (const Case& c : cases) {
    WriteText("e.ini", c.text);
    EXPECT_EQ(ReadValueList(IniFile(Path("e.ini")), c.format), c.want) << c.text;
  }
}

TEST_F(ValueListTest, WriteStopsAtTheFirstNegativeItemAndStartsAtTheFirstPosition) {
  WriteText("w.ini", "[R_POPUP]\nT8=1\nT9=2\nT10=3\nT11=4\n");
  IniFile ini(Path("w.ini"));
  // -1 ends the write, so 2000000 is dropped, and the old T10 and T11 are removed.
  ASSERT_TRUE(WriteValueList(ini, kGridList, {500000, 1000000, -1, 2000000}));
  EXPECT_EQ(ini.ReadSectionValues("R_POPUP"),
            (std::vector<std::pair<std::string, std::string>>{{"T8", "500000"}, {"T9", "1000000"}}));
  // 500000 stands for 0.5 mm, so one millimetre is 1000000.
  EXPECT_DOUBLE_EQ(GridValueToMm(ReadValueList(ini, kGridList)[0]), 0.5);
  // An empty list removes the whole section.
  ASSERT_TRUE(WriteValueList(ini, kPadSizeList, {}));
  EXPECT_FALSE(ini.SectionExists("LA_POPUP"));
}

TEST(ValueListEncoding, PairsAndGridSteps) {
  // A pair packs as first * 10000 + second, so 180 and 60 give 1800060. The second size has to fit
  // in four digits, which is why 10000 is refused.
  EXPECT_EQ(DecodeSizePair(180 * 10000 + 60), (SizePair{180, 60}));
  EXPECT_EQ(EncodeSizePair({180, 60}), 1800060);
  EXPECT_EQ(EncodeSizePair({9999, 9999}), 99999999);
  EXPECT_EQ(EncodeSizePair({10, 10000}), std::nullopt);  // the second size must stay below 100 mm
  EXPECT_EQ(EncodeSizePair({-1, 5}), std::nullopt);
  EXPECT_EQ(GridMmToValue(0.5), 500000);
  EXPECT_EQ(GridMmToValue(1.27), 1270000);
  // 5000 mm would scale to 5,000,000,000, and the test expects no value for it, as it does for a
  // negative step.
  EXPECT_EQ(GridMmToValue(5000), std::nullopt);
  EXPECT_EQ(GridMmToValue(-1), std::nullopt);
}

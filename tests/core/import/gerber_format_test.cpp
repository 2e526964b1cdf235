/*
 * Tests the text layer under the Gerber reader. NormalizeGerberLines splits raw text into one
 * command per entry, each tagged with the file line it came from. ReadGerberFormat reads the
 * coordinate format and units from those entries, and FixedDigitValue turns one fixed-digit
 * coordinate string into a number under that format. The format reader takes normalized lines as
 * input, so its tests depend on the splitting tested first.
 */
#include <gtest/gtest.h>

#include "import/gerber_format.h"
#include "import/number_text.h"

namespace tf {
namespace {

// Keeps only the command text of each entry, so a whole normalization can be compared in one
// expectation.
std::vector<std::string> Texts(const std::vector<GerberLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

TEST(NormalizeGerberLines, SplitsAfterStarsJoinsBlocksAndWidensShortDCodes) {
  // The input has blanks around a command, CR LF endings, an empty line, a macro block spread over
  // three lines and several commands on one line. The blanks are gone, the block becomes one
  // entry, and D1, D2 and D3 are widened to D01, D02 and D03 while D10 stays as it is.
  auto lines = NormalizeGerberLines(
      "  %FSLAX24Y24*%  \r\n\r\n%AMBOX*\n21,1,$1,$2,0,0,0*\n%\nG54D11*X100Y200D03*\nX1Y1D1*\nD2*\nX5D3*X6D10*\n");
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"%FSLAX24Y24*%", "%AMBOX*21,1,$1,$2,0,0,0*%", "G54D11*",
                                                    "X100Y200D03*", "X1Y1D01*", "D02*", "X5D03*", "X6D10*"}));
  // Each command keeps the number of the file line it came from.
  EXPECT_EQ(lines[0].lineNo, 1);
  EXPECT_EQ(lines[1].lineNo, 3);
  EXPECT_EQ(lines[2].lineNo, 6);
  EXPECT_EQ(lines[3].lineNo, 6);
  EXPECT_EQ(lines[7].lineNo, 9);
}

TEST(NormalizeGerberLines, UnterminatedBlockRunsToTheEnd) {
  // A % block with no closing % takes in everything after it, across newlines, as a single entry.
  EXPECT_EQ(Texts(NormalizeGerberLines("%ADD10C,0.1*\nX1Y1D01*")), (std::vector<std::string>{"%ADD10C,0.1*X1Y1D01*"}));
}

TEST(ReadGerberFormat, DigitsZerosAndUnits) {
  auto f = ReadGerberFormat(NormalizeGerberLines("%FSTIX35Y26*%\n%MOMM*%\n"));
  EXPECT_TRUE(f.hasFormatStatement);
  EXPECT_FALSE(f.leadingOmitted);
  EXPECT_TRUE(f.incremental);
  EXPECT_EQ(f.xInt, 3);
  EXPECT_EQ(f.xDec, 5);
  EXPECT_EQ(f.yInt, 2);
  EXPECT_EQ(f.yDec, 6);
  EXPECT_TRUE(f.millimetres);

  // With no format statement the defaults are 3 integer and 4 decimal digits, leading zeros
  // omitted, in inches.
  auto none = ReadGerberFormat(NormalizeGerberLines("G01*\n"));
  EXPECT_FALSE(none.hasFormatStatement);
  EXPECT_TRUE(none.leadingOmitted);
  EXPECT_EQ(none.xInt, 3);
  EXPECT_EQ(none.xDec, 4);
  EXPECT_FALSE(none.millimetres);

  // G71 counts only without a %MO statement.
  EXPECT_TRUE(ReadGerberFormat(NormalizeGerberLines("%FSLAX24Y24*%\nG71*\n")).millimetres);
  EXPECT_FALSE(ReadGerberFormat(NormalizeGerberLines("%FSLAX24Y24*%\n%MOIN*%\nG71*\n")).millimetres);
  EXPECT_EQ(ReadGerberFormat(NormalizeGerberLines("G04 x*\n%FSLAXZ4Y24*%\n")).badFormatLine, 2);
}

struct FixedCase {
  const char* text;
  int intDigits, decDigits;
  bool leading;
  double expected;
};

TEST(FixedDigitValue, PadsCutsAndSigns) {
  // With leading zeros omitted the digits align to the right of the decimal count ("1234" in 2.4
  // is 0.1234). With trailing zeros omitted they align to the integer count ("5" in 3.3 is 500.0).
  // An empty string or a lone sign reads as 0.
  const FixedCase cases[] = {
      {"1234", 2, 4, true, 0.1234},     {"-567", 2, 4, true, -0.0567},   {"1234", 2, 4, false, 12.34},
      {"123456", 2, 4, true, 12.3456},  {"1234567", 2, 4, true, 15.4567}, {"", 2, 4, true, 0.0},
      {"+0012", 3, 3, true, 0.012},     {"15000", 3, 2, true, 150.0},     {"-", 2, 4, true, 0.0},
      {"5", 3, 3, false, 500.0},
  };
  for (const auto& c : cases) {
    double v = -1;
    ASSERT_TRUE(FixedDigitValue(c.text, c.intDigits, c.decDigits, c.leading, v)) << c.text;
    EXPECT_NEAR(v, c.expected, 1e-9) << c.text;
  }
  double v = 0;
  // A decimal point, a letter, a doubled sign and a sign after the digits are each rejected.
  for (const char* bad : {"12.5", "1a", "--1", "1-"}) EXPECT_FALSE(FixedDigitValue(bad, 2, 4, true, v)) << bad;
  // A very long digit string is read from its first digits only.
  ASSERT_TRUE(FixedDigitValue(std::string(100000, '9'), 2, 4, true, v));
  EXPECT_NEAR(v, 99 + 9999999999.0 / 1e4, 1e-6);
}

}  // namespace
}  // namespace tf

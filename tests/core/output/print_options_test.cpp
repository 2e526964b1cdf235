#include <gtest/gtest.h>

#include "output/print_options.h"

namespace tf {
namespace {

constexpr double kDpi = 600;
constexpr double kPixelsPerMm = kDpi / 25.4;

// Printed width in mm of a board length, from the mapping of copy (1, 1).
double PrintedMm(const PrintOptions& o, int32_t length) {
  const PrintCopyMapping m = CopyMapping(o, kDpi, kDpi, length, 1000, 1, 1);
  return std::abs(m.DeviceX(length) - m.DeviceX(0)) / kPixelsPerMm;
}

TEST(PrintScale, BoardLengthFollowsDivisorAndCalibration) {
  struct Case {
    bool oneToOne;
    int position;
    double calibration;
    double expectedMm;  // for a 100 mm board
  };
  const Case cases[] = {
      {true, 20, 1.0, 100},                          // 1:1 ignores the scroll bar
      {true, 40, 1.0, 100},  {false, 20, 1.0, 100},  // position 20 = 100 %
      {false, 40, 1.0, 200}, {false, 2, 1.0, 10},   {false, 100, 1.0, 500}, {true, 20, 1.1, 110}, {true, 20, 0.8, 80},
  };
  for (const Case& c : cases) {
    PrintOptions o;
    o.oneToOne = c.oneToOne;
    o.scalePosition = c.position;
    o.calibrationX = c.calibration;
    // The device resolution per 10 mm is rounded to whole pixels (236 for 236.2 at 600 dpi).
    EXPECT_NEAR(PrintedMm(o, 10000), c.expectedMm, c.expectedMm * 0.002)
        << "1:1=" << c.oneToOne << " position " << c.position << " calibration " << c.calibration;
  }
  EXPECT_EQ(ScaleLabel(40), "200%");
  EXPECT_EQ(ScaleLabel(2), "10%");
}

TEST(PrintScale, CalibrationActsPerAxis) {
  PrintOptions o;
  o.calibrationY = 1.2;
  const PrintCopyMapping m = CopyMapping(o, kDpi, kDpi, 10000, 10000, 1, 1);
  EXPECT_NEAR(std::abs(m.DeviceX(10000) - m.DeviceX(0)) / kPixelsPerMm, 100, 0.2);
  EXPECT_NEAR(std::abs(m.DeviceY(-10000) - m.DeviceY(0)) / kPixelsPerMm, 120, 0.3);
  EXPECT_GT(m.DeviceY(-10000), m.DeviceY(0)) << "board y grows upwards, the page downwards";
}

TEST(PrintPlacement, CopiesMirrorAndSpacing) {
  const int32_t w = 5000, h = 3000;
  PrintOptions o;  // offset (-100, 100): the board starts 1 mm right of and below the printable corner
  o.tilesX = 2;
  o.tilesY = 2;
  o.spacingMm = 5;
  const PrintCopyMapping first = CopyMapping(o, kDpi, kDpi, w, h, 1, 1);
  const double s = first.ScaleX();
  EXPECT_NEAR(first.DeviceX(0), 100 * s, 1e-9);
  EXPECT_NEAR(first.DeviceY(0), 100 * -first.ScaleY(), 1e-9);
  const PrintCopyMapping right = CopyMapping(o, kDpi, kDpi, w, h, 2, 1);
  EXPECT_NEAR(right.DeviceX(0) - first.DeviceX(0), (w + 500) * s, 1e-9);
  const PrintCopyMapping below = CopyMapping(o, kDpi, kDpi, w, h, 1, 2);
  EXPECT_NEAR(below.DeviceY(0) - first.DeviceY(0), (h + 500) * -first.ScaleY(), 1e-9);

  // Mirrored: the board runs right to left, and both copies cover the very same strip of the sheet.
  o.mirror = true;
  const PrintCopyMapping m1 = CopyMapping(o, kDpi, kDpi, w, h, 1, 1);
  const PrintCopyMapping m2 = CopyMapping(o, kDpi, kDpi, w, h, 2, 1);
  EXPECT_LT(m1.DeviceX(w), m1.DeviceX(0));
  const double leftPlain = first.DeviceX(0), rightPlain = right.DeviceX(w);
  EXPECT_NEAR(std::min(m2.DeviceX(w), m1.DeviceX(w)), leftPlain, 1e-9);
  EXPECT_NEAR(std::max(m1.DeviceX(0), m2.DeviceX(0)), rightPlain, 1e-9);
  EXPECT_NEAR(m1.DeviceX(0) - m1.DeviceX(w), w * s, 1e-9);

  // A single mirrored copy starts from the right edge of the area the plain one covers.
  o.tilesX = 1;
  const PrintCopyMapping single = CopyMapping(o, kDpi, kDpi, w, h, 1, 1);
  EXPECT_NEAR(single.DeviceX(0), (w + 100) * s, 1e-9);
  EXPECT_NEAR(single.DeviceX(w), 100 * s, 1e-9);
}

TEST(PrintPlacement, ScaleChangeKeepsTheOffsetProportional) {
  PrintOptions o;
  o.offsetX = -300;
  o.offsetY = 600;
  ChangeScale(o, false, 40);  // a: 1 -> 0.5
  EXPECT_DOUBLE_EQ(o.offsetX, -150);
  EXPECT_DOUBLE_EQ(o.offsetY, 300);
  ChangeScale(o, false, 2);  // 0.5 -> 10
  EXPECT_DOUBLE_EQ(o.offsetX, -3000);
  ChangeScale(o, true, 2);
  EXPECT_DOUBLE_EQ(o.offsetX, -300);
  EXPECT_EQ(o.scalePosition, 2);
}

TEST(PrintPlacement, CentrePutsTheContentInTheMiddleOfThePrintableArea) {
  const int32_t w = 10000, h = 8000;
  ObjectList objects;
  objects.push_back(NewPad({2000, -3000}, kC1, kShapeRound, 100, 40));
  objects.push_back(NewPad({6000, -5000}, kS2, kShapeRound, 100, 40));  // not on a copper layer
  PrintOptions o;
  o.layers[kS2 - 1] = false;
  auto content = PrintContentRect(objects, o, w, h);
  ASSERT_TRUE(content);
  EXPECT_EQ(*content, (IntRect{1900, -3100, 2100, -2900})) << "only the printed layers count";

  const double pw = 200, ph = 280;  // printable area in mm
  for (bool mirror : {false, true}) {
    for (int tiles : {1, 3}) {
      o.mirror = mirror;
      o.tilesX = o.tilesY = tiles;
      o.spacingMm = 2.5;
      CentreOn(o, *content, w, h, pw, ph);
      double lo = 1e18, hi = -1e18, top = 1e18, bottom = -1e18;
      for (int i = 1; i <= tiles; ++i)
        for (int j = 1; j <= tiles; ++j) {
          const PrintCopyMapping m = CopyMapping(o, kDpi, kDpi, w, h, i, j);
          for (double x : {double(content->Left), double(content->Right)}) {
            lo = std::min(lo, m.DeviceX(x));
            hi = std::max(hi, m.DeviceX(x));
          }
          for (double y : {double(content->Top), double(content->Bottom)}) {
            top = std::min(top, m.DeviceY(y));
            bottom = std::max(bottom, m.DeviceY(y));
          }
        }
      // The page mapping rounds to 236 pixels per 10 mm; the centre is exact in those pixels.
      const double pxPerMm = 236 / 10.0;
      EXPECT_NEAR((lo + hi) / 2, pw / 2 * pxPerMm, 0.5) << "mirror " << mirror << " tiles " << tiles;
      EXPECT_NEAR((top + bottom) / 2, ph / 2 * pxPerMm, 0.5) << "mirror " << mirror << " tiles " << tiles;
    }
  }
  o.outline = true;
  EXPECT_EQ(*PrintContentRect(objects, o, w, h), (IntRect{0, -h, w, 0})) << "the outline centres the whole board";
  o.outline = false;
  o.layers = {};
  EXPECT_FALSE(PrintContentRect(objects, o, w, h));
}

TEST(PrintRendering, BackgroundFillOnlyWhenInvertAndGroundPlaneDisagree) {
  struct Case {
    bool invert;
    std::vector<int> planes;
    std::vector<int> printed;
    std::optional<uint32_t> fill;
  };
  PrintSettings s;
  s.K1 = 0x111111;
  s.K2 = 0x222222;
  s.I1 = 0x333333;
  const Case cases[] = {
      {false, {}, {kC1, kC2}, std::nullopt},
      {false, {kC2}, {kC1, kC2}, 0x222222},
      {false, {kC2}, {kC1}, std::nullopt},           // the plane's layer is not printed
      {true, {}, {kC1, kC2, kI1}, 0x111111},         // C1 comes last in I2, I1, C2, C1
      {true, {kC1}, {kC1, kC2, kI1}, std::nullopt},  // invert and a plane: neither alone holds
      {true, {kC2}, {kC1, kC2}, std::nullopt},       // both hold: no fill
      {true, {}, {kS1}, 0x000000},                   // inverted silkscreen alone still gets a dark sheet
      {false, {kI1, kC1}, {kI1, kC1, kC2}, 0x111111},
  };
  for (const Case& c : cases) {
    PrintOptions o;
    o.saved = s;
    o.invert = c.invert;
    o.layers = {};
    for (int l : c.printed) o.layers[size_t(l - 1)] = true;
    LayerContext layers;
    for (int l : c.planes) layers.groundPlane[size_t(l - 1)] = 1;
    EXPECT_EQ(PrintBackground(o, layers), c.fill) << "invert " << c.invert << " planes " << c.planes.size();
  }
}

TEST(PrintTexts, DrillPlanCalibrationAndInfo) {
  EXPECT_EQ(DrillPlanText(40, false), "0.80");
  EXPECT_EQ(DrillPlanText(62.5, false), "1.25");
  EXPECT_EQ(DrillPlanText(40, true), "31.5");  // 0.8 mm = 31.496 mil
  EXPECT_EQ(CalibrationValue("1.05"), 1.05);
  EXPECT_EQ(CalibrationValue("0,95"), 0.95);
  EXPECT_EQ(CalibrationValue("x"), 0);
  EXPECT_EQ(CalibrationValue(""), 0);
  EXPECT_EQ(CalibrationValue("1.1abc"), 0);
  EXPECT_TRUE(CalibrationInRange(0.8, 1.2));
  EXPECT_FALSE(CalibrationInRange(0.79999, 1));
  EXPECT_FALSE(CalibrationInRange(1, 1.20001));
  EXPECT_FALSE(CalibrationInRange(CalibrationValue("one"), 1));
  EXPECT_EQ(PrintInfoText("/tmp/a.tfl", "  Board 1 "), "/tmp/a.tfl [Board 1]");
  EXPECT_EQ(PrintTitle("a.tfl"), "Traceforge 5.0 - [a.tfl]");
}

}  // namespace
}  // namespace tf

/*
 * Checks the angle, rotation, rounding, spoke-mask and length-conversion helpers from
 * model/units.h against fixed values.
 */
#include <gtest/gtest.h>

#include "model/units.h"

using namespace tf;

TEST(Units, PointAngleAxesAndQuadrants) {
  // A point below the start, with y positive, gives 3π/2, so angles count as if y grew upward.
  EXPECT_DOUBLE_EQ(PointAngle({0, 0}, {0, 10}), 3 * kPi / 2);
  EXPECT_NEAR(PointAngle({0, 0}, {10, -10}), kPi / 4, 1e-12);
  EXPECT_DOUBLE_EQ(PointAngle({0, 0}, {10, 0}), 0);
  EXPECT_DOUBLE_EQ(PointAngle({0, 0}, {0, -10}), kPi / 2);
  EXPECT_DOUBLE_EQ(PointAngle({0, 0}, {-10, 0}), kPi);
  EXPECT_DOUBLE_EQ(PointAngle({3, 3}, {3, 3}), 0);
}

TEST(Units, RotateAndRound) {
  TFloatPoint r = RotatePoint({10, 0}, {0, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 10, 1e-6);
  // Both points round to (1, 3).
  EXPECT_TRUE(SamePoint({1.4f, 2.6f}, {0.6f, 3.4f}));
  EXPECT_FALSE(SamePoint({2.5f, 0}, {3.5f, 0}));  // ties to even: 2 and 4
}

TEST(Units, SpokeMasks) {
  // The masks act like 8 bits rotating with wrap: 0x81, bits 7 and 0, becomes 0x03, bits 0 and 1.
  EXPECT_EQ(RotateSpokesCW(0x81), 0x03);
  EXPECT_EQ(RotateSpokesCCW(0x03), 0x81);
  EXPECT_EQ(MirrorSpokesLR(0x02), 0x80);
  EXPECT_EQ(MirrorSpokesUD(0x01), 0x10);
  EXPECT_EQ(MirrorSpokesLR(0x11), 0x11);
}

TEST(Units, LengthDisplay) {
  // 80 units give 0.8 mm, that is 100 units per mm, and 0.8 / 0.0254 gives 31.496 mil.
  EXPECT_DOUBLE_EQ(UnitsToMm(80), 0.8);
  EXPECT_NEAR(UnitsToMil(80), 31.496, 1e-9);
}

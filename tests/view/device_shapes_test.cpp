/*
 * Checks that CapsulePolygon and CirclePolygon give exactly the points of a fresh trigonometric
 * computation. FreshCapsule and FreshCircle compute each shape anew, SameBits compares the two
 * results byte for byte, and a seeded random loop feeds both builders through thousands of shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "view/device_shapes.h"

namespace tf {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The points as computed from scratch for every shape.
DevicePolygon FreshCapsule(QPointF a, QPointF b, double r) {
  DevicePolygon out;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  // The first arc starts perpendicular to the a-to-b direction and sweeps half a turn around b,
  // and the second continues around a, giving 2n + 2 points.
  const double base = std::atan2(dy, dx) - kPi / 2;
  const int n = HalfCircleSteps(r);
  for (int i = 0; i <= n; ++i) {
    const double t = base + kPi * i / n;
    out.push_back(QPointF(b.x() + r * std::cos(t), b.y() + r * std::sin(t)));
  }
  for (int i = 0; i <= n; ++i) {
    const double t = base + kPi + kPi * i / n;
    out.push_back(QPointF(a.x() + r * std::cos(t), a.y() + r * std::sin(t)));
  }
  return out;
}

DevicePolygon FreshCircle(QPointF c, double r) {
  DevicePolygon out;
  const int n = 2 * HalfCircleSteps(r);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    out.push_back(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
  }
  return out;
}

bool SameBits(const DevicePolygon& a, const DevicePolygon& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(QPointF)) != 0) return false;
  return true;
}

// Remembered angles give the very points of a fresh computation, for repeated and new directions
// and sizes alike (more than the remembered slots, so slots are reused).
TEST(DeviceShapes, RememberedAnglesGiveTheFreshPointsBitForBit) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(-500, 2500), radius(0.2, 90);
  std::uniform_int_distribution<int> pick(0, 7);
  const QPointF steps[8] = {{10, 0}, {0, 10}, {7, 7}, {-7, 7}, {-10, 0}, {0, -10}, {3.3, -1.7}, {0.01, 40}};
  DevicePolygon got;
  for (int k = 0; k < 5000; ++k) {
    const QPointF a(pos(rng), pos(rng));
    // Two in three shapes step from a by one of eight fixed offsets times 1 to 5. Three in four
    // radii are half units from 0 to 45. So directions and sizes recur.
    const QPointF b = k % 3 ? a + steps[pick(rng)] * (1 + k % 5) : QPointF(pos(rng), pos(rng));
    const double r = k % 4 ? std::round(radius(rng)) / 2 : radius(rng);
    // got is reused, so points left from an earlier shape would show up as a size mismatch.
    CapsulePolygon(a, b, r, got);
    ASSERT_TRUE(SameBits(got, FreshCapsule(a, b, r))) << k;
    CirclePolygon(a, r, got);
    ASSERT_TRUE(SameBits(got, FreshCircle(a, r))) << k;
  }
}

}  // namespace
}  // namespace tf

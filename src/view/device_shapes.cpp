#include "view/device_shapes.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

int HalfCircleSteps(double r) {
  if (r <= 1) return 4;
  const double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / r));
  return std::clamp(int(std::ceil(kPi / step)), 4, 64);
}

void CirclePolygon(QPointF c, double r, DevicePolygon& out) {
  out.clear();
  const int n = 2 * HalfCircleSteps(r);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    out.push_back(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
  }
}

void CapsulePolygon(QPointF a, QPointF b, double r, DevicePolygon& out) {
  out.clear();
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double len = std::hypot(dx, dy);
  if (len < 1e-9) {
    CirclePolygon(a, r, out);
    return;
  }
  // Half circle around b from the left normal to the right one, then around a back again.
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
}

}  // namespace tf

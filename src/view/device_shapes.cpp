#include "view/device_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tf {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

int HalfCircleSteps(double r) {
  if (r <= 1) return 4;
  // Shapes of a board come in few sizes: the count is remembered per radius (the same bits give
  // the same count, so nothing changes but the time).
  struct Slot {
    double r = 0;
    int n = 0;
  };
  thread_local std::array<Slot, 64> remembered;
  uint64_t bits;
  std::memcpy(&bits, &r, sizeof bits);
  Slot& slot = remembered[(bits ^ (bits >> 29) ^ (bits >> 43)) % remembered.size()];
  if (slot.n != 0 && std::memcmp(&slot.r, &r, sizeof r) == 0) return slot.n;
  const double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / r));
  slot = {r, std::clamp(int(std::ceil(kPi / step)), 4, 64)};
  return slot.n;
}

namespace {

constexpr int kMaxHalfSteps = 64;

// cos and sin of the points' angles. Small pads and track segments of a zoomed-out board come in a
// few directions and sizes, so the values are remembered; each is computed by the very expression
// a direct computation uses, so the points stay the same to the last bit.
struct Turns {
  double base = 0;
  int n = 0;  // 0: unused
  double c[2 * (kMaxHalfSteps + 1)], s[2 * (kMaxHalfSteps + 1)];
};

// The capsule's two half circles: base + pi * i / n, then base + pi + pi * i / n (i = 0..n).
const Turns& CapsuleTurns(double base, int n) {
  constexpr size_t kSlots = 64;
  thread_local std::array<Turns, kSlots> remembered;
  uint64_t bits;
  std::memcpy(&bits, &base, sizeof bits);
  Turns& t = remembered[(bits ^ (bits >> 29) ^ (bits >> 47) ^ uint64_t(n) * 0x9E3779B9u) % kSlots];
  if (t.n == n && std::memcmp(&t.base, &base, sizeof base) == 0) return t;
  t.base = base;
  t.n = n;
  for (int i = 0; i <= n; ++i) {
    const double a = base + kPi * i / n;
    t.c[i] = std::cos(a);
    t.s[i] = std::sin(a);
  }
  for (int i = 0; i <= n; ++i) {
    const double a = base + kPi + kPi * i / n;
    t.c[n + 1 + i] = std::cos(a);
    t.s[n + 1 + i] = std::sin(a);
  }
  return t;
}

// A full circle of n points: 2 pi * i / n.
const Turns& CircleTurns(int n) {
  thread_local std::array<Turns, 2 * kMaxHalfSteps + 1> byCount;
  Turns& t = byCount[size_t(n)];
  if (t.n == n) return t;
  t.n = n;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    t.c[i] = std::cos(a);
    t.s[i] = std::sin(a);
  }
  return t;
}

}  // namespace

void CirclePolygon(QPointF c, double r, DevicePolygon& out) {
  out.clear();
  const int n = 2 * HalfCircleSteps(r);
  const Turns& t = CircleTurns(n);
  for (int i = 0; i < n; ++i) out.push_back(QPointF(c.x() + r * t.c[i], c.y() + r * t.s[i]));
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
  const Turns& t = CapsuleTurns(base, n);
  for (int i = 0; i <= n; ++i) out.push_back(QPointF(b.x() + r * t.c[i], b.y() + r * t.s[i]));
  for (int i = 0; i <= n; ++i) out.push_back(QPointF(a.x() + r * t.c[n + 1 + i], a.y() + r * t.s[n + 1 + i]));
}

}  // namespace tf

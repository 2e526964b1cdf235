/*
 * Geometry helpers on float board points, comparisons on coordinates rounded through RoundEven,
 * and bit rotation and mirroring of 8-bit spoke masks.
 */
#include "model/units.h"

#include <cmath>
#include <utility>

#include "util/rounding.h"

namespace tf {

double PointAngle(TFloatPoint a, TFloatPoint b) {
  double dx = double(b.x) - double(a.x);
  double dy = double(a.y) - double(b.y);  // y up: clockwise angles grow with downward movement
  if (dx == 0 && dy == 0) return 0;
  // Axis directions are returned exactly instead of through atan2; dx == 0 with dy < 0 gives
  // exactly 3π/2.
  if (dy == 0) return dx > 0 ? 0 : kPi;
  if (dx == 0) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
  double r = std::atan2(dy, dx);
  if (r < 0) r += 2 * kPi;
  // Keeps the result below 2π after the shift of a negative angle.
  if (r >= 2 * kPi) r -= 2 * kPi;
  return r;
}

TFloatPoint RotatePoint(TFloatPoint p, TFloatPoint c, double degrees) {
  double rad = degrees * kPi / 180.0;
  double s = std::sin(rad), co = std::cos(rad);
  double dx = double(p.x) - double(c.x), dy = double(p.y) - double(c.y);
  return {float(double(c.x) + dx * co - dy * s), float(double(c.y) + dx * s + dy * co)};
}

double PointDistance(TFloatPoint p, TFloatPoint q) {
  double dx = double(p.x) - double(q.x), dy = double(p.y) - double(q.y);
  return std::sqrt(dx * dx + dy * dy);
}

TFloatPoint Midpoint(TFloatPoint p, TFloatPoint q) {
  // Computed in double as q minus half of q - p, then narrowed to float.
  return {float(double(q.x) - (double(q.x) - double(p.x)) * 0.5),
          float(double(q.y) - (double(q.y) - double(p.y)) * 0.5)};
}

bool SamePoint(TFloatPoint p, TFloatPoint q) {
  // Points whose coordinates round to the same values under RoundEven count as the same.
  return RoundEven(p.x) == RoundEven(q.x) && RoundEven(p.y) == RoundEven(q.y);
}

// The tolerance applies to each axis separately, so the accepted area is a square.
bool NearPoint(TFloatPoint p, TFloatPoint q, int32_t tolerance) {
  return std::fabs(RoundEven(p.x) - RoundEven(q.x)) <= tolerance &&
         std::fabs(RoundEven(p.y) - RoundEven(q.y)) <= tolerance;
}

IntPoint RoundPoint(TFloatPoint p) { return {RoundI(p.x), RoundI(p.y)}; }

TFloatPoint ToFloatPoint(IntPoint p) { return {float(p.x), float(p.y)}; }

void NormalizeRect(IntRect& r) {
  if (r.Right < r.Left) std::swap(r.Left, r.Right);
  if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
}

// Rotates by one bit with wraparound: 0x81 becomes 0x03 clockwise.
uint8_t RotateSpokesCW(uint8_t m) { return uint8_t((m << 1) | (m >> 7)); }
uint8_t RotateSpokesCCW(uint8_t m) { return uint8_t((m >> 1) | (m << 7)); }

// Toggles both bits only when they differ, which swaps them.
static uint8_t SwapBits(uint8_t m, int a, int b) {
  int ba = (m >> a) & 1, bb = (m >> b) & 1;
  if (ba != bb) m ^= uint8_t((1 << a) | (1 << b));
  return m;
}

// LR keeps bits 0 and 4 and swaps 1↔7, 2↔6, 3↔5; UD keeps bits 2 and 6 and swaps 0↔4, 1↔3, 5↔7.
uint8_t MirrorSpokesLR(uint8_t m) { return SwapBits(SwapBits(SwapBits(m, 1, 7), 2, 6), 3, 5); }
uint8_t MirrorSpokesUD(uint8_t m) { return SwapBits(SwapBits(SwapBits(m, 0, 4), 1, 3), 5, 7); }

// The origin is in thousandths of a unit; p.x 1500 with origin.x 500000 gives (1500 − 500) / 100 =
// 10 mm. DisplayY subtracts the other way, flipping the sign.
double DisplayX(TFloatPoint p, IntPoint origin) { return (double(p.x) - origin.x / 1000.0) / 100.0; }
double DisplayY(TFloatPoint p, IntPoint origin) { return (origin.y / 1000.0 - double(p.y)) / 100.0; }

}  // namespace tf

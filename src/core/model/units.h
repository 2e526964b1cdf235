#pragma once
// Board units (1/100 mm), the point types and the small geometry helpers every module shares.
#include <cstddef>
#include <cstdint>

namespace tf {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kMilPerMm = 39.37;

struct TFloatPoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

// Integer rectangle in board units; after NormalizeRect Top <= Bottom (y grows upwards, so Top is
// the smaller y).
struct IntRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

double PointAngle(TFloatPoint a, TFloatPoint b);  // radians in [0, 2pi), clockwise from +x
TFloatPoint RotatePoint(TFloatPoint p, TFloatPoint c, double degrees);  // counter-clockwise
double PointDistance(TFloatPoint p, TFloatPoint q);
TFloatPoint Midpoint(TFloatPoint p, TFloatPoint q);
bool SamePoint(TFloatPoint p, TFloatPoint q);
bool NearPoint(TFloatPoint p, TFloatPoint q, int32_t tolerance);
IntPoint RoundPoint(TFloatPoint p);
TFloatPoint ToFloatPoint(IntPoint p);
template <class Points>
TFloatPoint EdgeMidpoint(const Points& points, size_t i) {
  const TFloatPoint& a = points[i];
  const TFloatPoint& b = points[(i + 1) % points.size()];
  return Midpoint(a, b);
}
void NormalizeRect(IntRect& r);

uint8_t RotateSpokesCW(uint8_t m);
uint8_t RotateSpokesCCW(uint8_t m);
uint8_t MirrorSpokesLR(uint8_t m);
uint8_t MirrorSpokesUD(uint8_t m);

// Length conversions.
inline double MmToUnits(double mm) { return mm * 100.0; }
inline double InchToUnits(double inch) { return inch * 2540.0; }
inline double UnitsToMm(double units) { return units / 100.0; }
inline double UnitsToMil(double units) { return units / 100.0 * kMilPerMm; }

// Displayed position of a board point relative to the origin (given in 1/1000 board unit), in mm;
// displayed y grows downwards.
double DisplayX(TFloatPoint p, IntPoint origin);
double DisplayY(TFloatPoint p, IntPoint origin);

}  // namespace tf

#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace tf {

// Round to nearest, ties to even, as every integer conversion of the program does.
inline double RoundEven(double v) { return std::nearbyint(v); }

inline int32_t RoundI(double v) {
  double r = std::nearbyint(v);
  if (!(r >= double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
  if (r > double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(r);
}

inline int64_t RoundL(double v) {
  double r = std::nearbyint(v);
  if (!(r >= -9.2e18)) return std::numeric_limits<int64_t>::min();
  if (r > 9.2e18) return std::numeric_limits<int64_t>::max();
  return int64_t(r);
}

// Integer division rounding down / up, for b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

}  // namespace tf

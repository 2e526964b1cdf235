#pragma once
// Hatch lines of a hatched zone. The screen and the Gerber writer both draw these, so a hatched
// zone looks the same on screen as on the manufactured board.
#include <cstdint>
#include <vector>

#include "model/objekt.h"

namespace tf {

struct HatchSegment {
  IntPoint a;
  IntPoint b;
  friend bool operator==(const HatchSegment&, const HatchSegment&) = default;
};

// Spacing of a hatched zone drawn with the given outline pen width: twice the pen width when
// Option2 is set, else Param; never below 10 units.
int32_t HatchSpacing(const TObjekt& zone, int32_t penWidth);

// The vertical lines first (each running upwards), then the horizontal ones (each running to the
// right), for the polygon through `points` (closed back to the first) and spacing `s`. With a
// window (board units), only the lines and parts of lines within it: what a picture of that area
// shows, however large the zone.
std::vector<HatchSegment> HatchLines(const std::vector<TFloatPoint>& points, int32_t s,
                                     const IntRect* window = nullptr);
inline std::vector<HatchSegment> HatchLines(const TObjekt& zone, int32_t s, const IntRect* window = nullptr) {
  return HatchLines(zone.Points, s, window);
}
// How many scanlines cross the zone's box in both directions: each gives at least one line, so
// this bounds the output from below before any line is made.
int64_t HatchScanlines(const std::vector<TFloatPoint>& points, int32_t s);

}  // namespace tf

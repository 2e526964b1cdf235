#pragma once
// Numbers in an object that no geometry can use: not finite, or beyond what the region engine
// holds. Such an object would be drawn, checked and exported clamped (a 21 km aperture), so
// readers leave it out and say so instead.
#include <string>
#include <vector>

#include "model/objekt.h"

namespace tf {

// The name of the first damaged field of `o` ("Pos", "Size1", "Size2", "Width", "Clearance",
// "Points", "Strokes"), or nullptr when every number the kind uses is usable.
const char* DamagedNumber(const TObjekt& o);

struct LeftOutObject {
  size_t index;       // 0-based position in the list as it was read
  int kind;
  std::string field;  // as DamagedNumber names it
};

// Removes every object with a damaged number from `list` (unlinking it) and tells which.
std::vector<LeftOutObject> LeaveOutDamaged(ObjectList& list);

}  // namespace tf

#pragma once
// Pairs of boxes that overlap or come close, found in one sweep along x.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/region.h"

namespace tf {

struct VertexBox {
  Region::Vertex lo, hi;  // in the regions' vertex units
  uint32_t id;
};

// Calls pair(a, b) once for every two boxes less than `reach` apart on both axes: reach 0 finds
// boxes that overlap with positive area. Sorts the boxes.
template <typename Pair>
void ForEachClosePair(std::vector<VertexBox>& boxes, int64_t reach, Pair pair) {
  std::sort(boxes.begin(), boxes.end(), [](const VertexBox& a, const VertexBox& b) { return a.lo.X < b.lo.X; });
  for (size_t i = 0; i < boxes.size(); ++i) {
    const VertexBox& a = boxes[i];
    for (size_t j = i + 1; j < boxes.size() && boxes[j].lo.X < a.hi.X + reach; ++j) {
      const VertexBox& b = boxes[j];
      if (a.lo.X < b.hi.X + reach && b.lo.Y < a.hi.Y + reach && a.lo.Y < b.hi.Y + reach) pair(a, b);
    }
  }
}

}  // namespace tf

#pragma once
// The vertex graph of the milling polygons (coordinates in hundredths of a board unit) and the
// tracing of closed contours by always taking the leftmost turn.
#include <cstdint>
#include <functional>
#include <vector>

#include "output/milling_polygons.h"

namespace tf {

struct MillVertex {
  int32_t x = 0, y = 0;
  std::vector<uint32_t> next;  // successors; next[0] is the following vertex of the same polygon
  uint32_t prev = 0;           // previous vertex of the same polygon
};

struct MillGraph {
  std::vector<MillVertex> vertices;
};

// Polygons must already run clockwise. `progress` gets values in [0, 1] of each stage.
MillGraph BuildVertexGraph(std::vector<MillPolygon> polygons, const std::function<void(int stage, double)>& progress = {});

// Traces every closed contour; contours are returned in board units (graph coordinates / 100).
std::vector<MillPolygon> TraceContours(const MillGraph& g, const std::function<bool()>& cancelled = {});

}  // namespace tf

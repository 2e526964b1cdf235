#pragma once
// The autorouter's grid: obstacle classification, the ring-wise wave expansion and the sideways
// repair of segments that come too close to copper.
#include <vector>

#include "connect/autorouter.h"

namespace tf::router {

inline constexpr int32_t kUnclassified = -3;
inline constexpr int32_t kCoarse = -4;
inline constexpr int32_t kBlocked = -2;
inline constexpr int32_t kFree = -1;

struct Window {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // cells, inclusive
  friend bool operator==(const Window&, const Window&) = default;
};

class Grid {
 public:
  Grid(int32_t pitch, int32_t maxCol, int32_t maxRow, const Region& obstacles);
  std::vector<int32_t>& Cells() { return cells_; }
  int32_t& At(int32_t x, int32_t y) { return cells_[size_t(y) * kRouterGridSize + size_t(x)]; }
  // Classifies the window's cells and expands the wave from source; true when target was reached.
  bool Search(const Window& w, Cell source, Cell target);

 private:
  void Classify(const Window& w);
  void CollectRing(Cell source, int32_t f);
  bool RunRing(Cell target);
  const int32_t pitch_, maxCol_, maxRow_;
  const Region& obstacles_;
  IntRect obstacleBox_;
  std::vector<int32_t> cells_;
  std::vector<int32_t> ringStamp_;  // which ring a cell was collected in
  std::vector<int32_t> ringIndex_;
  std::vector<Cell> ring_;
  int32_t stamp_ = 0;
  Window classified_{0, 0, -1, -1};  // bounding box of every classified cell
  bool anyClassified_ = false;
};

// Moves the inner segments of the trace sideways until their clearance test tracks miss the
// obstacles; false when a segment cannot be cleared or the last one touches.
bool RepairClearance(std::vector<IntPoint>& points, const Region& obstacles, int32_t testWidth, int32_t clearance,
                     uint8_t layer, const ViewMapping& view);

}  // namespace tf::router

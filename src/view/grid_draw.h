#pragma once
// Drawing of the grid, with every n-th line marked and the axes through the coordinate origin.
#include <cstdint>

#include <QPainter>
#include <QRect>

#include "model/projekt.h"
#include "view/view_mapping.h"

namespace tf {

// One grid line: board coordinate and pen width in board units (0 = one pixel).
struct GridLine {
  int32_t at = 0;
  int32_t penWidth = 0;
  friend bool operator==(const GridLine&, const GridLine&) = default;
};
struct GridLines {
  std::vector<GridLine> horizontal;  // y values
  std::vector<GridLine> vertical;    // x values
  bool drawn = false;                // false when the lines would be closer than four pixels
};

// The lines that meet the board clip rectangle `clip` (whole units, Top <= Bottom) at `zoom`.
GridLines ComputeGridLines(const BoardSettings& board, double zoom, int marking, const IntRect& clip);
// Grid colour brightened for the origin axes (red and green +60, blue +80, capped at 255).
uint32_t OriginAxisColor(uint32_t gridColor);

void DrawGrid(QPainter& p, const DeviceMap& map, const BoardSettings& board, int marking, uint32_t gridColor,
              const QRect& deviceClip);

}  // namespace tf

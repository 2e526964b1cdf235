/*
 * Tests the object's normalized bounding rectangle for strict overlap with the board, x 0..SizeX,
 * y -SizeY..0; touching an edge only counts as outside.
 */
#include "model/board_area.h"

#include "model/geometry.h"

namespace tf {

bool OutsideBoard(const TObjekt& o, const BoardSettings& s) {
  const LayerContext layers = s.Layers();
  IntRect r = BoundingRect(o, {&layers, false});
  NormalizeRect(r);
  const bool overlaps = r.Left < s.SizeX && r.Right > 0 && r.Top < 0 && r.Bottom > -s.SizeY;
  return !overlaps;
}

}  // namespace tf

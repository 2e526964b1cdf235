#include "edit/macro_drop.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"

namespace tf {

namespace {

// Keeps `v` within [lo, hi]; a limited value stays on the grid, rounded to the inside.
double KeepWithin(double v, double lo, double hi, double grid, bool ctrl) {
  const bool snap = !ctrl && grid > 0;
  if (v < lo) v = snap ? std::ceil(lo / grid) * grid : lo;
  if (v > hi) v = snap ? std::floor(hi / grid) * grid : hi;
  return v;
}

}  // namespace

IntPoint MacroDropPoint(const ObjectList& preview, TFloatPoint snapped, const BoardSettings& board, bool ctrl) {
  if (preview.empty()) return RoundPoint(snapped);
  IntRect r = BoundingRect(*preview.front());
  for (const auto& o : preview) {
    const IntRect b = BoundingRect(*o);
    r = {std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right), std::max(r.Bottom, b.Bottom)};
  }
  // The macro's bounds moved to the point must lie within x 0..W and y -H..0.
  const double x = KeepWithin(snapped.x, -double(r.Left), double(board.SizeX) - r.Right, board.GridStep, ctrl);
  const double y = KeepWithin(snapped.y, -double(board.SizeY) - r.Top, -double(r.Bottom), board.GridStep, ctrl);
  return RoundPoint(TFloatPoint{float(x), float(y)});
}

}  // namespace tf

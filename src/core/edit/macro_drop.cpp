#include "edit/macro_drop.h"

#include <algorithm>

#include "edit/tools/snap.h"
#include "model/geometry.h"

namespace tf {

IntPoint MacroDropPoint(const ObjectList& preview, TFloatPoint snapped, const BoardSettings& board, bool ctrl) {
  if (preview.empty()) return RoundPoint(snapped);
  IntRect r = BoundingRect(*preview.front());
  for (const auto& o : preview) {
    const IntRect b = BoundingRect(*o);
    r = {std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right), std::max(r.Bottom, b.Bottom)};
  }
  return RoundPoint(KeepOnBoard(snapped, r, board.SizeX, board.SizeY, board.GridStep, ctrl));
}

}  // namespace tf

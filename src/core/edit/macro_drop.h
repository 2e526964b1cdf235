#pragma once
// Where a macro dragged over the drawing area lands: its anchor on the grid point under the mouse,
// moved back so that the whole macro stays on the board.
#include "model/projekt.h"

namespace tf {

// `snapped` is the grid point under the mouse (the plain point with Ctrl); the preview's
// coordinates are relative to its anchor.
IntPoint MacroDropPoint(const ObjectList& preview, TFloatPoint snapped, const BoardSettings& board, bool ctrl);

}  // namespace tf

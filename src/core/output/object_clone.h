#pragma once
// Exact copies of board objects for outputs that must not touch the board: unlike the clipboard
// copy, zone vertices keep their fractions, and links are dropped.
#include "model/projekt.h"

namespace tf {

std::unique_ptr<TObjekt> CloneObject(const TObjekt& o);
ObjectList CloneObjects(const ObjectList& list);

// The objects as the CAM-origin option sees them: moved so that the board's coordinate origin
// becomes (0, 0) of the output, i.e. by (-origin x, -(origin y + board height)), origin in 1/1000
// board unit.
ObjectList CamOriginObjects(const TPlatine& board);

}  // namespace tf

#pragma once
// Whether an object still lies on its board: objects entirely outside are dropped when saving and
// by the delete-outside command.
#include "model/projekt.h"

namespace tf {

// True when the object's bounding rectangle shares no interior with the board rectangle
// (0, 0)-(W, -H); an object overlapping the edge is on the board.
bool OutsideBoard(const TObjekt& o, const BoardSettings& board);

}  // namespace tf

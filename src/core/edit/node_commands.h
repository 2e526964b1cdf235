#pragma once
// The node menu's commands on one point of a track or zone: remove, insert, snap one or all
// points to the grid, and split a track in two. Each records one undo step.
#include <cstdint>

#include "model/projekt.h"

namespace tf {

// A track keeps at least 2 points, a zone at least 3.
bool CanRemoveNode(const TObjekt& o);
// Only a track splits, and only at a node between its ends.
bool CanSplitAt(const TObjekt& o, int node);

// Each returns false (and changes nothing) when the object or node does not exist or the rule
// above forbids the command.
bool RemoveNode(TProjekt& p, int object, int node);
// Inserts before `node` the midpoint of the node and its predecessor, or for node 0 a point
// 2.54 mm left of and above it; snapped to the grid.
bool InsertNode(TProjekt& p, int object, int node);
bool AlignNodeToGrid(TProjekt& p, int object, int node);
bool AlignAllNodesToGrid(TProjekt& p, int object);
// The track keeps points 0..node; a new track (after the last object) gets the others from the
// end backwards and then the node itself, with the track's width, layer and keep-out flag and
// the given clearance.
bool SplitTrack(TProjekt& p, int object, int node, int32_t clearance);

}  // namespace tf

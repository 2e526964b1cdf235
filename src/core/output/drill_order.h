#pragma once
// The order in which holes are drilled: nearest neighbour from a start point.
#include <vector>

#include "model/objekt.h"

namespace tf {

// Exchanges into the first place the pad nearest to `start`, then into each next place the pad
// nearest to the one before it among those not yet placed. Distances are Euclidean on the pad
// centres; on equal distances the candidate earliest in the current order wins. A bucket grid
// keeps this near-linear for evenly spread holes.
void NearestNeighbourOrder(std::vector<const TObjekt*>& pads, TFloatPoint start);

}  // namespace tf

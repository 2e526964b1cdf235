#pragma once
// The rubber bands of the nets: per net a minimal spanning tree by distance between its pads,
// over the clusters copper does not join yet (pads already joined by copper get no band).
#include <string>
#include <utility>
#include <vector>

#include "model/projekt.h"

namespace tf {

struct BandResult {
  int bands = 0;  // connections drawn
  int nets = 0;   // nets with at least two pads
  std::vector<std::pair<std::string, std::string>> shorts;  // nets copper joins, each pair once
  bool changed = false;  // the bands differ from the ones before
};

// Replaces the connections between pads with nets by the nets' spanning trees; connections a
// user drew to pads without a net stay.
BandResult RebandNets(ObjectList& objects, const BoardSettings& board);

}  // namespace tf

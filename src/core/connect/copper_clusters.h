#pragma once
// The board's copper split into electrically connected clusters (the continuity walk run from
// every pad that is not reached yet), for the checks and tools that compare copper with nets.
#include <string>
#include <vector>

#include "model/projekt.h"

namespace tf {

// Cluster number per object position; -1 for objects no walk reached (off copper). With
// `padsOnly`, walks start only at pads with a net; other copper gets a cluster only when such a
// walk reaches it. The selection is left as it was.
std::vector<int> CopperClusters(ObjectList& objects, const BoardSettings& board, bool padsOnly = true);

// The nets of the selected pads (what the test probe reached), each once, sorted.
std::vector<std::string> SelectedNets(const ObjectList& objects);

}  // namespace tf

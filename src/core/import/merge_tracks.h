#pragma once
// Joins imported track segments into polylines and arc pieces into longer arcs.
#include "model/objekt.h"

namespace tf {

// Tracks of one layer and width that share an end point are joined onto the earlier track; arcs of
// one centre and radii that continue each other are joined likewise. The absorbed objects are
// deleted (their copper is held by the object they were joined onto). Returns how many were.
size_t MergeImportedTracks(ObjectList& list);

}  // namespace tf

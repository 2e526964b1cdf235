#pragma once
// Electrical connectivity: which objects a start object reaches through overlapping copper on a
// common layer, through-plated pads and the ground planes.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "connect/ground_plane.h"
#include "model/projekt.h"

namespace tf {

struct WalkOptions {
  // Objects the walk must not enter (the design rule check passes those it has already netted).
  std::function<bool(const TObjekt&)> exclude;
  // Compare the current object with every object of the board in list order instead of asking the
  // spatial index; same result, kept as the reference the index is checked against.
  bool plain = false;
  // When set, receives the list positions of the objects the walk selected.
  std::vector<size_t>* reached = nullptr;
  // The objects this walk reaches are left out of every later walk over the same cache (the
  // design rule check excludes objects that already have a net).
  bool retireReached = false;
};

// What one command keeps while it walks a board: each object's bounding rectangle and regions,
// the spatial index and the ground planes. The objects' geometry must not change while it lives;
// their Selected flags are the walk's marks.
class ContinuityCache {
 public:
  ContinuityCache(ObjectList& objects, const BoardSettings& board);
  ~ContinuityCache();
  ContinuityCache(const ContinuityCache&) = delete;
  ContinuityCache& operator=(const ContinuityCache&) = delete;

  ObjectList& Objects() { return objects_; }
  const BoardSettings& Board() const { return board_; }

 private:
  friend struct ContinuityWalk;
  struct Data;
  ObjectList& objects_;
  BoardSettings board_;
  std::unique_ptr<Data> data_;
};

// Selects the object at `start` and every object electrically connected to it. Objects that are
// already selected count as reached and are not walked through, so callers clear the selection
// first. Returns how many objects the walk selected.
size_t MarkConnected(ContinuityCache& cache, size_t start, const WalkOptions& options = {});
// The same with caches made for this one walk.
size_t MarkConnected(ObjectList& objects, const BoardSettings& board, size_t start, const WalkOptions& options = {});

// The test probe: deselects everything, then, when `hit` (the object picked under the mouse on the
// copper layers, or -1) is a copper object that is not a keep-out area, selects its net.
// Returns how many objects are selected.
size_t TestProbe(ObjectList& objects, const BoardSettings& board, int hit);

// Whether two bounding rectangles overlap with positive area.
bool RectsOverlap(const IntRect& a, const IntRect& b);

}  // namespace tf

#pragma once
// An R-tree of rectangles with ids: the pair searches of the checks and the picking of the editor.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/units.h"

namespace tf {

class RectIndex {
 public:
  RectIndex();
  ~RectIndex();
  RectIndex(RectIndex&&) noexcept;
  RectIndex& operator=(RectIndex&&) noexcept;
  void Build(const std::vector<std::pair<IntRect, uint32_t>>& entries);
  // Ids of the entries whose boxes meet r (touching included), ascending.
  std::vector<uint32_t> Query(const IntRect& r) const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

}  // namespace tf

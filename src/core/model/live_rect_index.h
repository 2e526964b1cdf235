#pragma once
// A packed R-tree of rectangles whose entries can be switched off and on again. Each node knows how
// many live entries it holds, so a search skips every subtree whose entries were all switched off:
// a walk that switches off what it has reached, or a pair search that switches off what it has
// paired, asks about each entry a bounded number of times even when thousands lie on one spot.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/units.h"
#include "util/work_meter.h"

namespace tf {

class LiveRectIndex {
 public:
  LiveRectIndex() = default;
  // Ids must be below `idCount`; every entry starts live.
  LiveRectIndex(const std::vector<std::pair<IntRect, uint32_t>>& entries, size_t idCount);

  bool Contains(uint32_t id) const { return id < slot_.size() && slot_[id] != kNone; }
  bool Live(uint32_t id) const { return Contains(id) && live_[0][slot_[id]] != 0; }
  void SwitchOff(uint32_t id) { Change(id, false); }
  void SwitchOn(uint32_t id) { Change(id, true); }

  // Calls visit(id) for every live entry whose rectangle meets r (touching included), in no
  // particular order, until visit returns false.
  template <typename Visit>
  void ForEachLive(IntRect r, Visit visit) const {
    if (boxes_.empty() || boxes_.back().empty()) return;
    NormalizeRect(r);
    Search(boxes_.size() - 1, 0, r, visit);
  }

 private:
  static constexpr size_t kFan = 16;
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Box {
    int32_t l, t, r, b;  // normalised
  };
  static bool Meets(const Box& a, const IntRect& q) { return a.l <= q.Right && q.Left <= a.r && a.t <= q.Bottom && q.Top <= a.b; }

  template <typename Visit>
  bool Search(size_t level, size_t node, const IntRect& q, Visit& visit) const {
    work::Step();
    if (!live_[level][node] || !Meets(boxes_[level][node], q)) return true;
    if (level == 0) return visit(ids_[node]);
    const size_t end = std::min(boxes_[level - 1].size(), (node + 1) * kFan);
    for (size_t c = node * kFan; c < end; ++c)
      if (!Search(level - 1, c, q, visit)) return false;
    return true;
  }
  void Change(uint32_t id, bool on);

  std::vector<std::vector<Box>> boxes_;      // per level, leaves (the entries) first
  std::vector<std::vector<uint32_t>> live_;  // live entries below each node
  std::vector<uint32_t> ids_;                // per leaf
  std::vector<uint32_t> slot_;               // leaf of each id, kNone when absent
};

}  // namespace tf

/*
 * Builds the tree's levels once and afterwards only adjusts the live counts. Node i of a level has
 * parent i / kFan on the next level up, a layout that both Change and Search rely on.
 */
#include "model/live_rect_index.h"

#include <algorithm>
#include <cmath>

namespace tf {

// Packs leaves by doubled centres, kept as 64-bit sums: they are sorted by x, then by y within
// slices of kFan·⌈√pages⌉ leaves. For example, 1000 entries make 63 pages and slices of 128. Every
// id must be below idCount, because slot_[id] is written directly.
LiveRectIndex::LiveRectIndex(const std::vector<std::pair<IntRect, uint32_t>>& entries, size_t idCount)
    : slot_(idCount, kNone) {
  if (entries.empty()) return;
  // Sort-tile-recursive packing: vertical slices by x centre, each sorted by y centre.
  std::vector<std::pair<Box, uint32_t>> leaves;
  leaves.reserve(entries.size());
  for (auto [r, id] : entries) {
    NormalizeRect(r);
    leaves.push_back({Box{r.Left, r.Top, r.Right, r.Bottom}, id});
  }
  auto cx = [](const Box& b) { return int64_t(b.l) + b.r; };
  auto cy = [](const Box& b) { return int64_t(b.t) + b.b; };
  std::sort(leaves.begin(), leaves.end(), [&](const auto& a, const auto& b) { return cx(a.first) < cx(b.first); });
  const size_t pages = (leaves.size() + kFan - 1) / kFan;
  const size_t sliceSize = kFan * size_t(std::ceil(std::sqrt(double(pages))));
  for (size_t s = 0; s < leaves.size(); s += sliceSize) {
    auto end = leaves.begin() + long(std::min(leaves.size(), s + sliceSize));
    std::sort(leaves.begin() + long(s), end, [&](const auto& a, const auto& b) { return cy(a.first) < cy(b.first); });
  }
  boxes_.emplace_back();
  live_.emplace_back(leaves.size(), 1);
  for (size_t k = 0; k < leaves.size(); ++k) {
    boxes_[0].push_back(leaves[k].first);
    ids_.push_back(leaves[k].second);
    slot_[leaves[k].second] = uint32_t(k);
  }
  // A parent's box unites up to kFan consecutive children, and its count sums theirs. Each new
  // level is built completely before push_back, which may move the vectors that below and
  // liveBelow refer to.
  while (boxes_.back().size() > 1) {
    const std::vector<Box>& below = boxes_.back();
    const std::vector<uint32_t>& liveBelow = live_.back();
    std::vector<Box> level;
    std::vector<uint32_t> live;
    for (size_t c = 0; c < below.size(); c += kFan) {
      Box u = below[c];
      uint32_t n = 0;
      for (size_t k = c; k < std::min(below.size(), c + kFan); ++k) {
        u = {std::min(u.l, below[k].l), std::min(u.t, below[k].t), std::max(u.r, below[k].r), std::max(u.b, below[k].b)};
        n += liveBelow[k];
      }
      level.push_back(u);
      live.push_back(n);
    }
    boxes_.push_back(std::move(level));
    live_.push_back(std::move(live));
  }
}

// Ignores unknown ids and requests for the state an entry already has, so each leaf counts 0 or 1.
// Otherwise every count on the path from the leaf to the root moves by one.
void LiveRectIndex::Change(uint32_t id, bool on) {
  if (!Contains(id)) return;
  size_t node = slot_[id];
  if ((live_[0][node] != 0) == on) return;
  for (size_t level = 0; level < live_.size(); ++level, node /= kFan) live_[level][node] += on ? 1u : uint32_t(-1);
}

}  // namespace tf

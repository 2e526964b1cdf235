/*
 * Builds one LiveRectIndex per bucket: one bucket per copper layer plus one for objects whose
 * Layer is invalid, and enters each entry into every bucket its mask sets. The masks are kept per
 * id so that ForEachLive can report a pair only from their first shared bucket; switching an id
 * off or on reaches every tree.
 */
#include "connect/layer_rect_index.h"

namespace tf {

uint8_t LayerRectIndex::Mask(const TObjekt& o) {
  uint8_t m = 0;
  for (int layer = 1; layer <= kLayerCount; ++layer)
    if (OnLayer(o, layer)) m |= uint8_t(1u << (layer - 1));
  // Bit kLayerCount marks a Layer outside 1..kLayerCount, which puts the object in the last bucket
  // as well.
  if (o.Layer < 1 || o.Layer > kLayerCount) m |= uint8_t(1u << kLayerCount);
  return m;
}

LayerRectIndex::LayerRectIndex(const ObjectList& objects, const std::vector<std::pair<IntRect, uint32_t>>& entries)
    : masks_(objects.size(), 0) {
  std::array<std::vector<std::pair<IntRect, uint32_t>>, kBuckets> per;
  for (const auto& e : entries) {
    const uint8_t m = masks_[e.second] = Mask(*objects[e.second]);
    for (size_t b = 0; b < kBuckets; ++b)
      if (m & (1u << b)) per[b].push_back(e);
  }
  for (size_t b = 0; b < kBuckets; ++b) trees_[b] = LiveRectIndex(per[b], objects.size());
}

void LayerRectIndex::SwitchOff(uint32_t id) {
  for (LiveRectIndex& t : trees_) t.SwitchOff(id);
}

void LayerRectIndex::SwitchOn(uint32_t id) {
  for (LiveRectIndex& t : trees_) t.SwitchOn(id);
}

bool LayerRectIndex::Live(uint32_t id) const {
  for (const LiveRectIndex& t : trees_)
    if (t.Live(id)) return true;
  return false;
}

}  // namespace tf

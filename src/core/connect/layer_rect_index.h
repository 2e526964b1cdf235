#pragma once
// The pair searches of continuity and the copper check: one LiveRectIndex per layer (a
// through-plated pad sits in every copper layer's), so objects on other layers are never visited,
// and each object is met once per search even where several layers are shared.
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/live_rect_index.h"
#include "model/objekt.h"

namespace tf {

class LayerRectIndex {
 public:
  LayerRectIndex() = default;
  // Entries are (rectangle, list position in `objects`).
  LayerRectIndex(const ObjectList& objects, const std::vector<std::pair<IntRect, uint32_t>>& entries);

  void SwitchOff(uint32_t id);
  void SwitchOn(uint32_t id);
  bool Live(uint32_t id) const;

  // Calls visit(id) once for each live entry meeting r that lies on a layer of `s` (or, for
  // objects on no valid layer, on the same kind of invalid layer), until visit returns false;
  // callers still ask SharesLayer.
  template <typename Visit>
  void ForEachLive(const TObjekt& s, const IntRect& r, Visit visit) const {
    const uint8_t mine = Mask(s);
    bool going = true;
    for (size_t b = 0; b < kBuckets && going; ++b) {
      if (!(mine & (1u << b))) continue;
      trees_[b].ForEachLive(r, [&](uint32_t id) {
        // A pair on several common layers is reported from the first of them only.
        if (size_t(std::countr_zero(unsigned(mine & masks_[id]))) == b) going = visit(id);
        return going;
      });
    }
  }

 private:
  static constexpr size_t kBuckets = kLayerCount + 1;  // the layers, and one for invalid layers
  static uint8_t Mask(const TObjekt& o);
  std::array<LiveRectIndex, kBuckets> trees_;
  std::vector<uint8_t> masks_;  // per id
};

}  // namespace tf

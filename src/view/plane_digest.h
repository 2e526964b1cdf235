#pragma once
// A 64-bit digest of the object fields the ground-plane view is drawn from, so a picture of the
// plane can tell whether the objects under it changed without being told.
#include <cstdint>
#include <vector>

#include "model/objekt.h"

namespace tf {

class PlaneDigestBuilder {
 public:
  // Geometry, kind, layer and the clearance and spoke fields; not the selection or marks.
  void Add(const TObjekt& o);
  uint64_t Value() const { return h_; }

 private:
  void Mix(uint64_t v);
  void MixPoints(const std::vector<TFloatPoint>& pts);
  uint64_t h_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace tf

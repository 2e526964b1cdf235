/*
 * Folds object fields into a running 64-bit hash: each word is xored into the state, multiplied by
 * an odd constant, then mixed with its own high bits. Floats enter by their bit pattern, and pairs
 * of 32-bit values are packed into one word. The mix depends on order, so the same objects added
 * in a different order give a different value.
 */
#include "view/plane_digest.h"

#include <cstring>

namespace tf {

namespace {

// Using the bit pattern makes equal-valued floats with different encodings, such as 0.0 and −0.0,
// give different digests.
uint64_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Only lo's low 32 bits are kept, so each half stays in its own half of the word.
uint64_t Pair(uint64_t lo, uint64_t hi) { return (lo & 0xFFFFFFFFull) | (hi << 32); }

}  // namespace

void PlaneDigestBuilder::Mix(uint64_t v) {
  h_ = (h_ ^ v) * 0xFF51AFD7ED558CCDull;
  h_ ^= h_ >> 29;
}

void PlaneDigestBuilder::MixPoints(const std::vector<TFloatPoint>& pts) {
  // Mixing the count first separates point lists that would otherwise run together, such as [a][b]
  // and [a b].
  Mix(pts.size());
  for (const TFloatPoint& p : pts) Mix(Pair(Bits(p.x), Bits(p.y)));
}

void PlaneDigestBuilder::Add(const TObjekt& o) {
  Mix(uint64_t(o.Kind) | uint64_t(o.Layer) << 8 | uint64_t(o.Shape) << 16 | uint64_t(o.Via) << 24 |
      uint64_t(o.Filled) << 32 | uint64_t(o.Option1) << 40 | uint64_t(o.KeepOut) << 48 | uint64_t(o.Ghost) << 56);
  Mix(Pair(uint64_t(o.Closed) | uint64_t(o.Option2) << 8, uint32_t(o.Spokes)));
  Mix(Pair(Bits(o.Pos.x), Bits(o.Pos.y)));
  Mix(Pair(Bits(o.Size1), Bits(o.Size2)));
  Mix(Pair(uint32_t(o.Width), uint32_t(o.Clearance)));
  Mix(uint32_t(o.Param));
  MixPoints(o.Points);
  Mix(o.Strokes.size());
  for (const auto& s : o.Strokes) {
    // Null strokes add nothing, but the stroke count mixed above still includes them.
    if (!s) continue;
    Mix(Pair(uint32_t(s->Width), s->Kind));
    MixPoints(s->Points);
  }
}

}  // namespace tf

/*
 * Reads every object of each mask file as an opening (its region plus bounding box), then walks
 * the copper objects and sets their SolderMask by whether their centre falls inside an opening on
 * a side they occupy. Each opening remembers whether some object used it, so the leftover openings
 * per side and the objects open on one side only come back as counts in MaskMatch. The box test
 * runs before the region test as a cheap filter.
 */
#include "import/mask_openings.h"

#include <algorithm>
#include <vector>

#include "model/geometry.h"
#include "model/object_region.h"
#include "util/rounding.h"

namespace tf {

namespace {

struct Opening {
  IntRect box;
  Region area;
  bool used = false;
};

std::vector<Opening> OpeningsOf(const ObjectList& mask) {
  std::vector<Opening> out;
  out.reserve(mask.size());
  for (const auto& m : mask) {
    Region area = ObjectRegion(*m);
    // Objects whose region has no area are dropped here, so they can never open anything or be
    // counted as unmatched.
    if (area.Area() <= 0) continue;
    out.push_back({BoundingRect(*m), std::move(area)});
  }
  return out;
}

// Takes the min and max of each edge pair, so the test holds whether or not the rectangle is
// normalized; edges count as inside.
bool InBox(const IntRect& r, IntPoint p) {
  return p.x >= std::min(r.Left, r.Right) && p.x <= std::max(r.Left, r.Right) && p.y >= std::min(r.Top, r.Bottom) &&
         p.y <= std::max(r.Top, r.Bottom);
}

// Marks the openings that hold p; whether any does.
bool Opened(std::vector<Opening>& openings, IntPoint p) {
  // Every opening holding p is marked, not just the first, so overlapping openings all count as
  // used and none is reported unmatched.
  bool any = false;
  for (Opening& o : openings)
    if (InBox(o.box, p) && o.area.Contains(p)) any = o.used = true;
  return any;
}

IntPoint Centre(const TObjekt& o) {
  // Pad-like objects use their pad centre; every other kind uses the middle of its bounding
  // rectangle, summed in double so large coordinates cannot overflow before halving.
  if (o.IsPadLike()) return RoundPoint(PadCentre(o));
  const IntRect r = BoundingRect(o);
  return {RoundI((double(r.Left) + r.Right) / 2), RoundI((double(r.Top) + r.Bottom) / 2)};
}

// Openings that no copper centre fell into.
size_t Unused(const std::vector<Opening>& openings) {
  size_t n = 0;
  for (const Opening& o : openings) n += !o.used;
  return n;
}

}  // namespace

MaskMatch ApplyMaskOpenings(ObjectList& objects, const ObjectList* top, const ObjectList* bottom) {
  std::vector<Opening> topOpenings = top ? OpeningsOf(*top) : std::vector<Opening>{};
  std::vector<Opening> bottomOpenings = bottom ? OpeningsOf(*bottom) : std::vector<Opening>{};
  MaskMatch match;
  for (auto& o : objects) {
    const bool kindTakesMask = o->IsPadLike() || o->Kind == kZone || o->Kind == kTrack;
    // Keep-outs and bare holes never take mask openings.
    if (!kindTakesMask || o->KeepOut || IsBareHole(*o)) continue;
    // A side counts only when a mask file was given for it and the object lies on that copper
    // layer.
    const bool onTop = top && OnLayer(*o, kC1), onBottom = bottom && OnLayer(*o, kC2);
    if (!onTop && !onBottom) continue;
    const IntPoint c = Centre(*o);
    const bool openTop = onTop && Opened(topOpenings, c);
    const bool openBottom = onBottom && Opened(bottomOpenings, c);
    const bool open = openTop || openBottom;
    // Only objects on both C1 and C2 can be one-sided, and only when the two mask files disagree
    // about them.
    if (onTop && onBottom && openTop != openBottom) ++match.oneSided;
    // Pads take the mask's word both ways; zones and tracks are only ever opened, so their
    // existing SolderMask stays when their centre misses every opening.
    if (o->IsPadLike())
      o->SolderMask = open ? 1 : 0;
    else if (open)
      o->SolderMask = 1;
  }
  match.unmatchedTop = Unused(topOpenings);
  match.unmatchedBottom = Unused(bottomOpenings);
  return match;
}

}  // namespace tf

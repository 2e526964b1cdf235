#pragma once
// Solder-mask files read as what the layout can hold: the mask openings of the copper under them.
#include <cstddef>

#include "model/objekt.h"

namespace tf {

struct MaskMatch {
  size_t unmatchedTop = 0, unmatchedBottom = 0;  // openings over no copper object: not kept
  size_t oneSided = 0;                          // through-plated pads open on one side only: opened
};

// `top` and `bottom` hold the objects of the mask files (null: no file for that side). Every
// copper object on a side with a mask file takes the mask's word: pads and SMD pads are opened
// when their centre lies in an opening and covered otherwise; zones and tracks (pads drawn as
// areas, exposed copper) are opened when their centre does.
MaskMatch ApplyMaskOpenings(ObjectList& objects, const ObjectList* top, const ObjectList* bottom);

}  // namespace tf

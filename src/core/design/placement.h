#pragma once
// Placing footprints as components: copies of the footprint's objects turned, mirrored to the
// bottom when asked and moved to the origin, bound into one new group with the reference as a
// silkscreen text; and finding where an already placed component sits.
#include <optional>

#include "design/footprint.h"
#include "model/component.h"

namespace tf {

struct Placement {
  TFloatPoint origin;   // where the footprint's origin lies on the board
  double angle = 0;     // counter-clockwise degrees
  bool bottom = false;  // mirrored onto the bottom side
};

// Appends the component's objects to `list` (each with `part`, one new outermost group and
// `clearance`); returns the position of the first.
size_t PlaceFootprint(ObjectList& list, const Footprint& fp, const ComponentRef& part, const Placement& at,
                      int32_t clearance);

// Where `part` sits, found from two of its pads against the same pins of `fp`; none when no pin
// of the footprint is on the board.
std::optional<Placement> FitPlacement(const ObjectList& list, const Component* part, const Footprint& fp);

// The extent of the objects (bounding rectangles, board units), as min and max corners.
struct Extent {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  void Add(const IntRect& r);
};
Extent ObjectsExtent(const ObjectList& list, size_t first = 0);

}  // namespace tf

#pragma once
// Exact outlines of what the Gerber reader cannot express as one native object: arcs flattened for
// regions, the area a rectangle sweeps along a draw, aperture-macro primitives with exposure and
// rotation, and areas with holes turned into zones.
#include <optional>
#include <vector>

#include "import/gerber_apertures.h"
#include "model/region.h"

namespace tf {

using Outline = std::vector<DPoint>;

// Centre of an arc from p to q with offsets (i, j). Multi-quadrant: p + (i, j). Single-quadrant:
// the unsigned offsets whose centre lies equally far from both ends with a sweep of at most 90
// degrees in the arc's direction. None when no centre fits.
std::optional<DPoint> ArcCentre(DPoint p, DPoint q, double i, double j, bool multiQuadrant, bool clockwise);

// Points along an arc around c from p (excluded) to q (included), within the region engine's
// flattening error; p == q is a full circle in multi-quadrant mode.
Outline ArcPoints(DPoint c, DPoint p, DPoint q, bool clockwise);

// The area a w x h rectangle covers while its centre moves from a to b.
Outline SweptRectangle(DPoint a, DPoint b, double w, double h);

// One primitive of an aperture-macro flash: its own outline built from polygons added (dark) or
// taken away, and whether the primitive itself adds (exposure on) or erases.
struct ShapeStep {
  Outline points;
  bool dark = true;
};
struct PrimitiveShape {
  std::vector<ShapeStep> steps;
  bool exposure = true;
};

// The shape of one primitive in board units relative to the flash point, rotated about it.
// False for a primitive code the reader does not know. `k` converts file units to board units.
bool MacroPrimitiveShape(const MacroPrimitive& prim, double k, PrimitiveShape& shape);
// Whether the primitive needs its exact outline (exposure off, rotation, lines and thermals); the
// others become circles and zones of their own.
bool NeedsExactOutline(const MacroPrimitive& prim);

// The primitives applied in order, moved to `at`.
Region RegionOfPrimitives(const std::vector<PrimitiveShape>& shapes, DPoint at);

// Every connected part of the area as one zone outline; holes are joined to the outer outline by
// a bridge there and back (zones fill by the even-odd rule, so the bridge adds no area).
std::vector<Outline> ZoneOutlines(const Region& area);

}  // namespace tf

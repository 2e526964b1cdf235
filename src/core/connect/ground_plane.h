#pragma once
// The automatic ground plane of a copper layer, derived from the objects whenever it is needed.
//
// The plane is computed as exact polygons rather than a raster: the board rectangle, minus every
// object's clearance silhouette, plus the thermal spokes, plus the objects' own copper, cut to the
// board. The view, the continuity walk, the checks and the exports all take it from GroundPlane().
#include <cstdint>
#include <memory>
#include <vector>

#include "model/object_region.h"
#include "model/projekt.h"

namespace tf {

// The plane copper of `layer` (1, 3, 5 or 6) on a board of the given size. With a view, the
// result is in that view's device pixels, else in board units.
Region GroundPlane(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer,
                   const ViewMapping* view = nullptr);

// The separate pieces of a plane, with a lookup of the piece under a point.
class GroundPlanePieces {
 public:
  GroundPlanePieces();
  explicit GroundPlanePieces(const Region& plane);
  ~GroundPlanePieces();
  GroundPlanePieces(GroundPlanePieces&&) noexcept;
  GroundPlanePieces& operator=(GroundPlanePieces&&) noexcept;

  // Index of the piece containing the point (edges included), -1 when the point is off the plane.
  int PieceAt(IntPoint p) const;
  size_t size() const { return parts_.size(); }
  const Region& operator[](size_t i) const { return parts_[i]; }

 private:
  struct Index;
  std::vector<Region> parts_;
  std::unique_ptr<Index> index_;  // outer outlines and holes of every part
};

// The point by which an object is found on the plane: ObjectAnchor rounded to whole units.
IntPoint GroundPlaneReference(const TObjekt& o);
// Whether B's reference point lies on the piece of plane that holds A's reference point.
bool SameGroundPlanePiece(const GroundPlanePieces& plane, const TObjekt& a, const TObjekt& b);
// An object can join a plane: it has no clearance, or it is a pad or SMD pad with thermal relief;
// keep-out areas never do.
bool JoinsGroundPlane(const TObjekt& o);

}  // namespace tf

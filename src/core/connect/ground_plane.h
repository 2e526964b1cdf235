#pragma once
// The automatic ground plane of a copper layer, derived from the objects whenever it is needed.
//
// The plane is the board rectangle, minus every object's clearance silhouette, plus the thermal
// spokes, plus the objects' own copper, cut to the board. GroundPlane() gives it as an exact
// region, worked out in tiles (ground_plane_tiles.h); the continuity walk, `net` and the checks ask
// only which piece holds what (GroundPlanePieces). The view and the Gerber export draw the same
// shapes instead: the board filled, the clearances cleared, spokes and copper drawn over them.
//
// Contacts: inside a tile the polygon arithmetic decides which areas touch. Pieces of neighbouring
// tiles join only where they share at least one board unit of the seam, so a contact narrower than
// that (10 um, below anything a board house makes) counts as open there; rounding at a seam can
// then never decide whether two pieces meet.
#include <cstdint>
#include <span>
#include <vector>

#include "connect/ground_plane_tiles.h"
#include "model/object_region.h"
#include "model/projekt.h"

namespace tf {

// The plane copper of `layer` (1, 3, 5 or 6) on a board of the given size. With a view, the
// result is in that view's device pixels, else in board units. The region is the union of its
// pieces, left unjoined as regions keep unions: each tile's open plane (its rectangle minus the
// clearances; pieces of neighbouring tiles meet along the seams), and the objects' copper and
// spokes, which overlap the open plane where they join it. Outlines() and Parts() join them.
Region GroundPlane(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer,
                   const ViewMapping* view = nullptr, const GroundPlaneTiling& tiling = {});
// The same plane in one sweep over the whole board: slow on big boards, kept as the reference the
// tiled computation is checked against.
Region WholeBoardGroundPlane(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer,
                             const ViewMapping* view = nullptr);

// For each board point, the number of the plane piece it lies on (edges included), or -1 when it
// is off the plane. Points on one piece get the same number; numbers are 0, 1, 2... in the order
// of the points. Only labels are built, never the joined piece outlines.
std::vector<int> GroundPlanePieceNumbers(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer,
                                         std::span<const IntPoint> points, const GroundPlaneTiling& tiling = {});

// Which piece of a layer's plane each object that can join the plane lies on.
class GroundPlanePieces {
 public:
  GroundPlanePieces() = default;
  GroundPlanePieces(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer,
                    const GroundPlaneTiling& tiling = {});

  // The piece under the object's reference point; -1 when the object lies off the plane, is not on
  // the layer or cannot join a plane (JoinsGroundPlane).
  int PieceOf(size_t object) const { return object < pieceOf_.size() ? pieceOf_[object] : -1; }
  size_t size() const { return count_; }

 private:
  std::vector<int> pieceOf_;
  size_t count_ = 0;
};

// The point by which an object is found on the plane: ObjectAnchor rounded to whole units.
IntPoint GroundPlaneReference(const TObjekt& o);
// Whether object B lies on the piece of plane that holds object A (both list positions).
bool SameGroundPlanePiece(const GroundPlanePieces& plane, size_t a, size_t b);
// An object can join a plane: it has no clearance, or it is a pad or SMD pad with thermal relief;
// keep-out areas never do.
bool JoinsGroundPlane(const TObjekt& o);

}  // namespace tf

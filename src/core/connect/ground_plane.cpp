/*
 * Builds the ground-plane copper of one copper layer as a region and finds which plane piece each
 * joinable object lies on. GroundPlane splits the board into PlaneTiles, trims joints, takes the
 * objects' copper out of the tiles, opens every tile's plane in parallel and unites the tile
 * planes with that copper. WholeBoardGroundPlane makes the same region in a single PlaneInRect
 * call over the whole board. GroundPlanePieces gathers the reference point of each object that can
 * join the plane and stores, for each object, the piece number GroundPlanePieceNumbers gives that
 * point.
 */
#include "connect/ground_plane.h"

#include "model/geometry.h"
#include "util/parallel.h"

namespace tf {

Region GroundPlane(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer, const ViewMapping* view,
                   const GroundPlaneTiling& tiling) {
  RegionContext ctx;
  ctx.view = view;
  PlaneTiles tiles(objects, sizeX, sizeY, layer, ctx, tiling);
  tiles.TrimJoints();
  Region copper = tiles.TakeCopper();
  std::vector<Region> planes(tiles.Count());
  // Each task writes only its own slot of planes, so the parallel tiles never write to shared
  // storage.
  ParallelFor(tiles.Count(), [&](size_t t) { planes[t] = tiles.OpenPlane(t); });
  Region plane;
  for (Region& p : planes) plane.Unite(std::move(p));
  plane.Unite(std::move(copper));
  return plane;
}

Region WholeBoardGroundPlane(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer,
                             const ViewMapping* view) {
  RegionContext ctx;
  ctx.view = view;
  ctx.suppressSpokes = true;
  // The board spans x from 0 to sizeX and y from -sizeY to 0 in board units; with a view both
  // corners are mapped to device pixels.
  IntPoint lo{0, -sizeY}, hi{sizeX, 0};
  if (view) {
    lo = view->ToDevice(lo);
    hi = view->ToDevice(hi);
  }
  std::vector<uint32_t> members;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] && OnLayer(*objects[i], layer)) members.push_back(uint32_t(i));
  return PlaneInRect(objects, members, {lo.x, lo.y, hi.x, hi.y}, ctx);
}

GroundPlanePieces::GroundPlanePieces(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer,
                                     const GroundPlaneTiling& tiling) {
  std::vector<IntPoint> points;
  std::vector<size_t> owners;
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto& o = objects[i];
    if (!o || !OnLayer(*o, layer) || !JoinsGroundPlane(*o)) continue;
    points.push_back(GroundPlaneReference(*o));
    owners.push_back(i);
  }
  std::vector<int> numbers = GroundPlanePieceNumbers(objects, sizeX, sizeY, layer, points, tiling);
  // Objects that are absent, on another layer or cannot join the plane keep -1.
  pieceOf_.assign(objects.size(), -1);
  for (size_t k = 0; k < owners.size(); ++k) {
    pieceOf_[owners[k]] = numbers[k];
    // Numbers run 0, 1, 2..., so the highest number plus one is the piece count; e.g. numbers {0,
    // -1, 2} give count_ 3.
    if (numbers[k] >= 0) count_ = std::max(count_, size_t(numbers[k]) + 1);
  }
}

IntPoint GroundPlaneReference(const TObjekt& o) { return RoundPoint(ObjectAnchor(o)); }

bool SameGroundPlanePiece(const GroundPlanePieces& plane, size_t a, size_t b) {
  int piece = plane.PieceOf(a);
  // Two objects that are both off the plane (-1) count as different pieces.
  return piece >= 0 && plane.PieceOf(b) == piece;
}

bool JoinsGroundPlane(const TObjekt& o) {
  if (o.KeepOut) return false;
  return o.Clearance == 0 || (o.IsPadLike() && o.Option1);
}

}  // namespace tf

#pragma once
// The ground plane of one layer worked out tile by tile. Each tile is a rectangle of the board
// whose plane is computed from only the objects reaching into it, so no polygon sweep spans more
// than one tile and the work grows with the number of objects, not faster.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "model/object_region.h"
#include "model/projekt.h"

namespace tf {

struct GroundPlaneTiling {
  // Side of a square tile in board units; a board smaller than one tile is one tile. Bigger boards
  // get bigger tiles so there are never more than kMaxTilesPerSide along a side.
  int32_t tileSize = 2500;
  static constexpr int32_t kMaxTilesPerSide = 256;
  // Labelling points leaves out what cannot change their labels (PlaneTiles::LeaveOutWhatNoPointNeeds).
  bool leaveOutUnneeded = true;
};

class PlaneTiles {
 public:
  // Sorts the objects lying on `layer` into the tiles their clearance, spokes and copper reach.
  // Regions are in the view's device pixels when `ctx.view` is set, else in board units.
  PlaneTiles(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer, const RegionContext& ctx,
             const GroundPlaneTiling& tiling);

  size_t Columns() const { return columns_; }
  size_t Rows() const { return rows_; }
  size_t Count() const { return columns_ * rows_; }
  size_t IndexOf(size_t column, size_t row) const { return row * columns_ + column; }

  // The tile's rectangle in board units (Left < Right, Top < Bottom; y grows upwards on the board,
  // so Top is the lower edge) and in the regions' lattice.
  IntRect BoardRect(size_t tile) const;
  IntRect LatticeRect(size_t tile) const;
  IntRect LatticeBoardRect() const;  // the whole board, Left <= Right and Top <= Bottom
  // Tiles whose closed rectangle holds the board point (up to four on seams and corners).
  void TilesAt(IntPoint p, std::vector<size_t>& out) const;

  // Leaves out what cannot change which piece of plane holds any of the given points (lattice
  // units), so that labelling them sweeps less. A group is a set of objects whose shapes come
  // within one unit of each other, directly or through other members (tested on the boxes of
  // their polygons), with no point within a unit of it. Two kinds go:
  // - a group at least one unit inside the board and from every other object: the plane runs all
  //   round it, so it only punches holes (with islands in them) into one piece;
  // - the copper of a group whose copper all lies inside its own clearance (no spokes, clearance
  //   of at least 3 units) and at least one unit from other copper: islands that touch nothing.
  // Afterwards the tiles' planes are no longer the true plane. Does nothing for a view's regions.
  struct LeftOut {
    size_t objects = 0;  // whole objects left out
    size_t copper = 0;   // objects whose copper was left out
  };
  LeftOut LeaveOutWhatNoPointNeeds(std::span<const IntPoint> points);

  // Trims the joints of tracks' and texts' clearances (Region::TrimJoints) and the ends of tracks
  // on pads (Region::TrimAgainst), so that OpenPlane() sweeps fewer vertices. The plane keeps its
  // area, but the sweeps round crossings of outlines differently, so labelling points does
  // without it and keeps its answers exactly.
  void TrimJoints();

  // What the objects add back to the plane: their copper and spokes, cut to the board, taken out
  // of the tiles. Together with the tiles' open planes (OpenPlane) that is the plane; SplitParts
  // needs the copper, so it is not for labelling.
  Region TakeCopper();
  // The tile's rectangle minus the clearances. Each object's shapes are built once and dropped
  // after the last tile they reach has used them.
  Region OpenPlane(size_t tile) const;
  // The plane inside the tile, its rectangle minus the clearances plus spokes and copper, split
  // into its connected parts (Region::IntersectionParts).
  Region::SplitParts SplitParts(size_t tile) const;

 private:
  const ObjectList& objects_;
  std::unique_ptr<CircleShapes> circles_ = std::make_unique<CircleShapes>();
  RegionContext ctx_;
  int32_t left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;  // board units, the board rectangle
  int32_t size_ = 1;
  size_t columns_ = 1, rows_ = 1;
  // What a tile does with a member's copper and spokes.
  enum class Copper : uint8_t {
    kNone,   // none to add, or left out
    kSwept,  // added back in the tile's sweep
  };
  struct Member {
    uint32_t object;  // list position
    Copper copper;
  };
  std::vector<std::vector<Member>> members_;  // per tile, in list order
  struct CachedShapes {
    Region cut, copper;
  };
  // Per list position; tiles may be worked out on several threads at once: each copies the shapes
  // it needs, and the last tile to use them frees them.
  mutable std::vector<CachedShapes> shapes_;
  mutable std::vector<std::atomic<uint32_t>> uses_;  // per list position: tiles still to use them
  std::vector<IntRect> reach_;                // per list position: the box of all it cuts and adds

  bool trimJoints_ = false;
  std::unordered_map<uint64_t, uint32_t> padAt_;  // pads on the layer by their centre, for TrimJoints
  const CachedShapes& ShapesFor(uint32_t object) const;
  void TrimJointsOf(uint32_t object) const;
  void Release(uint32_t object) const;  // a tile is done with the object's shapes
  // Which objects belong to a group with no point near it (see LeaveOutWhatNoPointNeeds): groups
  // are formed over the polygons `shapes` picks of each member; `stays` marks objects that keep
  // their group whatever happens.
  template <typename Pick>
  std::vector<uint8_t> UnneededGroups(const std::vector<std::vector<IntPoint>>& pointsPerTile,
                                      const std::vector<uint8_t>& stays, Pick shapes) const;
  // Objects whose copper forms islands no point lies near (see LeaveOutWhatNoPointNeeds).
  std::vector<uint8_t> Islands(const std::vector<std::vector<IntPoint>>& pointsPerTile) const;
  // What the tile's members cut and add back (without copper lying on open plane anyway). The
  // pieces are the members' own: they stay until ReleaseShapes.
  struct TileShapes {
    std::vector<const Region::Piece*> cut, copper;
  };
  TileShapes Shapes(size_t tile) const;
  void ReleaseShapes(size_t tile) const;  // the tile is done with its members' shapes

  int32_t ColumnX(size_t c) const;
  int32_t RowY(size_t r) const;
};

// The plane inside one rectangle (lattice units) from the given objects, the way the whole board's
// plane is defined: rectangle minus clearances, plus spokes and copper, cut to the rectangle.
Region PlaneInRect(const ObjectList& objects, std::span<const uint32_t> members, IntRect rect,
                   const RegionContext& ctx);


}  // namespace tf

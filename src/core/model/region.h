#pragma once
// Regions: the areas objects cover, as used by hit tests, continuity, clearances and checks.
// Every polygon-clipping call of the program goes through this type.
//
// What a region is. A region is a closed area of the plane whose vertices lie on a fine grid of
// 1/kScale lattice unit (a lattice unit is a board unit, or a device pixel for regions built for a
// view). Inputs are whole lattice points (polygons, rectangles, ellipse boxes); only curves
// (ellipses, arcs, round pen ends) are flattened, always within kFlatness of the true curve, so
// results agree with integer rounding of the input points.
//
// How boundaries count:
// - A point lies in a region when it is inside or on its boundary (the region is closed).
// - Union, intersection and difference are the regularised set operations: two regions that only
//   share an edge or a corner do not intersect, and a difference keeps no slivers of zero width.
// - A rectangle touches a region when the two overlap with positive area; a rectangle of zero
//   width or height touches nothing.
// Polygons given as point lists are filled by the even-odd rule.
#include <cstdint>
#include <span>
#include <vector>

#include "model/units.h"

namespace tf {

struct DPoint {
  double x = 0;
  double y = 0;
};

class Region {
 public:
  static constexpr int64_t kScale = 16;      // vertex grid: 1/16 lattice unit
  static constexpr double kFlatness = 0.35;  // curve flattening error, lattice units
  static constexpr int32_t kCoordLimit = 10000000;  // inputs are clamped to +-this many units

  // One connected set of polygons (outer outlines and holes) with winding number 0 or 1 everywhere.
  struct Vertex {
    int64_t X = 0, Y = 0;
  };
  using Path = std::vector<Vertex>;
  struct Piece {
    std::vector<Path> paths;
    Vertex lo, hi;  // bounding box
    bool convex = false;  // one convex counter-clockwise path
  };

  Region() = default;

  // Constructors. Rectangles are given by any two opposite corners.
  static Region FromPolygon(std::span<const IntPoint> points);  // even-odd fill
  static Region FromRectangle(IntRect r);
  static Region FromEllipse(IntRect box);  // the ellipse inscribed in the box
  // The area a round pen of the given width sweeps along a path (round ends and joins).
  static Region FromWidenedPath(std::span<const DPoint> path, double penWidth, bool closed);
  // A simple polygon with fractional vertices (flattened curves); filled by the even-odd rule.
  static Region FromPolygonD(std::span<const DPoint> points);

  bool Empty() const { return pieces_.empty(); }

  // In-place combinations; each returns whether the result is non-empty.
  bool Unite(const Region& other);
  bool Unite(Region&& other);
  bool Intersect(const Region& other);
  bool Subtract(const Region& other);
  // Whether the intersection with `other` is non-empty, without building it.
  bool Intersects(const Region& other) const;

  void Offset(int32_t dx, int32_t dy);
  // Smallest integer rectangle enclosing the area (Left <= Right, Top <= Bottom); zero when empty.
  IntRect Bounds() const;
  bool TouchesRect(IntRect r) const;
  bool Contains(IntPoint p) const;

  // Outlines in lattice units: outer outlines counter-clockwise (y up), holes clockwise.
  std::vector<std::vector<DPoint>> Outlines() const;
  // The connected parts, each an outer outline with its holes (as one piece whose first path is
  // the outer outline). Parts meeting only at a corner are separate parts.
  std::vector<Region> Parts() const;
  // The intersection with `other` split as Parts() splits it, without a second sweep: simple
  // outlines with their holes (each one piece whose first path is the outer outline), and for each
  // the number of its part, since outlines sharing a stretch of edge belong to one part.
  struct SplitParts {
    std::vector<Region> outlines;
    std::vector<uint32_t> part;
    size_t count = 0;  // number of parts
  };
  SplitParts IntersectionParts(const Region& other) const;
  // The rectangle minus `cut`, plus `fill` inside the rectangle, in one sweep instead of a
  // subtraction followed by a union. The outlines may touch themselves or each other along an
  // edge or at a point, so it gives the area, not its parts (see IntersectionParts for those).
  static Region CutAndFill(IntRect rect, const Region& cut, const Region& fill);
  // The same from pieces of many regions, without copying them together first.
  static Region CutAndFill(IntRect rect, std::span<const Piece* const> cut, std::span<const Piece* const> fill);
  // Where a point lies with respect to one closed path: 1 inside, 0 outside, -1 on it.
  static int Locate(const Path& path, IntPoint p);
  // Area in square lattice units.
  double Area() const;

  const std::vector<Piece>& Pieces() const { return pieces_; }
  // Adds a piece of another region as it is.
  void AddPiece(const Piece& piece) { pieces_.push_back(piece); }
  // Drops the pieces whose flag is set (flags indexed as Pieces()); the others stay as they are.
  void DropPieces(std::span<const uint8_t> drop);
  // Fewer vertices for the sweeps, the same area, for a chain of pieces each overlapping the next
  // (a track's segments): drops the vertices of a convex piece that lie, with both neighbours,
  // strictly inside the next or previous convex piece (the shortcut past them stays inside it),
  // and pieces a neighbour covers. Sweeps of the result may round crossings of outlines
  // differently, as any change of their input may.
  void TrimJoints();
  // The same against the convex pieces of another region that is united with this one and not
  // trimmed against it.
  void TrimAgainst(const Region& cover);

 private:
  std::vector<Piece> pieces_;  // the region is their union; pieces may overlap
  void Normalize();            // merges the pieces into one non-overlapping piece
  friend struct RegionOps;
  friend struct CutAndFillSweep;
};

}  // namespace tf

#include "model/region.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "util/rounding.h"
#include "util/union_find.h"
#include "util/work_meter.h"

namespace tf {

namespace CL = ClipperLib;
using Vertex = Region::Vertex;
using Path = Region::Path;
using Piece = Region::Piece;
__extension__ typedef __int128 Int128;

namespace {

int64_t Fixed(double v) {
  double lim = Region::kCoordLimit;
  v = std::clamp(v, -lim, lim);
  return RoundL(v * double(Region::kScale));
}

Vertex FixedPoint(double x, double y) { return {Fixed(x), Fixed(y)}; }

// The same for a whole lattice point, without going through floating point.
Vertex FixedPoint(IntPoint p) {
  auto fixed = [](int32_t v) {
    return int64_t(std::clamp<int32_t>(v, -Region::kCoordLimit, Region::kCoordLimit)) * Region::kScale;
  };
  return {fixed(p.x), fixed(p.y)};
}


template <typename Int = Int128>
Int Cross(Vertex o, Vertex a, Vertex b) {
  return Int(a.X - o.X) * (b.Y - o.Y) - Int(a.Y - o.Y) * (b.X - o.X);
}

// Vertices within +-2^29 grid steps (inputs are clamped far inside): their cross products fit
// in 64 bits.
constexpr int64_t kSmallCoord = int64_t(1) << 29;
bool Small(Vertex v) { return v.X > -kSmallCoord && v.X < kSmallCoord && v.Y > -kSmallCoord && v.Y < kSmallCoord; }

Int128 TwiceArea(const Path& p) {
  Int128 s = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vertex& a = p[i];
    const Vertex& b = p[(i + 1) % n];
    s += Int128(a.X) * b.Y - Int128(b.X) * a.Y;
  }
  return s;
}

void DropDuplicates(Path& p) {
  p.erase(std::unique(p.begin(), p.end(), [](Vertex a, Vertex b) { return a.X == b.X && a.Y == b.Y; }), p.end());
  while (p.size() > 1 && p.front().X == p.back().X && p.front().Y == p.back().Y) p.pop_back();
}

// A counter-clockwise path is convex when it never turns right and winds around once.
bool IsConvexCcw(const Path& p) {
  size_t n = p.size();
  if (n < 3) return false;
  int xFlips = 0, yFlips = 0, lastDx = 0, lastDy = 0, firstDx = 0, firstDy = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vertex& a = p[i];
    const Vertex& b = p[(i + 1) % n];
    const Vertex& c = p[(i + 2) % n];
    if (Cross(a, b, c) < 0) return false;
    int dx = (b.X > a.X) - (b.X < a.X), dy = (b.Y > a.Y) - (b.Y < a.Y);
    if (dx != 0) {
      if (lastDx != 0 && dx != lastDx) ++xFlips;
      if (firstDx == 0) firstDx = dx;
      lastDx = dx;
    }
    if (dy != 0) {
      if (lastDy != 0 && dy != lastDy) ++yFlips;
      if (firstDy == 0) firstDy = dy;
      lastDy = dy;
    }
  }
  if (lastDx != 0 && firstDx != 0 && lastDx != firstDx) ++xFlips;
  if (lastDy != 0 && firstDy != 0 && lastDy != firstDy) ++yFlips;
  return xFlips <= 2 && yFlips <= 2;
}

void SetBox(Piece& piece) {
  bool first = true;
  for (const Path& path : piece.paths)
    for (const Vertex& v : path) {
      if (first) {
        piece.lo = piece.hi = v;
        first = false;
        continue;
      }
      piece.lo.X = std::min(piece.lo.X, v.X);
      piece.lo.Y = std::min(piece.lo.Y, v.Y);
      piece.hi.X = std::max(piece.hi.X, v.X);
      piece.hi.Y = std::max(piece.hi.Y, v.Y);
    }
}

CL::Path ToClipper(const Path& p) {
  CL::Path out;
  out.reserve(p.size());
  for (const Vertex& v : p) out.push_back(CL::IntPoint(v.X, v.Y));
  return out;
}

Path FromClipper(const CL::Path& p) {
  Path out;
  out.reserve(p.size());
  for (const CL::IntPoint& v : p) out.push_back({v.X, v.Y});
  return out;
}

void AddPieces(CL::Paths& out, const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces)
    for (const Path& p : piece.paths) out.push_back(ToClipper(p));
}

// A normalised piece from a Clipper result; none when the result is empty.
bool PieceFromSolution(const CL::Paths& sol, Piece& piece) {
  piece.paths.clear();
  for (const CL::Path& p : sol)
    if (p.size() >= 3 && CL::Area(p) != 0) piece.paths.push_back(FromClipper(p));
  if (piece.paths.empty()) return false;
  SetBox(piece);
  piece.convex = piece.paths.size() == 1 && IsConvexCcw(piece.paths[0]);
  return true;
}

// Runs one boolean operation; a failure inside the clipper yields an empty result.
bool Execute(CL::ClipType op, const CL::Paths& subject, const CL::Paths& clip, CL::PolyFillType subjectFill,
             CL::Paths& sol) {
  try {
    CL::Clipper c;
    c.AddPaths(subject, CL::ptSubject, true);
    if (!clip.empty()) c.AddPaths(clip, CL::ptClip, true);
    return c.Execute(op, sol, subjectFill, CL::pftNonZero);
  } catch (...) {
    sol.clear();
    return false;
  }
}

bool BoxesOverlap(const Piece& a, const Piece& b) {
  return a.lo.X < b.hi.X && b.lo.X < a.hi.X && a.lo.Y < b.hi.Y && b.lo.Y < a.hi.Y;
}

// The paths of `others` whose pieces meet the bounding box of `pieces` (not empty): what an
// intersection with `pieces` has to see.
CL::Paths PathsMeetingBox(const std::vector<Piece>& pieces, const std::vector<Piece>& others) {
  Piece box;
  box.lo = pieces[0].lo;
  box.hi = pieces[0].hi;
  for (const Piece& p : pieces) {
    box.lo = {std::min(box.lo.X, p.lo.X), std::min(box.lo.Y, p.lo.Y)};
    box.hi = {std::max(box.hi.X, p.hi.X), std::max(box.hi.Y, p.hi.Y)};
  }
  CL::Paths clip;
  for (const Piece& p : others)
    if (BoxesOverlap(box, p))
      for (const Path& path : p.paths) clip.push_back(ToClipper(path));
  return clip;
}

// Some edge line of `a` has all of `b` on its outer side (or on the line).
bool SeparatedByEdgeOf(const Path& a, const Path& b) {
  for (size_t i = 0, n = a.size(); i < n; ++i) {
    const Vertex& p = a[i];
    const Vertex& q = a[(i + 1) % n];
    bool allOutside = true;
    for (const Vertex& v : b)
      if (Cross(p, q, v) > 0) {
        allOutside = false;
        break;
      }
    if (allOutside) return true;
  }
  return false;
}

// Positive-area overlap of two pieces.
bool PiecesOverlap(const Piece& a, const Piece& b) {
  if (!BoxesOverlap(a, b)) return false;
  if (a.convex && b.convex) return !SeparatedByEdgeOf(a.paths[0], b.paths[0]) && !SeparatedByEdgeOf(b.paths[0], a.paths[0]);
  CL::Paths sa, sb, sol;
  for (const Path& p : a.paths) sa.push_back(ToClipper(p));
  for (const Path& p : b.paths) sb.push_back(ToClipper(p));
  Execute(CL::ctIntersection, sa, sb, CL::pftNonZero, sol);
  for (const CL::Path& p : sol)
    if (p.size() >= 3 && CL::Area(p) != 0) return true;
  return false;
}

bool OnSegment(Vertex a, Vertex b, Vertex p) {
  if (Cross(a, b, p) != 0) return false;
  return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
         p.Y <= std::max(a.Y, b.Y);
}

// Where a grid vertex lies with respect to one closed path: 1 inside, 0 outside, -1 on it.
int LocateVertex(const Path& path, Vertex v) {
  int winding = 0;
  for (size_t i = 0, n = path.size(); i < n; ++i) {
    Vertex a = path[i], b = path[(i + 1) % n];
    if (OnSegment(a, b, v)) return -1;
    if (a.Y <= v.Y) {
      if (b.Y > v.Y && Cross(a, b, v) > 0) ++winding;
    } else if (b.Y <= v.Y && Cross(a, b, v) < 0) {
      --winding;
    }
  }
  return winding != 0 ? 1 : 0;
}

bool PieceContains(const Piece& piece, Vertex p) {
  if (p.X < piece.lo.X || p.X > piece.hi.X || p.Y < piece.lo.Y || p.Y > piece.hi.Y) return false;
  if (piece.convex) {
    const Path& path = piece.paths[0];
    for (size_t i = 0, n = path.size(); i < n; ++i)
      if (Cross(path[i], path[(i + 1) % n], p) < 0) return false;
    return true;
  }
  int winding = 0;
  for (const Path& path : piece.paths) {
    for (size_t i = 0, n = path.size(); i < n; ++i) {
      Vertex a = path[i], b = path[(i + 1) % n];
      if (OnSegment(a, b, p)) return true;
      if (a.Y <= p.Y) {
        if (b.Y > p.Y && Cross(a, b, p) > 0) ++winding;
      } else if (b.Y <= p.Y && Cross(a, b, p) < 0) {
        --winding;
      }
    }
  }
  return winding != 0;
}

}  // namespace

// Pieces from a list of vertices: convex ones are kept as they are, others are resolved by the
// even-odd rule.
struct RegionOps {
  static Region FromPath(Path path) {
    Region r;
    DropDuplicates(path);
    if (path.size() < 3) return r;
    Int128 area = TwiceArea(path);
    if (area == 0) return r;
    if (area < 0) std::reverse(path.begin(), path.end());
    if (IsConvexCcw(path)) {
      Piece piece;
      piece.paths.push_back(std::move(path));
      piece.convex = true;
      SetBox(piece);
      r.pieces_.push_back(std::move(piece));
      return r;
    }
    CL::Paths sol;
    Execute(CL::ctUnion, CL::Paths{ToClipper(path)}, {}, CL::pftEvenOdd, sol);
    Piece piece;
    if (PieceFromSolution(sol, piece)) r.pieces_.push_back(std::move(piece));
    return r;
  }
  static Region FromPiece(Piece piece) {
    Region r;
    SetBox(piece);
    piece.convex = piece.paths.size() == 1 && IsConvexCcw(piece.paths[0]);
    r.pieces_.push_back(std::move(piece));
    return r;
  }
  static void Replace(Region& r, const CL::Paths& sol) {
    r.pieces_.clear();
    Piece piece;
    if (PieceFromSolution(sol, piece)) r.pieces_.push_back(std::move(piece));
  }
};

Region Region::FromPolygon(std::span<const IntPoint> points) {
  Path path;
  path.reserve(points.size());
  for (const IntPoint& p : points) path.push_back(FixedPoint(p));
  return RegionOps::FromPath(std::move(path));
}

Region Region::FromPolygonD(std::span<const DPoint> points) {
  Path path;
  path.reserve(points.size());
  for (const DPoint& p : points) path.push_back(FixedPoint(p.x, p.y));
  return RegionOps::FromPath(std::move(path));
}

Region Region::FromRectangle(IntRect r) {
  IntPoint pts[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
  return FromPolygon(pts);
}

static int SegmentsForRadius(double radius, double fullAngle) {
  double tol = Region::kFlatness;
  double step = radius <= tol ? kPi / 2 : 2.0 * std::acos(1.0 - tol / radius);
  step = std::min(step, kPi / 2);
  double n = std::ceil(fullAngle / step);
  return int(std::clamp(n, 1.0, 16384.0));
}

Region Region::FromEllipse(IntRect box) {
  NormalizeRect(box);
  double a = (double(box.Right) - box.Left) / 2, b = (double(box.Bottom) - box.Top) / 2;
  if (a <= 0 || b <= 0) return Region();
  double cx = (double(box.Left) + box.Right) / 2, cy = (double(box.Top) + box.Bottom) / 2;
  int n = std::max(4, SegmentsForRadius(std::max(a, b), 2 * kPi));
  Path path;
  path.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    double t = 2 * kPi * i / n;
    path.push_back(FixedPoint(cx + a * std::cos(t), cy + b * std::sin(t)));
  }
  return RegionOps::FromPath(std::move(path));
}

Region Region::FromWidenedPath(std::span<const DPoint> points, double penWidth, bool closed) {
  Region r;
  if (points.empty() || !(penWidth > 0)) return r;
  CL::Path path;
  for (const DPoint& p : points) {
    Vertex v = FixedPoint(p.x, p.y);
    if (!path.empty() && path.back().X == v.X && path.back().Y == v.Y) continue;
    path.push_back(CL::IntPoint(v.X, v.Y));
  }
  if (closed && path.size() > 1 && path.front() == path.back()) path.pop_back();
  CL::Paths sol;
  try {
    CL::ClipperOffset co(2.0, kFlatness * 0.5 * double(kScale));
    co.AddPath(path, CL::jtRound, closed && path.size() > 2 ? CL::etClosedLine : CL::etOpenRound);
    co.Execute(sol, penWidth / 2 * double(kScale));
  } catch (...) {
    sol.clear();
  }
  RegionOps::Replace(r, sol);
  return r;
}

void Region::Normalize() {
  if (pieces_.size() == 1 && (pieces_[0].convex || pieces_[0].paths.size() == 1)) return;
  CL::Paths all, sol;
  AddPieces(all, pieces_);
  Execute(CL::ctUnion, all, {}, CL::pftNonZero, sol);
  RegionOps::Replace(*this, sol);
}

bool Region::Unite(const Region& other) {
  pieces_.insert(pieces_.end(), other.pieces_.begin(), other.pieces_.end());
  return !Empty();
}

bool Region::Unite(Region&& other) {
  if (pieces_.empty()) {
    pieces_ = std::move(other.pieces_);
  } else {
    for (Piece& p : other.pieces_) pieces_.push_back(std::move(p));
  }
  other.pieces_.clear();
  return !Empty();
}

bool Region::Intersect(const Region& other) {
  if (Empty()) return false;
  CL::Paths subject, clip, sol;
  clip = PathsMeetingBox(pieces_, other.pieces_);
  if (clip.empty()) {
    pieces_.clear();
    return false;
  }
  // Likewise only the own pieces that meet the other's: a zone of ten thousand edge capsules
  // meeting one pad gives the engine a few capsules, not all of them.
  subject = PathsMeetingBox(other.pieces_, pieces_);
  if (subject.empty()) {
    pieces_.clear();
    return false;
  }
  Execute(CL::ctIntersection, subject, clip, CL::pftNonZero, sol);
  RegionOps::Replace(*this, sol);
  return !Empty();
}

bool Region::Subtract(const Region& other) {
  if (Empty()) return false;
  CL::Paths subject, clip, sol;
  for (const Piece& p : other.pieces_)
    for (const Piece& mine : pieces_)
      if (BoxesOverlap(mine, p)) {
        for (const Path& path : p.paths) clip.push_back(ToClipper(path));
        break;
      }
  if (clip.empty()) return true;
  AddPieces(subject, pieces_);
  Execute(CL::ctDifference, subject, clip, CL::pftNonZero, sol);
  RegionOps::Replace(*this, sol);
  return !Empty();
}

bool Region::Intersects(const Region& other) const {
  work::Step(pieces_.size() * other.pieces_.size());
  for (const Piece& a : pieces_)
    for (const Piece& b : other.pieces_)
      if (PiecesOverlap(a, b)) return true;
  return false;
}

void Region::Offset(int32_t dx, int32_t dy) {
  int64_t fx = int64_t(dx) * kScale, fy = int64_t(dy) * kScale;
  for (Piece& piece : pieces_) {
    for (Path& path : piece.paths)
      for (Vertex& v : path) {
        v.X += fx;
        v.Y += fy;
      }
    piece.lo = {piece.lo.X + fx, piece.lo.Y + fy};
    piece.hi = {piece.hi.X + fx, piece.hi.Y + fy};
  }
}

IntRect Region::Bounds() const {
  if (Empty()) return {};
  Vertex lo = pieces_[0].lo, hi = pieces_[0].hi;
  for (const Piece& p : pieces_) {
    lo = {std::min(lo.X, p.lo.X), std::min(lo.Y, p.lo.Y)};
    hi = {std::max(hi.X, p.hi.X), std::max(hi.Y, p.hi.Y)};
  }
  return {int32_t(FloorDiv(lo.X, kScale)), int32_t(FloorDiv(lo.Y, kScale)), int32_t(CeilDiv(hi.X, kScale)),
          int32_t(CeilDiv(hi.Y, kScale))};
}

bool Region::TouchesRect(IntRect r) const {
  NormalizeRect(r);
  if (r.Left == r.Right || r.Top == r.Bottom) return false;
  Region rect = FromRectangle(r);
  return Intersects(rect);
}

bool Region::Contains(IntPoint p) const {
  Vertex v = FixedPoint(p);
  for (const Piece& piece : pieces_)
    if (PieceContains(piece, v)) return true;
  return false;
}

std::vector<std::vector<DPoint>> Region::Outlines() const {
  Region copy = *this;
  copy.Normalize();
  std::vector<std::vector<DPoint>> out;
  for (const Piece& piece : copy.pieces_)
    for (const Path& path : piece.paths) {
      std::vector<DPoint> o;
      o.reserve(path.size());
      for (const Vertex& v : path) o.push_back({double(v.X) / kScale, double(v.Y) / kScale});
      out.push_back(std::move(o));
    }
  return out;
}

std::vector<Region> Region::Parts() const {
  CL::Paths all;
  AddPieces(all, pieces_);
  CL::PolyTree tree;
  std::vector<Region> out;
  try {
    CL::Clipper c;
    c.StrictlySimple(true);
    c.AddPaths(all, CL::ptSubject, true);
    c.Execute(CL::ctUnion, tree, CL::pftNonZero, CL::pftNonZero);
  } catch (...) {
    return out;
  }
  struct Walk {
    static void Run(const CL::PolyNode& node, std::vector<Region>& out) {
      for (const CL::PolyNode* outer : node.Childs) {
        CL::Paths paths{outer->Contour};
        for (const CL::PolyNode* hole : outer->Childs) {
          paths.push_back(hole->Contour);
          Run(*hole, out);
        }
        Region part;
        RegionOps::Replace(part, paths);
        if (!part.Empty()) out.push_back(std::move(part));
      }
    }
  };
  Walk::Run(tree, out);
  return out;
}

void Region::DropPieces(std::span<const uint8_t> drop) {
  size_t kept = 0;
  for (size_t i = 0; i < pieces_.size(); ++i)
    if (i >= drop.size() || !drop[i]) {
      if (kept != i) pieces_[kept] = std::move(pieces_[i]);
      ++kept;
    }
  pieces_.resize(kept);
}

namespace {

bool SmallBox(const Piece& p) { return Small(p.lo) && Small(p.hi); }

// Strictly inside a convex counter-clockwise path of small coordinates: the wedge from the first
// vertex that holds the point is found by halving, then its outer edge decides.
bool StrictlyInsideConvex(const Path& p, Vertex v) {
  size_t lo = 1, hi = p.size() - 1;
  if (Cross<int64_t>(p[0], p[lo], v) <= 0 || Cross<int64_t>(p[0], p[hi], v) >= 0) return false;
  while (hi - lo > 1) {
    size_t mid = (lo + hi) / 2;
    (Cross<int64_t>(p[0], p[mid], v) > 0 ? lo : hi) = mid;
  }
  return Cross<int64_t>(p[lo], p[hi], v) > 0;
}

// Drops from convex piece `k` each vertex that lies strictly inside convex piece `b` together
// with both its neighbours: the shortcut past it cuts off only area inside `b`. Gives whether `b`
// covers all of `k`: every vertex inside, or nothing but a flat remainder outside. Pieces that
// are not both convex, apart, or too far out for 64-bit products are left as they are.
bool TrimPiece(Piece& k, const Piece& b, std::vector<uint8_t>& in) {
  if (!k.convex || !b.convex || !BoxesOverlap(k, b) || !SmallBox(k) || !SmallBox(b)) return false;
  Path& path = k.paths[0];
  const size_t n = path.size();
  in.assign(n, 0);
  size_t inside = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vertex& v = path[i];
    if (v.X > b.lo.X && v.X < b.hi.X && v.Y > b.lo.Y && v.Y < b.hi.Y && StrictlyInsideConvex(b.paths[0], v)) {
      in[i] = 1;
      ++inside;
    }
  }
  if (inside == n) return true;
  if (inside < 3) return false;
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (!(in[i] && in[i == 0 ? n - 1 : i - 1] && in[i + 1 == n ? 0 : i + 1])) path[kept++] = path[i];
  if (kept == n) return false;
  path.resize(kept);  // some of a convex polygon's vertices: still convex
  bool flat = true;  // all in a line
  for (size_t i = 2; i < kept && flat; ++i) flat = Cross<int64_t>(path[0], path[i - 1], path[i]) == 0;
  if (flat) return true;
  SetBox(k);
  return false;
}

}  // namespace

void Region::TrimJoints() {
  std::vector<uint8_t> drop(pieces_.size(), 0), in;
  auto trim = [&](size_t k, size_t b) {
    if (!drop[k] && !drop[b] && TrimPiece(pieces_[k], pieces_[b], in)) drop[k] = 1;
  };
  for (size_t i = 0; i + 1 < pieces_.size(); ++i) {
    trim(i, i + 1);
    trim(i + 1, i);
  }
  DropPieces(drop);
}

void Region::TrimAgainst(const Region& cover) {
  std::vector<uint8_t> drop(pieces_.size(), 0), in;
  for (size_t k = 0; k < pieces_.size(); ++k)
    for (const Piece& b : cover.pieces_)
      if (!drop[k] && TrimPiece(pieces_[k], b, in)) drop[k] = 1;
  DropPieces(drop);
}

int Region::Locate(const Path& path, IntPoint p) { return LocateVertex(path, FixedPoint(p)); }

double Region::Area() const {
  Region copy = *this;
  copy.Normalize();
  double a = 0;
  for (const Piece& piece : copy.pieces_)
    for (const Path& path : piece.paths) a += double(TwiceArea(path)) / 2;
  return a / double(kScale * kScale);
}

namespace {

struct Outline {
  Path path;
  Vertex lo, hi;
  Int128 area;  // twice the area, negative for holes
};

bool BoxHolds(const Outline& outer, const Outline& inner) {
  return outer.lo.X <= inner.lo.X && outer.lo.Y <= inner.lo.Y && inner.hi.X <= outer.hi.X &&
         inner.hi.Y <= outer.hi.Y;
}

// The smallest outer outline around the hole; -1 when none is.
int64_t OwnerOf(const Outline& hole, const std::vector<Outline>& outers) {
  int64_t best = -1;
  for (size_t i = 0; i < outers.size(); ++i) {
    const Outline& o = outers[i];
    if (o.area <= -hole.area || !BoxHolds(o, hole)) continue;
    if (best >= 0 && outers[size_t(best)].area <= o.area) continue;
    // Outlines never cross, so the first hole vertex off the outline tells.
    int where = -1;
    for (size_t k = 0; k < hole.path.size() && where < 0; ++k) where = LocateVertex(o.path, hole.path[k]);
    if (where != 0) best = int64_t(i);
  }
  return best;
}

// Whether some vertex occurs twice. Vertices that fit 32 bits (all in practice) are sorted as one
// packed key each, which is much cheaper than sorting the vertices.
bool RepeatsVertex(const Path& path) {
  auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  std::vector<uint64_t> keys;
  keys.reserve(path.size());
  for (const Vertex& v : path) {
    if (!fits(v.X) || !fits(v.Y)) {
      Path sorted = path;
      std::sort(sorted.begin(), sorted.end(), [](Vertex a, Vertex b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
      auto same = [](Vertex a, Vertex b) { return a.X == b.X && a.Y == b.Y; };
      return std::adjacent_find(sorted.begin(), sorted.end(), same) != sorted.end();
    }
    keys.push_back(uint64_t(uint32_t(int32_t(v.X))) << 32 | uint32_t(int32_t(v.Y)));
  }
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Splits a path that touches itself at a vertex into loops that do not.
void SplitAtTouches(Path path, std::vector<Path>& out) {
  if (!RepeatsVertex(path)) {
    out.push_back(std::move(path));
    return;
  }
  // Walk the path keeping the open stretch; a vertex met again closes a loop.
  Path open;
  for (const Vertex& v : path) {
    auto at = std::find_if(open.begin(), open.end(), [&](const Vertex& u) { return u.X == v.X && u.Y == v.Y; });
    if (at != open.end()) {
      out.emplace_back(at, open.end());
      open.erase(at + 1, open.end());
    } else {
      open.push_back(v);
    }
  }
  out.push_back(std::move(open));
}

// A stretch of outline on its line: direction (ux, uy) reduced and pointing right or up, the
// line's offset, and the stretch as positions along the direction.
struct EdgeStretch {
  uint64_t line;  // a hash of (ux, uy, offset): sorting on it first settles most comparisons at once
  int64_t ux, uy, offset, lo, hi;
  uint32_t outline;
};

uint64_t HashLine(int64_t ux, int64_t uy, int64_t offset) {
  uint64_t h = uint64_t(offset) * 0x9E3779B97F4A7C15ull ^ uint64_t(ux) * 0xC2B2AE3D27D4EB4Full ^
               uint64_t(uy) * 0x165667B19E3779F9ull;
  return h ^ (h >> 29);
}

// Numbers the outlines so that outlines sharing a stretch of edge of positive length get the same
// number: a union would have merged them, a single sweep may leave them apart.
size_t GroupOutlinesSharingEdges(const std::vector<Region>& outlines, std::vector<uint32_t>& part) {
  std::vector<EdgeStretch> edges;
  for (size_t i = 0; i < outlines.size(); ++i)
    for (const Path& path : outlines[i].Pieces()[0].paths)
      for (size_t k = 0, n = path.size(); k < n; ++k) {
        Vertex a = path[k], b = path[(k + 1) % n];
        int64_t dx = b.X - a.X, dy = b.Y - a.Y;
        if (dx == 0 && dy == 0) continue;
        int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        int64_t g = adx == 0 ? ady : ady == 0 ? adx : std::gcd(adx, ady);  // most edges are axis-parallel
        int64_t ux = dx / g, uy = dy / g;
        if (ux < 0 || (ux == 0 && uy < 0)) ux = -ux, uy = -uy;
        int64_t ta = ux * a.X + uy * a.Y, tb = ux * b.X + uy * b.Y;
        int64_t offset = ux * a.Y - uy * a.X;
        edges.push_back({HashLine(ux, uy, offset), ux, uy, offset, std::min(ta, tb), std::max(ta, tb), uint32_t(i)});
      }
  // Stretches of one line end up together, ordered along it.
  std::sort(edges.begin(), edges.end(), [](const EdgeStretch& x, const EdgeStretch& y) {
    if (x.line != y.line) return x.line < y.line;
    return std::tie(x.ux, x.uy, x.offset, x.lo) < std::tie(y.ux, y.uy, y.offset, y.lo);
  });
  UnionFind groups(outlines.size());
  for (size_t i = 0; i < edges.size();) {
    const EdgeStretch& first = edges[i];
    size_t furthest = i;  // the stretch reaching furthest so far on this line
    size_t end = i + 1;
    for (; end < edges.size() && edges[end].ux == first.ux && edges[end].uy == first.uy &&
           edges[end].offset == first.offset;
         ++end) {
      const EdgeStretch& e = edges[end];
      if (e.lo < edges[furthest].hi) {
        groups.Join(e.outline, edges[furthest].outline);
      }
      if (e.hi > edges[furthest].hi) furthest = end;
    }
    i = end;
  }
  part.assign(outlines.size(), 0);
  std::vector<int64_t> number(outlines.size(), -1);
  size_t count = 0;
  for (size_t i = 0; i < outlines.size(); ++i) {
    uint32_t root = groups.Find(uint32_t(i));
    if (number[root] < 0) number[root] = int64_t(count++);
    part[i] = uint32_t(number[root]);
  }
  return count;
}

// The parts of a sweep's result, as IntersectionParts returns them.
Region::SplitParts SplitSolution(const CL::Paths& sol) {
  Region::SplitParts out;
  // Outlines touching at a point are apart, as in Parts().
  std::vector<Path> loops;
  for (const CL::Path& p : sol) SplitAtTouches(FromClipper(p), loops);
  std::vector<Outline> outers, holes;
  for (Path& p : loops) {
    if (p.size() < 3) continue;
    Outline o{std::move(p), {}, {}, 0};
    o.area = TwiceArea(o.path);
    if (o.area == 0) continue;
    o.lo = o.hi = o.path.front();
    for (const Vertex& v : o.path) {
      o.lo = {std::min(o.lo.X, v.X), std::min(o.lo.Y, v.Y)};
      o.hi = {std::max(o.hi.X, v.X), std::max(o.hi.Y, v.Y)};
    }
    (o.area > 0 ? outers : holes).push_back(std::move(o));
  }
  std::vector<Piece> pieces(outers.size());
  for (size_t i = 0; i < outers.size(); ++i) pieces[i].paths.push_back(outers[i].path);
  for (Outline& hole : holes)
    if (int64_t owner = OwnerOf(hole, outers); owner >= 0) pieces[size_t(owner)].paths.push_back(std::move(hole.path));
  for (Piece& piece : pieces) out.outlines.push_back(RegionOps::FromPiece(std::move(piece)));
  out.count = GroupOutlinesSharingEdges(out.outlines, out.part);
  return out;
}

bool BoxHoldsPiece(const Piece& box, const Piece& p) {
  return box.lo.X <= p.lo.X && box.lo.Y <= p.lo.Y && p.hi.X <= box.hi.X && p.hi.Y <= box.hi.Y;
}

}  // namespace

Region::SplitParts Region::IntersectionParts(const Region& other) const {
  if (Empty()) return {};
  CL::Paths subject, clip, sol;
  clip = PathsMeetingBox(pieces_, other.pieces_);
  if (clip.empty()) return {};
  AddPieces(subject, pieces_);
  if (!Execute(CL::ctIntersection, subject, clip, CL::pftNonZero, sol)) return {};
  return SplitSolution(sol);
}

// The cut's outlines go in reversed next to the rectangle: the winding number is then 1 - (number
// of cut pieces covering the point) inside the rectangle and at most 0 outside, so the positive
// rule keeps exactly the rectangle minus the cut. The fill is united in the same sweep; only its
// pieces reaching out of the rectangle are cut to it first.
struct CutAndFillSweep {
  static bool Run(IntRect rect, std::span<const Piece* const> cut, std::span<const Piece* const> fill, CL::Paths& sol) {
    Region area = Region::FromRectangle(rect);
    if (area.Empty()) return false;
    const Piece& box = area.pieces_[0];
    CL::Paths subject{ToClipper(box.paths[0])}, clip;
    for (const Piece* p : cut) {
      if (!BoxesOverlap(box, *p)) continue;
      for (const Path& path : p->paths) {
        subject.push_back(ToClipper(path));
        std::reverse(subject.back().begin(), subject.back().end());
      }
    }
    Region reaching;
    for (const Piece* p : fill) {
      if (!BoxesOverlap(box, *p)) continue;
      if (BoxHoldsPiece(box, *p)) {
        for (const Path& path : p->paths) clip.push_back(ToClipper(path));
      } else {
        reaching.pieces_.push_back(*p);
      }
    }
    if (reaching.Intersect(area)) AddPieces(clip, reaching.pieces_);
    return Execute(CL::ctUnion, subject, clip, CL::pftPositive, sol);
  }
};

Region Region::CutAndFill(IntRect rect, std::span<const Piece* const> cut, std::span<const Piece* const> fill) {
  Region out;
  CL::Paths sol;
  if (CutAndFillSweep::Run(rect, cut, fill, sol)) RegionOps::Replace(out, sol);
  return out;
}

Region Region::CutAndFill(IntRect rect, const Region& cut, const Region& fill) {
  auto pointers = [](const Region& r) {
    std::vector<const Piece*> out;
    for (const Piece& p : r.pieces_) out.push_back(&p);
    return out;
  };
  return CutAndFill(rect, pointers(cut), pointers(fill));
}

}  // namespace tf

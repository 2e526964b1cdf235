#include "connect/ground_plane_tiles.h"

#include <algorithm>
#include <utility>

#include "connect/box_pairs.h"
#include "model/geometry.h"
#include "util/parallel.h"

namespace tf {

namespace {

struct ObjectShapes {
  Region cut;     // what the object removes from the plane
  Region copper;  // what it adds back: spokes and, unless a keep-out area, its own copper
};

// An object without clearance cuts exactly its own copper, which goes back again; as the plane
// is (rectangle - cuts) u copper and (A - Z) u Z = A u Z, the cut can be left out.
bool CutIsItsCopper(const TObjekt& o) { return !o.KeepOut && !o.IsPadLike() && o.Clearance <= 0; }

// The object's shapes; `whole` keeps a cut that changes nothing (for the reference computation).
ObjectShapes ShapesOf(const TObjekt& o, const RegionContext& ctx, bool whole = false) {
  ObjectShapes s;
  if (whole || !CutIsItsCopper(o)) s.cut = ClearanceRegion(o, ctx);
  s.copper = SpokeRegion(o, ctx);
  if (!o.KeepOut) s.copper.Unite(ObjectRegion(o, ctx));
  return s;
}

// The extent of everything the object cuts and adds.
IntRect ReachOf(const ObjectShapes& s) {
  if (s.cut.Empty()) return s.copper.Bounds();
  if (s.copper.Empty()) return s.cut.Bounds();
  IntRect a = s.cut.Bounds(), b = s.copper.Bounds();
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

int32_t ClampCoord(int64_t v) { return int32_t(std::clamp<int64_t>(v, -Region::kCoordLimit, Region::kCoordLimit)); }

// The lattice coordinates of the seams along one axis, ascending, and the range of tiles between
// them that a closed interval [lo, hi] meets.
struct Seams {
  std::vector<int32_t> at;  // ascending lattice coordinates
  bool reversed = false;    // tile 0 sits at the high end

  std::pair<size_t, size_t> Range(int32_t lo, int32_t hi) const {
    size_t n = at.size() - 1;
    // Tiles i with at[i] <= hi and at[i + 1] >= lo.
    size_t first = size_t(std::lower_bound(at.begin(), at.end(), lo) - at.begin());
    first = first == 0 ? 0 : first - 1;
    size_t last = size_t(std::upper_bound(at.begin(), at.end(), hi) - at.begin());
    last = std::min(last, n);
    if (last == 0 || first >= n || first >= last) return {1, 0};
    if (!reversed) return {first, last - 1};
    return {n - last, n - 1 - first};
  }
};

Seams MakeSeams(std::vector<int32_t> at) {
  Seams s;
  s.reversed = at.size() > 1 && at.front() > at.back();
  if (s.reversed) std::reverse(at.begin(), at.end());
  s.at = std::move(at);
  return s;
}

using Pieces = std::vector<const Region::Piece*>;

// Leaves out the copper pieces that overlap no cut piece (by their boxes): inside the area they
// lie on plane that is there anyway, so adding them back changes nothing.
void DropCopperOnOpenPlane(const Pieces& cut, Pieces& copper) {
  const uint32_t n = uint32_t(copper.size());  // copper pieces first, then cut pieces
  std::vector<VertexBox> boxes;
  boxes.reserve(n + cut.size());
  for (const Pieces* list : {&std::as_const(copper), &cut})
    for (const Region::Piece* p : *list) boxes.push_back({p->lo, p->hi, uint32_t(boxes.size())});
  std::vector<uint8_t> open(n, 1);
  ForEachClosePair(boxes, 0, [&](const VertexBox& a, const VertexBox& b) {
    if ((a.id < n) != (b.id < n)) open[std::min(a.id, b.id)] = 0;
  });
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (!open[i]) copper[kept++] = copper[i];
  copper.resize(kept);
}

void AddPieces(const Region& r, Pieces& out) {
  for (const Region::Piece& p : r.Pieces()) out.push_back(&p);
}

// The area minus what the objects cut, plus what they add back, not yet cut to the area.
Region UncutPlane(const Region& area, const Region& cut, Region copper) {
  Region plane = area;
  plane.Subtract(cut);
  plane.Unite(std::move(copper));
  return plane;
}

}  // namespace

Region PlaneInRect(const ObjectList& objects, std::span<const uint32_t> members, IntRect rect,
                   const RegionContext& ctx) {
  if (members.empty()) return Region::FromRectangle(rect);
  Region cut, copper;
  for (uint32_t i : members) {
    ObjectShapes s = ShapesOf(*objects[i], ctx, true);
    cut.Unite(std::move(s.cut));
    copper.Unite(std::move(s.copper));
  }
  const Region area = Region::FromRectangle(rect);
  Region plane = UncutPlane(area, cut, std::move(copper));
  plane.Intersect(area);
  return plane;
}

PlaneTiles::PlaneTiles(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer, const RegionContext& ctx,
                       const GroundPlaneTiling& tiling)
    : objects_(objects), ctx_(ctx) {
  ctx_.suppressSpokes = true;  // spokes come from SpokeRegion, whatever the switches
  ctx_.circles = circles_.get();
  left_ = ClampCoord(std::min<int64_t>(0, sizeX));
  right_ = ClampCoord(std::max<int64_t>(0, sizeX));
  bottom_ = ClampCoord(std::min<int64_t>(0, -int64_t(sizeY)));
  top_ = ClampCoord(std::max<int64_t>(0, -int64_t(sizeY)));
  int64_t width = int64_t(right_) - left_, height = int64_t(top_) - bottom_;
  int64_t longest = std::max<int64_t>({width, height, 1});
  int64_t size = std::max<int64_t>(tiling.tileSize, 1);
  size = std::max(size, (longest + GroundPlaneTiling::kMaxTilesPerSide - 1) / GroundPlaneTiling::kMaxTilesPerSide);
  size_ = int32_t(size);
  columns_ = size_t(std::max<int64_t>(1, (width + size - 1) / size));
  rows_ = size_t(std::max<int64_t>(1, (height + size - 1) / size));
  members_.resize(Count());

  std::vector<int32_t> xs, ys;
  for (size_t c = 0; c <= columns_; ++c) {
    IntPoint p{ColumnX(c), 0};
    xs.push_back(ctx_.view ? ctx_.view->ToDevice(p).x : p.x);
  }
  for (size_t r = 0; r <= rows_; ++r) {
    IntPoint p{0, RowY(r)};
    ys.push_back(ctx_.view ? ctx_.view->ToDevice(p).y : p.y);
  }
  Seams seamsX = MakeSeams(std::move(xs)), seamsY = MakeSeams(std::move(ys));
  shapes_.resize(objects_.size());
  uses_ = std::vector<std::atomic<uint32_t>>(objects_.size());
  reach_.resize(objects_.size());

  // The shapes are built on every core; the tiles get their members in list order afterwards.
  const size_t n = objects_.size();
  constexpr size_t kChunk = 256;
  ParallelFor((n + kChunk - 1) / kChunk, [&](size_t chunk) {
    for (size_t i = chunk * kChunk; i < std::min(n, (chunk + 1) * kChunk); ++i) {
      const auto& o = objects_[i];
      if (!o || !OnLayer(*o, layer)) continue;
      ObjectShapes s = ShapesOf(*o, ctx_);
      if (s.cut.Empty() && s.copper.Empty()) continue;
      reach_[i] = ReachOf(s);
      shapes_[i] = {std::move(s.cut), std::move(s.copper)};
      uses_[i].store(1);  // has shapes; the count of its tiles follows
    }
  });
  // The reach of each object is the extent of what it cuts and adds; a tile it only touches is
  // unaffected, but taking it costs nothing and keeps the test simple.
  for (size_t i = 0; i < n; ++i) {
    if (uses_[i].load() == 0) continue;
    const IntRect& b = reach_[i];
    auto [c0, c1] = seamsX.Range(b.Left, b.Right);
    auto [r0, r1] = seamsY.Range(b.Top, b.Bottom);
    const Copper copper = shapes_[i].copper.Empty() ? Copper::kNone : Copper::kSwept;
    uint32_t uses = 0;
    for (size_t r = r0; r <= r1 && r0 <= r1; ++r)
      for (size_t c = c0; c <= c1 && c0 <= c1; ++c, ++uses) members_[IndexOf(c, r)].push_back({uint32_t(i), copper});
    if (uses == 0) shapes_[i] = {};
    uses_[i].store(uses);
  }
}

int32_t PlaneTiles::ColumnX(size_t c) const {
  return int32_t(std::min<int64_t>(int64_t(left_) + int64_t(c) * size_, right_));
}

int32_t PlaneTiles::RowY(size_t r) const {
  return int32_t(std::max<int64_t>(int64_t(top_) - int64_t(r) * size_, bottom_));
}

IntRect PlaneTiles::BoardRect(size_t tile) const {
  size_t c = tile % columns_, r = tile / columns_;
  return {ColumnX(c), RowY(r + 1), ColumnX(c + 1), RowY(r)};
}

IntRect PlaneTiles::LatticeRect(size_t tile) const {
  IntRect b = BoardRect(tile);
  if (!ctx_.view) return b;
  IntPoint lo = ctx_.view->ToDevice(IntPoint{b.Left, b.Top}), hi = ctx_.view->ToDevice(IntPoint{b.Right, b.Bottom});
  return {lo.x, lo.y, hi.x, hi.y};
}

IntRect PlaneTiles::LatticeBoardRect() const {
  IntPoint lo{left_, bottom_}, hi{right_, top_};
  if (ctx_.view) {
    lo = ctx_.view->ToDevice(lo);
    hi = ctx_.view->ToDevice(hi);
  }
  return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
}

void PlaneTiles::TilesAt(IntPoint p, std::vector<size_t>& out) const {
  out.clear();
  if (p.x < left_ || p.x > right_ || p.y < bottom_ || p.y > top_) return;
  auto range = [](int64_t offset, int64_t size, size_t count) {
    size_t i = size_t(offset / size);
    size_t first = offset % size == 0 && i > 0 ? i - 1 : i;
    return std::pair{std::min(first, count - 1), std::min(i, count - 1)};
  };
  auto [c0, c1] = range(int64_t(p.x) - left_, size_, columns_);
  auto [r0, r1] = range(int64_t(top_) - p.y, size_, rows_);
  for (size_t r = r0; r <= r1; ++r)
    for (size_t c = c0; c <= c1; ++c) out.push_back(IndexOf(c, r));
}

namespace {

uint64_t PointKey(IntPoint p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); }

}  // namespace

void PlaneTiles::TrimJoints() {
  trimJoints_ = true;
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i)
    if (uses_[i].load() > 0 && objects_[i]->IsPadLike())
      padAt_[PointKey(RoundPoint(PadCentre(*objects_[i])))] = uint32_t(i);
  constexpr size_t kChunk = 256;
  ParallelFor((n + kChunk - 1) / kChunk, [&](size_t chunk) {
    for (size_t i = chunk * kChunk; i < std::min(n, (chunk + 1) * kChunk); ++i)
      if (uses_[i].load() > 0) TrimJointsOf(uint32_t(i));
  });
}

void PlaneTiles::TrimJointsOf(uint32_t object) const {
  const TObjekt& o = *objects_[object];
  if (!trimJoints_ || (o.Kind != kTrack && o.Kind != kText)) return;  // chains of segments
  Region& mine = shapes_[object].cut;  // only cuts are swept
  mine.TrimJoints();
  if (o.Kind != kTrack || o.Points.empty()) return;
  // Tracks mostly end on a pad's centre, their end caps inside the pad. Pads are never trimmed,
  // so whatever leaves the track there stays covered.
  for (const TFloatPoint& end : {o.Points.front(), o.Points.back()}) {
    auto pad = padAt_.find(PointKey(RoundPoint(end)));
    if (pad == padAt_.end()) continue;
    if (uses_[pad->second].load() > 0)
      mine.TrimAgainst(shapes_[pad->second].cut);
    else  // released: built again, the same
      mine.TrimAgainst(ShapesOf(*objects_[pad->second], ctx_).cut);
  }
}

const PlaneTiles::CachedShapes& PlaneTiles::ShapesFor(uint32_t object) const {
  // Dropped after its last tile: a tile asked for twice (never while tiles run in parallel, where
  // each is asked once) builds them again.
  if (uses_[object].load() == 0) {
    ObjectShapes s = ShapesOf(*objects_[object], ctx_);
    shapes_[object] = {std::move(s.cut), std::move(s.copper)};
    TrimJointsOf(object);
    uses_[object].store(1);
  }
  return shapes_[object];
}

void PlaneTiles::Release(uint32_t object) const {
  if (uses_[object].fetch_sub(1) == 1) shapes_[object] = {};
}

PlaneTiles::TileShapes PlaneTiles::Shapes(size_t tile) const {
  TileShapes t;
  for (const Member& m : members_[tile]) {
    const CachedShapes& s = ShapesFor(m.object);
    AddPieces(s.cut, t.cut);
    if (m.copper == Copper::kSwept) AddPieces(s.copper, t.copper);
  }
  DropCopperOnOpenPlane(t.cut, t.copper);
  return t;
}

void PlaneTiles::ReleaseShapes(size_t tile) const {
  for (const Member& m : members_[tile]) Release(m.object);
}

Region PlaneTiles::OpenPlane(size_t tile) const {
  if (members_[tile].empty()) return Region::FromRectangle(LatticeRect(tile));
  Pieces cut;
  for (const Member& m : members_[tile]) AddPieces(ShapesFor(m.object).cut, cut);
  Region plane = Region::CutAndFill(LatticeRect(tile), cut, {});
  ReleaseShapes(tile);
  return plane;
}

Region PlaneTiles::TakeCopper() {
  const IntRect board = LatticeBoardRect();
  const Region::Vertex lo{int64_t(board.Left) * Region::kScale, int64_t(board.Top) * Region::kScale};
  const Region::Vertex hi{int64_t(board.Right) * Region::kScale, int64_t(board.Bottom) * Region::kScale};
  auto onBoard = [&](const Region::Piece& p) {
    return p.lo.X >= lo.X && p.lo.Y >= lo.Y && p.hi.X <= hi.X && p.hi.Y <= hi.Y;
  };
  Region copper, reaching;  // reaching out of the board: cut to it
  for (size_t i = 0; i < shapes_.size(); ++i) {
    if (uses_[i].load() == 0) continue;
    Region& mine = shapes_[i].copper;
    if (std::all_of(mine.Pieces().begin(), mine.Pieces().end(), onBoard)) {
      copper.Unite(std::move(mine));
      continue;
    }
    for (const Region::Piece& p : mine.Pieces()) (onBoard(p) ? copper : reaching).AddPiece(p);
    mine = {};
  }
  if (reaching.Intersect(Region::FromRectangle(board))) copper.Unite(std::move(reaching));
  return copper;
}

Region::SplitParts PlaneTiles::SplitParts(size_t tile) const {
  IntRect rect = LatticeRect(tile);
  if (members_[tile].empty()) return {{Region::FromRectangle(rect)}, {0}, 1};
  TileShapes s = Shapes(tile);
  Region cut, copper;
  for (const Region::Piece* p : s.cut) cut.AddPiece(*p);
  for (const Region::Piece* p : s.copper) copper.AddPiece(*p);
  ReleaseShapes(tile);
  // Two sweeps here: a single one (CutAndFill) may leave parts meeting at a point joined.
  const Region area = Region::FromRectangle(rect);
  Region plane = UncutPlane(area, cut, std::move(copper));
  return plane.IntersectionParts(area);
}

}  // namespace tf

// Leaving out of the tiles what cannot change which piece of plane holds a point: groups of
// objects that stand apart from everything, and copper islands that touch nothing.
#include <algorithm>

#include "connect/box_pairs.h"
#include "connect/ground_plane_tiles.h"
#include "util/union_find.h"

namespace tf {

namespace {

using Vertex = Region::Vertex;

// Joins the nodes of boxes that come within one lattice unit of each other.
void JoinNearBoxes(std::vector<VertexBox>& boxes, UnionFind& uf) {
  ForEachClosePair(boxes, Region::kScale + 1, [&](const VertexBox& a, const VertexBox& b) { uf.Join(a.id, b.id); });
}

void AddPieces(const Region& r, uint32_t node, std::vector<VertexBox>& boxes) {
  for (const Region::Piece& p : r.Pieces()) boxes.push_back({p.lo, p.hi, node});
}

// Copper strictly inside the object's own clearance, without spokes leading out of it. Outlines
// are rounded to whole units and curves flattened to a third of a unit, so copper may come up to
// about 1.5 units nearer its clearance's edge than the clearance says; three units keep it inside.
bool CopperInsideCut(const TObjekt& o) { return !o.KeepOut && o.Clearance >= 3 && !(o.IsPadLike() && o.Option1); }

}  // namespace

template <typename Pick>
std::vector<uint8_t> PlaneTiles::UnneededGroups(const std::vector<std::vector<IntPoint>>& pointsPerTile,
                                                const std::vector<uint8_t>& stays, Pick shapes) const {
  const uint32_t keep = uint32_t(objects_.size());  // the node every staying group joins
  UnionFind uf(objects_.size() + 1);
  for (size_t i = 0; i < stays.size(); ++i)
    if (stays[i]) uf.Join(uint32_t(i), keep);
  std::vector<VertexBox> boxes;
  const int64_t s = Region::kScale;
  for (size_t t = 0; t < Count(); ++t) {
    boxes.clear();
    for (const Member& m : members_[t]) shapes(m, boxes);
    for (const IntPoint& p : pointsPerTile[t]) {
      Vertex v{int64_t(p.x) * s, int64_t(p.y) * s};
      boxes.push_back({v, v, keep});
    }
    JoinNearBoxes(boxes, uf);
  }
  std::vector<uint8_t> unneeded(objects_.size(), 0);
  const uint32_t kept = uf.Find(keep);
  for (size_t i = 0; i < objects_.size(); ++i) unneeded[i] = uf.Find(uint32_t(i)) != kept;
  return unneeded;
}

PlaneTiles::LeftOut PlaneTiles::LeaveOutWhatNoPointNeeds(std::span<const IntPoint> points) {
  LeftOut out;
  if (ctx_.view) return out;
  std::vector<std::vector<IntPoint>> pointsPerTile(Count());
  std::vector<size_t> at;
  for (const IntPoint& p : points) {
    TilesAt(p, at);
    for (size_t t : at) pointsPerTile[t].push_back(p);
  }
  const size_t n = objects_.size();

  // Groups standing apart, at least a unit inside the board.
  std::vector<uint8_t> stays(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const IntRect& b = reach_[i];
    stays[i] = !(b.Left > left_ && b.Right < right_ && b.Top > bottom_ && b.Bottom < top_);
  }
  std::vector<uint8_t> gone = UnneededGroups(pointsPerTile, stays, [&](const Member& m, std::vector<VertexBox>& boxes) {
    AddPieces(shapes_[m.object].cut, m.object, boxes);
    AddPieces(shapes_[m.object].copper, m.object, boxes);
  });
  for (auto& members : members_)
    std::erase_if(members, [&](const Member& m) { return gone[m.object] != 0; });
  for (size_t i = 0; i < n; ++i)
    if (gone[i] && uses_[i].load() > 0) {
      shapes_[i] = {};
      uses_[i].store(0);
      ++out.objects;
    }

  std::vector<uint8_t> islands = Islands(pointsPerTile);
  std::vector<uint8_t> counted(n, 0);
  for (auto& members : members_)
    for (Member& m : members)
      if (islands[m.object] && m.copper != Copper::kNone) {
        m.copper = Copper::kNone;
        if (!counted[m.object]++) ++out.copper;
      }
  return out;
}

std::vector<uint8_t> PlaneTiles::Islands(const std::vector<std::vector<IntPoint>>& pointsPerTile) const {
  std::vector<uint8_t> stays(objects_.size());
  for (size_t i = 0; i < objects_.size(); ++i) stays[i] = objects_[i] && !CopperInsideCut(*objects_[i]);
  return UnneededGroups(pointsPerTile, stays, [&](const Member& m, std::vector<VertexBox>& boxes) {
    if (m.copper != Copper::kNone) AddPieces(shapes_[m.object].copper, m.object, boxes);
  });
}

}  // namespace tf

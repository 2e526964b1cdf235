/*
 * Finds the object and node under the cursor. PickIndex keeps the object pointers and bounding
 * rectangles in a RectIndex and rebuilds it when it has been invalidated, when the list size
 * differs, or when a returned id no longer matches its object. PickObject queries a small square
 * around the point. It first returns a hit among the selected objects, then walks the layers from
 * the top of the drawing order and keeps the most preferred hit. NodeAt maps a point to a handle
 * index of a track, zone or circle.
 */
#include "edit/tools/pick.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "model/object_region.h"
#include "util/rounding.h"

namespace tf {

void PickIndex::Build(const ObjectList& list) {
  std::vector<std::pair<IntRect, uint32_t>> entries;
  entries.reserve(list.size());
  objects_.clear();
  objects_.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    objects_.push_back(list[i].get());
    // The id is the object's list index, so the index is valid only while the list order is
    // unchanged.
    entries.push_back({BoundingRect(*list[i]), uint32_t(i)});
  }
  tree_.Build(entries);
  valid_ = true;
}

std::vector<size_t> PickIndex::Candidates(const ObjectList& list, const IntRect& r) {
  if (!valid_ || objects_.size() != list.size()) Build(list);
  std::vector<uint32_t> ids = tree_.Query(r);
  // Only the returned ids are checked. A stale id, or a pointer that no longer matches, triggers
  // one rebuild and a fresh query.
  for (uint32_t id : ids)
    if (id >= list.size() || list[id].get() != objects_[id]) {
      Build(list);
      ids = tree_.Query(r);
      break;
    }
  // This reverses the order of the tree's result.
  std::vector<size_t> out(ids.rbegin(), ids.rend());
  return out;
}

bool HasNodeHandles(const TObjekt& o) {
  return (o.Kind == kTrack || o.Kind == kZone || o.Kind == kCircle) && o.Groups.empty();
}

static bool InSquare(TFloatPoint c, TFloatPoint p, double r) {
  return std::abs(double(p.x) - c.x) <= r && std::abs(double(p.y) - c.y) <= r;
}

int NodeAt(const TObjekt& o, TFloatPoint p, double zoom, bool virtualNodes) {
  // The tolerance is at least 3 pixels in board units. At zoom 0.1 that is 30, and a track 120
  // wide uses 120/2.4 = 50.
  const double pixels3 = RoundEven(3.0 / zoom);
  if (o.Kind == kTrack || o.Kind == kZone) {
    const double r = std::max(o.Width / 2.4, pixels3);
    // Points are tested from last to first, so when two points overlap the later one wins.
    for (size_t i = o.Points.size(); i-- > 0;)
      if (InSquare(o.Points[i], p, r)) return int(i);
    if (!virtualNodes || o.Points.size() < 2) return -1;
    // A zone is closed, so it has as many edges as points, while a track has one fewer.
    const size_t segments = o.Kind == kZone ? o.Points.size() : o.Points.size() - 1;
    for (size_t i = segments; i-- > 0;)
      if (InSquare(EdgeMidpoint(o.Points, i), p, r)) return kVirtualNodeBase + int(i);
    return -1;
  }
  if (o.Kind == kCircle) {
    // The tolerance for a circle is half the ring's thickness, floored at 3 pixels. The handles
    // lie at the ring's middle radius, at the points given by Width (index 1) and Spokes (index
    // 0).
    const double r = std::max(RoundEven((o.Size1 - o.Size2) / 2.0), pixels3);
    const double middle = (o.Size1 + o.Size2) / 2.0;
    if (InSquare(PointOnCircle(o, o.Width, middle), p, r)) return 1;
    if (InSquare(PointOnCircle(o, o.Spokes, middle), p, r)) return 0;
  }
  return -1;
}

namespace {

bool Contains(const IntRect& r, IntPoint p) {
  return p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
}

// Higher wins over lower when a later-tested hit competes with the current choice.
int Preference(const TObjekt& o) {
  // For example, a through-plated pad scores 3, other pad-like objects 2, plain objects 1 and
  // keep-outs 0.
  if (o.Kind == kPad && o.Via) return 3;
  if (o.IsPadLike()) return 2;
  return o.KeepOut ? 0 : 1;
}

}  // namespace

int PickObject(const ObjectList& list, const LayerContext& layers, PickIndex& index, const PickQuery& q) {
  // At zoom 0.1 the probe square reaches 30+2 = 32 units either side of the point. The +2 widens
  // it beyond the hit tolerance.
  const int32_t tol = int32_t(std::max(1.0, RoundEven(3.0 / q.zoom))) + 2;
  const IntRect probe{q.at.x - tol, q.at.y - tol, q.at.x + tol, q.at.y + tol};
  const std::vector<size_t> near = index.Candidates(list, probe);
  const RegionContext rc{layers};
  auto hit = [&](const TObjekt& o) { return ObjectHitTest(o, q.at, q.zoom, rc); };

  // Selected objects win at once when hit or when the point is on one of their nodes. A selected
  // keep-out wins only through a node, and this pass is skipped for copper-only queries.
  if (!q.copperOnly)
    for (size_t i : near) {
      const TObjekt& o = *list[i];
      if (!o.Selected || !Contains(BoundingRect(o), q.at)) continue;
      const bool onNode = HasNodeHandles(o) && ObjectShown(layers, o) &&
                          NodeAt(o, ToFloatPoint(q.at), q.zoom, true) >= 0;
      if ((!o.KeepOut && hit(o)) || onNode) return int(i);
    }

  int choice = -1;
  const std::array<int, kLayerCount> order = LayerOrder(layers.activeLayer);
  for (auto layer = order.rbegin(); layer != order.rend(); ++layer) {
    if (q.copperOnly && !IsCopperLayer(*layer)) continue;
    for (size_t i : near) {
      const TObjekt& o = *list[i];
      if (!OnShownLayer(layers, o, *layer) || !ObjectShown(layers, o)) continue;
      if (q.copperOnly && o.KeepOut) continue;
      if (!hit(o)) continue;
      // Strict > keeps the first of equally preferred hits, and candidates come last-in-list
      // first.
      if (choice < 0 || Preference(o) > Preference(*list[size_t(choice)])) choice = int(i);
    }
    // A zone as the choice lets lower layers compete, but only a hit with higher preference
    // replaces it. A plain track scores 1, the same as a non-keep-out zone, so it does not.
    if (choice >= 0 && list[size_t(choice)]->Kind != kZone) break;
  }
  return choice;
}

}  // namespace tf

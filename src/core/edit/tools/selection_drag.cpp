/*
 * Moves a set of objects with the mouse as a previewed offset; the objects themselves stay where
 * they are. Begin stores the objects, the press point and their bounds, and collects their snap
 * points once. Each Update then turns the mouse position into a move vector: grid steps, or a
 * Shift catch onto unselected objects, then kept on the board. FillOverlay hands the objects and
 * the vector to the overlay.
 */
#include "edit/tools/selection_drag.h"

#include <algorithm>

#include "edit/tools/snap.h"
#include "model/geometry.h"

namespace tf {

// The first selected object sets the rectangle, and each later one widens it. With no selection
// the default IntRect is returned.
IntRect SelectionBounds(const ObjectList& list) {
  IntRect r;
  bool any = false;
  for (const auto& o : list) {
    if (!o->Selected) continue;
    const IntRect b = BoundingRect(*o);
    if (!any) {
      r = b;
      any = true;
    } else {
      r = {std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right), std::max(r.Bottom, b.Bottom)};
    }
  }
  return r;
}

void SelectionDrag::Begin(std::vector<const TObjekt*> objects, TFloatPoint anchor, IntRect bounds) {
  objects_ = std::move(objects);
  anchor_ = anchor;
  bounds_ = bounds;
  v_ = {};
  caught_ = false;
  markers_.clear();
  snapPoints_.clear();
  std::vector<TFloatPoint> all;
  for (const TObjekt* o : objects_) SnapPointsOf(*o, all);
  // Points closer than 5 units in both x and y are counted once, so coincident ends of joined
  // tracks test and mark only once.
  for (TFloatPoint p : all)
    if (std::none_of(snapPoints_.begin(), snapPoints_.end(),
                     [&](TFloatPoint q) { return std::abs(p.x - q.x) < 5 && std::abs(p.y - q.y) < 5; }))
      snapPoints_.push_back(p);
}

bool SelectionDrag::Update(ToolContext& ctx, const ToolEvent& e) {
  const BoardSettings& w = ctx.project.working;
  // Whole grid steps from the press point. The raw vector is used instead only when Ctrl is held.
  TFloatPoint v = GridMove({e.board.x - anchor_.x, e.board.y - anchor_.y}, w.GridStep, e.mods.ctrl);
  bool caught = false;
  std::vector<TFloatPoint> markers;
  if (e.mods.shift) {
    // Caught where the cursor has taken the selection, not where the grid step put it.
    const TFloatPoint raw{e.board.x - anchor_.x, e.board.y - anchor_.y};
    MoveSnap s = SnapMovedSelection(ctx.project.Objects(), w.Layers(), ctx.index, snapPoints_, raw);
    if (s.caught) {
      // A catch replaces the grid vector entirely.
      v = s.v;
      caught = true;
      markers = std::move(s.markers);
    }
  }
  // Applied to caught and grid vectors alike, so a catch never carries the selection off the
  // board.
  v = KeepOnBoard(v, bounds_, w.SizeX, w.SizeY, w.GridStep, e.mods.ctrl);
  // Unchanged vector and catch state: the caller can skip the redraw.
  if (v == v_ && caught == caught_) return false;
  v_ = v;
  caught_ = caught;
  markers_ = caught ? std::move(markers) : std::vector<TFloatPoint>{};
  return true;
}

void SelectionDrag::FillOverlay(Overlay& o) const {
  // The objects are drawn shifted by v_, with their connections following.
  o.objects = objects_;
  o.offset = v_;
  o.movingConnections = true;
  o.snapMarkers = markers_;
}

}  // namespace tf

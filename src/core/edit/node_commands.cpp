/*
 * Edits single points of a track or zone, identified by its index in the shown board's object
 * list. Each command first checks its input through NodeObject and ValidNode, then takes the undo
 * snapshot, then looks the object up again by index and changes it. A false return leaves both the
 * objects and the undo history untouched.
 */
#include "edit/node_commands.h"

#include "edit/view_state.h"
#include "model/undo.h"

namespace tf {

namespace {

TObjekt* NodeObject(TProjekt& p, int object) {
  // There is no object when no board is shown or the index is out of range; any kind other than a
  // track or a zone also gives null.
  if (p.shown < 0 || object < 0 || size_t(object) >= p.Objects().size()) return nullptr;
  TObjekt* o = p.Objects()[size_t(object)].get();
  return o->Kind == kTrack || o->Kind == kZone ? o : nullptr;
}

bool ValidNode(const TObjekt* o, int node) { return o && node >= 0 && size_t(node) < o->Points.size(); }

TFloatPoint Snap(const TProjekt& p, TFloatPoint q) {
  return SnapToGrid(q, p.working.GridStep, {p.working.OriginX, p.working.OriginY});
}

}  // namespace

bool CanRemoveNode(const TObjekt& o) {
  return (o.Kind == kTrack && o.Points.size() > 2) || (o.Kind == kZone && o.Points.size() > 3);
}

bool CanSplitAt(const TObjekt& o, int node) {
  return o.Kind == kTrack && node > 0 && size_t(node) + 1 < o.Points.size();
}

bool RemoveNode(TProjekt& p, int object, int node) {
  TObjekt* o = NodeObject(p, object);
  if (!ValidNode(o, node) || !CanRemoveNode(*o)) return false;
  TakeSnapshot(p);
  // The snapshot is taken before any change so that the step holds the earlier state; the object
  // is then fetched again by index instead of reusing the earlier pointer.
  o = p.Objects()[size_t(object)].get();
  o->Points.erase(o->Points.begin() + node);
  return true;
}

bool InsertNode(TProjekt& p, int object, int node) {
  TObjekt* o = NodeObject(p, object);
  if (!ValidNode(o, node)) return false;
  TakeSnapshot(p);
  o = p.Objects()[size_t(object)].get();
  const TFloatPoint at = o->Points[size_t(node)];
  // Node 0 has no predecessor, so the new point is placed 254 units (2.54 mm) at −x and +y. Larger
  // y is higher on the board, where y runs from −H to 0.
  const TFloatPoint fresh = node == 0 ? TFloatPoint{at.x - 254, at.y + 254} : Midpoint(o->Points[size_t(node) - 1], at);
  o->Points.insert(o->Points.begin() + node, Snap(p, fresh));
  return true;
}

bool AlignNodeToGrid(TProjekt& p, int object, int node) {
  TObjekt* o = NodeObject(p, object);
  if (!ValidNode(o, node)) return false;
  TakeSnapshot(p);
  o = p.Objects()[size_t(object)].get();
  o->Points[size_t(node)] = Snap(p, o->Points[size_t(node)]);
  return true;
}

bool AlignAllNodesToGrid(TProjekt& p, int object) {
  TObjekt* o = NodeObject(p, object);
  // No node check is needed here: every point is snapped, and an object with no points still
  // records a step.
  if (!o) return false;
  TakeSnapshot(p);
  o = p.Objects()[size_t(object)].get();
  for (TFloatPoint& q : o->Points) q = Snap(p, q);
  return true;
}

bool SplitTrack(TProjekt& p, int object, int node, int32_t clearance) {
  TObjekt* o = NodeObject(p, object);
  if (!o || !CanSplitAt(*o, node)) return false;
  TakeSnapshot(p);
  o = p.Objects()[size_t(object)].get();
  auto fresh = NewTrack(o->Width, o->Layer);
  fresh->KeepOut = o->KeepOut;
  fresh->Clearance = clearance;
  // The points after `node` move to the new track last-first; e.g. for points 0..4 split at 2, the
  // old track keeps 0,1,2 and the new one gets 4,3.
  while (o->Points.size() > size_t(node) + 1) {
    fresh->Points.push_back(o->Points.back());
    o->Points.pop_back();
  }
  // The node is copied, not moved, so that both tracks meet at it.
  fresh->Points.push_back(o->Points.back());
  p.Objects().push_back(std::move(fresh));
  return true;
}

}  // namespace tf

/*
 * Edit commands on the shown board's selection: rotate, mirror, align to the grid or to a common
 * edge, switch side, set the layer, delete objects outside the board, and name the selection. Each
 * command returns at once when no board is shown (shown < 0), and otherwise takes an undo snapshot
 * before changing objects. Alignment works on units, either an ungrouped object or every selected
 * object sharing one outermost group, so a component's parts move together and keep their relative
 * positions.
 */
#include "edit/edit_commands.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "edit/tools/selection_drag.h"
#include "edit/view_state.h"
#include "model/board_area.h"
#include "model/clipboard.h"
#include "model/geometry.h"
#include "model/object_region.h"
#include "model/undo.h"
#include "util/rounding.h"

namespace tf {

namespace {

std::vector<TObjekt*> Selected(ObjectList& list) {
  std::vector<TObjekt*> out;
  for (auto& o : list)
    if (o->Selected) out.push_back(o.get());
  return out;
}

// The selection split into units in list order: an ungrouped object alone, or every selected
// object sharing one outermost group.
std::vector<std::vector<TObjekt*>> SelectedUnits(ObjectList& list) {
  std::vector<std::vector<TObjekt*>> units;
  std::vector<TObjekt*> rest = Selected(list);
  std::vector<bool> taken(rest.size(), false);
  for (size_t i = 0; i < rest.size(); ++i) {
    if (taken[i]) continue;
    std::vector<TObjekt*> unit{rest[i]};
    taken[i] = true;
    // Groups.back() is the outermost group; later selected objects of that group join the first
    // one's unit, in list order.
    if (!rest[i]->Groups.empty()) {
      const int32_t g = rest[i]->Groups.back();
      for (size_t j = i + 1; j < rest.size(); ++j)
        if (!taken[j] && !rest[j]->Groups.empty() && rest[j]->Groups.back() == g) {
          unit.push_back(rest[j]);
          taken[j] = true;
        }
    }
    units.push_back(std::move(unit));
  }
  return units;
}

void MoveUnit(const std::vector<TObjekt*>& unit, double dx, double dy) {
  if (dx == 0 && dy == 0) return;
  for (TObjekt* o : unit) MoveObject(*o, dx, dy);
}

// The point of an object that align-to-grid puts on the grid, by kind.
std::optional<TFloatPoint> GridReference(const TObjekt& o) {
  switch (o.Kind) {
    case kPad: return o.Pos;
    case kTrack:
    case kZone:
      if (o.Points.empty()) return std::nullopt;
      return o.Points.front();
    case kCircle: return o.Pos;
    case kText:
      // Text with no strokes has no grid point and is left where it is.
      if (o.Strokes.empty()) return std::nullopt;
      return o.Pos;
    case kSmdPad:
      // An SMD pad needs its four corners before it has a centre.
      if (o.Points.size() < 4) return std::nullopt;
      return PadCentre(o);
    default: return std::nullopt;
  }
}

std::optional<TFloatPoint> UnitGridReference(const std::vector<TObjekt*>& unit) {
  // In a grouped unit the first pad-like object sets the grid point, so a component's pads land on
  // the grid rather than its label. Without any pad, the first object's point is used.
  if (!unit.front()->Groups.empty())
    for (const TObjekt* o : unit)
      if (o->IsPadLike()) return GridReference(*o);
  return GridReference(*unit.front());
}

IntRect Unite(const IntRect& a, const IntRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// The box of the object's region on the working layers, with its corners put in order.
IntRect AreaBox(const TObjekt& o, const RegionContext& ctx) {
  IntRect r = ObjectRegion(o, ctx).Bounds();
  NormalizeRect(r);
  return r;
}

}  // namespace

std::optional<TFloatPoint> SelectionCentre(const ObjectList& list) {
  if (std::none_of(list.begin(), list.end(), [](const auto& o) { return o->Selected != 0; })) return std::nullopt;
  IntRect r = SelectionBounds(list);
  NormalizeRect(r);
  // The centre of the selection bounds, rounded to whole board units by RoundI.
  return TFloatPoint{float(RoundI(r.Left + (r.Right - r.Left) / 2.0)), float(RoundI(r.Top + (r.Bottom - r.Top) / 2.0))};
}

Message RotateSelection(TProjekt& p, double angle) {
  if (p.shown < 0) return {};
  const bool wasModified = p.modified;
  TakeSnapshot(p);
  ObjectList& list = p.Objects();
  const auto c = SelectionCentre(list);
  if (!c) return {};
  bool lost = false;
  for (TObjekt* o : Selected(list)) {
    // Only objects that were on the board and end up off it count; objects already off may stay
    // off.
    const bool wasOn = !OutsideBoard(*o, p.working);
    RotateObject(*o, *c, angle);
    lost = lost || (wasOn && OutsideBoard(*o, p.working));
  }
  if (!lost) return {};
  // Nothing half-applied: the board goes back to the snapshot, which is dropped again.
  DiscardLastStep(p);
  // The flag is set back by hand, so a refused rotation leaves the project's modified state as it
  // was.
  p.modified = wasModified;
  return {"Edit.RotateOffBoard", {}};
}

void MirrorSelection(TProjekt& p, bool horizontal) {
  if (p.shown < 0) return;
  TakeSnapshot(p);
  ObjectList& list = p.Objects();
  const auto c = SelectionCentre(list);
  if (!c) return;
  for (TObjekt* o : Selected(list)) {
    if (horizontal)
      MirrorObjectLR(*o, *c);
    else
      MirrorObjectUD(*o, *c);
  }
}

void AlignSelectionToGrid(TProjekt& p) {
  if (p.shown < 0) return;
  TakeSnapshot(p);
  const BoardSettings& w = p.working;
  const IntPoint origin{w.OriginX, w.OriginY};
  for (const auto& unit : SelectedUnits(p.Objects())) {
    const auto ref = UnitGridReference(unit);
    if (!ref) continue;
    // The whole unit moves by the offset that brings its reference point onto the grid.
    const TFloatPoint to = SnapToGrid(*ref, w.GridStep, origin);
    MoveUnit(unit, double(to.x) - ref->x, double(to.y) - ref->y);
  }
}

void AlignSelection(TProjekt& p, AlignEdge edge) {
  if (p.shown < 0) return;
  TakeSnapshot(p);
  RegionContext ctx;
  ctx.layers = p.working.Layers();
  const auto units = SelectedUnits(p.Objects());
  if (units.empty()) return;
  // Each unit gets one box, the union of its members' region boxes; b is the union of all the
  // boxes.
  std::vector<IntRect> boxes;
  for (const auto& unit : units) {
    IntRect a = AreaBox(*unit.front(), ctx);
    for (size_t i = 1; i < unit.size(); ++i) a = Unite(a, AreaBox(*unit[i], ctx));
    boxes.push_back(a);
  }
  IntRect b = boxes.front();
  for (const IntRect& a : boxes) b = Unite(b, a);
  for (size_t i = 0; i < units.size(); ++i) {
    const IntRect& a = boxes[i];
    double dx = 0, dy = 0;
    switch (edge) {
      // Top aligns every box's Bottom field to the largest Bottom of all the boxes, and Bottom
      // aligns the Top fields to the smallest Top.
      case AlignEdge::Top: dy = b.Bottom - a.Bottom; break;
      case AlignEdge::Bottom: dy = b.Top - a.Top; break;
      case AlignEdge::Left: dx = b.Left - a.Left; break;
      case AlignEdge::Right: dx = b.Right - a.Right; break;
      // Centre alignment rounds the shift to whole units; the edge cases need no rounding because
      // the box edges are integers.
      case AlignEdge::HorizontalCentre: dx = RoundI((b.Left + b.Right) / 2.0 - (a.Left + a.Right) / 2.0); break;
      case AlignEdge::VerticalCentre: dy = RoundI((b.Top + b.Bottom) / 2.0 - (a.Top + a.Bottom) / 2.0); break;
    }
    MoveUnit(units[i], dx, dy);
  }
}

void SwitchSelectionSide(TProjekt& p) {
  if (p.shown < 0) return;
  TakeSnapshot(p);
  for (TObjekt* o : Selected(p.Objects())) {
    // Only the layer is swapped and the geometry is not mirrored; layers other than the two copper
    // and two silkscreen layers stay.
    switch (o->Layer) {
      case kC1: o->Layer = kC2; break;
      case kC2: o->Layer = kC1; break;
      case kS1: o->Layer = kS2; break;
      case kS2: o->Layer = kS1; break;
      default: break;
    }
  }
}

void SetSelectionLayer(TProjekt& p, int layer) {
  // Layers run from 1 to kLayerCount; anything else is ignored, before any snapshot is taken.
  if (p.shown < 0 || layer < 1 || layer > kLayerCount) return;
  TakeSnapshot(p);
  for (TObjekt* o : Selected(p.Objects())) {
    o->Layer = uint8_t(layer);
    // A keep-out mark is kept only on copper layers.
    if (!IsCopperLayer(layer)) o->KeepOut = 0;
  }
}

size_t DeleteOutsideBoard(TProjekt& p) {
  if (p.shown < 0) return 0;
  TakeSnapshot(p);
  const BoardSettings& w = p.working;
  // Checks the whole board, not only the selection, and returns the count DeleteObjects reports.
  return DeleteObjects(p.Objects(), [&w](const TObjekt& o) { return OutsideBoard(o, w); });
}

void NameSelectionCommand(TProjekt& p, const std::string& text) {
  if (p.shown < 0) return;
  TakeSnapshot(p);
  NameSelection(p.Objects(), text);
}

}  // namespace tf

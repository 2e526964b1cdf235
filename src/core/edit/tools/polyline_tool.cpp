/*
 * Draws a track or zone point by point. A left press either starts the figure or adds a segment to
 * it, and each mouse move redraws a rubber band from the last point. Start takes an undo snapshot
 * and pushes the new figure straight into the board's object list. While it grows, object_ points
 * at it and anchor_ holds its last point. Finish clears both and keeps the figure only when it has
 * enough points. PointOf turns each mouse event into a board point and sets caught_, which
 * RubberBand reads to draw a snap marker.
 */
#include "edit/tools/polyline_tool.h"

#include <algorithm>
#include <cmath>

#include "edit/tools/snap.h"
#include "model/undo.h"
#include "util/rounding.h"

namespace tf {

// While a figure exists the state "drawing" is added, so a track being drawn gives
// "Status.1.drawing".
std::string PolylineTool::HintId() const { return StatusHintId(mode_, object_ ? "drawing" : nullptr); }

TFloatPoint PolylineTool::PointOf(ToolContext& ctx, const ToolEvent& e) {
  const BoardSettings& w = ctx.project.working;
  TFloatPoint p = ClampToBoard(e.Snapped(), w.SizeX, w.SizeY);
  // Reset on every call, so a marker is shown only for the point just computed.
  caught_ = false;
  if (!e.mods.shift) return p;
  // A point caught near the cursor wins; otherwise the grid point is aligned with the last one.
  if (auto caught = ShiftSnap(ctx.project.Objects(), w.Layers(), ctx.index, e.board, {object_, false})) {
    caught_ = true;
    return ClampToBoard(*caught, w.SizeX, w.SizeY);
  }
  // Aligned only against the last point, since a new point has no following neighbour.
  if (object_) p = ShiftAlign(p, anchor_, std::nullopt);
  return p;
}

void PolylineTool::RubberBand(ToolContext& ctx) {
  figure_.Clear();
  if (!haveMouse_) return;
  if (caught_) figure_.snapMarkers.push_back(mouse_);
  const double width = ctx.values.trackWidth;
  if (!object_) {
    figure_.dot = mouse_;
    figure_.dotWidth = width;
    return;
  }
  OverlayPolyline band;
  band.width = width;
  band.points.push_back(anchor_);
  // The bend is left out when it falls on either end; for example mode 0 from (0,0) to (300,0)
  // gives m = 0 and a bend equal to the mouse point. From (0,0) to (300,-100) it gives the bend
  // (200,0).
  if (auto c = BendPoint(anchor_, mouse_, ctx.values.bendMode); c && !(*c == anchor_) && !(*c == mouse_))
    band.points.push_back(*c);
  band.points.push_back(mouse_);
  figure_.lines.push_back(std::move(band));
}

void PolylineTool::Start(ToolContext& ctx, TFloatPoint p, ToolOutput& out) {
  // The snapshot comes before the figure is added, so undo and Finish's discard can return to the
  // board without it.
  TakeSnapshot(ctx.project);
  const int active = ctx.project.working.ActiveLayer;
  const bool keepOut = mode_ == kToolZone && ctx.values.keepOut;
  uint8_t layer = uint8_t(active);
  // A keep-out zone drawn on kS1 or kS2 is moved to kC1 or kC2.
  if (keepOut && layer == kS1) layer = kC1;
  if (keepOut && layer == kS2) layer = kC2;
  auto o = mode_ == kToolZone ? NewZone(ctx.values.trackWidth, layer) : NewTrack(ctx.values.trackWidth, layer);
  o->Clearance = ctx.values.clearance;
  if (mode_ == kToolZone) {
    // The zone stays open while it is drawn; Finish closes it.
    o->Closed = 0;
    o->KeepOut = keepOut ? 1 : 0;
  }
  AddPoint(*o, p);
  // The raw pointer is taken before ownership moves into the list. The object does not move with
  // its unique_ptr, so the pointer stays valid until the list drops it.
  object_ = o.get();
  ctx.project.Objects().push_back(std::move(o));
  anchor_ = p;
  out.boardChanged = true;
}

bool PolylineTool::OnFirstPoint(const ToolContext& ctx, TFloatPoint p) const {
  if (mode_ != kToolZone || object_->Points.size() < 2) return false;
  const TFloatPoint first = object_->Points.front();
  // The catch radius is the larger of a share of the figure's width and a term that grows as the
  // zoom falls. A width of 80 gives about 33.3 units.
  const double r = std::max(object_->Width / 2.4, RoundEven(3.0 / ctx.view.zoom));
  // A square test rather than a circular one, as in ShiftSnap.
  return std::abs(double(p.x) - first.x) <= r && std::abs(double(p.y) - first.y) <= r;
}

void PolylineTool::AddSegment(ToolContext& ctx, TFloatPoint b, ToolOutput& out) {
  const bool closing = OnFirstPoint(ctx, b);
  // The click is moved exactly onto the first point, so the closing segment meets it.
  if (closing) b = object_->Points.front();
  const TFloatPoint last = object_->Points.back();
  if (b == last) return;  // a second click on the same point adds nothing
  // Each segment resets the whole figure's width to the panel's current width.
  object_->Width = ctx.values.trackWidth;
  if (auto c = BendPoint(last, b, ctx.values.bendMode); c && !(*c == b) && !(*c == last)) AddPoint(*object_, *c);
  // A closing click adds no point of its own, because the closed flag joins the last point to the
  // first.
  if (!closing) AddPoint(*object_, b);
  anchor_ = b;
  out.boardChanged = true;
  // Finish clears object_, so a caller that calls Finish again afterwards returns early.
  if (closing) Finish(ctx, out);
}

void PolylineTool::Finish(ToolContext& ctx, ToolOutput& out) {
  if (!object_) return;
  // A closed zone needs three points to enclose anything, and a track needs two.
  const size_t needed = mode_ == kToolZone ? 3 : 2;
  TObjekt* o = object_;
  object_ = nullptr;
  figure_.Clear();
  out.overlayChanged = out.boardChanged = true;
  // Reached also by a zone closed through a click on its first point, since AddSegment calls
  // Finish in that case.
  if (o->Points.size() >= needed) {
    if (mode_ == kToolZone) o->Closed = 1;
    return;
  }
  // Too few points: the figure and its undo step go, as if it had never been begun.
  ObjectList& list = ctx.project.Objects();
  // The figure's undo step is discarded only while the figure is still the last object; otherwise
  // it is deleted wherever it sits in the list.
  if (!list.empty() && list.back().get() == o)
    DiscardLastStep(ctx.project);
  else if (const int i = IndexOf(list, o); i >= 0)
    DeleteObject(list, size_t(i));
}

void PolylineTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    if (!object_) {
      out.switchTool = kToolEdit;
      return;
    }
    // A right click closes a zone onto its first point before finishing. With only one point
    // AddSegment adds nothing, and Finish then discards the figure.
    if (mode_ == kToolZone) AddSegment(ctx, object_->Points.front(), out);
    Finish(ctx, out);
    return;
  }
  if (e.button != kLeftButton) return;
  const TFloatPoint p = PointOf(ctx, e);
  if (!object_)
    Start(ctx, p, out);
  else
    AddSegment(ctx, p, out);
  mouse_ = p;
  haveMouse_ = true;
  RubberBand(ctx);
  out.overlayChanged = true;
  out.hintId = HintId();
}

void PolylineTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  const bool wasCaught = caught_;
  const TFloatPoint p = PointOf(ctx, e);
  out.hasReadout = true;
  out.readoutValue = p;
  out.hintId = HintId();
  // The readout and hint are reported first, so they are updated even when the overlay needs no
  // redraw.
  if (haveMouse_ && p == mouse_ && caught_ == wasCaught) return;
  mouse_ = p;
  haveMouse_ = true;
  RubberBand(ctx);
  out.overlayChanged = true;
}

bool PolylineTool::Key(ToolContext& ctx, int key, ToolOutput& out) {
  if (key != kKeyDelete || !object_) return false;
  // A single remaining point is kept. Delete is still taken while drawing, so it never deletes
  // board objects in that state.
  if (object_->Points.size() >= 2) {
    object_->Points.pop_back();
    anchor_ = object_->Points.back();
    RubberBand(ctx);
    out.boardChanged = out.overlayChanged = true;
  }
  return true;
}

void PolylineTool::Cancel(ToolContext& ctx, ToolOutput& out) {
  Finish(ctx, out);
  haveMouse_ = false;
  figure_.Clear();
  out.overlayChanged = true;
}

// Only the pointer is dropped; the list that owned the figure is no longer this board's.
void PolylineTool::BoardReplaced() {
  object_ = nullptr;
  haveMouse_ = false;
  figure_.Clear();
}

}  // namespace tf

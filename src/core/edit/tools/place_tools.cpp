/*
 * Implements placing tools. For pads, PointOf snaps the cursor to the grid and clamps it to the
 * board, optionally catching a nearby point with Shift. Move builds a fresh object with Make and
 * redraws the preview only when that object differs, and Press records an undo step and adds a new
 * object. The circle tool takes its centre on press, previews a ring while dragging, and creates
 * the ring on release.
 */
#include "edit/tools/place_tools.h"

#include <algorithm>
#include <cmath>

#include "edit/tools/snap.h"
#include "model/undo.h"

namespace tf {

TFloatPoint PlaceTool::PointOf(ToolContext& ctx, const ToolEvent& e) {
  const BoardSettings& w = ctx.project.working;
  TFloatPoint p = ClampToBoard(e.Snapped(), w.SizeX, w.SizeY);
  // caught_ is reset on every call and read by Preview, so PointOf must run before Preview.
  caught_ = false;
  // The catch range is measured from the cursor, so points between grid lines can be caught.
  if (e.mods.shift)
    if (auto caught = ShiftSnap(ctx.project.Objects(), w.Layers(), ctx.index, e.board, {})) {
      p = ClampToBoard(*caught, w.SizeX, w.SizeY);
      caught_ = true;
    }
  return p;
}

void PlaceTool::Preview(ToolContext& ctx, TFloatPoint p) {
  // preview_ owns the object that the figure points to. Replacing it requires rebuilding the
  // figure in the same step.
  preview_ = Make(ctx, p);
  figure_.Clear();
  figure_.objects = {preview_.get()};
  if (caught_) figure_.snapMarkers.push_back(p);
}

void PlaceTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton) return;
  const TFloatPoint p = PointOf(ctx, e);
  TakeSnapshot(ctx.project);
  // Make is called again here, so the board gets its own object, separate from the preview.
  ctx.project.Objects().push_back(Make(ctx, p));
  out.boardChanged = true;
  Preview(ctx, p);
  out.overlayChanged = true;
}

void PlaceTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  const TFloatPoint p = PointOf(ctx, e);
  out.hasReadout = true;
  out.readoutValue = p;
  out.hintId = HintId();
  auto fresh = Make(ctx, p);
  const TObjekt* old = preview_.get();
  // Redrawn only when the position, the catch or a panel value changed.
  const bool marked = !figure_.snapMarkers.empty();
  // Only these fields are compared, so other changes to the new object do not trigger a redraw.
  if (old && old->Pos == fresh->Pos && old->Size1 == fresh->Size1 && old->Size2 == fresh->Size2 &&
      old->Shape == fresh->Shape && old->Via == fresh->Via && marked == caught_)
    return;
  Preview(ctx, p);
  out.overlayChanged = true;
}

void PlaceTool::Cancel(ToolContext&, ToolOutput& out) {
  preview_.reset();
  figure_.Clear();
  out.overlayChanged = true;
}

std::unique_ptr<TObjekt> PadTool::Make(const ToolContext& ctx, TFloatPoint p) const {
  const ToolValues& v = ctx.values;
  const int layer = ctx.project.working.ActiveLayer;
  // The drill radius is capped at the outer radius.
  auto o = NewPad(p, uint8_t(layer), v.padShape, v.padOuterRadius, std::min(v.padDrillRadius, v.padOuterRadius));
  o->Clearance = v.clearance;
  // Through-plating is set only on a copper layer, whatever the panel says.
  o->Via = v.throughPlated && IsCopperLayer(layer) ? 1 : 0;
  return o;
}

std::unique_ptr<TObjekt> SmdTool::Make(const ToolContext& ctx, TFloatPoint p) const {
  const ToolValues& v = ctx.values;
  // SMD pads are placed on whole board units.
  auto o = NewSmdPad(RoundPoint(p), v.smdWidth, uint8_t(ctx.project.working.ActiveLayer), v.smdHeight);
  o->Clearance = v.clearance;
  return o;
}

double CircleTool::Radius(const ToolEvent& e) const {
  const TFloatPoint p = e.Snapped();
  // The radius is the larger axis distance, not the Euclidean one, so dx 300 and dy 400 give 400.
  return std::max(std::abs(double(p.x) - centre_.x), std::abs(double(p.y) - centre_.y));
}

void CircleTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    // A right click during a drag is ignored.
    if (!dragging_) out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton) return;
  centre_ = ClampToBoard(e.Snapped(), ctx.project.working.SizeX, ctx.project.working.SizeY);
  dragging_ = true;
}

void CircleTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  out.hasReadout = true;
  out.readoutValue = e.Snapped();
  out.hintId = HintId();
  if (!dragging_) return;
  figure_.Clear();
  figure_.circles.push_back({centre_, Radius(e), double(ctx.values.trackWidth)});
  out.overlayChanged = true;
}

void CircleTool::Release(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (!dragging_ || e.button != kLeftButton) return;
  dragging_ = false;
  figure_.Clear();
  out.overlayChanged = true;
  const double r = Radius(e);
  // The preview is already cleared, so a drag of 5 units or less leaves nothing behind.
  if (r <= kMinRadius) return;
  const int32_t width = ctx.values.trackWidth;
  // The ring is centred on the dragged radius. For r=400 and width 100, outer is 450 and inner is
  // 350. For width 1000, outer is 900 and inner would be -100, which is floored to 0.
  const int32_t outer = int32_t(std::lround(r + width / 2.0));
  const int32_t inner = std::max<int32_t>(0, outer - width);
  // The snapshot precedes the push so that undo removes the new circle.
  TakeSnapshot(ctx.project);
  auto o = NewCircle(RoundPoint(centre_), outer, inner, uint8_t(ctx.project.working.ActiveLayer));
  o->Clearance = ctx.values.clearance;
  ctx.project.Objects().push_back(std::move(o));
  out.boardChanged = true;
}

void CircleTool::Cancel(ToolContext&, ToolOutput& out) {
  dragging_ = false;
  figure_.Clear();
  out.overlayChanged = true;
}

}  // namespace tf

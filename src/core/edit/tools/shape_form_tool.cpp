/*
 * Previews and places the polygon or spiral chosen for the special-shapes tool. Each mouse move
 * builds a throwaway copy of the shape at the snapped, board-clamped point for the overlay. A left
 * click builds and places the real one through PlaceSpiral or PlacePolygon with the same values.
 * preview_ owns the spiral arcs that figure_ points at, so the two are always cleared together.
 */
#include "edit/tools/shape_form_tool.h"

#include "edit/tools/snap.h"

namespace tf {

TFloatPoint SpecialShapeTool::PointOf(const ToolContext& ctx, const ToolEvent& e) const {
  const BoardSettings& w = ctx.project.working;
  // No Shift snapping here, unlike the track tool: only the grid or, with Ctrl, the raw point.
  return ClampToBoard(e.Snapped(), w.SizeX, w.SizeY);
}

NewObjectValues SpecialShapeTool::Values(const ToolContext& ctx) const {
  // Every new shape takes the active layer, the panel's clearance and the keep-out button.
  return {uint8_t(ctx.project.working.ActiveLayer), ctx.values.clearance, ctx.values.keepOut};
}

void SpecialShapeTool::Preview(const ToolContext& ctx, TFloatPoint at) {
  // figure_ is cleared before preview_ frees the arcs it points to.
  figure_.Clear();
  preview_.clear();
  if (shape_.spiral) {
    preview_ = MakeSpiral(shape_.spiralParams, at, Values(ctx));
    // The overlay holds raw pointers, so the arcs must stay in preview_ until the next preview or
    // Cancel.
    for (const auto& arc : preview_) figure_.objects.push_back(arc.get());
    return;
  }
  const auto polygon = MakePolygon(shape_.polygon, at, Values(ctx));
  // Only the outline's points and width are copied, and the temporary polygon is freed on return.
  OverlayPolyline outline{polygon->Points, double(polygon->Width)};
  // A zone's outline is closed by repeating its first point.
  if (polygon->Kind == kZone && !outline.points.empty()) outline.points.push_back(outline.points.front());
  figure_.lines.push_back(std::move(outline));
}

void SpecialShapeTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton) return;
  const TFloatPoint at = PointOf(ctx, e);
  if (shape_.spiral)
    PlaceSpiral(ctx.project, shape_.spiralParams, at, Values(ctx));
  else
    PlacePolygon(ctx.project, shape_.polygon, at, Values(ctx));
  out.boardChanged = true;
}

void SpecialShapeTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  const TFloatPoint at = PointOf(ctx, e);
  out.hasReadout = true;
  out.readoutValue = at;
  out.hintId = HintId();
  Preview(ctx, at);
  out.overlayChanged = true;
}

void SpecialShapeTool::Cancel(ToolContext&, ToolOutput& out) {
  figure_.Clear();
  preview_.clear();
  out.overlayChanged = true;
}

}  // namespace tf

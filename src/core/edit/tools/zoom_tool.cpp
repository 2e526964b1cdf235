/*
 * Turns mouse events into zoom changes for the zoom tool. The right button zooms out at once. A
 * left press starts a drag: Move draws the frame as an overlay, and Release either fits the view
 * to the frame or steps in about the press point. Press, Move and Release share the anchor and
 * current board points and the dragging and framed flags, and Cancel drops the drag and its
 * overlay. Every zoom change first pushes the shown board's zoom history.
 */
#include "edit/tools/zoom_tool.h"

#include <algorithm>
#include <cmath>

namespace tf {

TFloatPoint ZoomTool::Clamp(const ToolContext& ctx, TFloatPoint p) const {
  const BoardSettings& b = ctx.project.working;
  // Board y runs from 0 at the top edge down to -SizeY, so y is clamped to [-SizeY, 0] while x
  // stays within [0, SizeX].
  return {std::clamp(p.x, 0.0f, float(b.SizeX)), std::clamp(p.y, -float(b.SizeY), 0.0f)};
}

void ZoomTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    // A right click during a left drag is ignored, so the drag and its frame stay intact.
    if (dragging_) return;
    PushZoomHistory(ctx.view, ctx.project.ShownBoard().zoomHistory);
    const bool inside = e.client.x >= 0 && e.client.y >= 0 && e.client.x < ctx.view.clientWidth &&
                        e.client.y < ctx.view.clientHeight;
    if (const ZoomResult z = ZoomOut(ctx.view, e.client, inside); z.done) out.cursorTo = z.cursor;
    out.zoomChanged = true;
    return;
  }
  if (e.button != kLeftButton) return;
  anchor_ = current_ = Clamp(ctx, e.board);
  dragging_ = true;
  framed_ = false;
  out.hintId = HintId();
}

void ZoomTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  out.hintId = HintId();
  if (!dragging_) return;
  current_ = Clamp(ctx, e.board);
  framed_ = true;
  figure_.Clear();
  figure_.frame = {{anchor_, current_}};
  out.overlayChanged = true;
}

void ZoomTool::Release(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (!dragging_ || e.button != kLeftButton) return;
  dragging_ = false;
  figure_.Clear();
  out.overlayChanged = out.zoomChanged = true;
  ViewState& v = ctx.view;
  PushZoomHistory(v, ctx.project.ShownBoard().zoomHistory);
  const double w = std::abs(double(current_.x) - anchor_.x), h = std::abs(double(current_.y) - anchor_.y);
  // A press with no move, or a frame narrower or lower than kMinFramePixels screen pixels at the
  // current zoom, counts as a click; e.g. 50 units wide at zoom 0.1 is 5 pixels, so it is a click.
  const bool frame = framed_ && w * v.zoom > kMinFramePixels && h * v.zoom > kMinFramePixels;
  // For a click the centre is the press point, with y negated into the downward count that
  // CentreOn takes.
  double cx = anchor_.x, cy = -double(anchor_.y);
  if (frame) {
    SetZoom(v, std::min(v.clientWidth / w, v.clientHeight / h));
    // The frame's centre is the mean of its two corners, and abs turns the negative y mean into
    // CentreOn's downward count.
    cx = std::abs(double(anchor_.x) + current_.x) / 2;
    cy = std::abs(double(anchor_.y) + current_.y) / 2;
    if (!v.largeCoordinates) {
      cx = std::min(cx, double(kCentreCap));
      cy = std::min(cy, double(kCentreCap));
    }
    if (v.mirrored) cx = v.boardWidth - cx;
  } else {
    SetZoom(v, v.zoom * kZoomStep);
  }
  CentreOn(v, cx, cy);
}

void ZoomTool::Cancel(ToolContext&, ToolOutput& out) {
  dragging_ = false;
  figure_.Clear();
  out.overlayChanged = true;
}

}  // namespace tf

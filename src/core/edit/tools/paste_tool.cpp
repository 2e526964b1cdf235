/*
 * Places the clipboard's contents interactively. Begin must run first: it deselects the board,
 * collects the clipboard's objects and their combined bounding rectangle, and starts a
 * SelectionDrag from the grid-snapped centre. Move redraws the preview when the drag changes. A
 * left Press pastes at the drag vector and returns to the edit tool. While the tool is inactive,
 * Move and a left Press do nothing.
 */
#include "edit/tools/paste_tool.h"

#include <algorithm>

#include "model/geometry.h"
#include "model/selection.h"

namespace tf {

bool PasteTool::Begin(ToolContext& ctx) {
  figure_.Clear();
  active_ = false;
  // Begin fails on an empty clipboard or when no board is shown, leaving the tool inactive with an
  // empty figure.
  if (ctx.clipboard.empty() || !ctx.project.Shown()) return false;
  DeselectAll(ctx.project.Objects());
  std::vector<const TObjekt*> objects;
  IntRect bounds = BoundingRect(*ctx.clipboard.front());
  for (const auto& o : ctx.clipboard) {
    objects.push_back(o.get());
    const IntRect b = BoundingRect(*o);
    bounds = {std::min(bounds.Left, b.Left), std::min(bounds.Top, b.Top), std::max(bounds.Right, b.Right),
              std::max(bounds.Bottom, b.Bottom)};
  }
  const BoardSettings& w = ctx.project.working;
  // The sums are taken in double so that Left+Right cannot overflow int32. For example, Left 100
  // and Right 300 give a centre x of 200.
  const TFloatPoint centre{float((double(bounds.Left) + bounds.Right) / 2), float((double(bounds.Top) + bounds.Bottom) / 2)};
  drag_.Begin(std::move(objects), SnapToGrid(centre, w.GridStep, {w.OriginX, w.OriginY}), bounds);
  active_ = true;
  return true;
}

void PasteTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (!active_) return;
  out.hasReadout = true;
  out.readout = ReadoutKind::Delta;
  // An empty figure forces the first draw, even when the drag has not changed.
  if (drag_.Update(ctx, e) || figure_.Empty()) {
    figure_.Clear();
    drag_.FillOverlay(figure_);
    figure_.asSelected = true;
    out.overlayChanged = true;
  }
  out.readoutValue = drag_.Vector();
}

void PasteTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    Cancel(ctx, out);
    out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton || !active_) return;
  // Updating with the click itself places the paste at the clicked point, even if no move event
  // preceded the click.
  drag_.Update(ctx, e);
  PasteClipboard(ctx.project, ctx.clipboard, drag_.Vector());
  Cancel(ctx, out);
  out.boardChanged = out.selectionChanged = true;
  out.switchTool = kToolEdit;
}

void PasteTool::Cancel(ToolContext&, ToolOutput& out) {
  active_ = false;
  figure_.Clear();
  out.overlayChanged = true;
}

}  // namespace tf

/*
 * Floats one generated text under the mouse and drops it onto the board on each left click. Begin
 * builds the text from the dialog's values and the numbering and puts it into the overlay. Move
 * and Press shift it with FollowTo. Press then hands ownership to the board after an undo
 * snapshot. With auto numbering the next text is made at once; otherwise the window is asked to
 * open the dialog.
 */
#include "edit/tools/text_tool.h"

#include <algorithm>

#include "model/geometry.h"
#include "model/undo.h"

namespace tf {

bool TextTool::Begin(ToolContext& ctx) {
  figure_.Clear();
  text_.reset();
  // Without the dialog's values or the numbering no text can be made, and nothing floats.
  if (!ctx.textValues || !ctx.numbering) return false;
  const TextCreateContext tc{uint8_t(ctx.project.working.ActiveLayer), ctx.values.clearance};
  auto t = MakeText(*ctx.textValues, kTextToolStart, *ctx.numbering, tc);
  if (!t || t->Strokes.empty()) return false;
  text_ = std::move(t);
  figure_.objects = {text_.get()};
  return true;
}

void TextTool::FollowTo(const ToolContext& ctx, TFloatPoint p) {
  const IntRect box = BoundingRect(*text_);
  const double w = double(box.Right) - box.Left, h = double(box.Bottom) - box.Top;
  const BoardSettings& b = ctx.project.working;
  // Lower-left corner on the point, the whole box on the board.
  const double x = std::clamp(double(p.x), 0.0, std::max(0.0, b.SizeX - w));
  // The box's Top edge goes to y, limited so that Top + h stays at or below 0 and Top stays at or
  // above −SizeY. The min keeps the bounds ordered when the text is taller than the board.
  const double y = std::clamp(double(p.y), std::min(-h, -double(b.SizeY)), -h);
  MoveObject(*text_, x - box.Left, y - box.Top);
}

void TextTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    Cancel(ctx, out);
    out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton || !text_) return;
  // Placed at the click point itself, not the last move, in case the mouse moved without a Move
  // event.
  FollowTo(ctx, e.Snapped());
  // The snapshot comes before the push, so undo returns to the board without this text.
  TakeSnapshot(ctx.project);
  text_->Selected = 0;
  ctx.project.Objects().push_back(std::move(text_));
  figure_.Clear();
  out.boardChanged = out.overlayChanged = true;
  if (ctx.textValues && ctx.textValues->autoNumber) {
    // If the next number gives no strokes, text_ stays empty and later clicks do nothing until
    // Begin succeeds.
    if (!Begin(ctx)) out.textNotGenerated = true;
  } else {
    out.openTextDialog = true;
  }
}

void TextTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  out.hasReadout = true;
  // The readout follows the mouse even when no text floats.
  out.readoutValue = e.Snapped();
  out.hintId = HintId();
  if (!text_) return;
  FollowTo(ctx, e.Snapped());
  figure_.objects = {text_.get()};
  out.overlayChanged = true;
}

void TextTool::Cancel(ToolContext&, ToolOutput& out) {
  text_.reset();
  figure_.Clear();
  out.overlayChanged = true;
}

}  // namespace tf

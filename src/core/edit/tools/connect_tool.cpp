/*
 * Wraps ConnectionToolState in tool events. Move gives the picked object to ConnectionToolMove,
 * Press calls ConnectionToolPress, and UpdateFigure draws a dotted line from the start pad's
 * centre to the mouse while a start pad is held. The hint switches to its "second" form in that
 * state. BoardReplaced clears the state, because state_.start points into the previous object
 * list.
 */
#include "edit/tools/connect_tool.h"

#include "model/geometry.h"

namespace tf {

void ConnectTool::Activate(ToolContext& ctx, ToolOutput& out) {
  ActivateConnectionTool(state_, ctx.project.Objects());
  figure_.Clear();
  out.boardChanged = true;
  out.hintId = HintId();
}

std::string ConnectTool::HintId() const { return StatusHintId(kToolConnect, state_.start ? "second" : nullptr); }

// The mouse position is kept so Cancel can redraw the figure without an event.
void ConnectTool::UpdateFigure(TFloatPoint mouse) {
  mouse_ = mouse;
  figure_.Clear();
  if (state_.start) {
    OverlayPolyline line;
    line.points = {PadCentre(*state_.start), mouse};
    line.dotted = true;
    figure_.lines.push_back(std::move(line));
  }
}

void ConnectTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  ObjectList& list = ctx.project.Objects();
  const int i = PickObject(list, ctx.project.working.Layers(), ctx.index, {RoundPoint(e.board), ctx.view.zoom, true});
  // The hover pad is shown selected in the board picture.
  if (ConnectionToolMove(state_, i >= 0 ? list[size_t(i)].get() : nullptr)) out.boardChanged = true;
  UpdateFigure(e.board);
  out.overlayChanged = true;
  out.hintId = HintId();
}

void ConnectTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton) return;
  const ConnectionClick c = ConnectionToolPress(state_, ctx.project);
  // Only Connected and Disconnected alter the board. Any other result apart from Nothing refreshes
  // only the rubber line and the hint.
  if (c == ConnectionClick::Nothing) return;
  UpdateFigure(e.board);
  out.overlayChanged = true;
  out.hintId = HintId();
  if (c == ConnectionClick::Connected || c == ConnectionClick::Disconnected) out.boardChanged = true;
}

void ConnectTool::Cancel(ToolContext&, ToolOutput& out) {
  // Dropping the start pad and redrawing at the last mouse position removes the dotted line.
  state_.start = nullptr;
  UpdateFigure(mouse_);
  out.overlayChanged = true;
}

void ConnectTool::BoardReplaced() {
  state_ = {};
  figure_.Clear();
}

}  // namespace tf

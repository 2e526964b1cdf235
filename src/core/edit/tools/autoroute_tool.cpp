/*
 * Drives the autorouter tool from mouse events. Move picks the object under the mouse, lets
 * AutorouterHover classify it together with the mouse position, and keeps the result in hover_.
 * Press acts on that last classification: a band is routed with AutoRoute using the tool's route
 * values, a track is turned back with ResolveRoute, and the right button switches to the edit
 * tool. Cancel only clears the overlay.
 */
#include "edit/tools/autoroute_tool.h"

#include "edit/view_state.h"

namespace tf {

namespace {

std::vector<const TObjekt*> SelectedObjects(const ObjectList& list) {
  std::vector<const TObjekt*> s;
  for (const auto& o : list)
    if (o->Selected) s.push_back(o.get());
  return s;
}

}  // namespace

void AutorouteTool::Activate(ToolContext&, ToolOutput& out) {
  hover_ = RouterHover::Nothing;
  out.toolStatus = Message{"Route.Ready", {}};
  out.hintId = HintId();
}

void AutorouteTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  out.hintId = HintId();
  ObjectList& list = ctx.project.Objects();
  const int i = PickObject(list, ctx.project.working.Layers(), ctx.index, {RoundPoint(e.board), ctx.view.zoom, false});
  // The selection is captured before AutorouterHover because hovering may change it. The board is
  // redrawn only when the selection actually differs afterwards.
  const std::vector<const TObjekt*> before = SelectedObjects(list);
  const IntPoint mouse = BoardToClient(ctx.view, e.board);
  hover_ = AutorouterHover(list, RegionMapping(ctx.view), mouse, i >= 0 ? list[size_t(i)].get() : nullptr);
  // The highlighted band is part of the board picture: redraw it only when the pair changes.
  if (SelectedObjects(list) != before) out.boardChanged = true;
}

void AutorouteTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton) return;
  if (hover_ == RouterHover::Band) {
    RouteParams params;
    params.width = ctx.values.routeWidth;
    params.clearance = ctx.values.routeClearance;
    params.trackClearance = ctx.values.clearance;
    // Without route callbacks in the context, an empty RouteCallbacks is passed. A route that was
    // not attempted changes nothing and keeps the hover.
    const RouteOutcome r = AutoRoute(ctx.project, params, ctx.route ? *ctx.route : RouteCallbacks{});
    if (!r.attempted) return;
    out.toolStatus = r.status;
    out.boardChanged = true;
  } else if (hover_ == RouterHover::Track) {
    Message status;
    if (!ResolveRoute(ctx.project, &status)) return;
    out.toolStatus = status;
    out.boardChanged = true;
  } else {
    return;
  }
  // Clearing the hover makes a further click do nothing until the next Move classifies the mouse
  // again.
  hover_ = RouterHover::Nothing;
  out.selectionChanged = true;
}

void AutorouteTool::Cancel(ToolContext&, ToolOutput& out) {
  figure_.Clear();
  out.overlayChanged = true;
}

}  // namespace tf

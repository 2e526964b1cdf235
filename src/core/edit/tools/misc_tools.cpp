/*
 * Implements the hover tools' shared loop and two click actions. Move highlights the object under
 * the mouse that the subclass accepts, and a left Press clears that highlight and hands the
 * object's index to the subclass's Click. The test probe runs a probe and names the nets found,
 * and the solder-mask tool toggles an object's mask with an undo step.
 */
#include "edit/tools/misc_tools.h"

#include "connect/continuity.h"
#include "connect/copper_clusters.h"
#include "model/undo.h"
#include "util/messages.h"

namespace tf {

int HoverTool::Under(ToolContext& ctx, const ToolEvent& e) const {
  const ObjectList& list = ctx.project.Objects();
  // Picks with copperOnly set, and then drops the hit if the subclass does not accept it,
  // returning -1 rather than looking for another object.
  const int i = PickObject(list, ctx.project.working.Layers(), ctx.index, {RoundPoint(e.board), ctx.view.zoom, true});
  return i >= 0 && Accepts(*list[size_t(i)]) ? i : -1;
}

void HoverTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton) return;
  const int i = Under(ctx, e);
  if (i < 0) return;  // nothing suitable under the mouse: nothing happens
  figure_.Clear();
  // Resetting hovered_ makes the next Move redraw the highlight even over the same object, after
  // Click has changed the board.
  hovered_ = nullptr;
  out.overlayChanged = true;
  Click(ctx, i, out);
}

void HoverTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  out.hintId = HintId();
  const int i = Under(ctx, e);
  const TObjekt* o = i >= 0 ? ctx.project.Objects()[size_t(i)].get() : nullptr;
  // Compared by pointer, so the figure is rebuilt only when a different object comes under the
  // mouse.
  if (o == hovered_) return;
  hovered_ = o;
  figure_.Clear();
  if (o) {
    figure_.objects = {o};
    figure_.asSelected = true;
  }
  out.overlayChanged = true;
}

void HoverTool::Cancel(ToolContext&, ToolOutput& out) {
  figure_.Clear();
  hovered_ = nullptr;
  out.overlayChanged = true;
}

void TestProbeTool::Click(ToolContext& ctx, int index, ToolOutput& out) {
  TestProbe(ctx.project.Objects(), ctx.project.working, index);
  out.boardChanged = true;
  // On a board placed from a netlist the probe also names the net (two names: a short).
  std::vector<std::string> nets = SelectedNets(ctx.project.Objects());
  if (!nets.empty()) {
    std::string names;
    // Net names are joined with ", ".
    for (const std::string& n : nets) names += (names.empty() ? "" : ", ") + n;
    out.nameLabel = Tr(Message{"ProbeNet", {names}}, ctx.project.language);
  }
}

void SolderMaskTool::Click(ToolContext& ctx, int index, ToolOutput& out) {
  // The snapshot comes before the change so that undo restores the old mask. Any nonzero mask
  // becomes 0, and 0 becomes 1.
  TakeSnapshot(ctx.project);
  TObjekt& o = *ctx.project.Objects()[size_t(index)];
  o.SolderMask = o.SolderMask ? 0 : 1;
  out.boardChanged = true;
}

}  // namespace tf

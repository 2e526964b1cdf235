#pragma once
// Paste placing: the clipboard's objects follow the mouse like a moved selection (their centre on
// the mouse, in grid steps, kept on the board) and a click pastes them there.
#include "edit/tools/selection_drag.h"
#include "edit/tools/tool.h"

namespace tf {

class PasteTool : public Tool {
 public:
  int Mode() const override { return kToolPaste; }
  // Deselects the board and picks up the clipboard; false when the clipboard is empty.
  bool Begin(ToolContext& ctx);
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  void Cancel(ToolContext&, ToolOutput& out) override;
  bool Busy() const override { return active_; }
  std::string HintId() const override { return StatusHintId(kToolEdit); }

 private:
  SelectionDrag drag_;
  bool active_ = false;
};

}  // namespace tf

#pragma once
// The autorouter tool: a rubber band under the mouse lights up its two pads, a click routes it;
// an autorouted track under the mouse is selected, a click turns it back into its connection.
#include "connect/autorouter.h"
#include "edit/tools/tool.h"

namespace tf {

class AutorouteTool : public Tool {
 public:
  int Mode() const override { return kToolAutoroute; }
  void Activate(ToolContext& ctx, ToolOutput& out) override;
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  void Cancel(ToolContext&, ToolOutput& out) override;
  void BoardReplaced() override { hover_ = RouterHover::Nothing; }
  std::string HintId() const override { return StatusHintId(kToolAutoroute); }
  RouterHover LastHover() const { return hover_; }

 private:
  RouterHover hover_ = RouterHover::Nothing;
};

}  // namespace tf

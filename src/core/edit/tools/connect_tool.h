#pragma once
// The connections tool: the pad under the mouse lights up, a click on a pad and then on another
// draws the rubber band between them, or takes it away when they are already joined.
#include "connect/connections.h"
#include "edit/tools/tool.h"

namespace tf {

class ConnectTool : public Tool {
 public:
  int Mode() const override { return kToolConnect; }
  void Activate(ToolContext& ctx, ToolOutput& out) override;
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  void Cancel(ToolContext&, ToolOutput& out) override;
  void BoardReplaced() override;
  std::string HintId() const override;
  const TObjekt* StartPad() const { return state_.start; }

 private:
  void UpdateFigure(TFloatPoint mouse);
  ConnectionToolState state_;
  TFloatPoint mouse_;
};

}  // namespace tf

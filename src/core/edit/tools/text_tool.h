#pragma once
// Text placing: the text made from the dialog's values floats under the mouse (lower-left corner
// of its box on the snapped point, kept on the board) until a click puts it on the board.
#include "edit/tools/tool.h"

namespace tf {

class TextTool : public Tool {
 public:
  int Mode() const override { return kToolText; }
  // Makes the floating text from the dialog's values; false (nothing floats) when it has no strokes.
  bool Begin(ToolContext& ctx);
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  void Cancel(ToolContext&, ToolOutput& out) override;
  bool Busy() const override { return text_ != nullptr; }
  std::string HintId() const override { return StatusHintId(kToolText); }

 private:
  void FollowTo(const ToolContext& ctx, TFloatPoint p);
  std::unique_ptr<TObjekt> text_;  // not on the board until placed
};

}  // namespace tf

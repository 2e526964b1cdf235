#pragma once
// Small tools: the test probe, the solder-mask tool, and the tools whose clicks other panels
// handle (a right click returns to the edit tool).
#include "connect/ground_plane_commands.h"
#include "edit/tools/tool.h"

namespace tf {

// Highlights the object under the mouse that `Accepts` and hands a left click to `Click`.
class HoverTool : public Tool {
 public:
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  void Cancel(ToolContext&, ToolOutput& out) override;
  void BoardReplaced() override { figure_.Clear(); hovered_ = nullptr; }
  std::string HintId() const override { return StatusHintId(Mode()); }

 protected:
  virtual bool Accepts(const TObjekt& o) const = 0;
  virtual void Click(ToolContext& ctx, int index, ToolOutput& out) = 0;

 private:
  int Under(ToolContext& ctx, const ToolEvent& e) const;
  const TObjekt* hovered_ = nullptr;
};

class TestProbeTool : public HoverTool {
 public:
  int Mode() const override { return kToolTest; }

 protected:
  bool Accepts(const TObjekt& o) const override { return IsCopperLayer(o.Layer); }
  void Click(ToolContext& ctx, int index, ToolOutput& out) override;
};

class SolderMaskTool : public HoverTool {
 public:
  int Mode() const override { return kToolSolderMask; }

 protected:
  // Objects lying on C1 or C2; a through-plated pad does whatever its layer.
  bool Accepts(const TObjekt& o) const override { return SolderMaskEditable(&o); }
  void Click(ToolContext& ctx, int index, ToolOutput& out) override;
};

class IdleTool : public Tool {
 public:
  explicit IdleTool(int mode) : mode_(mode) {}
  int Mode() const override { return mode_; }
  void Press(ToolContext&, const ToolEvent& e, ToolOutput& out) override {
    if (e.button == kRightButton) out.switchTool = kToolEdit;
  }
  void Move(ToolContext&, const ToolEvent&, ToolOutput& out) override { out.hintId = HintId(); }
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  std::string HintId() const override { return StatusHintId(mode_); }

 private:
  int mode_;
};

}  // namespace tf

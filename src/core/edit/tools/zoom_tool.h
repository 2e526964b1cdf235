#pragma once
// The zoom tool: a click zooms in by 1.4 about the point, a frame zooms onto its contents, the
// right button zooms out keeping the view centre.
#include "edit/tools/tool.h"

namespace tf {

class ZoomTool : public Tool {
 public:
  int Mode() const override { return kToolZoom; }
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Cancel(ToolContext&, ToolOutput& out) override;
  bool Busy() const override { return dragging_; }
  std::string HintId() const override { return StatusHintId(kToolZoom, dragging_ ? "frame" : nullptr); }

  static constexpr int kMinFramePixels = 8;  // smaller frames count as a click

 private:
  TFloatPoint Clamp(const ToolContext& ctx, TFloatPoint p) const;
  bool dragging_ = false;
  bool framed_ = false;
  TFloatPoint anchor_, current_;
};

}  // namespace tf

#pragma once
// Tools that place one object per click (through-hole pad, SMD pad) with a preview of the object
// under the mouse, and the circle tool that drags a ring from its centre.
#include "edit/tools/tool.h"

namespace tf {

class PlaceTool : public Tool {
 public:
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  void Cancel(ToolContext&, ToolOutput& out) override;
  std::string HintId() const override { return StatusHintId(Mode()); }

 protected:
  // The object the tool places at p with the current values.
  virtual std::unique_ptr<TObjekt> Make(const ToolContext& ctx, TFloatPoint p) const = 0;

 private:
  TFloatPoint PointOf(ToolContext& ctx, const ToolEvent& e);
  void Preview(ToolContext& ctx, TFloatPoint p);
  std::unique_ptr<TObjekt> preview_;
  bool caught_ = false;
};

class PadTool : public PlaceTool {
 public:
  int Mode() const override { return kToolPad; }

 protected:
  std::unique_ptr<TObjekt> Make(const ToolContext& ctx, TFloatPoint p) const override;
};

class SmdTool : public PlaceTool {
 public:
  int Mode() const override { return kToolSmd; }

 protected:
  std::unique_ptr<TObjekt> Make(const ToolContext& ctx, TFloatPoint p) const override;
};

class CircleTool : public Tool {
 public:
  int Mode() const override { return kToolCircle; }
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Cancel(ToolContext&, ToolOutput& out) override;
  bool Busy() const override { return dragging_; }
  std::string HintId() const override { return StatusHintId(kToolCircle); }

  static constexpr int32_t kMinRadius = 5;  // a drag this short creates nothing

 private:
  double Radius(const ToolEvent& e) const;
  bool dragging_ = false;
  TFloatPoint centre_;
};

}  // namespace tf

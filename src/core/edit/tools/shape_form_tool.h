#pragma once
// The special-shapes tool: the polygon or spiral chosen in its dialog follows the snapped mouse
// as a preview, and each left click places one; a right click returns to the edit tool.
#include "edit/shape_generators.h"
#include "edit/tools/tool.h"

namespace tf {

struct SpecialShape {
  bool spiral = false;
  PolygonParams polygon;
  SpiralParams spiralParams;
};

class SpecialShapeTool : public Tool {
 public:
  int Mode() const override { return kToolSpecial; }
  void SetShape(const SpecialShape& shape) { shape_ = shape; }
  const SpecialShape& Shape() const { return shape_; }
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  void Cancel(ToolContext&, ToolOutput& out) override;
  std::string HintId() const override { return StatusHintId(kToolSpecial); }

 private:
  TFloatPoint PointOf(const ToolContext& ctx, const ToolEvent& e) const;
  NewObjectValues Values(const ToolContext& ctx) const;
  void Preview(const ToolContext& ctx, TFloatPoint at);

  SpecialShape shape_;
  ObjectList preview_;  // the spiral's arcs under the mouse
};

}  // namespace tf

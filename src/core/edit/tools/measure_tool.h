#pragma once
// The measure tool: a line from the press point to the mouse and a floating label with dX, dY,
// the distance and the angle, placed beyond the current point with a hysteresis.
#include "edit/tools/tool.h"

namespace tf {

enum class LabelCorner { RightBelow, LeftBelow, LeftAbove, RightAbove };

struct LabelPlacementInput {
  TFloatPoint anchor;   // board
  TFloatPoint current;  // board
  IntPoint currentPixel;  // viewport pixels of the current point
  double zoom = 0.1;
  int visibleWidth = 0, visibleHeight = 0;
  LabelCorner last = LabelCorner::RightBelow;
};
LabelCorner PlaceMeasureLabel(const LabelPlacementInput& in);
IntPoint MeasureLabelTopLeft(IntPoint currentPixel, LabelCorner corner);

// The label's four lines for a measurement from a to b (board units), in mm or mil.
std::array<std::string, 4> MeasureLabelLines(TFloatPoint a, TFloatPoint b, bool mil, int language);

class MeasureTool : public Tool {
 public:
  int Mode() const override { return kToolMeasure; }
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Cancel(ToolContext&, ToolOutput& out) override;
  bool Busy() const override { return measuring_; }
  std::string HintId() const override { return StatusHintId(kToolMeasure); }

 private:
  bool measuring_ = false;
  TFloatPoint anchor_, current_;
  LabelCorner corner_ = LabelCorner::RightBelow;  // carries over to the next measurement
};

}  // namespace tf

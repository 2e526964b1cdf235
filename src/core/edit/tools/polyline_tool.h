#pragma once
// The track and zone tools: a figure in the board's list that grows by one segment per click,
// with the bend of the bend mode, finished by a right click (zones also by a click on their first
// point). A figure with too few points is taken back as if it had never been started.
#include "edit/tools/tool.h"

namespace tf {

class PolylineTool : public Tool {
 public:
  explicit PolylineTool(int mode) : mode_(mode) {}
  int Mode() const override { return mode_; }
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext&, const ToolEvent&, ToolOutput&) override {}
  bool Key(ToolContext& ctx, int key, ToolOutput& out) override;
  void Cancel(ToolContext& ctx, ToolOutput& out) override;
  void BoardReplaced() override;
  TObjekt* DrawnFigure() const override { return object_; }
  bool Busy() const override { return object_ != nullptr; }
  std::string HintId() const override;

  // The key code Delete is given as (the window maps its own key to this).
  static constexpr int kKeyDelete = 0x7F;

 private:
  TFloatPoint PointOf(ToolContext& ctx, const ToolEvent& e);
  void Start(ToolContext& ctx, TFloatPoint p, ToolOutput& out);
  void AddSegment(ToolContext& ctx, TFloatPoint b, ToolOutput& out);
  void Finish(ToolContext& ctx, ToolOutput& out);
  bool OnFirstPoint(const ToolContext& ctx, TFloatPoint p) const;
  void RubberBand(ToolContext& ctx);

  int mode_;
  TObjekt* object_ = nullptr;  // owned by the board's list
  TFloatPoint anchor_, mouse_;
  bool caught_ = false;  // the mouse point was caught by Shift snapping
  bool haveMouse_ = false;
};

}  // namespace tf

#pragma once
// The edit tool: picking, selecting (click, Shift toggle, frame), moving the selection in grid
// steps, dragging nodes, virtual nodes and arc handles, hover names and the context menus.
#include "edit/tools/selection_drag.h"
#include "edit/tools/tool.h"

namespace tf {

class EditTool : public Tool {
 public:
  int Mode() const override { return kToolEdit; }
  void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Release(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void DoubleClick(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) override;
  void Cancel(ToolContext& ctx, ToolOutput& out) override;
  void BoardReplaced() override { Reset(); }
  bool Busy() const override { return drag_ != Drag::None; }
  std::string HintId() const override;

 private:
  enum class Drag { None, Frame, Move, Node, ArcHandle };
  void Reset();
  void PressRight(ToolContext& ctx, const ToolEvent& e, ToolOutput& out);
  void Hover(ToolContext& ctx, const ToolEvent& e, ToolOutput& out);
  void MoveNode(ToolContext& ctx, const ToolEvent& e, ToolOutput& out);
  void MoveArcHandle(ToolContext& ctx, const ToolEvent& e, ToolOutput& out);
  void ReleaseFrame(ToolContext& ctx, ToolOutput& out);
  void ReleaseNode(ToolContext& ctx, ToolOutput& out);
  void NodePreview(const TObjekt& o);
  int Pick(ToolContext& ctx, TFloatPoint at) const;

  Drag drag_ = Drag::None;
  TFloatPoint anchor_, current_;
  SelectionDrag move_;
  bool firstMovePending_ = false;
  bool overNode_ = false;
  bool ignoreRelease_ = false;  // the release that ends a double click
  // Node drags.
  int object_ = -1;
  int node_ = -1;
  bool virtualNode_ = false;
  bool stepTaken_ = false;  // the undo step of this drag is recorded
  bool firstNodeMove_ = true;
  TFloatPoint nodePos_;
  int startAngle_ = 0, stopAngle_ = 0;
  std::unique_ptr<TObjekt> arcPreview_;
};

}  // namespace tf

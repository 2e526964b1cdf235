#pragma once
// A set of objects following the mouse as a moved selection does: in whole grid steps from the
// press point (Ctrl: unsnapped), caught by Shift onto unselected objects, kept on the board.
// Shared by the edit tool's moves and paste placing.
#include <vector>

#include "edit/tools/tool.h"

namespace tf {

class SelectionDrag {
 public:
  // `objects`: what moves (drawn as the preview); `bounds`: their bounding rectangle.
  void Begin(std::vector<const TObjekt*> objects, TFloatPoint anchor, IntRect bounds);
  // Follows the event; true when the move vector or the caught state changed.
  bool Update(ToolContext& ctx, const ToolEvent& e);
  TFloatPoint Vector() const { return v_; }
  bool Moved() const { return v_.x != 0 || v_.y != 0; }
  void FillOverlay(Overlay& o) const;
  const std::vector<const TObjekt*>& Objects() const { return objects_; }

 private:
  std::vector<const TObjekt*> objects_;
  std::vector<TFloatPoint> snapPoints_;
  std::vector<TFloatPoint> markers_;
  TFloatPoint anchor_, v_;
  IntRect bounds_;
  bool caught_ = false;
};

// Bounding rectangle of the selected objects; nothing selected gives an empty rectangle at 0.
IntRect SelectionBounds(const ObjectList& list);

}  // namespace tf

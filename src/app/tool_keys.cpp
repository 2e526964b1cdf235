/*
 * Maps arrow and Space presses in the drawing area to actions chosen by the tool mode. An arrow
 * press first goes through ArrowActionFor: the size actions go to StepToolSize, which changes one
 * field of ToolSizes inside its limits, and MoveSelection goes through ArrowMoveVector into
 * MoveSelectionBy, which refuses the whole move or takes one undo snapshot and moves every
 * selected object. SpacePressAction decides what Space does, and NextBendMode gives the bend mode
 * that follows a StepBendMode result.
 */
#include "app/tool_keys.h"

#include <algorithm>
#include <optional>

#include "model/geometry.h"
#include "model/undo.h"

namespace tf::app {

// Mode 1 gives TrackWidth only while a figure is being drawn; otherwise it falls through to
// MoveSelection like every mode not listed here.
ArrowAction ArrowActionFor(int toolMode, bool figureBeingDrawn) {
  if (toolMode == 1 && figureBeingDrawn) return ArrowAction::TrackWidth;
  if (toolMode == 2) return ArrowAction::PadSizes;
  if (toolMode == 14) return ArrowAction::SmdSizes;
  return ArrowAction::MoveSelection;
}

namespace {

// Adds in 64 bits so value + step cannot overflow int32 before the check, and both bounds are
// inclusive. Example: value 9995, step 10, high 9998 gives 10005, which is out of range, so the
// function returns false and value stays 9995.
bool StepWithin(int32_t& value, int step, int32_t low, int32_t high) {
  const int64_t next = int64_t(value) + step;
  if (next < low || next > high) return false;
  value = int32_t(next);
  return true;
}

}  // namespace

bool StepToolSize(ToolSizes& sizes, ArrowAction action, Arrow key, bool ctrl) {
  const int unit = ctrl ? 10 : 1;
  // Right and Up grow, Left and Down shrink.
  const int step = (key == Arrow::Right || key == Arrow::Up) ? unit : -unit;
  // Picks which of the two sizes moves: Left/Right step the pad drill or the SMD width, and
  // Up/Down step the pad outer diameter or the SMD height.
  const bool horizontal = key == Arrow::Left || key == Arrow::Right;
  switch (action) {
    case ArrowAction::TrackWidth: return StepWithin(sizes.trackWidth, step, 0, kMaxToolSize);
    case ArrowAction::PadSizes:
      // The drill never exceeds the outer diameter, whichever of them moves.
      if (horizontal) return StepWithin(sizes.padDrill, step, 0, sizes.padOuter);
      // The outer diameter's floor is the larger of kMinPadOuter and the current drill. Example:
      // drill 40, outer 41: Down gives 40, and a second Down would give 39 < 40, so it is refused.
      return StepWithin(sizes.padOuter, step, std::max(kMinPadOuter, sizes.padDrill), kMaxToolSize);
    case ArrowAction::SmdSizes:
      return StepWithin(horizontal ? sizes.smdWidth : sizes.smdHeight, step, kMinSmdSize, kMaxToolSize);
    case ArrowAction::MoveSelection: return false;
  }
  // Reached only for a value outside the enum's four members.
  return false;
}

TFloatPoint ArrowMoveVector(Arrow key, double gridStep, bool ctrl) {
  // Ctrl ignores the grid and moves by exactly one board unit.
  const float d = ctrl ? 1.0f : float(gridStep);
  switch (key) {
    case Arrow::Left: return {-d, 0};
    case Arrow::Right: return {d, 0};
    case Arrow::Up: return {0, d};
    case Arrow::Down: return {0, -d};
  }
  return {0, 0};
}

size_t MoveSelectionBy(TProjekt& p, TFloatPoint v) {
  // A zero vector returns before the snapshot, so no empty undo step is recorded.
  if (!p.Shown() || (v.x == 0 && v.y == 0)) return 0;
  ObjectList& list = p.Objects();
  const BoardSettings& board = p.working;
  const LayerContext layers = board.Layers();
  std::optional<IntRect> bounds;
  size_t selected = 0;
  for (const auto& o : list) {
    if (!o->Selected) continue;
    ++selected;
    IntRect r = BoundingRect(*o, {&layers, false});
    // Such an object still counts as selected and is still moved; it only takes no part in the
    // bounds.
    if (r == IntRect{}) continue;  // nothing to place (an empty text)
    // Normalized so Left <= Right and Top <= Bottom hold before the union below takes min and max.
    NormalizeRect(r);
    if (!bounds) {
      bounds = r;
      continue;
    }
    bounds->Left = std::min(bounds->Left, r.Left);
    bounds->Top = std::min(bounds->Top, r.Top);
    bounds->Right = std::max(bounds->Right, r.Right);
    bounds->Bottom = std::max(bounds->Bottom, r.Bottom);
  }
  // With nothing selected there is no snapshot and no move.
  if (selected == 0) return 0;
  // When every selected object had an empty rect, no bounds exist and the move goes ahead
  // unchecked.
  if (bounds) {
    // The board spans x 0..SizeX and y -SizeY..0; Top is the smaller y.
    const double left = bounds->Left + v.x, right = bounds->Right + v.x;
    const double low = bounds->Top + v.y, high = bounds->Bottom + v.y;
    // Only the edge the move heads toward is tested, and the whole move is refused rather than
    // shortened. Example: Left 50 and v.x = -100 give left = -50 < 0, so the function returns 0. A
    // selection already past the right edge may still move left.
    if ((v.x < 0 && left < 0) || (v.x > 0 && right > board.SizeX) || (v.y < 0 && low < -board.SizeY) ||
        (v.y > 0 && high > 0))
      return 0;
  }
  // The snapshot comes after every refusal and before the first move, so one undo reverts the
  // whole key press.
  TakeSnapshot(p);
  for (auto& o : list)
    if (o->Selected) MoveObject(*o, v.x, v.y);
  return selected;
}

// Modes 0 to 3 advance by one; 4 and any out-of-range value wrap to 0.
int NextBendMode(int mode) { return (mode >= 0 && mode < 4) ? mode + 1 : 0; }

SpaceAction SpacePressAction(int toolMode, bool figureBeingDrawn, bool leftButtonDown, bool spaceZoomActive) {
  // This case comes before the button and zoom checks, so Space always steps the bend while a
  // figure is being drawn in mode 1 or 5.
  if (figureBeingDrawn && (toolMode == 1 || toolMode == 5)) return SpaceAction::StepBendMode;
  if (spaceZoomActive || leftButtonDown) return SpaceAction::None;
  // Space never switches to zoom in these three modes.
  if (toolMode == 3 || toolMode == 7 || toolMode == 10) return SpaceAction::None;
  return SpaceAction::SwitchToZoom;
}

}  // namespace tf::app

#pragma once
// What the arrow keys and Space do in the drawing area, kept apart from the window: which tool
// size an arrow changes and within which limits, moving the selection by a key, the bend mode
// and the temporary zoom tool while Space is held.
#include <cstddef>
#include <cstdint>

#include "edit/tool_panel.h"
#include "model/projekt.h"

namespace tf::app {

enum class Arrow { Left, Right, Up, Down };

// Limits of the sizes the keys may reach. The lower limits of the pad's outer diameter and the
// SMD sizes are the tool panel's own (0.05 mm), so the panel can always show what a key set.
inline constexpr int32_t kMaxToolSize = 9998;
inline constexpr int32_t kMinPadOuter = 5;
inline constexpr int32_t kMinSmdSize = 5;

enum class ArrowAction { TrackWidth, PadSizes, SmdSizes, MoveSelection };
// The track tool changes its width only while a track is being drawn; the pad and SMD tools
// change their sizes; every other tool moves the selection.
ArrowAction ArrowActionFor(int toolMode, bool figureBeingDrawn);

// Steps the size the key stands for under `action` by one board unit, ten with Ctrl. Returns false
// and leaves `sizes` alone when the result would leave its limits (or for MoveSelection).
bool StepToolSize(ToolSizes& sizes, ArrowAction action, Arrow key, bool ctrl);

// The move of one key press in board coordinates (y up): one grid step, or one unit with Ctrl.
TFloatPoint ArrowMoveVector(Arrow key, double gridStep, bool ctrl);

// Moves every selected object of the shown board by `v` after one undo step, and returns how many
// moved. Nothing changes (0) when nothing is selected or when the selection's bounds would end up
// beyond the board edge the move heads for: keys never push objects off the board, where saving
// would drop them.
size_t MoveSelectionBy(TProjekt& p, TFloatPoint v);

// Bend modes 0 to 4 in the order Space steps through them.
int NextBendMode(int mode);

enum class SpaceAction { None, StepBendMode, SwitchToZoom };
// A press of Space (auto-repeat is not passed here): while a track or zone is being drawn it steps
// the bend mode; otherwise it switches to the zoom tool unless the zoom, special-shape or text
// tool is on, the left button is down, or Space already switched.
SpaceAction SpacePressAction(int toolMode, bool figureBeingDrawn, bool leftButtonDown, bool spaceZoomActive);

}  // namespace tf::app

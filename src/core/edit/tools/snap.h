#pragma once
// Where a mouse point lands: Shift snapping onto points of other objects, Shift alignment against
// neighbouring points, the bend point of a track segment and moves in grid steps kept on the board.
#include <optional>
#include <vector>

#include "edit/tools/pick.h"
#include "model/objekt.h"

namespace tf {

inline constexpr int32_t kShiftSnapRange = 50;

// The points other objects snap onto: track and zone points, circle centres and arc ends on the
// middle radius, pad and SMD centres.
void SnapPointsOf(const TObjekt& o, std::vector<TFloatPoint>& out);

struct SnapFilter {
  const TObjekt* exclude = nullptr;
  bool onlyUnselected = false;
};
// The first snap point (in list order) within 50 units in x and y of `p`, of an object shown on a
// visible layer and passing the filter.
std::optional<TFloatPoint> ShiftSnap(const ObjectList& list, const LayerContext& layers, PickIndex& index,
                                     TFloatPoint p, SnapFilter filter);

// Aligns `p` vertically, horizontally or diagonally with its neighbours (a neighbour with a
// negative x counts as absent), combining the two alignments into a corner or an intersection.
TFloatPoint ShiftAlign(TFloatPoint p, std::optional<TFloatPoint> previous, std::optional<TFloatPoint> next);

// The bend point of a segment from a to b in bend mode 0..4; none in mode 4.
std::optional<TFloatPoint> BendPoint(TFloatPoint a, TFloatPoint b, int mode);

// A move vector in whole grid steps (each component), unless Ctrl turns the grid off.
TFloatPoint GridMove(TFloatPoint v, double gridStep, bool ctrl);

// Limits `v` so that `bounds` moved by it stays on the board (x 0..W, y -H..0); a limited component
// reaches the edge, in whole grid steps towards the inside unless Ctrl is held.
TFloatPoint KeepOnBoard(TFloatPoint v, const IntRect& bounds, int32_t boardWidth, int32_t boardHeight,
                        double gridStep, bool ctrl);

// The nearest point of the board (x 0..W, y -H..0): new objects are never placed off the board,
// where saving would drop them.
TFloatPoint ClampToBoard(TFloatPoint p, int32_t boardWidth, int32_t boardHeight);

// The distinct snap points of the selected objects (points closer than 5 units counted once).
std::vector<TFloatPoint> SelectionSnapPoints(const ObjectList& list);

// Shift snapping of a moved selection: the first of `points` moved by v that is caught corrects v;
// `markers` receives every moved point caught with the same correction (within 4 units).
struct MoveSnap {
  TFloatPoint v;
  bool caught = false;
  std::vector<TFloatPoint> markers;
};
MoveSnap SnapMovedSelection(const ObjectList& list, const LayerContext& layers, PickIndex& index,
                            const std::vector<TFloatPoint>& points, TFloatPoint v);

}  // namespace tf

#pragma once
// The commands that change the selected objects of the shown board as a whole: rotate, mirror,
// align to the grid and to each other, switch side, set to a layer, delete what lies outside the
// board, name. Each records one undo step, also when nothing is selected; menus, toolbar, context
// menu and keys all call these.
#include <optional>
#include <string>

#include "model/projekt.h"
#include "util/messages.h"

namespace tf {

// Centre of the selection's bounding box in whole board units; none without a selection.
std::optional<TFloatPoint> SelectionCentre(const ObjectList& list);

// Turns the selection clockwise by `angle` degrees about its centre. Refused (message, nothing
// changed, no undo step) when an object would end up entirely off the board.
Message RotateSelection(TProjekt& p, double angle);
// Mirrors about the vertical (horizontal = true) or horizontal line through the selection centre.
void MirrorSelection(TProjekt& p, bool horizontal);

// Moves every selected unit (an ungrouped object, or the selected members of one outermost group)
// so that its reference point lies on the grid: the centre of the unit's first pad, else the
// reference of the object by its kind.
void AlignSelectionToGrid(TProjekt& p);

enum class AlignEdge { Top = 1, Bottom = 2, Left = 3, Right = 4, HorizontalCentre = 5, VerticalCentre = 6 };
// Shifts each selected unit so that its area box meets the selection's box at `edge`.
void AlignSelection(TProjekt& p, AlignEdge edge);

// C1 <-> C2 and S1 <-> S2; inner layers and the outline stay.
void SwitchSelectionSide(TProjekt& p);
// Puts the selection on `layer`; off copper the keep-out flag goes.
void SetSelectionLayer(TProjekt& p, int layer);
// Deletes every object lying entirely outside the board; returns how many.
size_t DeleteOutsideBoard(TProjekt& p);
// Names the selected objects (the trimmed text; empty removes the names).
void NameSelectionCommand(TProjekt& p, const std::string& text);

}  // namespace tf

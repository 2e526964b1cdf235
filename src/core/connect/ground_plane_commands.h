#pragma once
// The editor's operations on ground planes, keep-out areas, clearances and the solder mask.
#include <cstdint>

#include "model/projekt.h"
#include "util/messages.h"

namespace tf {

// The ground-plane controls work only while the active layer is a copper layer.
bool GroundPlaneControlsEnabled(int activeLayer);
// The ground-plane button: stores `on` for the active copper layer of the shown board, deselects
// every keep-out area and marks the project modified. False (and nothing changed) on other layers.
bool SetActiveGroundPlane(TProjekt& project, bool on);
// The menu entry: toggles the active layer's flag; returns the new state.
bool ToggleActiveGroundPlane(TProjekt& project);

// Layer of a zone drawn while the keep-out button is down: silkscreen layers give the copper layer
// of their side.
uint8_t KeepOutLayer(int activeLayer);
// Turns a zone created with the keep-out button down into a keep-out area on KeepOutLayer.
void MakeKeepOutZone(TObjekt& zone, int activeLayer);
// Tracks, zones, circles and texts on copper layers can be keep-out areas.
bool CanBeKeepOut(const TObjekt& o);

// The clearance edit: every selected object gets `clearance`; returns how many changed.
size_t ApplyClearanceToSelection(ObjectList& objects, int32_t clearance);

// The solder-mask tool reacts to objects lying on C1 or C2 (through-plated pads do).
bool SolderMaskEditable(const TObjekt* o);
// Left press on the hover object: an undo step, then its SolderMask is inverted.
void ToggleSolderMask(TProjekt& project, TObjekt& o);
// The question asked before resetting.
Message ResetSolderMaskQuestion();
// Mask openings off everywhere, then on for every pad and SMD pad on a copper layer. No undo step.
// Returns the information shown afterwards.
Message ResetSolderMask(ObjectList& objects);

}  // namespace tf

#pragma once
// The coordinate origin (1/1000 board unit): its three commands, the drag of its marker
// `K0_Image`, and the marker's position.
#include <optional>

#include "edit/view_state.h"
#include "model/projekt.h"

namespace tf {

IntPoint OriginTopLeft();
IntPoint OriginBottomLeft(int32_t boardHeight);
// Origin at the stored click position (client pixels): whole units, rounded to multiples of the
// grid step (through 0) unless Ctrl is held. Nothing when it equals the current origin.
std::optional<IntPoint> OriginAtClick(const ViewState& v, IntPoint clickClient, double gridStep, bool ctrl,
                                      IntPoint current);
// Pending origin while the marker is dragged to `content` pixels: snapped to the grid lattice
// through the current origin unless Ctrl is held; x capped at the board width, y at minus its height.
IntPoint DragOrigin(const ViewState& v, IntPoint content, double gridStep, IntPoint current, bool ctrl);
// Client pixel on which the marker is centred.
IntPoint OriginMarkerCentre(const ViewState& v, IntPoint origin);
// Applies a new origin to the board settings; false when unchanged.
bool SetOrigin(BoardSettings& s, IntPoint origin);

}  // namespace tf

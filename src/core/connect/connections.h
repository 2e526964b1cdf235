#pragma once
// Connections (rubber bands) between pads: the connections tool, clearing connections that copper
// already joins, and the lines the renderer draws for them.
#include <vector>

#include "model/projekt.h"
#include "util/messages.h"

namespace tf {

// A pad or SMD pad on a copper layer: what the connections tool can join.
bool IsConnectablePad(const TObjekt* o);
// Whether b is in a's connection list.
bool HasConnection(const TObjekt& a, const TObjekt& b);
// Removes every occurrence of each pad from the other's list; returns whether anything was removed.
bool Disconnect(TObjekt& a, TObjekt& b);
// Appends each pad to the other's list.
void Connect(TObjekt& a, TObjekt& b);

struct ConnectionToolState {
  TObjekt* start = nullptr;  // the first pad clicked
  TObjekt* hover = nullptr;  // the pad under the mouse, shown selected
};

// Entering the tool: no start or hover pad, every pad and SMD pad deselected.
void ActivateConnectionTool(ConnectionToolState& tool, ObjectList& objects);
// Mouse move over `hit` (the object picked on the copper layers, or null): the hover pad follows.
// Returns whether the hover pad changed.
bool ConnectionToolMove(ConnectionToolState& tool, TObjekt* hit);

enum class ConnectionClick { Nothing, Started, Connected, Disconnected };
// Left press: the first pad becomes the start pad; a second, different pad toggles the connection
// between the two (with an undo step) and ends the pair.
ConnectionClick ConnectionToolPress(ConnectionToolState& tool, TProjekt& project);

struct ClearConnectionsResult {
  int removed = 0;    // connections, each counted once
  int remaining = 0;
  Message message;    // the information text shown afterwards
};
// Removes every connection whose two pads are joined by copper (directly, through vias or through
// a ground plane). Leaves the selection empty.
ClearConnectionsResult ClearConnections(ObjectList& objects, const BoardSettings& board);
// The command on the shown board: an undo step first, the board's working settings.
ClearConnectionsResult ClearConnectionsCommand(TProjekt& project);

struct RubberBand {
  const TObjekt* pad = nullptr;
  const TObjekt* partner = nullptr;
  TFloatPoint from;  // centre of the pad
  TFloatPoint to;    // centre of the partner
  bool highlighted = false;  // both pads selected while the track or autorouter tool is active
};
// One line per pad and partner entry, in list order.
std::vector<RubberBand> RubberBands(const ObjectList& objects, bool routingTool);

}  // namespace tf

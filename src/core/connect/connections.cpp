/*
 * Maintains the pad-to-pad connection lists, with each connection stored on both pads. The
 * connections tool toggles one pair per two clicks through its hover and start pads.
 * ClearConnections drops the connections that copper already joins, using one continuity walk per
 * pad, and RubberBands lists the lines to draw.
 */
#include "connect/connections.h"

#include <algorithm>
#include <string>

#include "connect/continuity.h"
#include "model/geometry.h"
#include "model/undo.h"

namespace tf {

bool IsConnectablePad(const TObjekt* o) { return o && o->IsPadLike() && IsCopperLayer(o->Layer); }

bool HasConnection(const TObjekt& a, const TObjekt& b) {
  return std::find(a.ConnectionList.begin(), a.ConnectionList.end(), &b) != a.ConnectionList.end();
}

// Removes every occurrence, so duplicate entries left by repeated Connect calls go together.
static bool RemoveAll(std::vector<TObjekt*>& list, const TObjekt* x) {
  auto it = std::remove(list.begin(), list.end(), x);
  bool any = it != list.end();
  list.erase(it, list.end());
  return any;
}

bool Disconnect(TObjekt& a, TObjekt& b) {
  bool fromA = RemoveAll(a.ConnectionList, &b);
  bool fromB = RemoveAll(b.ConnectionList, &a);
  return fromA || fromB;
}

void Connect(TObjekt& a, TObjekt& b) {
  // There is no duplicate check here; ConnectionToolPress connects only after Disconnect found
  // nothing.
  a.ConnectionList.push_back(&b);
  b.ConnectionList.push_back(&a);
}

void ActivateConnectionTool(ConnectionToolState& tool, ObjectList& objects) {
  tool = {};
  for (auto& o : objects)
    if (o->IsPadLike()) o->Selected = 0;
}

bool ConnectionToolMove(ConnectionToolState& tool, TObjekt* hit) {
  if (IsConnectablePad(hit)) {
    // Leaving the hover pad deselects it, even when it is the start pad.
    if (hit == tool.hover) return false;
    if (tool.hover) tool.hover->Selected = 0;
    hit->Selected = 1;
    tool.hover = hit;
    return true;
  }
  if (!tool.hover) return false;
  tool.hover->Selected = 0;
  tool.hover = nullptr;
  return true;
}

ConnectionClick ConnectionToolPress(ConnectionToolState& tool, TProjekt& project) {
  if (!tool.start) {
    if (!tool.hover) return ConnectionClick::Nothing;
    tool.start = tool.hover;
    return ConnectionClick::Started;
  }
  // Clicking the start pad again, or empty space, keeps the start pad and changes nothing.
  if (!tool.hover || tool.hover == tool.start) return ConnectionClick::Nothing;
  TakeSnapshot(project);
  TObjekt& a = *tool.start;
  TObjekt& b = *tool.hover;
  tool.start = nullptr;
  if (Disconnect(a, b)) return ConnectionClick::Disconnected;
  Connect(a, b);
  return ConnectionClick::Connected;
}

ClearConnectionsResult ClearConnections(ObjectList& objects, const BoardSettings& board) {
  for (auto& o : objects) o->Selected = 0;
  ClearConnectionsResult result;
  int removed = 0, remaining = 0;
  // One cache is built up front and shared by every walk in the loop.
  ContinuityCache cache(objects, board);
  std::vector<size_t> reached;
  WalkOptions options;
  options.reached = &reached;
  for (size_t i = 0; i < objects.size(); ++i) {
    TObjekt& pad = *objects[i];
    if (!pad.IsPadLike() || pad.ConnectionList.empty()) continue;
    // Only the previous walk left anything selected.
    for (size_t k : reached) objects[k]->Selected = 0;
    reached.clear();
    MarkConnected(cache, i, options);
    std::vector<TObjekt*> kept;
    for (TObjekt* partner : pad.ConnectionList) {
      // A selected partner is reached by copper from this pad, so its entry is removed.
      if (partner && partner->Selected) {
        ++removed;
      } else {
        ++remaining;
        kept.push_back(partner);
      }
    }
    pad.ConnectionList = std::move(kept);
  }
  for (auto& o : objects) o->Selected = 0;
  // Each connection sits in both pads' lists and both entries are counted, so the totals are
  // halved. Example: pads A and B joined by copper count 2 removals, reported as 1.
  result.removed = removed / 2;
  result.remaining = remaining / 2;
  result.message = {"ClearConnectionsDone", {std::to_string(result.removed), std::to_string(result.remaining)}};
  return result;
}

ClearConnectionsResult ClearConnectionsCommand(TProjekt& project) {
  TakeSnapshot(project);
  return ClearConnections(project.Objects(), project.working);
}

std::vector<RubberBand> RubberBands(const ObjectList& objects, bool routingTool) {
  std::vector<RubberBand> bands;
  for (const auto& o : objects) {
    if (!o->IsPadLike()) continue;
    for (const TObjekt* partner : o->ConnectionList) {
      if (!partner) continue;
      // Each connection yields two bands, one from each pad's list.
      bands.push_back({o.get(), partner, PadCentre(*o), PadCentre(*partner),
                       routingTool && o->Selected && partner->Selected});
    }
  }
  return bands;
}

}  // namespace tf

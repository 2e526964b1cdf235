#pragma once
// The autorouter: replaces one connection (rubber band) by a track on the active layer, found
// by a wave expansion on a square grid, and turns such a track back into its connection.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/object_region.h"
#include "model/projekt.h"
#include "util/messages.h"

namespace tf {

inline constexpr int kRouterGridSize = 801;

struct RouteParams {
  int32_t width = 40;          // W, board units
  int32_t clearance = 20;      // C, board units
  int32_t trackClearance = kDefaultClearance;  // Clearance of the new track (ground plane)
};

// Grid pitch for width W and clearance C: (W + 2C) rounded to tens, at least 40.
int32_t RouterPitch(int32_t width, int32_t clearance);

enum class RouterHover { Nothing = 0, Band = 1, Track = 2 };

// Mouse move of the autorouter tool at `mouse` (device pixels of `view`). `hit` is the object the
// caller's hit test found under the mouse on all layers, or null. Selects the pads of the band
// under the mouse, or the autorouted track under it.
RouterHover AutorouterHover(ObjectList& objects, const ViewMapping& view, IntPoint mouse, TObjekt* hit);

struct RouteOutcome {
  bool attempted = false;  // a selected connection was there
  bool found = false;      // the track was added and the connection removed
  TObjekt* track = nullptr;
  Message status;          // the last status text
};

struct RouteCallbacks {
  std::function<void(const Message&)> status;  // every status text, in order
  // The search window in board units while it is searched, then nullopt when it is done with.
  std::function<void(const std::optional<IntRect>&)> window;
};

// Routes the first selected connection of the shown board (both pads selected).
RouteOutcome AutoRoute(TProjekt& project, const RouteParams& params, const RouteCallbacks& callbacks = {});

// Turns the first selected autorouted track of the shown board back into its connection; returns
// false (and does nothing) when there is none.
bool ResolveRoute(TProjekt& project, Message* status = nullptr);

namespace router {

// The pieces of one route, exposed for testing.
struct Cell {
  int32_t x = 0, y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};
IntPoint CellCentre(Cell c, int32_t pitch);
// The polyline from E (B's centre) to S (A's centre) through the reached cells; empty when the
// grid holds no path.
std::vector<IntPoint> TracePath(const std::vector<int32_t>& grid, Cell source, Cell target, IntPoint s, IntPoint e,
                                int32_t pitch);

}  // namespace router

}  // namespace tf

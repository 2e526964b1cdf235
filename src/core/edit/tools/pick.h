#pragma once
// Which object lies under the mouse, and which node of it: the edit tool's picking rules over an
// R-tree of the shown board's bounding rectangles, so a hover costs a few hit tests, not a scan.
#include <cstdint>
#include <vector>

#include "model/objekt.h"
#include "model/rect_index.h"

namespace tf {

// Bounding rectangles of a board's objects. Rebuilt on demand after Invalidate(); a query also
// rebuilds when the list no longer holds the objects it was built from.
class PickIndex {
 public:
  void Invalidate() { valid_ = false; }
  // Indexes of the objects whose rectangles meet r, descending (last in the list first).
  std::vector<size_t> Candidates(const ObjectList& list, const IntRect& r);

 private:
  void Build(const ObjectList& list);
  bool valid_ = false;
  std::vector<const TObjekt*> objects_;
  RectIndex tree_;
};

struct PickQuery {
  IntPoint at;          // board point, whole units
  double zoom = 0.1;    // pixels per board unit (hit tolerance)
  bool copperOnly = false;
};

// The object under the point, -1 when none: selected objects first (their nodes count too), then
// the layers from the top of the drawing order down, pads preferred over other objects, through-
// plated pads over all, anything over keep-out areas; a zone on top lets the next layer compete.
int PickObject(const ObjectList& list, const LayerContext& layers, PickIndex& index, const PickQuery& q);

inline constexpr int kVirtualNodeBase = 10000;

// The node of a track, zone or circle under the point: a point index, kVirtualNodeBase + segment
// for a segment midpoint (with virtual nodes on), a circle's 0 (start) or 1 (stop) handle; -1.
int NodeAt(const TObjekt& o, TFloatPoint p, double zoom, bool virtualNodes);

// Whether the object shows node handles when selected (ungrouped track, zone or circle).
bool HasNodeHandles(const TObjekt& o);

}  // namespace tf

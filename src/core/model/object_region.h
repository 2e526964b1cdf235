#pragma once
// The area each object kind covers, its thermal spokes and its clearance silhouette, as regions;
// the click test on objects.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>

#include "model/objekt.h"
#include "model/region.h"

namespace tf {

// Board point -> device pixel of a view: isotropic, y upwards on the board and downwards on the
// device. `zoom` is pixels per board unit; the mapping uses it to a thousandth, as the view does.
struct ViewMapping {
  double zoom = 1;
  int32_t originX = 0;  // device pixel of the board point (0, 0)
  int32_t originY = 0;
  bool mirrored = false;   // seen from below: x counted leftwards from the board's right edge
  int32_t boardWidth = 0;  // used when mirrored

  double Scale() const;
  DPoint ToDevice(DPoint p) const;
  IntPoint ToDevice(IntPoint p) const;  // whole pixels
};

// Circles repeat on boards (vias, mounting holes). Each circle's outline is built around its
// centre's fraction of a unit and then shifted by whole units, so equal circles have equal
// outlines wherever they lie, and a cache can build each one once. Safe for several threads.
class CircleShapes {
 public:
  // Everything an outline in the circle's own frame depends on.
  struct Key {
    double r = 0, scale = 1, pen = 1, fx = 0, fy = 0;  // centre at (fx, fy)
    int start = 0, sweep = 0, frame = 0;               // frame: 0 board units, 1 view, 2 mirrored view
    bool filled = false;
    std::array<int32_t, 4> disc{};  // the box of a full filled circle's disc: left, top, right, bottom
    auto operator<=>(const Key&) const = default;
  };
  Region Get(const Key& key);

 private:
  std::mutex mutex_;
  std::map<Key, Region> shapes_;
};

// The switches that steer spokes, and the optional view. Without a view, regions are in board units.
struct RegionContext {
  LayerContext layers;          // active layer and ground-plane flags (for ShowsThermal)
  bool suppressSpokes = false;  // never add spokes
  bool continuity = false;      // add the spokes of every thermal pad
  const ViewMapping* view = nullptr;
  CircleShapes* circles = nullptr;  // optional cache of circle outlines
};

// Outline of the segment a-b with round ends (18 points) for a pen of width `width`; `scale` is
// the zoom when the points are to be mapped into a view, else 1.
std::array<IntPoint, 18> CapsulePolygon(IntPoint a, IntPoint b, int32_t width, double scale);

// Outer end of the thermal spoke in direction 1..8 (1 up, then clockwise by 45 degrees) of a pad
// or SMD pad turned by `angle` degrees.
TFloatPoint SpokeEnd(const TObjekt& o, int direction, double angle);
double SpokeObjectAngle(const TObjekt& o);  // the angle SpokeEnd takes for this pad
int32_t SpokeWidth(const TObjekt& o);
// Whether ObjectRegion adds the spokes of `o` under these switches.
bool SpokesShown(const TObjekt& o, const RegionContext& ctx);

// The object's area: its copper for copper objects, plus thermal spokes when SpokesShown.
// Kinds without an area give an empty region.
Region ObjectRegion(const TObjekt& o, const RegionContext& ctx = {});
// The spokes alone (every direction set in the mask), whatever the switches; empty for objects
// without thermal relief.
Region SpokeRegion(const TObjekt& o, const RegionContext& ctx = {});
// What the object cuts out of a ground plane: a keep-out area its own area, every other object its
// area grown by its Clearance on every side; pads and SMD pads with Clearance 0 cut nothing.
Region ClearanceRegion(const TObjekt& o, const RegionContext& ctx = {});

// Whether the square of half-size round(2 / zoom) (at least 1) around the board point touches the
// object's area; spokes never count.
bool ObjectHitTest(const TObjekt& o, IntPoint p, double zoom, const RegionContext& ctx = {});

}  // namespace tf

#pragma once
// The temporary figure a tool wants drawn over the cached board picture: rubber bands, frames,
// previews of objects, snap markers and the measure label. Plain data in board units; the view
// draws it with the inverting pen modes.
#include <optional>
#include <string>
#include <vector>

#include "model/objekt.h"

namespace tf {

struct OverlayPolyline {
  std::vector<TFloatPoint> points;
  double width = 0;  // board units; 0 is a one-pixel line
  bool dotted = false;  // the connection line: one pixel, dotted, blue
};

struct OverlayCircle {
  TFloatPoint centre;
  double radius = 0;
  double width = 0;
};

struct MeasureLabel {
  IntPoint topLeft;  // viewport pixels
  std::string lines[4];  // dX, dY (black), distance (red), angle (blue)
};

inline constexpr int kMeasureLabelWidth = 100;
inline constexpr int kMeasureLabelHeight = 62;

struct Overlay {
  std::vector<OverlayPolyline> lines;  // rubber bands, node previews, measuring line
  std::vector<OverlayCircle> circles;  // circle previews (xor)
  std::optional<std::pair<TFloatPoint, TFloatPoint>> frame;  // red dotted selection or zoom frame
  std::optional<std::pair<TFloatPoint, TFloatPoint>> searchWindow;  // the router's, filled blue in xor
  std::vector<TFloatPoint> snapMarkers;
  // Objects drawn as a preview shifted by `offset` (a moved selection, the pad under the mouse).
  std::vector<const TObjekt*> objects;
  TFloatPoint offset;
  bool movingConnections = false;  // the connection lines of moved pads follow
  bool asSelected = false;         // objects drawn in the selection colour (hover highlights)
  std::optional<TFloatPoint> dot;  // the track tool's dot before the first click
  double dotWidth = 0;
  std::optional<MeasureLabel> label;

  bool Empty() const {
    return lines.empty() && circles.empty() && !frame && !searchWindow && snapMarkers.empty() && objects.empty() && !dot && !label;
  }
  void Clear() { *this = Overlay(); }
};

}  // namespace tf

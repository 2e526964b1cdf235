#pragma once
// The two rulers (`HScalePaintBox` above the drawing area, `VScalePaintbox` left of it): ticks
// every 0.1 mm or 10 mil counted from the coordinate origin, labels, and the mouse markers.
#include <string>
#include <vector>

#include <QPainter>
#include <QSize>

#include "edit/view_state.h"
#include "model/units.h"

namespace tf {

// The scroll box starts this many pixels right of the horizontal ruler's left edge; the unit
// button covers the ruler's left end.
inline constexpr int kRulerScrollBoxLeft = 24;
inline constexpr int kRulerClipLeft = 25;
inline constexpr int kRulerLabelMinX = 23;
inline constexpr int kVRulerOffset = 2;
inline constexpr int kHMarkerOffset = 26;
inline constexpr int kVMarkerOffset = 2;

struct RulerTick {
  int index = 0;     // ticks from the origin
  double pos = 0;    // pixel position along the ruler
  int length = 0;    // 4, 8, 14 (horizontal major) or 16 (vertical major)
  std::string label;  // major ticks only
};

// Ticks per major label: 500, 100, 50 or 10 for a zoom.
int RulerMajorInterval(double zoom, bool mil);
// Length of tick i (0 = none) and whether it is a major one.
int RulerTickLength(int i, int major, bool vertical);
std::string RulerLabel(int i, bool mil);

std::vector<RulerTick> HorizontalRulerTicks(const ViewState& v, IntPoint origin, bool mil, int rulerWidth);
std::vector<RulerTick> VerticalRulerTicks(const ViewState& v, IntPoint origin, bool mil, int rulerHeight);

// Paint boxes; `face` is the ruler background.
void DrawHorizontalRuler(QPainter& p, const QSize& size, const ViewState& v, IntPoint origin, bool mil,
                         const QColor& face);
void DrawVerticalRuler(QPainter& p, const QSize& size, const ViewState& v, IntPoint origin, bool mil,
                       const QColor& face);

// Marker positions for a board point: x on the horizontal ruler, y on the vertical one.
struct RulerMarkers {
  int x = 0;
  int y = 0;
};
RulerMarkers RulerMarkerPositions(const ViewState& v, TFloatPoint p);

}  // namespace tf

#pragma once
// The board -> device mapping used for drawing: device = origin + scale * board, with the y scale
// negative (board y grows upwards, device y downwards) and the x scale negative in the mirrored
// photo view. Built from the view state for the drawing area, or set up by printing, image export
// and the macro preview.
#include <cmath>

#include <QPointF>
#include <QRect>
#include <QRectF>

#include "edit/view_state.h"
#include "model/units.h"

namespace tf {

struct DeviceMap {
  double sx = 1, sy = -1;  // pixels per board unit, signed
  double ox = 0, oy = 0;   // device position of board (0, 0)

  QPointF Map(double x, double y) const { return {ox + sx * x, oy + sy * y}; }
  QPointF Map(TFloatPoint p) const { return Map(p.x, p.y); }
  double Scale() const { return std::abs(sy); }      // isotropic scale
  double Len(double units) const { return units * Scale(); }
  double UnitsOf(double pixels) const { return pixels / Scale(); }
  TFloatPoint Unmap(QPointF d) const { return {float((d.x() - ox) / sx), float((d.y() - oy) / sy)}; }
};

// The drawing area's mapping into client (viewport) pixels: one board unit is
// ViewportExtent(zoom) / 1000 pixels, the scroll positions shift the board.
DeviceMap ViewDeviceMap(const ViewState& v);
// The same into content pixels (whole drawing area, no scrolling).
DeviceMap ContentDeviceMap(const ViewState& v);
// An isotropic mapping from a window origin (board point at device (vx, vy)) and a scale.
DeviceMap IsotropicMap(double scale, TFloatPoint windowOrigin, double vx, double vy, bool mirrored = false);

// Board rectangle (whole units, Top <= Bottom) covered by a device rectangle, grown by `grow` units.
IntRect DeviceRectToBoard(const DeviceMap& m, const QRect& r, int32_t grow = 0);
// Device rectangle of a board rectangle.
QRectF BoardRectToDevice(const DeviceMap& m, const IntRect& r);
bool RectsMeet(const IntRect& a, const IntRect& b);

}  // namespace tf

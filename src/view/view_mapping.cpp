/*
 * Builds the board-to-device mappings from the view state and converts rectangles between board
 * units and device pixels in both directions. It also provides an overlap test that counts shared
 * edges as meeting.
 */
#include "view/view_mapping.h"

#include <algorithm>

#include "util/rounding.h"

namespace tf {

DeviceMap ContentDeviceMap(const ViewState& v) {
  const double s = EffectiveScale(v);
  if (v.mirrored) return {-s, -s, v.boardWidth * s, 0};
  return {s, -s, 0, 0};
}

DeviceMap ViewDeviceMap(const ViewState& v) {
  DeviceMap m = ContentDeviceMap(v);
  m.ox -= v.hpos;
  m.oy -= v.vpos;
  return m;
}

// The origin is solved so that Map(windowOrigin) lands on (vx, vy): with scale 2, origin x 100 and
// vx 10, ox = 10 - 200 = -190.
DeviceMap IsotropicMap(double scale, TFloatPoint wo, double vx, double vy, bool mirrored) {
  const double sx = mirrored ? -scale : scale;
  return {sx, -scale, vx - sx * wo.x, vy + scale * wo.y};
}

// Both corners are unmapped and then sorted with min/max, because the negative y scale (and the
// mirrored x scale) swaps them. Floor and ceil widen the result to whole units.
IntRect DeviceRectToBoard(const DeviceMap& m, const QRect& r, int32_t grow) {
  TFloatPoint a = m.Unmap(QPointF(r.left(), r.top()));
  TFloatPoint b = m.Unmap(QPointF(r.left() + r.width(), r.top() + r.height()));
  // At a tiny zoom a device rectangle spans more board units than int32 holds: clamp in double.
  auto side = [](double v) { return RoundI(std::clamp(v, -2e9, 2e9)); };
  return {side(std::floor(std::min(a.x, b.x)) - grow), side(std::floor(std::min(a.y, b.y)) - grow),
          side(std::ceil(std::max(a.x, b.x)) + grow), side(std::ceil(std::max(a.y, b.y)) + grow)};
}

QRectF BoardRectToDevice(const DeviceMap& m, const IntRect& r) {
  return QRectF(m.Map(r.Left, r.Top), m.Map(r.Right, r.Bottom)).normalized();
}

bool RectsMeet(const IntRect& a, const IntRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace tf

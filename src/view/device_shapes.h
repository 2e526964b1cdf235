#pragma once
// Round shapes as convex polygons in device pixels. The raster engine fills convex polygons on a
// fast path, while curves and wide round pens go through path flattening and stroking, which
// dominates the repaint of a board full of small pads and tracks.
#include <QPainter>
#include <QPointF>
#include <QVarLengthArray>

namespace tf {

using DevicePolygon = QVarLengthArray<QPointF, 132>;

// Points per half circle keeping the chord within a quarter pixel of the arc.
int HalfCircleSteps(double radius);
void CirclePolygon(QPointF c, double r, DevicePolygon& out);
// A segment of width 2r with round ends.
void CapsulePolygon(QPointF a, QPointF b, double r, DevicePolygon& out);
// Fills with the painter's brush and pen (set by the caller).
inline void DrawConvex(QPainter& p, const DevicePolygon& poly) { p.drawConvexPolygon(poly.data(), int(poly.size())); }

}  // namespace tf

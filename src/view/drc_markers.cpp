/*
 * Draws each finding's segment outlines, or its marker rectangle when it has none, as white
 * hatched shapes with a one-pixel white pen, restoring the painter's state afterwards.
 */
#include "view/drc_markers.h"

#include <cmath>

namespace tf {

void DrawDrcMarkers(QPainter& p, const DeviceMap& map, const std::vector<const DrcFinding*>& findings) {
  if (findings.empty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::white, 1));
  QBrush hatch(Qt::white, Qt::BDiagPattern);
  p.setBrush(hatch);
  // The hatch lines stay put on the board while the view scrolls.
  p.setBrushOrigin(QPointF(std::fmod(map.ox, 8.0), std::fmod(map.oy, 8.0)));
  for (const DrcFinding* f : findings) {
    if (f->outlines.empty()) {
      // Normalized because the mapping may flip an axis, which turns the marker's corners into a
      // rectangle of negative size.
      p.drawRect(QRectF(map.Map(f->marker.Left, f->marker.Top), map.Map(f->marker.Right, f->marker.Bottom)).normalized());
      continue;
    }
    for (const SegmentOutline& outline : f->outlines) {
      QPolygonF poly;
      for (IntPoint q : outline) poly << map.Map(q.x, q.y);
      p.drawPolygon(poly);
    }
  }
  p.restore();
}

}  // namespace tf

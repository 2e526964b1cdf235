#include "app/pad_shape_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include "model/geometry.h"

namespace tf::app {

namespace {

const QColor kTopCopper(200, 70, 50);
const QColor kBottomCopper(52, 98, 200);
const QColor kHole(252, 252, 248);

// The pad as the board draws it, from the same outline, on a 32 x 32 grid (y down).
void DrawPad(QPainter& p, int shape, QPointF c, QColor colour) {
  // Long shapes reach twice as far as the compact ones; each fills the picture.
  const bool compact = shape == kShapeRound || shape == kShapeOctagon || shape == kShapeSquare;
  const float r = compact ? 10.0f : 6.0f;
  const std::vector<TFloatPoint> outline = PadOutline({0, 0}, r, shape);
  p.setBrush(colour);
  if (shape == kShapeRound) {
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r, r);
  } else if (outline.size() == 2) {  // an oblong: a stroke with round ends as wide as the pad
    p.setPen(QPen(colour, 2 * r, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(outline[0].x, -outline[0].y), c + QPointF(outline[1].x, -outline[1].y));
  } else {
    QPolygonF poly;
    for (const TFloatPoint& q : outline) poly << c + QPointF(q.x, -q.y);
    p.setPen(Qt::NoPen);
    p.drawPolygon(poly);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kHole);
  p.drawEllipse(c, 3.0, 3.0);
}

QPixmap Render(int shape, bool plated, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  if (plated) {
    // The bottom side peeks out behind the top one.
    DrawPad(p, shape, {18, 18}, kBottomCopper);
    DrawPad(p, shape, {14, 14}, kTopCopper);
  } else {
    DrawPad(p, shape, {16, 16}, kTopCopper);
  }
  return pm;
}

}  // namespace

QIcon PadShapeIcon(int shape, bool throughPlated) {
  QIcon icon;
  for (int size : {16, 20, 24, 32, 48}) icon.addPixmap(Render(shape, throughPlated, size));
  return icon;
}

}  // namespace tf::app

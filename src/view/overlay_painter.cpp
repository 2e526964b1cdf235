/*
 * Paints a tool's overlay within one save/restore with antialiasing off, in a fixed order: object
 * previews, rubber-band lines and circles, frame, search window, snap markers and dot, measure
 * label, hover name, and the crosshair last. Lines, circles, the search window, markers and the
 * crosshair use Qt's raster xor modes. Each helper that switches to xor switches back to
 * SourceOver before it returns, so the next helper starts from plain painting.
 */
#include "view/overlay_painter.h"

#include <algorithm>

#include <QFontMetrics>

#include "view/color_scheme.h"
#include "view/board_canvas.h"
#include "view/object_painter.h"

namespace tf {

namespace {

// This is the single colour of every previewed object when the overlay marks them as selected.
constexpr uint32_t kPreviewSelected = 0xFF00FF;

QColor PenColor(const OverlayExtras& x) { return x.redPen ? QColor(255, 0, 0) : QColor(0, 0, 0); }

void DrawLines(QPainter& p, const DeviceMap& map, const Overlay& o, const OverlayExtras& x) {
  p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  for (const OverlayPolyline& l : o.lines) {
    // The width is at least one pixel, so very thin rubber bands stay visible at low zoom.
    QPen pen(PenColor(x), std::max(1.0, map.Len(l.width)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A dotted line replaces the width-based pen with a one-pixel blue dotted one.
    if (l.dotted) pen = QPen(QColor(0, 0, 255), 1, Qt::DotLine);
    p.setPen(pen);
    QPolygonF poly;
    for (TFloatPoint q : l.points) poly << map.Map(q);
    p.drawPolyline(poly);
  }
  for (const OverlayCircle& c : o.circles) {
    // The mode is set for each circle because the lines above left the inverting xor mode active.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, std::max(1.0, map.Len(c.width))));
    p.setBrush(Qt::NoBrush);
    const double r = map.Len(c.radius);
    p.drawEllipse(map.Map(c.centre), r, r);
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void DrawObjects(QPainter& p, const DeviceMap& map, const RenderJob& job, const Overlay& o) {
  if (o.objects.empty()) return;
  // The offset is in board units; scaling it by sx and sy moves the device origin, so objects
  // appear shifted without being changed. For example, sx = 0.5 and an offset.x of 200 move the
  // drawing 100 pixels.
  DeviceMap shifted = map;
  shifted.ox += map.sx * o.offset.x;
  shifted.oy += map.sy * o.offset.y;
  {
    ObjectPainter op(p, shifted, job);
    for (const TObjekt* obj : o.objects) {
      const uint32_t color = o.asSelected ? kPreviewSelected : LayerColor(job.scheme, obj->Layer);
      op.DrawInColor(*obj, color);
    }
  }
  // The connections get the unshifted map together with the offset itself.
  if (o.movingConnections && job.objects) DrawMovingConnections(p, map, *job.objects, o.offset.x, o.offset.y);
}

void DrawSearchWindow(QPainter& p, const DeviceMap& map, const Overlay& o) {
  if (!o.searchWindow) return;
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 255));
  p.drawRect(QRectF(map.Map(o.searchWindow->first), map.Map(o.searchWindow->second)).normalized());
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void DrawFrame(QPainter& p, const DeviceMap& map, const Overlay& o) {
  if (!o.frame) return;
  QPen pen(Qt::red, 1, Qt::DotLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(map.Map(o.frame->first), map.Map(o.frame->second)).normalized());
}

void DrawMarkers(QPainter& p, const DeviceMap& map, const Overlay& o) {
  // Below scale 0.05 the marker square has a fixed 5-pixel half size; above it, the half size is
  // 100 board units mapped to pixels.
  const double half = map.Scale() < 0.05 ? 5.0 : map.Len(100);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::NoBrush);
  for (TFloatPoint m : o.snapMarkers) {
    const QPointF c = map.Map(m);
    p.drawRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
  }
  if (o.dot) {
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // The radius is at least 2.5 pixels, so the dot stays visible for tiny widths.
    const double r = std::max(2.5, map.Len(o.dotWidth) / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(map.Map(*o.dot), r, r);
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void DrawLabel(QPainter& p, const MeasureLabel& l, const OverlayExtras& x) {
  const QRect box(x.viewport.topLeft() + QPoint(l.topLeft.x, l.topLeft.y), QSize(kMeasureLabelWidth, kMeasureLabelHeight));
  p.setPen(Qt::black);
  p.setBrush(ToQColor(x.labelColor));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  // The box keeps its size; the font shrinks until the widest line fits.
  QFont f = p.font();
  // Sizes are tried from 11 down to 7 pixels. If even 7 is too wide, the loop ends with 7 and the
  // text may overflow.
  for (int px = 11; px >= 7; --px) {
    f.setPixelSize(px);
    const QFontMetrics fm(f);
    int widest = 0;
    for (const std::string& line : l.lines) widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(line)));
    if (widest <= kMeasureLabelWidth - 6) break;
  }
  p.setFont(f);
  // Exactly four lines are drawn, so the label must carry at least four entries in `lines`.
  const QColor colors[4] = {Qt::black, Qt::black, Qt::red, Qt::blue};
  const int lineHeight = (kMeasureLabelHeight - 4) / 4;
  for (int i = 0; i < 4; ++i) {
    p.setPen(colors[i]);
    p.drawText(QRect(box.left() + 2, box.top() + 2 + i * lineHeight, box.width() - 6, lineHeight),
               Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(l.lines[i]));
  }
}

void DrawName(QPainter& p, const OverlayExtras& x) {
  if (x.name.isEmpty()) return;
  const QFontMetrics fm(p.font());
  // The box height is capped at 16 pixels whatever the font height.
  const QRect box(x.viewport.topLeft() + x.nameAt, QSize(fm.horizontalAdvance(x.name) + 5, std::min(16, fm.height() + 2)));
  p.setPen(Qt::black);
  p.setBrush(ToQColor(x.labelColor));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.drawText(box.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, x.name);
}

}  // namespace

void DrawOverlay(QPainter& p, const DeviceMap& map, const RenderJob& job, const Overlay& o, const OverlayExtras& x) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  DrawObjects(p, map, job, o);
  DrawLines(p, map, o, x);
  DrawFrame(p, map, o);
  DrawSearchWindow(p, map, o);
  DrawMarkers(p, map, o);
  if (o.label) DrawLabel(p, *o.label, x);
  DrawName(p, x);
  if (x.crosshair) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // The translation lets the crosshair position and size be given in viewport pixels.
    p.translate(x.viewport.topLeft());
    DrawCrosshair(p, *x.crosshair, x.viewport.size());
  }
  // The restore undoes the composition mode, translation and render hint set here.
  p.restore();
}

// Example: mouse (100, 100), label 80×20, visible 150×300. The first try is (116, 116); 116 + 80 >
// 150, so x becomes 100 − 16 − 80 = 4, while y stays 116.
QPoint NameLabelPosition(QPoint mouse, QSize label, QSize visible) {
  QPoint at = mouse + QPoint(16, 16);
  if (at.x() + label.width() > visible.width()) at.setX(mouse.x() - 16 - label.width());
  if (at.y() + label.height() > visible.height()) at.setY(mouse.y() - 16 - label.height());
  return at;
}

}  // namespace tf

/*
 * Works out and paints the ruler ticks from the view's zoom and scroll position and the coordinate
 * origin. HorizontalRulerTicks and VerticalRulerTicks turn the visible pixel span into a range of
 * tick indices. Ticks then gives each index a length from RulerTickLength and a label on major
 * ticks. The two Draw functions paint those ticks into their paint boxes and restore the painter's
 * state afterwards.
 */
#include "view/rulers.h"

#include <cmath>
#include <functional>

#include <QFont>
#include <QFontMetrics>

#include "util/rounding.h"
#include "view/number_format.h"

namespace tf {

namespace {

double TickUnits(bool mil) { return mil ? 25.4 : 10.0; }

// Index of the tick at a board distance from the origin.
int64_t TickAt(double unitsFromOrigin, bool mil) {
  // Mil input is first divided by 2.54, and the result is then rounded half-to-even to a whole
  // tick index.
  double a = RoundEven(mil ? unitsFromOrigin / 2.54 : unitsFromOrigin);
  return int64_t(RoundEven(a / 10));
}

}  // namespace

int RulerMajorInterval(double zoom, bool mil) {
  // Example: zoom 0.3 in mm gives e = 30, which falls in the range below 50, so every 50th tick is
  // major.
  const int e = RoundI(mil ? zoom * 100 * 2.54 : zoom * 100);
  if (e <= 4) return 500;
  if (e < 20) return 100;
  if (e < 50) return 50;
  return 10;
}

int RulerTickLength(int i, int f, bool vertical) {
  if (i % f == 0) return vertical ? 16 : 14;
  // With f = 50 or 500, only multiples of f/5 get a short tick. For f = 50 that means every 10th
  // tick; all others are skipped.
  if (f == 50 || f == 500) return (5 * i) % f == 0 ? 4 : 0;
  // With f = 10 or 100, multiples of f/2 get length 8 and multiples of f/10 get length 4. For f =
  // 100: i = 50 gives 8, i = 10 gives 4, and i = 3 gives nothing.
  if ((2 * i) % f == 0) return 8;
  if ((10 * i) % f == 0) return 4;
  return 0;
}

std::string RulerLabel(int i, bool mil) {
  // A mil tick reads i*10 mil; a mm tick reads i/10 mm, so i = 50 is labelled as 5 mm.
  return mil ? FormatGeneral(i * 10.0, 5, 0) : FormatGeneral(i / 10.0, 3, 2);
}

static std::vector<RulerTick> Ticks(int64_t first, int64_t last, bool mil, double zoom, bool vertical,
                                    const std::function<double(int64_t)>& posOf) {
  std::vector<RulerTick> out;
  const int f = RulerMajorInterval(zoom, mil);
  for (int64_t i = first; i <= last; ++i) {
    const int len = RulerTickLength(int(i), f, vertical);
    if (len == 0) continue;
    RulerTick t{int(i), posOf(i), len, {}};
    if (i % f == 0) t.label = RulerLabel(int(i), mil);
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<RulerTick> HorizontalRulerTicks(const ViewState& v, IntPoint origin, bool mil, int width) {
  // The guard returns no ticks for a zero, negative or NaN zoom, so later divisions by zoom never
  // happen.
  if (!(v.zoom > 0)) return {};
  const double ox = origin.x / 1000.0, t = TickUnits(mil);
  const int64_t first = TickAt(v.hpos / v.zoom - ox, mil);
  // The extra index covers a tick that is only partly inside the right edge.
  const int64_t last = TickAt((v.hpos + width) / v.zoom - ox, mil) + 1;
  return Ticks(first, last, mil, v.zoom, false, [&](int64_t i) {
    return i * v.zoom * t - (v.hpos - kRulerScrollBoxLeft - ox * v.zoom);
  });
}

std::vector<RulerTick> VerticalRulerTicks(const ViewState& v, IntPoint origin, bool mil, int height) {
  if (!(v.zoom > 0)) return {};
  const double oy = origin.y / 1000.0, t = TickUnits(mil);
  // Ruler values grow downwards: a board point at height y reads oy - y.
  const int64_t first = TickAt(oy + v.vpos / v.zoom, mil) - 1;
  const int64_t last = TickAt(oy + (v.vpos + height) / v.zoom, mil) + 1;
  return Ticks(first, last, mil, v.zoom, true, [&](int64_t i) {
    return i * v.zoom * t - (oy * v.zoom + v.vpos - kVRulerOffset);
  });
}

void DrawHorizontalRuler(QPainter& p, const QSize& size, const ViewState& v, IntPoint origin, bool mil,
                         const QColor& face) {
  p.save();
  p.fillRect(QRect(QPoint(0, 0), size), face);
  // The clip leaves out the left end of the ruler, which the unit button covers.
  p.setClipRect(QRect(kRulerClipLeft, 0, size.width() - kRulerClipLeft, size.height()));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  p.setFont(font);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  const QFontMetrics fm(font);
  const int h = size.height();
  for (const RulerTick& t : HorizontalRulerTicks(v, origin, mil, size.width())) {
    const double x = std::floor(t.pos);
    p.drawLine(QPointF(x, h), QPointF(x, h - t.length));
    if (!t.label.empty() && x >= kRulerLabelMinX)
      p.drawText(QPointF(x + 4, h - fm.height() - 3 + fm.ascent()), QString::fromStdString(t.label));
  }
  p.restore();
}

void DrawVerticalRuler(QPainter& p, const QSize& size, const ViewState& v, IntPoint origin, bool mil,
                       const QColor& face) {
  p.save();
  p.fillRect(QRect(QPoint(0, 0), size), face);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(Qt::black);
  const QFontMetrics fm(font);
  const int w = size.width();
  for (const RulerTick& t : VerticalRulerTicks(v, origin, mil, size.height())) {
    const double y = std::floor(t.pos);
    p.drawLine(QPointF(w, y), QPointF(w - t.length, y));
    // Labels whose tick lies above the top edge are skipped.
    if (t.label.empty() || y < 0) continue;
    const QString text = QString::fromStdString(t.label);
    // Text runs upwards, its start below the tick.
    p.save();
    p.translate(3, y + fm.horizontalAdvance(text) + 4);
    p.rotate(-90);
    p.drawText(QPointF(0, fm.ascent()), text);
    p.restore();
  }
  p.restore();
}

RulerMarkers RulerMarkerPositions(const ViewState& v, TFloatPoint pt) {
  const IntPoint d = BoardToClient(v, pt);
  return {d.x + kHMarkerOffset, d.y + kVMarkerOffset};
}

}  // namespace tf

/*
 * Finds and draws the grid lines inside a clip rectangle. `ComputeGridLines` works purely in board
 * units. It takes the step from the board settings, the line phase from the board origin (in
 * thousandths), and the marking period `marking`. It returns each line's coordinate and whether it
 * is drawn thick. `DrawGrid` maps the device clip to the board, asks for the lines, and draws the
 * thin ones in one batch, as pixel rectangles when direct raster access is available. It then
 * draws the thick ones in a second batch and the two origin axes last. The painter's state is
 * saved and restored around it all.
 */
#include "view/grid_draw.h"

#include <algorithm>
#include <cmath>

#include <QPen>
#include <QVarLengthArray>

#include "util/rounding.h"
#include "view/color_scheme.h"
#include "view/direct_raster.h"

namespace tf {

GridLines ComputeGridLines(const BoardSettings& b, double zoom, int marking, const IntRect& clipIn) {
  GridLines out;
  const double s = b.GridStep;
  // A zero, negative or NaN zoom or step gives no lines, with `drawn` false.
  if (!(zoom > 0) || !(s > 0)) return out;
  // Board units per device pixel, at least 1: zoom 0.25 gives 4, so the step must exceed 16 units
  // before any line is drawn.
  const int32_t w = RoundI(std::max(1 / zoom, 1.0));
  if (!(4.0 * w < s)) return out;
  out.drawn = true;
  IntRect clip = clipIn;
  // The clip is widened by a margin, so thick lines whose centre lies just outside it are still
  // returned.
  const int32_t g = 2 * w + 1;
  clip.Left -= g;
  clip.Top -= g;
  clip.Right += g;
  clip.Bottom += g;
  // The marked-line width in board units, about two pixels plus one: zoom 0.5 gives 5.
  const int32_t thick = RoundI(2 / zoom) + 1;

  const double oy = b.OriginY / 1000.0, ox = b.OriginX / 1000.0;
  // Whole steps contained in the origin. Because `%` truncates toward zero in C++, a negative
  // origin gives a negative phase.
  const double cy = std::trunc(oy / s), cx = std::trunc(ox / s);
  const int64_t n = marking;
  const int64_t phaseY = n > 0 ? int64_t(cy) % n : 0;
  const int64_t phaseX = n > 0 ? int64_t(cx) % n : 0;
  // First and last line index that can meet the clip rectangle (cheap culling at high zoom).
  const double hPhase = oy - cy * s;
  // Line indices are limited to those inside the board's height (and, below, its width).
  const int64_t kyMax = int64_t(std::trunc((b.SizeY - 1) / s));
  const int64_t kyLo = std::max<int64_t>(0, int64_t(std::floor((-clip.Bottom + hPhase) / s)) - 1);
  const int64_t kyHi = std::min<int64_t>(kyMax, int64_t(std::ceil((-clip.Top + hPhase) / s)) + 1);
  for (int64_t k = kyLo; k <= kyHi; ++k) {
    // Horizontal lines lie at negative board y, measured downward from the top edge, shifted by
    // the origin's remainder `hPhase`.
    const int32_t y = -RoundI(k * s - hPhase);
    if (y < clip.Top || y > clip.Bottom) continue;
    const bool marked = n > 0 && phaseY + (k % n) == 0;
    out.horizontal.push_back({y, marked ? thick : 0});
  }
  const double vPhase = ox - cx * s;
  const int64_t kxMax = int64_t(std::trunc((b.SizeX - 1) / s));
  const int64_t kxLo = std::max<int64_t>(0, int64_t(std::floor((clip.Left - vPhase) / s)) - 1);
  const int64_t kxHi = std::min<int64_t>(kxMax, int64_t(std::ceil((clip.Right - vPhase) / s)) + 1);
  for (int64_t k = kxLo; k <= kxHi; ++k) {
    const int32_t x = RoundI(k * s + vPhase);
    if (x < clip.Left || x > clip.Right) continue;
    const bool marked = n > 0 && (k % n) == phaseX;
    out.vertical.push_back({x, marked ? thick : 0});
  }
  return out;
}

uint32_t OriginAxisColor(uint32_t c) {
  const int r = std::min(255, int(c & 0xFF) + 60);
  const int gr = std::min(255, int((c >> 8) & 0xFF) + 60);
  const int bl = std::min(255, int((c >> 16) & 0xFF) + 80);
  return Bgr(r, gr, bl);
}

void DrawGrid(QPainter& p, const DeviceMap& map, const BoardSettings& b, int marking, uint32_t gridColor,
              const QRect& deviceClip) {
  const IntRect clip = DeviceRectToBoard(map, deviceClip);
  const GridLines lines = ComputeGridLines(b, map.Scale(), marking, clip);
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Lines run across the visible part of the board.
  const double left = std::max(0, clip.Left), right = std::min(b.SizeX, clip.Right);
  const double top = std::min(0, clip.Bottom), bottom = std::max(-b.SizeY, clip.Top);
  QPen pen(ToQColor(gridColor));
  pen.setCapStyle(Qt::FlatCap);
  auto use = [&](int32_t width) {
    // A width of 0 gives Qt's one-pixel cosmetic pen; otherwise the board width is turned into
    // device units.
    pen.setWidthF(width > 0 ? map.Len(width) : 0.0);
    p.setPen(pen);
  };
  // Thin and marked lines each in one call.
  QVarLengthArray<QLineF, 512> thin, thick;
  int32_t thickWidth = 0;
  auto add = [&](const GridLine& l, QLineF line) {
    if (l.penWidth > 0) {
      // All marked lines carry the same width from `ComputeGridLines`, so keeping the last one is
      // enough.
      thickWidth = l.penWidth;
      thick.push_back(line);
    } else {
      thin.push_back(line);
    }
  };
  for (const GridLine& l : lines.horizontal) add(l, QLineF(map.Map(left, l.at), map.Map(right, l.at)));
  for (const GridLine& l : lines.vertical) add(l, QLineF(map.Map(l.at, top), map.Map(l.at, bottom)));
  use(0);
  if (auto raster = DirectRaster::For(p); raster && DirectRaster::Supports(p.compositionMode())) {
    // Axis-parallel one-pixel lines are pixel rows and columns.
    std::vector<QRect> rects;
    rects.reserve(size_t(thin.size()));
    for (const QLineF& l : thin) {
      // Flooring both ends turns each axis-parallel line into a one-pixel-wide rectangle;
      // `normalized` fixes endpoints given in reverse order.
      const QPoint a(int(std::floor(l.x1())), int(std::floor(l.y1())));
      const QPoint b(int(std::floor(l.x2())), int(std::floor(l.y2())));
      rects.push_back(QRect(a, b).normalized());
    }
    raster->FillRects(rects, gridColor, QPainter::CompositionMode_SourceOver);
  } else {
    p.drawLines(thin.data(), int(thin.size()));
  }
  if (!thick.empty()) {
    use(thickWidth);
    p.drawLines(thick.data(), int(thick.size()));
  }
  // Axes through the coordinate origin.
  pen.setColor(ToQColor(OriginAxisColor(gridColor)));
  use(1);
  // The origin is stored in thousandths of a board unit; each axis is drawn only when it falls
  // inside the clip.
  const int32_t ax = RoundI(b.OriginX / 1000.0), ay = RoundI(b.OriginY / 1000.0);
  if (ax >= clip.Left && ax <= clip.Right) p.drawLine(map.Map(ax, top), map.Map(ax, bottom));
  if (ay >= clip.Top && ay <= clip.Bottom) p.drawLine(map.Map(left, ay), map.Map(right, ay));
  p.restore();
}

}  // namespace tf

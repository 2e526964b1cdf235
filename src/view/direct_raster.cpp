#include "view/direct_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tf {

namespace {

uint32_t Rgb(uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

// The clip's edges, inclusive, compared inline: these tests run for every rectangle and every
// pixel of a line.
struct Edges {
  int left, top, right, bottom;
  explicit Edges(const QRect& r) : left(r.left()), top(r.top()), right(r.right()), bottom(r.bottom()) {}
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

template <class Op>
void Fill(const DirectRaster::Pixels& px, const QRect& clip, const std::vector<QRect>& rects, Op op) {
  const Edges c(clip);
  for (const QRect& r : rects) {
    // As QRect::intersected: a rectangle given by swapped corners counts, one of no size does not.
    if (r.isNull()) continue;
    int l = r.left(), rr = r.right(), t = r.top(), b = r.bottom();
    if (rr - l + 1 < 0) std::swap(l, rr);
    if (b - t + 1 < 0) std::swap(t, b);
    const int left = std::max(l, c.left), right = std::min(rr, c.right);
    const int top = std::max(t, c.top), bottom = std::min(b, c.bottom);
    if (left > right || top > bottom) continue;
    for (int y = top; y <= bottom; ++y) {
      uint32_t* row = px.At(left, y);
      for (int n = right - left + 1; n > 0; --n, ++row) *row = op(*row);
    }
  }
}

// Cuts the line to the box (Cohen-Sutherland, each cut computed on the axis it crosses, so a line
// far longer than the picture keeps its visible part exact); false when nothing of it is inside.
// Lines reaching far beyond the picture are stepped only where they can be seen.
bool ClipToBox(QLineF& l, const QRectF& box) {
  double x[2] = {l.x1(), l.x2()}, y[2] = {l.y1(), l.y2()};
  for (int i = 0; i < 2; ++i)
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
  const double left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
  auto code = [&](int i) {
    return (x[i] < left ? 1 : 0) | (x[i] > right ? 2 : 0) | (y[i] < top ? 4 : 0) | (y[i] > bottom ? 8 : 0);
  };
  for (int step = 0; step < 8; ++step) {
    const int c0 = code(0), c1 = code(1);
    if (!(c0 | c1)) {
      l = QLineF(x[0], y[0], x[1], y[1]);
      return true;
    }
    if (c0 & c1) return false;
    const int i = c0 ? 0 : 1, o = 1 - i, c = c0 ? c0 : c1;
    if (c & 3) {
      const double edge = (c & 1) ? left : right;
      y[i] = y[o] + (y[i] - y[o]) * ((edge - x[o]) / (x[i] - x[o]));
      x[i] = edge;
    } else {
      const double edge = (c & 4) ? top : bottom;
      x[i] = x[o] + (x[i] - x[o]) * ((edge - y[o]) / (y[i] - y[o]));
      y[i] = edge;
    }
  }
  return false;
}

template <class Op>
void Draw(const DirectRaster::Pixels& px, const QRect& clip, const QRect& lineBox, const std::vector<QLineF>& lines,
          Op op) {
  const QRectF box(lineBox.left() - 2.0, lineBox.top() - 2.0, lineBox.width() + 4.0, lineBox.height() + 4.0);
  const Edges c(clip);
  for (QLineF l : lines) {
    if (!ClipToBox(l, box)) continue;
    int x0 = int(std::floor(l.x1())), y0 = int(std::floor(l.y1()));
    const int x1 = int(std::floor(l.x2())), y1 = int(std::floor(l.y2()));
    // Skip lines wholly outside the clip before stepping through them.
    if (std::max(x0, x1) < c.left || std::min(x0, x1) > c.right || std::max(y0, y1) < c.top ||
        std::min(y0, y1) > c.bottom)
      continue;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      if (c.Contains(x0, y0)) {
        uint32_t* at = px.At(x0, y0);
        *at = op(*at);
      }
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
}

template <class Fn>
void WithOp(uint32_t bgr, QPainter::CompositionMode mode, Fn fn) {
  const uint32_t c = Rgb(bgr);
  switch (mode) {
    case QPainter::RasterOp_SourceOrDestination: fn([c](uint32_t d) { return d | c; }); break;
    case QPainter::RasterOp_NotSourceAndDestination: fn([c](uint32_t d) { return d & ~c; }); break;
    default: fn([c](uint32_t) { return 0xFF000000u | c; }); break;
  }
}

}  // namespace

bool DirectRaster::Supports(QPainter::CompositionMode mode) {
  return mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source ||
         mode == QPainter::RasterOp_SourceOrDestination || mode == QPainter::RasterOp_NotSourceAndDestination;
}

std::optional<DirectRaster> DirectRaster::For(QPainter& p) {
  QPaintDevice* dev = p.device();
  if (!dev || dev->devType() != QInternal::Image) return std::nullopt;
  auto* img = static_cast<QImage*>(dev);
  const QImage::Format f = img->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    return std::nullopt;
  // bits() must not detach: the paint engine keeps writing into the buffer it started on.
  if (!img->isDetached() || img->devicePixelRatio() != 1.0) return std::nullopt;
  // Untransformed, or shifted by whole pixels (the drawing area paints in its content pixels).
  const QTransform t = p.combinedTransform();
  if (t.type() > QTransform::TxTranslate) return std::nullopt;
  const double limit = 1 << 24;
  if (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || std::abs(t.dx()) > limit ||
      std::abs(t.dy()) > limit)
    return std::nullopt;
  DirectRaster d;
  d.px_ = {img->bits(), img->bytesPerLine(), int(t.dx()), int(t.dy())};
  d.lineBox_ = img->rect().translated(-d.px_.dx, -d.px_.dy);  // in the painter's coordinates
  QRect clip = d.lineBox_;
  if (p.hasClipping()) {
    const QRegion r = p.clipRegion();
    if (r.rectCount() > 1) return std::nullopt;
    clip = clip.intersected(r.boundingRect());
  }
  d.clip_ = clip;
  return d;
}

void DirectRaster::FillRects(const std::vector<QRect>& rects, uint32_t bgr, QPainter::CompositionMode mode) {
  if (clip_.isEmpty()) return;
  WithOp(bgr, mode, [&](auto op) { Fill(px_, clip_, rects, op); });
}

void DirectRaster::Lines(const std::vector<QLineF>& lines, uint32_t bgr, QPainter::CompositionMode mode) {
  if (clip_.isEmpty()) return;
  WithOp(bgr, mode, [&](auto op) { Draw(px_, clip_, lineBox_, lines, op); });
}

}  // namespace tf

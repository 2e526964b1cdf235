#include "view/direct_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "view/pixel_line.h"

namespace tf {

namespace {

uint32_t Rgb(uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

template <class Op>
void Fill(const DirectRaster::Pixels& px, const QRect& clip, const std::vector<QRect>& rects, Op op) {
  // The clip's edges compared inline: this runs for every rectangle.
  const int cl = clip.left(), ct = clip.top(), cr = clip.right(), cb = clip.bottom();
  for (const QRect& r : rects) {
    // As QRect::intersected: a rectangle given by swapped corners counts, one of no size does not.
    if (r.isNull()) continue;
    int l = r.left(), rr = r.right(), t = r.top(), b = r.bottom();
    if (rr - l + 1 < 0) std::swap(l, rr);
    if (b - t + 1 < 0) std::swap(t, b);
    const int left = std::max(l, cl), right = std::min(rr, cr);
    const int top = std::max(t, ct), bottom = std::min(b, cb);
    if (left > right || top > bottom) continue;
    for (int y = top; y <= bottom; ++y) {
      uint32_t* row = px.At(left, y);
      for (int n = right - left + 1; n > 0; --n, ++row) *row = op(*row);
    }
  }
}

// Cuts the line to the box (Cohen-Sutherland, each cut computed on the axis it crosses); false when
// nothing of it is inside.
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
void Draw(const DirectRaster::Pixels& px, const QRect& clip, const std::vector<QLineF>& lines, Op op) {
  // Only lines reaching beyond this fixed box of the painter's coordinates are cut (to it), so a
  // line's pixels never depend on the picture, the clip or the scroll position.
  constexpr double kFar = 1 << 26;
  const QRectF far(-kFar, -kFar, 2 * kFar, 2 * kFar);
  const PixelBox box{clip.left(), clip.top(), clip.right(), clip.bottom()};
  for (QLineF l : lines) {
    if (!ClipToBox(l, far)) continue;
    const int64_t x0 = int64_t(std::floor(l.x1())), y0 = int64_t(std::floor(l.y1()));
    const int64_t x1 = int64_t(std::floor(l.x2())), y1 = int64_t(std::floor(l.y2()));
    // Skip lines wholly outside the clip before looking at their steps.
    if (std::max(x0, x1) < box.left || std::min(x0, x1) > box.right || std::max(y0, y1) < box.top ||
        std::min(y0, y1) > box.bottom)
      continue;
    StepLine(x0, y0, x1, y1, box, [&](int64_t x, int64_t y) {
      uint32_t* at = px.At(int(x), int(y));
      *at = op(*at);
    });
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

std::optional<PlainImage> PlainImageOf(QPainter& p) {
  QPaintDevice* dev = p.device();
  if (!dev || dev->devType() != QInternal::Image) return std::nullopt;
  auto* img = static_cast<QImage*>(dev);
  const QImage::Format f = img->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    return std::nullopt;
  if (img->devicePixelRatio() != 1.0) return std::nullopt;
  const QTransform t = p.combinedTransform();
  if (t.type() > QTransform::TxTranslate) return std::nullopt;
  const double limit = 1 << 24;
  if (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || std::abs(t.dx()) > limit ||
      std::abs(t.dy()) > limit)
    return std::nullopt;
  return PlainImage{img, QPoint(int(t.dx()), int(t.dy()))};
}

std::optional<DirectRaster> DirectRaster::For(QPainter& p) {
  const std::optional<PlainImage> plain = PlainImageOf(p);
  // bits() must not detach: the paint engine keeps writing into the buffer it started on.
  if (!plain || !plain->image->isDetached()) return std::nullopt;
  QImage* img = plain->image;
  DirectRaster d;
  d.px_ = {img->bits(), img->bytesPerLine(), plain->shift.x(), plain->shift.y()};
  QRect clip = img->rect().translated(-plain->shift);  // in the painter's coordinates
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
  WithOp(bgr, mode, [&](auto op) { Draw(px_, clip_, lines, op); });
}

}  // namespace tf

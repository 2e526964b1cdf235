#pragma once
// Writes batches of pixel rows and one-pixel lines straight into the 32-bit image a painter is
// drawing on, in the painter's copy, merge or mask-not-pen mode. A zoomed-out board is tens of
// thousands of shapes a few pixels large, where the paint engine's per-call setup costs more than
// the pixels; the renderer uses this whenever the target allows it and QPainter otherwise.
#include <cstdint>
#include <optional>
#include <vector>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QRect>

namespace tf {

// The image a painter draws on, when it is a 32-bit one (RGB32 or ARGB32) painted untransformed or
// shifted by whole pixels (the drawing area paints in its content pixels); none otherwise.
struct PlainImage {
  QImage* image;
  QPoint shift;  // the painter's
};
std::optional<PlainImage> PlainImageOf(QPainter& p);

class DirectRaster {
 public:
  // Available on a plain image (PlainImageOf) that is detached, with at most a rectangular clip.
  // Coordinates are the painter's.
  static std::optional<DirectRaster> For(QPainter& p);
  static bool Supports(QPainter::CompositionMode mode);

  // What may be drawn: the image within the painter's clip, in the painter's coordinates.
  const QRect& Clip() const { return clip_; }

  void FillRects(const std::vector<QRect>& rects, uint32_t bgr, QPainter::CompositionMode mode);
  void Lines(const std::vector<QLineF>& lines, uint32_t bgr, QPainter::CompositionMode mode);

  // The image's pixels as the painter addresses them.
  struct Pixels {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int dx = 0, dy = 0;  // the painter's shift
    uint32_t* At(int x, int y) const {
      return reinterpret_cast<uint32_t*>(bits + qsizetype(y + dy) * stride) + (x + dx);
    }
  };

 private:
  Pixels px_;
  QRect clip_;
};

}  // namespace tf

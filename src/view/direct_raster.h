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

class DirectRaster {
 public:
  // Available when the painter draws untransformed onto a detached RGB32/ARGB32 image with at
  // most a rectangular clip.
  static std::optional<DirectRaster> For(QPainter& p);
  static bool Supports(QPainter::CompositionMode mode);

  void FillRects(const std::vector<QRect>& rects, uint32_t bgr, QPainter::CompositionMode mode);
  void Lines(const std::vector<QLineF>& lines, uint32_t bgr, QPainter::CompositionMode mode);

 private:
  uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  QRect clip_;
};

}  // namespace tf

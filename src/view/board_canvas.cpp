/*
 * Keeps a white-filled board image and a region of pixels still to paint. Resize, Invalidate and
 * Scroll only add to that region, and Update repaints it rectangle by rectangle and empties it.
 * Compose copies the board into a separate frame each time, so overlays never reach the cached
 * board.
 */
#include "view/board_canvas.h"

#include <cstring>

namespace tf {

void BoardCanvas::Resize(const QSize& size) {
  if (size == board_.size() && !board_.isNull()) return;
  // A zero or negative size still gives a 1×1 image.
  board_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  board_.fill(Qt::white);
  frame_ = QImage();
  Invalidate();
}

void BoardCanvas::Invalidate() { dirty_ = QRegion(board_.rect()); }

void BoardCanvas::Invalidate(const QRect& r) { dirty_ += r.intersected(board_.rect()); }

void BoardCanvas::Scroll(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  const QRect all = board_.rect();
  // A shift as wide or tall as the picture keeps no pixels, so everything is repainted.
  if (std::abs(dx) >= all.width() || std::abs(dy) >= all.height()) {
    Invalidate();
    return;
  }
  // Move the rows and columns that stay visible.
  QImage moved(board_.size(), board_.format());
  moved.fill(Qt::white);
  {
    QPainter p(&moved);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(-dx, -dy), board_);
  }
  board_ = std::move(moved);
  dirty_.translate(-dx, -dy);
  // With width 100 and dx 10, the kept part is x 0..89 and the strip x 90..99 becomes dirty.
  QRegion exposed(all);
  exposed -= all.translated(-dx, -dy);
  dirty_ = (dirty_ + exposed).intersected(all);
}

void BoardCanvas::Update(const PaintFn& paint) {
  if (dirty_.isEmpty() || board_.isNull()) return;
  // The region is emptied before painting, so an Invalidate made while painting is kept for the
  // next Update.
  const QRegion dirty = dirty_;
  dirty_ = QRegion();
  QPainter p(&board_);
  for (const QRect& r : dirty) {
    p.save();
    p.setClipRect(r);
    paint(p, r);
    p.restore();
  }
}

void BoardCanvas::Update(const ViewState& v, const RenderJob& job) {
  const DeviceMap map = ViewDeviceMap(v);
  Update([&](QPainter& p, const QRect& r) { PaintBoard(p, map, job, r); });
}

const QImage& BoardCanvas::Compose(const OverlayFn& overlay) {
  if (frame_.size() != board_.size() || frame_.format() != board_.format())
    frame_ = QImage(board_.size(), board_.format());
  // A plain copy of the pixels; the frame keeps its own buffer between calls.
  const qsizetype bytes = board_.sizeInBytes();
  // Same size and format are ensured just above, so both buffers hold the same number of bytes.
  std::memcpy(frame_.bits(), board_.constBits(), size_t(bytes));
  if (overlay) {
    QPainter p(&frame_);
    overlay(p);
  }
  return frame_;
}

void DrawCrosshair(QPainter& p, const QPoint& at, const QSize& size) {
  p.save();
  p.setPen(QPen(Qt::yellow, 0));
  p.drawLine(QPoint(0, at.y()), QPoint(size.width(), at.y()));
  p.drawLine(QPoint(at.x(), 0), QPoint(at.x(), size.height()));
  p.restore();
}

}  // namespace tf

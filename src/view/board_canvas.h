#pragma once
// The drawing area's cached picture: the board is painted into an image only where it became
// invalid, and temporary figures (rubber bands, frames, the crosshair) are drawn over a copy of it,
// so a mouse move never repaints the board.
#include <functional>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "view/plane_picture.h"
#include "view/renderer.h"

namespace tf {

class BoardCanvas {
 public:
  using PaintFn = std::function<void(QPainter&, const QRect& deviceClip)>;
  using OverlayFn = std::function<void(QPainter&)>;

  // Client size of the drawing area; a new size invalidates everything.
  void Resize(const QSize& size);
  QSize Size() const { return board_.size(); }

  void Invalidate();
  void Invalidate(const QRect& r);
  bool NeedsRepaint() const { return !dirty_.isEmpty(); }
  const QRegion& Dirty() const { return dirty_; }

  // Shifts the picture when the view scrolls by (dx, dy) pixels (positive: content moves left/up)
  // and invalidates the strips that came into view.
  void Scroll(int dx, int dy);

  // Repaints each invalid rectangle through `paint` with a painter clipped to it.
  void Update(const PaintFn& paint);
  // The same with the board renderer for a view.
  void Update(const ViewState& v, const RenderJob& job);

  const QImage& Board() const { return board_; }
  // The board with the temporary figures drawn over a copy (not-xor and the other raster
  // operations work on it as on the screen).
  const QImage& Compose(const OverlayFn& overlay);

  // The ground plane under the picture, for the renderer to copy from (RenderJob::planePicture).
  PlanePicture& Plane() { return plane_; }

 private:
  PlanePicture plane_;
  QImage board_;
  QImage frame_;
  QRegion dirty_;
};

// The yellow full-window crosshair at a client position.
void DrawCrosshair(QPainter& p, const QPoint& at, const QSize& size);

}  // namespace tf

#pragma once
// The plain widgets of the drawing area; what they show is painted by the view code through the
// callbacks their owner sets.
#include <QFrame>
#include <QWidget>
#include <functional>

class QDropEvent;

#include "view/board_canvas.h"

namespace tf::app {

// `PaintBox1`: the whole board at the current zoom, inside the scroll box. The visible part of
// the board is kept as a picture that is repainted only where the board changed; the tools'
// temporary figures are drawn over a copy of it, so a mouse move never repaints the board.
class BoardCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit BoardCanvas(QWidget* parent = nullptr);
  // The board into the picture (viewport pixels, clipped to the rectangle) and the overlay over it.
  std::function<void(QPainter&, const QRect&)> onPaint;
  std::function<void(QPainter&)> onPaintOverlay;
  std::function<void(QMouseEvent*)> onMousePress, onMouseMove, onMouseRelease, onDoubleClick;
  std::function<void(QWheelEvent*)> onWheel;
  std::function<void()> onLeave;
  // A dragged macro over the drawing area: accept/move (true accepts), leave, drop.
  std::function<bool(QDropEvent*)> onDragMove;
  std::function<void()> onDragLeave;
  std::function<void(QDropEvent*)> onDrop;

  // The board changed (or its zoom): the picture is painted again.
  void InvalidateBoard();
  // Only the temporary figures changed.
  void UpdateOverlay() { update(); }
  const QImage& Picture() const { return picture_.Board(); }
  tf::PlanePicture& PlaneCache() { return picture_.Plane(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  tf::BoardCanvas picture_;
  QPoint pictureOrigin_;  // content position of the picture's top-left pixel
};

// `HPanel` and `VPanel`: the ruler strips, with their markers `HMarker` and `VMarker`.
class RulerStrip : public QFrame {
  Q_OBJECT
 public:
  RulerStrip(Qt::Orientation orientation, QWidget* parent = nullptr);
  Qt::Orientation Orientation() const { return orientation_; }
  void SetMarker(int pos);  // pixels along the strip; negative hides it
  int Marker() const { return marker_; }
  std::function<void(QPainter&, const QRect&)> onPaint;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Qt::Orientation orientation_;
  int marker_ = -1;
};

// `SH_Platine` with `SH_Zoom`: the board overview in the tool column.
class BoardOverview : public QFrame {
  Q_OBJECT
 public:
  explicit BoardOverview(QWidget* parent = nullptr);
  void SetRects(QRect board, QRect visible);  // both relative to this widget
  std::function<void(QPoint topLeft)> onDrag;
  std::function<void(bool right)> onClick;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QRect board_, visible_;
  QPoint pressPos_, pressTopLeft_;
  bool pressed_ = false, moved_ = false;
};

}  // namespace tf::app

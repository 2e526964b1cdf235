#pragma once
// The plain widgets of the drawing area; what they show is painted by the view code through the
// callbacks their owner sets.
#include <QFrame>
#include <QWidget>
#include <functional>

namespace tf::app {

// `PaintBox1`: the whole board at the current zoom, inside the scroll box.
class BoardCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit BoardCanvas(QWidget* parent = nullptr);
  std::function<void(QPainter&, const QRect&)> onPaint;
  std::function<void(QMouseEvent*)> onMousePress, onMouseMove, onMouseRelease;
  std::function<void(QWheelEvent*)> onWheel;
  std::function<void()> onLeave;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void leaveEvent(QEvent* e) override;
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

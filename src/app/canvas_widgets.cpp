/*
 * Thin Qt widgets for the drawing area that forward events to callbacks set by their owner.
 * BoardCanvas keeps a cached picture of the visible part of the board. On each paint it resizes or
 * scrolls that picture to follow the visible region, lets onPaint repaint only what was
 * invalidated, draws the overlay over a copy and copies out the exposed rectangle. RulerStrip
 * paints its callback, then a red marker. BoardOverview draws the board and the visible rectangle,
 * and turns mouse presses into drags or clicks.
 */
#include "app/canvas_widgets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>
#include <chrono>
#include <cstdio>

namespace tf::app {

namespace {

// The window-feel measurement (bench/window_feel.py) learns when each picture of the drawing area
// was finished: a line with the monotonic clock in nanoseconds per paint, into the file named by
// TRACEFORGE_PAINT_TRACE.
void TracePaint() {
  // The trace file is opened once, on the first paint, and stays open for the whole run; with the
  // variable unset or empty, or the open failing, every call returns at once.
  static std::FILE* trace = [] {
    const QByteArray path = qgetenv("TRACEFORGE_PAINT_TRACE");
    return path.isEmpty() ? nullptr : std::fopen(path.constData(), "a");
  }();
  if (!trace) return;
  std::fprintf(trace, "%lld\n", static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::fflush(trace);
}

}  // namespace

BoardCanvas::BoardCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName("PaintBox1");
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);  // macros from the library panel
}

void BoardCanvas::InvalidateBoard() {
  picture_.Invalidate();
  update();
}

void BoardCanvas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // With no paint callback set, the area is only filled black.
  if (!onPaint) {
    p.fillRect(e->rect(), Qt::black);
    return;
  }
  // The picture covers the visible part of the drawing area; scrolling shifts it.
  const QRect visible = visibleRegion().boundingRect();
  if (visible.isEmpty()) return;
  // A size change resizes the picture and resets its origin without scrolling. A same-size move of
  // the visible region is scrolled by the change of its top-left corner; for example, scrolling
  // down 40 pixels gives Scroll(0, 40).
  if (picture_.Size() != visible.size()) {
    picture_.Resize(visible.size());
    pictureOrigin_ = visible.topLeft();
  } else if (visible.topLeft() != pictureOrigin_) {
    const QPoint d = visible.topLeft() - pictureOrigin_;
    picture_.Scroll(d.x(), d.y());
    pictureOrigin_ = visible.topLeft();
  }
  // Both callbacks draw in the drawing area's own (content) pixels.
  picture_.Update([this](QPainter& pp, const QRect& r) {
    // Picture pixels start at pictureOrigin_, so the painter is shifted back and the rectangle
    // forward to give the callback content coordinates.
    pp.translate(-pictureOrigin_);
    onPaint(pp, r.translated(pictureOrigin_));
  });
  const QImage& frame = picture_.Compose([this](QPainter& pp) {
    pp.translate(-pictureOrigin_);
    if (onPaintOverlay) onPaintOverlay(pp);
  });
  // Only the part of the exposed rectangle inside the visible region is copied, read from the
  // frame at the same place relative to the origin.
  const QRect target = e->rect().intersected(visible);
  p.drawImage(target, frame, target.translated(-pictureOrigin_));
  TracePaint();
}

void BoardCanvas::mousePressEvent(QMouseEvent* e) {
  setFocus();  // keys reach the drawing area only while it has the focus
  if (onMousePress) onMousePress(e);
}
void BoardCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (onMouseMove) onMouseMove(e);
}
void BoardCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (onMouseRelease) onMouseRelease(e);
}
void BoardCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
  if (onDoubleClick) onDoubleClick(e);
}
void BoardCanvas::wheelEvent(QWheelEvent* e) {
  // An unhandled wheel event is ignored so that Qt passes it on to the parent widgets.
  if (onWheel)
    onWheel(e);
  else
    e->ignore();
}
void BoardCanvas::dragEnterEvent(QDragEnterEvent* e) {
  if (onDragMove && onDragMove(e)) e->acceptProposedAction();
  else e->ignore();
}

void BoardCanvas::dragMoveEvent(QDragMoveEvent* e) {
  if (onDragMove && onDragMove(e)) e->acceptProposedAction();
  else e->ignore();
}

void BoardCanvas::dragLeaveEvent(QDragLeaveEvent*) {
  if (onDragLeave) onDragLeave();
}

void BoardCanvas::dropEvent(QDropEvent* e) {
  if (onDrop) onDrop(e);
  // The drop is accepted whether or not a callback handled it.
  e->acceptProposedAction();
}

void BoardCanvas::leaveEvent(QEvent*) {
  if (onLeave) onLeave();
}

RulerStrip::RulerStrip(Qt::Orientation orientation, QWidget* parent) : QFrame(parent), orientation_(orientation) {
  setObjectName(orientation == Qt::Horizontal ? "HPanel" : "VPanel");
  if (orientation == Qt::Horizontal)
    setFixedHeight(20);
  else
    setFixedWidth(20);
}

void RulerStrip::SetMarker(int pos) {
  if (pos == marker_) return;
  marker_ = pos;
  update();
}

void RulerStrip::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (onPaint) onPaint(p, e->rect());
  if (marker_ >= 0) {
    p.setPen(QPen(Qt::red, 1));
    if (orientation_ == Qt::Horizontal)
      p.drawLine(marker_, 0, marker_, height());
    else
      p.drawLine(0, marker_, width(), marker_);
  }
  p.setPen(palette().mid().color());
  if (orientation_ == Qt::Horizontal)
    p.drawLine(0, height() - 1, width(), height() - 1);
  else
    p.drawLine(width() - 1, 0, width() - 1, height());
}

BoardOverview::BoardOverview(QWidget* parent) : QFrame(parent) {
  setObjectName("SH_Platine");
  setFixedHeight(84);
  setCursor(Qt::SizeAllCursor);
}

void BoardOverview::SetRects(QRect board, QRect visible) {
  board_ = board;
  visible_ = visible;
  update();
}

void BoardOverview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // `BV_Platine` frames the green board; the lime rectangle `SH_Zoom` is the visible part.
  p.setPen(QColor(60, 60, 60));
  p.setBrush(QColor(0, 128, 0));
  p.drawRect(board_.adjusted(-1, -1, 0, 0));
  p.setClipRect(board_);
  p.setPen(QPen(QColor(0, 255, 0), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(visible_.translated(board_.topLeft()).adjusted(0, 0, -1, -1));
}

void BoardOverview::mousePressEvent(QMouseEvent* e) {
  pressed_ = true;
  moved_ = false;
  pressPos_ = e->position().toPoint();
  pressTopLeft_ = visible_.topLeft();
}

void BoardOverview::mouseMoveEvent(QMouseEvent* e) {
  if (!pressed_ || !(e->buttons() & Qt::LeftButton)) return;
  const QPoint d = e->position().toPoint() - pressPos_;
  // A move of under two pixels (Manhattan length) from the press does not yet start a drag, so a
  // slightly shaky click still counts as a click. onDrag gets the visible rectangle's top-left at
  // the press plus the offset.
  if (!moved_ && d.manhattanLength() < 2) return;
  moved_ = true;
  if (onDrag) onDrag(pressTopLeft_ + d);
}

void BoardOverview::mouseReleaseEvent(QMouseEvent* e) {
  // A click is reported only when no drag happened; the flag tells whether the released button was
  // the right one.
  if (pressed_ && !moved_ && onClick) onClick(e->button() == Qt::RightButton);
  pressed_ = false;
}

}  // namespace tf::app

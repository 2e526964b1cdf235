/*
 * Fixture for drawing-area tests: it starts the window, runs New so a fresh board is shown, and
 * keeps the canvas for the mouse helpers. At converts a board point to content pixels. Mouse sends
 * each event straight to the canvas with that local position and its global equivalent.
 */
#pragma once
// A window with a fresh board and real mouse events sent to its drawing area.
#include <QMouseEvent>

#include "app/app_fixture.h"
#include "app/canvas_widgets.h"
#include "edit/view_state.h"

namespace tf::app::test {

class CanvasTest : public AppTest {
 protected:
  std::unique_ptr<TForm1> StartOnBoard() {
    auto w = Start();
    w->RunCommand("New");
    canvas = w->findChild<BoardCanvas*>("PaintBox1");
    QApplication::processEvents();
    return w;
  }
  // Where a board point lies on the drawing area.
  QPoint At(TForm1& w, float x, float y) {
    const IntPoint p = BoardToContent(w.View(), {x, y});
    return {p.x, p.y};
  }
  void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(pos), QPointF(canvas->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(canvas, &e);
  }
  void Click(QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
    // The move comes first so the canvas has the pointer at the point before the press arrives.
    Mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, pos, b, b);
    Mouse(QEvent::MouseButtonRelease, pos, b, Qt::NoButton);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The drag repeats the start point and passes through the midpoint, so the move handler sees
    // several steps with the button held.
    Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  BoardCanvas* canvas = nullptr;
};

}  // namespace tf::app::test

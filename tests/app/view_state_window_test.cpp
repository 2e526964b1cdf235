// The window's view as the user meets it: the drawing area follows the overview, each board keeps
// its own zoom, and the stored window size survives a maximised session.
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include "app/app_fixture.h"
#include "app/canvas_widgets.h"

namespace tf::app::test {
namespace {

class WindowView : public AppTest {};

TEST_F(WindowView, OverviewDragMovesTheDrawingAreaWithTheMapping) {
  auto w = Start();
  w->resize(900, 700);
  w->RunCommand("New");
  // Zoom in far enough that the board does not fit, then drag the visible part in the overview.
  for (int i = 0; i < 6; ++i) w->RunCommand("ZoomPrevious");
  w->SelectTool(3);
  auto* canvas = w->findChild<BoardCanvas*>("PaintBox1");
  for (int i = 0; i < 5; ++i) {
    const QPoint c(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, c, canvas->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c, canvas->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(canvas, &release);
  }
  auto* overview = w->findChild<BoardOverview*>("SH_Platine");
  ASSERT_TRUE(overview->onDrag);
  overview->onDrag(QPoint(20, 15));
  auto* box = w->findChild<QScrollArea*>("ScrollBoxEx1");
  ASSERT_TRUE(box);
  EXPECT_GT(w->View().hpos, 0);
  EXPECT_EQ(box->horizontalScrollBar()->value(), w->View().hpos);
  EXPECT_EQ(box->verticalScrollBar()->value(), w->View().vpos);
  // The widget sits where the mapping says, so a mouse position means the same board point.
  EXPECT_EQ(canvas->pos(), QPoint(-w->View().hpos, -w->View().vpos));
}

// Zooming with Ctrl+wheel keeps the board point under the mouse there; near the board's corner,
// where the view cannot scroll further, the mouse cursor follows the point instead.
TEST_F(WindowView, WheelZoomKeepsThePointUnderTheCursor) {
  auto w = Start();
  w->resize(900, 700);
  w->RunCommand("New");
  auto* canvas = w->findChild<BoardCanvas*>("PaintBox1");
  auto wheel = [&](QPoint content, int delta) {
    QCursor::setPos(canvas->mapToGlobal(content));
    QWheelEvent e(QPointF(content), QPointF(canvas->mapToGlobal(content)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &e);
  };
  auto boardAt = [&](QPoint content) {
    return ClientToBoard(w->View(), {content.x() - w->View().hpos, content.y() - w->View().vpos});
  };
  for (int i = 0; i < 5; ++i) wheel(QPoint(300, 200), 120);  // far in
  const double tolerance = 1.5 / w->View().zoom;               // a pixel's worth of board units
  struct Case {
    const char* where;
    QPoint client;
    int delta;
  };
  for (const Case& c : {Case{"middle, out", {400, 300}, -120}, Case{"near the origin, out", {30, 20}, -120},
                        Case{"near the origin, in", {30, 20}, 120}}) {
    if (c.client.x() < 100) {  // the view at the board's top-left corner
      auto* box = w->findChild<QScrollArea*>("ScrollBoxEx1");
      box->horizontalScrollBar()->setValue(0);
      box->verticalScrollBar()->setValue(0);
      ASSERT_EQ(w->View().hpos, 0);
    }
    const QPoint content = c.client + QPoint(w->View().hpos, w->View().vpos);
    const IntPoint before = boardAt(content);
    wheel(content, c.delta);
    const QPoint cursor = canvas->mapFromGlobal(QCursor::pos());
    const IntPoint after = boardAt(cursor);
    const double slack = std::max(tolerance, 1.5 / w->View().zoom);
    EXPECT_LE(std::abs(after.x - before.x), slack) << c.where;
    EXPECT_LE(std::abs(after.y - before.y), slack) << c.where;
  }
}

TEST_F(WindowView, EachBoardKeepsItsZoom) {
  auto w = Start();
  w->RunCommand("New");
  w->RunCommand("NewBoard");
  const double first = w->Projekt().boards[0].rec.Zoom;
  w->SelectTool(3);
  auto* canvas = w->findChild<BoardCanvas*>("PaintBox1");
  const QPoint c(50, 50);
  QMouseEvent press(QEvent::MouseButtonPress, c, canvas->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(canvas, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, c, canvas->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(canvas, &release);
  const double second = w->View().zoom;
  ASSERT_NE(second, first);
  auto* tabs = w->findChild<QTabBar*>("TabSet");
  tabs->setCurrentIndex(0);
  EXPECT_DOUBLE_EQ(w->View().zoom, first);
  tabs->setCurrentIndex(1);
  EXPECT_DOUBLE_EQ(w->View().zoom, second);
}

TEST(NormalWindowRect, DamagedOrMissingSizesGiveASensibleWindow) {
  const QRect screen(0, 0, 1600, 1000);
  struct Case {
    int x, y, w, h;
    QRect expected;
  };
  for (const Case& c : {Case{10, 10, 800, 600, QRect(10, 10, 800, 600)},
                        Case{10, 10, -1, -1, QRect(40, 40, 1280, 800)},
                        Case{0, 0, 600, 400, QRect(40, 40, 1280, 800)},
                        Case{5000, 5000, 800, 600, QRect(0, 0, 800, 600)}}) {
    WindowSettings s;
    s.WindowX = c.x;
    s.WindowY = c.y;
    s.WindowW = c.w;
    s.WindowH = c.h;
    EXPECT_EQ(NormalWindowRect(s, screen), c.expected) << c.x << "," << c.w;
  }
}

}  // namespace
}  // namespace tf::app::test

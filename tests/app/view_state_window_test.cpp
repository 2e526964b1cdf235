// The window's view as the user meets it: the drawing area follows the overview, each board keeps
// its own zoom, and the stored window size survives a maximised session.
#include <QMouseEvent>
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

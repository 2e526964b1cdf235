// Arrow keys and Space sent to the drawing area as the user types them.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "app/app_fixture.h"
#include "app/canvas_widgets.h"
#include "model/geometry.h"

namespace tf::app::test {
namespace {

class CanvasKeys : public AppTest {
 protected:
  std::unique_ptr<TForm1> StartFocused() {
    auto w = Start();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    canvas = w->findChild<BoardCanvas*>("PaintBox1");
    canvas->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(canvas->hasFocus());
    return w;
  }
  // Sends one event through the application, so the window's key handling sees it as typed.
  void Send(QWidget* to, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    QKeyEvent e(type, key, mods, key == Qt::Key_Space ? QStringLiteral(" ") : QString(), repeat);
    QApplication::sendEvent(to, &e);
  }
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Send(canvas, QEvent::KeyPress, key, mods);
    Send(canvas, QEvent::KeyRelease, key, mods);
  }
  // The tool column's fields (the properties panel has fields of the same names).
  TVurSpinEdit* Edit(TForm1& w, const char* name) {
    return w.findChild<QWidget*>("ToolPanel")->findChild<TVurSpinEdit*>(name);
  }

  BoardCanvas* canvas = nullptr;
};

TEST_F(CanvasKeys, ArrowsMoveTheSelectionByTheGridWithUndo) {
  auto w = StartFocused();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 30));
  list.push_back(NewPad({3000, -1000}, kC1, kShapeRound, 80, 30));
  list[0]->Selected = 1;
  w->BoardChanged();
  const double grid = w->Projekt().working.GridStep;
  ASSERT_GT(grid, 1.0);
  const size_t undoBefore = w->Projekt().ShownBoard().undo.size();

  Press(Qt::Key_Right);
  EXPECT_FLOAT_EQ(list[0]->Pos.x, float(1000 + grid));
  EXPECT_FLOAT_EQ(list[0]->Pos.y, -1000.0f);
  Press(Qt::Key_Up);
  EXPECT_FLOAT_EQ(list[0]->Pos.y, float(-1000 + grid)) << "up moves towards +y";
  EXPECT_EQ(list[1]->Pos, (TFloatPoint{3000, -1000})) << "only the selection moves";
  EXPECT_EQ(w->Projekt().ShownBoard().undo.size(), undoBefore + 2) << "one undo step per key";
  EXPECT_TRUE(w->Action("Undo")->isEnabled());
  EXPECT_TRUE(w->Projekt().modified);

  w->RunCommand("Undo");
  w->RunCommand("Undo");
  EXPECT_EQ(w->Projekt().Objects()[0]->Pos, (TFloatPoint{1000, -1000}));

  ObjectList& restored = w->Projekt().Objects();
  restored[0]->Selected = 1;
  Press(Qt::Key_Left, Qt::ControlModifier);
  Press(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(restored[0]->Pos, (TFloatPoint{999, -1001})) << "Ctrl moves one board unit";

  // With the focus in a tool panel field the keys belong to that field.
  Edit(*w, "SE_Breite")->Edit()->setFocus();
  QApplication::processEvents();
  Send(Edit(*w, "SE_Breite")->Edit(), QEvent::KeyPress, Qt::Key_Right);
  EXPECT_EQ(restored[0]->Pos, (TFloatPoint{999, -1001}));
}

TEST_F(CanvasKeys, ArrowsChangeThePadAndSmdSizesInThePanel) {
  auto w = StartFocused();
  w->HandleShortcutKey('P', Qt::NoModifier);
  ASSERT_EQ(w->ToolMode(), 2);
  Edit(*w, "SE_Aussen")->SetValue(1.60);
  Edit(*w, "SE_Innen")->SetValue(0.80);
  const ToolSizes remembered = w->RememberedSizes();

  Press(Qt::Key_Up);
  Press(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Edit(*w, "SE_Aussen")->Text(), "1.61");
  EXPECT_EQ(Edit(*w, "SE_Innen")->Text(), "0.90");
  EXPECT_EQ(w->RememberedSizes().padOuter, 161);
  EXPECT_EQ(w->RememberedSizes().padDrill, 90);
  EXPECT_EQ(w->RememberedSizes().trackWidth, remembered.trackWidth) << "untouched sizes stay";

  // A drill that would pass the outer diameter is refused.
  Edit(*w, "SE_Innen")->SetValue(1.61);
  Press(Qt::Key_Right);
  EXPECT_EQ(Edit(*w, "SE_Innen")->Text(), "1.61");
  Press(Qt::Key_Down);
  EXPECT_EQ(Edit(*w, "SE_Aussen")->Text(), "1.61");

  w->HandleShortcutKey('S', Qt::NoModifier);
  ASSERT_EQ(w->ToolMode(), 14);
  Edit(*w, "SE_SMDPad_X")->SetValue(1.50);
  Edit(*w, "SE_SMDPad_Y")->SetValue(0.06);
  Press(Qt::Key_Left, Qt::ControlModifier);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  EXPECT_EQ(Edit(*w, "SE_SMDPad_X")->Text(), "1.40");
  EXPECT_EQ(Edit(*w, "SE_SMDPad_Y")->Text(), "0.05") << "stops at the panel's minimum";
  EXPECT_EQ(w->RememberedSizes().smdWidth, 140);
  EXPECT_EQ(w->RememberedSizes().smdHeight, 5);
  EXPECT_FALSE(w->Projekt().modified) << "tool sizes are no change of the board";
}

TEST_F(CanvasKeys, HeldSpaceSwitchesToZoomAndBack) {
  auto w = StartFocused();
  auto button = [&](const char* name) { return w->findChild<QToolButton*>(name)->isChecked(); };
  w->HandleShortcutKey('L', Qt::NoModifier);
  ASSERT_EQ(w->ToolMode(), 1);

  Send(canvas, QEvent::KeyPress, Qt::Key_Space);
  EXPECT_EQ(w->ToolMode(), 3);
  EXPECT_TRUE(button("SB_Zoom"));
  // Auto-repeat arrives as release/press pairs while the key is held.
  for (int i = 0; i < 3; ++i) {
    Send(canvas, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
    EXPECT_EQ(w->ToolMode(), 3) << i;
    EXPECT_TRUE(button("SB_Zoom")) << i;
    Send(canvas, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
    EXPECT_EQ(w->ToolMode(), 3) << i;
  }
  Send(canvas, QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(w->ToolMode(), 1);
  EXPECT_TRUE(button("SB_Line"));
  EXPECT_EQ(w->BendMode(), 0) << "no track is being drawn";

  // A selection in the edit tool survives the round trip through the zoom tool.
  w->HandleShortcutKey(Qt::Key_Escape, Qt::NoModifier);
  w->Projekt().Objects().push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 30));
  w->Projekt().Objects()[0]->Selected = 1;
  Send(canvas, QEvent::KeyPress, Qt::Key_Space);
  EXPECT_EQ(w->ToolMode(), 3);
  Send(canvas, QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(w->ToolMode(), 0);
  EXPECT_TRUE(button("SB_Standard"));
  EXPECT_EQ(w->Projekt().Objects()[0]->Selected, 1);

  // A tool chosen while Space is held stays after the release.
  Send(canvas, QEvent::KeyPress, Qt::Key_Space);
  w->HandleShortcutKey('M', Qt::NoModifier);
  Send(canvas, QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(w->ToolMode(), 13);
  EXPECT_FALSE(w->SpaceZoomActive());

  // The text and special-shape tools keep Space; so does the zoom tool itself.
  for (char hotkey : {'T', 'N', 'Z'}) {
    // The text tool asks for its text first.
    if (hotkey == 'T')
      AcceptNextDialog([](QDialog* d) { d->findChild<QLineEdit*>("E_Text")->setText("A"); });
    if (hotkey == 'N') AcceptNextDialog();  // the special shape's dialog
    w->HandleShortcutKey(hotkey, Qt::NoModifier);
    const int mode = w->ToolMode();
    Send(canvas, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_FALSE(w->SpaceZoomActive()) << hotkey;
    Send(canvas, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(w->ToolMode(), mode) << hotkey;
  }
}

}  // namespace
}  // namespace tf::app::test

// The edit commands as the window offers them: menus, toolbar, keys and the value input dialog.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "app/app_fixture.h"
#include "app/dialogs/value_input_dialog.h"
#include "model/geometry.h"

namespace tf::app::test {
namespace {

class EditCommandsWindow : public AppTest {
 protected:
  // Starts the window with a 40-wide track on kC1 from (1000, -1000) to (3000, -1000);
  // BoardChanged makes the window take in the list changed behind its back.
  std::unique_ptr<TForm1> StartWithTrack() {
    auto w = Start();
    ObjectList& list = w->Projekt().Objects();
    list.push_back(NewTrack(40, kC1));
    AddPoint(*list.back(), {1000, -1000});
    AddPoint(*list.back(), {3000, -1000});
    w->BoardChanged();
    return w;
  }
  // Counts the undo entries of the shown board, so a test can check that a command adds exactly
  // one.
  size_t UndoSteps(TForm1& w) { return w.Projekt().ShownBoard().undo.size(); }
};

TEST_F(EditCommandsWindow, EveryCommandOfTheEditMenusIsThere) {
  WriteLanguage(1);
  auto w = StartWithTrack();
  // Selected before the loop, so commands that need a selection have one.
  w->Projekt().Objects()[0]->Selected = 1;
  // Dialogs that open are cancelled; the rest run on the selected track.
  const char* items[] = {"Rotieren1", "Horizontalspiegeln2", "Vertikalspiegeln2", "Layerwechseln1", "K12", "B13",
                         "amRasterausrichten1", "LscheElementeausserhalb1", "Obenausrichten1",
                         "VertikalMittigausrichten1", "N901", "N40", "Benennen1", "MarkiereNamen1", "Kacheln2",
                         "Knotenentfernen1", "NeuerKnoten1", "AmRasterausrichten2", "AlleKnotenamRasterausrichten1",
                         "Trennen1", "BauteilAssistent1"};
  for (const char* item : items) {
    // Queued before the trigger: if the action opens a modal dialog, the timer fires in that
    // dialog's event loop and rejects it; if no dialog opens, it finds no modal widget and does
    // nothing.
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    ASSERT_NE(w->Action(item), nullptr) << item;
    // Forced on, because a disabled QAction ignores trigger, and some items would be disabled in
    // this selection state.
    w->Action(item)->setEnabled(true);
    w->Action(item)->trigger();
    // Each action names its command in the "command" property, and that name must be one the
    // window knows.
    EXPECT_TRUE(w->HasCommand(w->Action(item)->property("command").toString())) << item;
    // Message boxes shown by one item are dropped, so they do not count against the next.
    shown.clear();
  }
}

TEST_F(EditCommandsWindow, RotateKeyTurnsBySettingsAngleInOneStep) {
  auto w = StartWithTrack();
  w->Projekt().Objects()[0]->Selected = 1;
  w->BoardChanged();
  // RotWinkel is set directly, so the key turns by 90 without a dialog.
  w->Settings().options.RotWinkel = 90;
  const size_t before = UndoSteps(*w);
  w->Action("Rotieren1")->trigger();
  const TObjekt& t = *w->Projekt().Objects()[0];
  // The track's centre is (2000, -1000); the first point starts 1000 to the left of it and ends
  // 1000 above it, at (2000, 0).
  EXPECT_NEAR(t.Points[0].x, 2000, 0.01);
  EXPECT_NEAR(t.Points[0].y, 0, 0.01);
  EXPECT_EQ(UndoSteps(*w), before + 1);
  EXPECT_EQ(w->Action("Rotieren1")->shortcut(), QKeySequence("Ctrl+R"));
  EXPECT_EQ(w->Action("Vertikalspiegeln2")->shortcut(), QKeySequence("Ctrl+T"));
}

TEST_F(EditCommandsWindow, UserAngleFromTheValueDialog) {
  WriteLanguage(1);
  auto w = StartWithTrack();
  // The field takes "12,5" with a comma, and the value is stored as 12.5.
  AcceptNextDialog([](QDialog* d) { d->findChild<QLineEdit*>("Edit1")->setText("12,5"); });
  w->RunCommand("UserRotationAngle");
  EXPECT_DOUBLE_EQ(w->Settings().options.UserRotWinkel, 12.5);
  EXPECT_DOUBLE_EQ(w->Settings().options.RotWinkel, 12.5);
  // The menu item shows it and is checked, no fixed angle being 12.5.
  emit w->Menu("WinkelPopup")->aboutToShow();
  EXPECT_EQ(w->Action("N40")->text(), "12.5° ...");
  EXPECT_TRUE(w->Action("N40")->isChecked());
}

TEST_F(EditCommandsWindow, ValueDialogKeepsOutOfRangeValuesOut) {
  WriteLanguage(1);
  auto w = Start();
  TWertEingabeDlg dlg(w.get());
  dlg.SetRange({-360, 360});
  // A value out of range, an empty field and a non-number each keep the dialog open and show the
  // same range message once.
  for (const char* bad : {"400", "", "abc"}) {
    dlg.Edit()->setText(bad);
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted) << bad;
    ASSERT_EQ(shown.size(), 1u) << bad;
    EXPECT_EQ(shown[0].caption, "Quillet");
    EXPECT_EQ(shown[0].text, "The value must be -360 ... 360 .");
    shown.clear();
  }
  // A decimal with a comma inside the range is accepted and read as -12.5.
  dlg.Edit()->setText("-12,5");
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(dlg.Value(), -12.5);
}

TEST_F(EditCommandsWindow, ChineseRangeMessage) {
  // With language setting 0 the range message comes in this text.
  WriteLanguage(0);
  auto w = Start();
  TWertEingabeDlg dlg(w.get());
  dlg.SetRange({-360, 360});
  dlg.Edit()->setText("999");
  dlg.accept();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Der Wert muss zwischen -360 ... 360 liegen.");
}

TEST_F(EditCommandsWindow, RotationOffTheBoardIsExplained) {
  WriteLanguage(1);
  auto w = Start();
  ObjectList& list = w->Projekt().Objects();
  // Two selected pads far apart at x = 500 and x = 15500; the test expects a quarter turn about
  // them to leave the board.
  for (float x : {500.0f, 15500.0f}) {
    list.push_back(NewPad({x, -500}, kC1, kShapeRound, 80, 30));
    list.back()->Selected = 1;
  }
  w->Settings().options.RotWinkel = 90;
  const size_t before = UndoSteps(*w);
  w->RunCommand("Rotate");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, T("Edit.RotateOffBoard"));
  // When the rotation is refused, nothing moves and no undo step is added.
  EXPECT_EQ(list[0]->Pos, (TFloatPoint{500, -500}));
  EXPECT_EQ(UndoSteps(*w), before);
}

TEST_F(EditCommandsWindow, NameAndSelectByName) {
  WriteLanguage(1);
  auto w = StartWithTrack();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({5000, -5000}, kC1, kShapeRound, 80, 30));
  list[0]->Selected = 1;
  AcceptNextDialog([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Name:");
    // The spaces around " GND " are trimmed before the name is stored.
    d->findChild<QLineEdit*>("Edit1")->setText(" GND ");
  });
  w->RunCommand("Name");
  EXPECT_EQ(list[0]->Name, "GND");
  list[0]->Selected = 0;
  list[1]->Selected = 1;
  w->RunCommand("SelectByName");  // no object under the menu and none selected with a name
  // list[1] keeps its selection, so the command changed nothing.
  EXPECT_EQ(list[1]->Selected, 1);
  list[1]->Name = "GND";
  list[0]->Selected = 1;
  list[1]->Selected = 0;
  // With the named list[0] selected, the command selects every object named GND, list[1] included.
  w->RunCommand("SelectByName");
  EXPECT_EQ(list[1]->Selected, 1) << "every object of that name";
}

TEST_F(EditCommandsWindow, InnerLayerItemsFollowTheBoard) {
  auto w = StartWithTrack();
  w->Projekt().Objects()[0]->Selected = 1;
  w->BoardChanged();
  // The item is disabled while the board has no inner layers.
  EXPECT_FALSE(w->Action("I13")->isEnabled());
  w->Projekt().working.InnerLayers = 1;
  w->BoardChanged();
  EXPECT_TRUE(w->Action("I13")->isEnabled());
  // Triggering it moves the selected track onto inner layer kI1.
  w->Action("I13")->trigger();
  EXPECT_EQ(w->Projekt().Objects()[0]->Layer, kI1);
}

}  // namespace
}  // namespace tf::app::test

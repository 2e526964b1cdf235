// The tool panel as the user drives it: typing into its fields with objects selected, the
// favourite lists, the pad shape menu, through-plating and the panel following the selection.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "app/app_fixture.h"
#include "files/settings_lists.h"

namespace tf::app::test {
namespace {

class ToolPanel : public AppTest {
 protected:
  // The window is made active and the fixture waits for that, because Type depends on real focus
  // changes. Object 0 is a track 80 wide. Objects 1 and 2 are a round pad and a square pad, each
  // with sizes 90 and 40.
  std::unique_ptr<TForm1> StartWithBoard() {
    auto w = Start();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ObjectList& list = w->Projekt().Objects();
    list.push_back(NewTrack(80, kC1));
    AddPoint(*list.back(), {1000, -1000});
    AddPoint(*list.back(), {3000, -1000});
    list.push_back(NewPad({2000, -2000}, kC2, kShapeRound, 90, 40));
    list.push_back(NewPad({4000, -2000}, kC2, kShapeSquare, 90, 40));
    w->BoardChanged();
    return w;
  }
  TObjekt& Obj(TForm1& w, size_t i) { return *w.Projekt().Objects()[i]; }
  // The tool column's fields (the properties panel has fields of the same names).
  TVurSpinEdit* Field(TForm1& w, const char* name) {
    return w.findChild<QWidget*>("ToolPanel")->findChild<TVurSpinEdit*>(name);
  }
  size_t UndoSteps(TForm1& w) { return w.Projekt().ShownBoard().undo.size(); }
  // Types into a field as the user does: focus, select all, keys, leave.
  void Type(TForm1& w, const char* name, const QString& text) {
    // Events are processed after each focus change, so the field's focus handling runs before the
    // keys arrive. Moving focus to PaintBox1 commits the text the way leaving the field does.
    QLineEdit* e = Field(w, name)->Edit();
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
    w.findChild<QWidget*>("PaintBox1")->setFocus();
    QApplication::processEvents();
  }
  QAction* Item(TForm1& w, const char* menu, const QString& caption) {
    // The caption must match exactly, including the leading blanks of menu items.
    for (QAction* a : w.Menu(menu)->actions())
      if (a->text() == caption) return a;
    return nullptr;
  }
};

TEST_F(ToolPanel, TypingAWidthChangesTheSelectedTracksInOneUndoStep) {
  auto w = StartWithBoard();
  Obj(*w, 0).Selected = 1;
  const size_t before = UndoSteps(*w);
  // Typing 0.35 gives a width of 35, so the field's millimetres become 0.01 mm units. All the
  // keystrokes of one edit add a single undo step.
  Type(*w, "SE_Breite", "0.35");
  EXPECT_EQ(Obj(*w, 0).Width, 35);
  EXPECT_EQ(UndoSteps(*w), before + 1) << "four keys, one editing";
  EXPECT_EQ(w->RememberedSizes().trackWidth, 35) << "typed values are remembered";
  EXPECT_EQ(w->CurrentToolValues().trackWidth, 35);
  EXPECT_FLOAT_EQ(Obj(*w, 1).Size1, 90) << "pads keep their sizes";

  Type(*w, "SE_Breite", "0.5");
  EXPECT_EQ(UndoSteps(*w), before + 2) << "a new editing is a new step";
  // Two undos step back from 50 to 35 and then to the original 80.
  w->RunCommand("Undo");
  EXPECT_EQ(Obj(*w, 0).Width, 35);
  w->RunCommand("Undo");
  EXPECT_EQ(Obj(*w, 0).Width, 80);

  // Nothing selected that takes the value: no undo step, the board is not modified.
  w->RunCommand("Redo");
  w->RunCommand("Redo");
  for (auto& o : w->Projekt().Objects()) o->Selected = 0;
  const size_t steps = UndoSteps(*w);
  Type(*w, "SE_Aussen", "2.2");
  EXPECT_EQ(UndoSteps(*w), steps);
}

TEST_F(ToolPanel, AnOuterDiameterBelowTheDrillSetsTheDrillToo) {
  auto w = StartWithBoard();
  Obj(*w, 1).Selected = 1;
  // The drill is set to 0.80 mm before an outer diameter of 0.5 mm is typed. The drill is lowered
  // to 0.50, and both radii of the pad become 25, since 0.5 mm is 50 units and half of that is 25.
  Field(*w, "SE_Innen")->SetValue(0.80);
  const size_t before = UndoSteps(*w);
  Type(*w, "SE_Aussen", "0.5");
  EXPECT_EQ(Field(*w, "SE_Innen")->Text(), "0.50");
  EXPECT_FLOAT_EQ(Obj(*w, 1).Size1, 25);
  EXPECT_FLOAT_EQ(Obj(*w, 1).Size2, 25);
  EXPECT_EQ(UndoSteps(*w), before + 1);
  Type(*w, "SE_Aussen", "1.2");
  EXPECT_EQ(Field(*w, "SE_Innen")->Text(), "0.50") << "a bigger outer diameter leaves the drill";
  EXPECT_FLOAT_EQ(Obj(*w, 2).Size1, 90) << "unselected pads stay";
}

TEST_F(ToolPanel, PadFavouritesAddOnceStaySortedAndFillTheFieldsAsTyped) {
  auto w = StartWithBoard();
  // Each pad favourite stores outer × 10000 + drill in 0.01 mm, as the captions show: 2000100 is
  // 2.00 × 1.00 and 1800080 is 1.80 × 0.80.
  w->Settings().padSizes = {2000100};
  Field(*w, "SE_Aussen")->SetValue(1.80);
  Field(*w, "SE_Innen")->SetValue(0.80);
  // Emitting aboutToShow by hand runs the menu's enable update without opening the menu.
  w->Menu("LA_Popup")->aboutToShow();
  EXPECT_TRUE(w->Action("LAHinzufuegen1")->isEnabled());
  EXPECT_FALSE(w->Action("LAEntfernen1")->isEnabled());
  // Adding the same size twice stores it once, and the list is kept in ascending order.
  w->Action("LAHinzufuegen1")->trigger();
  w->Action("LAHinzufuegen1")->trigger();
  EXPECT_EQ(w->Settings().padSizes, (std::vector<int32_t>{1800080, 2000100}));
  w->Menu("LA_Popup")->aboutToShow();
  EXPECT_FALSE(w->Action("LAHinzufuegen1")->isEnabled());
  EXPECT_TRUE(w->Action("LAEntfernen1")->isEnabled());
  // The item that matches the sizes in the fields is shown checked.
  QAction* item = Item(*w, "LA_Popup", "  1.80 x 0.80   mm");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isChecked());

  // Choosing the other item with two pads selected: both take it in one step.
  Obj(*w, 1).Selected = Obj(*w, 2).Selected = 1;
  const size_t before = UndoSteps(*w);
  QAction* other = Item(*w, "LA_Popup", "  2.00 x 1.00   mm");
  ASSERT_NE(other, nullptr);
  // Choosing an item fills the fields and the remembered sizes with diameters of 200 and 100. Both
  // selected pads get radii of 100 and 50, all in one undo step.
  other->trigger();
  EXPECT_EQ(Field(*w, "SE_Aussen")->Text(), "2.00");
  EXPECT_EQ(Field(*w, "SE_Innen")->Text(), "1.00");
  EXPECT_EQ(w->RememberedSizes().padOuter, 200);
  EXPECT_EQ(w->RememberedSizes().padDrill, 100);
  for (size_t i : {1, 2}) {
    EXPECT_FLOAT_EQ(Obj(*w, i).Size1, 100) << i;
    EXPECT_FLOAT_EQ(Obj(*w, i).Size2, 50) << i;
  }
  EXPECT_EQ(UndoSteps(*w), before + 1);

  w->Action("LAEntfernen1")->trigger();
  EXPECT_EQ(w->Settings().padSizes, (std::vector<int32_t>{1800080}));
  // Closing the window writes the favourite lists to TFORGE50.INI, which is read back here.
  ASSERT_TRUE(w->close());
  IniFile ini(Path("TFORGE50.INI").toStdString());
  EXPECT_EQ(ReadValueList(ini, kPadSizeList), (std::vector<int32_t>{1800080})) << "the lists are saved at close";
}

TEST_F(ToolPanel, TrackFavouriteSeparatorAndMilCaptions) {
  auto w = StartWithBoard();
  w->Settings().trackWidths.clear();
  w->RunCommand("FavouriteAdd", 1);  // the current width, 0.80 mm
  EXPECT_EQ(w->Settings().trackWidths, (std::vector<int32_t>{80}));
  w->Menu("LinienPopup")->aboutToShow();
  // The separator is shown only while the track list has an entry.
  EXPECT_TRUE(w->Action("LinienTrenner")->isVisible());
  EXPECT_NE(Item(*w, "LinienPopup", "  0.80 mm"), nullptr);
  // In mil, 0.80 mm is 31.5 mil and is shown as 31, padded on the left.
  w->findChild<QToolButton*>("SB_Einheit")->click();  // to mil
  ASSERT_TRUE(w->Settings().options.MIL);
  EXPECT_NE(Item(*w, "LinienPopup", "            31 mil"), nullptr);
  w->RunCommand("FavouriteRemove", 1);
  w->Menu("LinienPopup")->aboutToShow();
  EXPECT_FALSE(w->Action("LinienTrenner")->isVisible());
  EXPECT_TRUE(w->Action("LinienHinzufuegen1")->isEnabled());
  EXPECT_FALSE(w->Action("LinienEntfernen1")->isEnabled());
}

TEST_F(ToolPanel, ShapeMenuAndThroughPlatingApplyToSelectedPadsWithUndo) {
  auto w = StartWithBoard();
  const QIcon before = w->findChild<QToolButton*>("SB_Circle")->icon();
  // With nothing selected, the shape menu changes only the tool's shape and the button icon, and
  // the board is not marked modified.
  w->Action("Achteckhoch1")->trigger();  // tag 8, nothing selected
  EXPECT_EQ(w->CurrentToolValues().padShape, kShapeOctOblongV);
  EXPECT_NE(w->findChild<QToolButton*>("SB_Circle")->icon().cacheKey(), before.cacheKey());
  EXPECT_FALSE(w->Projekt().modified);

  Obj(*w, 1).Selected = 1;
  size_t steps = UndoSteps(*w);
  // Only the selected pad takes the new shape. The unselected square pad stays as it is, and one
  // undo step is added.
  w->Action("Rechteckquer1")->trigger();
  EXPECT_EQ(Obj(*w, 1).Shape, kShapeRectH);
  EXPECT_EQ(Obj(*w, 2).Shape, kShapeSquare);
  EXPECT_EQ(UndoSteps(*w), ++steps);
  EXPECT_TRUE(w->Action("Rechteckquer1")->isChecked());

  QAction* plated = w->Action("Durchkontaktierung1");
  const bool was = plated->isChecked();
  // F12 reports that it handled the key, flips the plating check and sets Via on the selected pad
  // to match, adding an undo step.
  EXPECT_TRUE(w->HandleShortcutKey(Qt::Key_F12, Qt::NoModifier));
  EXPECT_NE(plated->isChecked(), was);
  EXPECT_EQ(Obj(*w, 1).Via, plated->isChecked() ? 1 : 0);
  EXPECT_EQ(UndoSteps(*w), ++steps);
  plated->trigger();  // the menu item does the same
  EXPECT_EQ(plated->isChecked(), was);
  EXPECT_EQ(Obj(*w, 1).Via, was ? 1 : 0);
  // Undo reverts only the menu item's toggle, so Via goes back to the state F12 had set.
  w->RunCommand("Undo");
  EXPECT_EQ(Obj(*w, 1).Via, was ? 0 : 1);

  // F12 does nothing while only non-pads are selected.
  Obj(*w, 1).Selected = 0;
  Obj(*w, 0).Selected = 1;
  const bool now = plated->isChecked();
  // The key still counts as handled, but with no pad selected the check does not change.
  EXPECT_TRUE(w->HandleShortcutKey(Qt::Key_F12, Qt::NoModifier));
  EXPECT_EQ(plated->isChecked(), now);
}

TEST_F(ToolPanel, SyncShowsTheSelectionButTheToolsKeepTheRememberedSizesWithoutCtrl) {
  auto w = StartWithBoard();
  // This test relies on the StrgZumFangen option being on.
  ASSERT_TRUE(w->Settings().options.StrgZumFangen);
  Field(*w, "SE_Aussen")->SetValue(1.60);
  Field(*w, "SE_Innen")->SetValue(0.60);
  w->SelectTool(2);  // remembers nothing: the fields were set by the program
  const ToolSizes remembered = w->RememberedSizes();
  w->SelectTool(0);
  Obj(*w, 1).Selected = 1;
  Obj(*w, 1).Clearance = 25;
  // Without Ctrl, the panel shows the selected pad's 1.80/0.80 and its clearance of 25 as 0.25,
  // but the remembered sizes stay as they were. Tool 2 then uses half the remembered outer
  // diameter as its radius.
  w->SyncToolPanel(false);
  EXPECT_EQ(Field(*w, "SE_Aussen")->Text(), "1.80");
  EXPECT_EQ(Field(*w, "SE_Innen")->Text(), "0.80");
  EXPECT_EQ(w->findChild<TVurSpinEdit*>("SE_FreistanzOffset")->Text(), "0.25");
  EXPECT_EQ(w->RememberedSizes(), remembered);
  EXPECT_FALSE(w->Projekt().modified) << "following the selection changes no object";
  w->SelectTool(2);
  EXPECT_EQ(w->CurrentToolValues().padOuterRadius, remembered.padOuter / 2.0f);

  w->SelectTool(0);
  Obj(*w, 1).Selected = 1;
  // With Ctrl, the pad's radii of 90 and 40 and its round shape are taken over for the pad tool.
  w->SyncToolPanel(true);
  w->SelectTool(2);
  EXPECT_EQ(w->CurrentToolValues().padOuterRadius, 90) << "with Ctrl the pad's sizes are captured";
  EXPECT_EQ(w->CurrentToolValues().padDrillRadius, 40);
  EXPECT_EQ(w->CurrentToolValues().padShape, kShapeRound);
}

}  // namespace
}  // namespace tf::app::test

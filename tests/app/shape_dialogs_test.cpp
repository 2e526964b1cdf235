// The shape generators from the window: tiling, the footprint wizard and the special-shapes tool.
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "app/app_fixture.h"
#include "app/dialogs/footprint_wizard_dialog.h"

namespace tf::app::test {
namespace {

class ShapeDialogs : public AppTest {};

// One selected pad is tiled with SE_X set to 3 and SE_dY to 5. AcceptNextDialog is registered
// before the menu action fires, because the tiling dialog is modal and only the queued callback
// can fill its fields and accept it.
TEST_F(ShapeDialogs, TilingFromTheEditMenu) {
  auto w = Start();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 30));
  list.back()->Selected = 1;
  w->BoardChanged();
  AcceptNextDialog([](QDialog* d) {
    d->findChild<QSpinBox*>("SE_X")->setValue(3);
    d->findChild<TVurSpinEdit*>("SE_dY")->SetValue(5);
  });
  w->Action("Kacheln2")->trigger();
  // The single pad ends up as six objects. The last one lies at y -1500, which is 500 below the
  // pad's -1000 and matches the dY of 5 typed into the dialog.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.back()->Pos, (TFloatPoint{3000, -1500}));
}

// CB_Typ index 1 with SE_HAnz 4 fills the clipboard with eight pads. The window is then left in
// tool mode 12, so the pads follow the mouse until they are placed.
TEST_F(ShapeDialogs, WizardPadsFollowTheMouseAsPastedObjects) {
  auto w = Start();
  AcceptNextDialog([](QDialog* d) {
    d->findChild<QComboBox*>("CB_Typ")->setCurrentIndex(1);
    d->findChild<QSpinBox*>("SE_HAnz")->setValue(4);
    d->findChild<TVurSpinEdit*>("SE_Y")->SetValue(7.62);
  });
  w->RunCommand("FootprintWizard");
  EXPECT_EQ(w->ToolMode(), 12) << "paste placing";
  ASSERT_EQ(w->Clipboard().size(), 8u);
  // The 7.62 typed into SE_Y comes back as a difference of 762 between the first two pads, so each
  // millimetre in the wizard becomes 100 board units.
  EXPECT_FLOAT_EQ(w->Clipboard()[1]->Pos.y - w->Clipboard()[0]->Pos.y, 762);
}

TEST_F(ShapeDialogs, WizardEnablesTheFieldsOfItsType) {
  // The language is written before Start so that the window and the dialog read it. The title
  // check at the end expects the caption in that language.
  WriteLanguage(1);
  auto w = Start();
  TBTWizardDlg dlg(w.get());
  auto enabled = [&](const char* name) { return dlg.findChild<QWidget*>(name)->isEnabled(); };
  EXPECT_FALSE(enabled("SE_VAnz"));
  EXPECT_FALSE(enabled("SE_Y"));
  EXPECT_FALSE(enabled("SE_SMDX"));
  // Choosing type index 2 enables the row count and both spacing fields that were disabled for the
  // first type.
  dlg.findChild<QComboBox*>("CB_Typ")->setCurrentIndex(2);
  EXPECT_TRUE(enabled("SE_VAnz"));
  EXPECT_TRUE(enabled("SE_X"));
  EXPECT_TRUE(enabled("SE_Y"));
  // SB_SMD turns on the SMD size fields and turns off SE_XPad.
  dlg.findChild<QToolButton*>("SB_SMD")->click();
  EXPECT_TRUE(enabled("SE_SMDX"));
  EXPECT_FALSE(enabled("SE_XPad"));
  dlg.findChild<QWidget*>("B_Default")->setFocus();
  // The button gets focus before the click, as it does when the user clicks it. B_Default then
  // resets the parameters to 8 × 8, 25.4 mm and an SMD width of 0.8 mm.
  QTest::mouseClick(dlg.findChild<QWidget*>("B_Default"), Qt::LeftButton);
  const FootprintParams f = dlg.Params();
  EXPECT_EQ(f.rowCount, 8);
  EXPECT_EQ(f.columnCount, 8);
  EXPECT_DOUBLE_EQ(f.xMm, 25.4);
  EXPECT_DOUBLE_EQ(f.smdWidthMm, 0.8);
  EXPECT_EQ(dlg.windowTitle(), "Footprint-Wizard");
}

TEST_F(ShapeDialogs, SpecialShapesToolAsksFirstAndCancelReturnsToEdit) {
  auto w = Start();
  // The first time the special tool is chosen its dialog is accepted, and the tool stays in the
  // special mode.
  AcceptNextDialog();
  w->SelectTool(kToolSpecial);
  EXPECT_EQ(w->ToolMode(), kToolSpecial);
  // The second time, a zero-delay timer rejects the modal dialog once its own event loop is
  // running.
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  w->SelectTool(kToolSpecial);
  // Straight after Cancel the mode still reads as special. The switch back to editing comes later,
  // so qWait gives it 400 ms to happen.
  EXPECT_EQ(w->ToolMode(), kToolSpecial);
  QTest::qWait(400);
  EXPECT_EQ(w->ToolMode(), kToolEdit) << "back to editing a moment after Cancel";
}

}  // namespace
}  // namespace tf::app::test

// The G-code dialog from the milling menu: preview over the board with an estimate, verification,
// files for both sides, the drills and the cut-out, and choices kept for the next time.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "app/dialogs/gcode_dialog.h"
#include "app_fixture.h"

namespace tf::app::test {
namespace {

class GcodeWindow : public AppTest {};

TEST_F(GcodeWindow, DemoPreviewVerifyAndWriteBothSides) {
  WriteLanguage(1);
  auto w = Start({QString(TF_SOURCE_DIR) + "/data/demo/demo.tfl"});
  EXPECT_EQ(w->Action("GCode1")->text(), "G-code...");
  w->RunCommand("GcodeMilling");
  auto* dlg = w->findChild<TGcodeDlg*>("TGcodeDlg");
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(Find<QLabel>(dlg, "L_Breite")->text(), "Cutting width: 0.154 mm");
  Find<QCheckBox>(dlg, "CB_IsoC2")->setChecked(true);
  Find<QPushButton>(dlg, "B_Vorschau")->click();
  EXPECT_GT(dlg->Preview()->Shown().cuts.size(), 20u);
  EXPECT_EQ(dlg->Preview()->Shown().air.size(), dlg->Preview()->Shown().cuts.size());
  EXPECT_TRUE(Find<QLabel>(dlg, "L_Zeit")->text().startsWith("Estimated time: ")) << Find<QLabel>(dlg, "L_Zeit")->text().toStdString();

  Find<QPushButton>(dlg, "B_Pruefen")->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Information);
  EXPECT_EQ(shown[0].text.count("Verified: no net is bridged or cut."), 2) << shown[0].text.toStdString();

  files.push_back(Path("demo.nc"));
  Find<QPushButton>(dlg, "B_Schreiben")->click();
  for (const char* f : {"demo-C1.nc", "demo-C2.nc", "demo-drill.nc", "demo-outline.nc"})
    EXPECT_TRUE(QFileInfo::exists(Path(f))) << f;
  EXPECT_EQ(shown.back().text, "4 files written.");

  // Kept for the next time the dialog opens.
  Find<QDoubleSpinBox>(dlg, "SE_Tiefe")->setValue(0.12);
  dlg->reject();
  w->RunCommand("GcodeMilling");
  EXPECT_EQ(w->findChild<TGcodeDlg*>("TGcodeDlg"), dlg);
  EXPECT_DOUBLE_EQ(dlg->Choices().base.depth, 0.12);
  EXPECT_TRUE(dlg->Choices().isoC2);
}

// A tool wider than the demo's narrowest gap: the report names the nets and a finer end mill is
// offered; taking it makes the verification clean.
TEST_F(GcodeWindow, NarrowGapOffersAFinerTool) {
  WriteLanguage(1);
  auto w = Start({QString(TF_SOURCE_DIR) + "/data/demo/demo.tfl"});
  w->RunCommand("GcodeMilling");
  auto* dlg = w->findChild<TGcodeDlg*>("TGcodeDlg");
  ASSERT_NE(dlg, nullptr);
  GcodeJobSet set = dlg->Choices();
  set.base.tool = MillTool{ToolKind::EndMill, 1.5, 0, 0};
  dlg->SetChoices(set);
  answers = {QMessageBox::Ok, QMessageBox::Yes};
  Find<QPushButton>(dlg, "B_Pruefen")->click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].text.contains("Nets bridged: #")) << shown[0].text.toStdString();
  EXPECT_TRUE(shown[1].text.startsWith("Some gaps are narrower than the tool.")) << shown[1].text.toStdString();
  EXPECT_EQ(dlg->Choices().base.tool.kind, ToolKind::EndMill);
  EXPECT_LT(dlg->Choices().base.tool.diameter, 1.5);
  shown.clear();
  Find<QPushButton>(dlg, "B_Pruefen")->click();
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown[0].text.contains("Verified: no net is bridged or cut.")) << shown[0].text.toStdString();
}

}  // namespace
}  // namespace tf::app::test

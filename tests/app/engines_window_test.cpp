// The connectivity engines in the window: the connections and router tools through real mouse
// events, the design rule check panel, the clearance edit, the solder-mask reset and the macro
// library panel with a drop onto the drawing area.
#include <QCheckBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "app/canvas_fixture.h"
#include "app/dialogs/auto_router_dialog.h"
#include "app/panels/drc_panel.h"
#include "app/panels/macro_panel.h"
#include "connect/connections.h"
#include "edit/view_state.h"
#include "model/geometry.h"
#include "model/undo.h"

namespace tf::app::test {
namespace {

class EnginesWindow : public CanvasTest {
 protected:
  // The starter library copied to where the default macro folder points.
  void CopyStarterLibrary() {
    // Copies data/macros recursively into Makros under the test directory, which the default macro
    // folder points to; it runs before StartOnBoard.
    std::filesystem::copy(TF_SOURCE_DIR "/data/macros", (dir.path() + "/Makros").toStdString(),
                          std::filesystem::copy_options::recursive);
  }
};

TEST_F(EnginesWindow, ConnectTwoPadsThenRouteAndResolveTheBand) {
  auto w = StartOnBoard();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({2000, -2000}, kC1, kShapeRound, 80, 30));
  list.push_back(NewPad({4000, -2000}, kC1, kShapeRound, 80, 30));
  w->BoardChanged();
  TObjekt* a = list[0].get();
  TObjekt* b = list[1].get();

  // The connect tool links the two pads clicked one after the other.
  w->SelectTool(kToolConnect);
  Click(At(*w, 2000, -2000));
  Click(At(*w, 4000, -2000));
  ASSERT_TRUE(HasConnection(*a, *b));

  w->SelectTool(kToolAutoroute);
  auto* router = w->findChild<TAutoRouter*>("TAutoRouter");
  ASSERT_TRUE(router);
  EXPECT_TRUE(router->isVisible());
  // The router opens with a width of 40 units and a clearance of 20.
  EXPECT_EQ(router->WidthUnits(), 40);
  EXPECT_EQ(router->ClearanceUnits(), 20);
  EXPECT_EQ(router->Status(), " " + T("Route.Ready"));
  // A click between the pads routes the connection: a new autorouted track replaces it.
  Click(At(*w, 3000, -2000));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[2]->Autorouted);
  EXPECT_FALSE(HasConnection(*a, *b));
  EXPECT_EQ(router->Status(), " " + T("Route.Successful"));

  const TObjekt& routed = *list[2];
  // This is the midpoint of the routed track's second segment, so the click lands on the track
  // itself.
  const TFloatPoint mid{(routed.Points[1].x + routed.Points[2].x) / 2, (routed.Points[1].y + routed.Points[2].y) / 2};
  Click(At(*w, mid.x, mid.y));  // on the routed track now
  // Clicking the routed track removes it and brings the connection back.
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(HasConnection(*a, *b));
  EXPECT_EQ(router->Status(), " " + T("Route.Resolved"));

  QTest::keyClick(router, Qt::Key_Escape);  // closing the window returns to the edit tool
  EXPECT_FALSE(router->isVisible());
  EXPECT_EQ(w->ToolMode(), kToolEdit);
}

TEST_F(EnginesWindow, DrcRunFillsTheListAndSelectedLinesBecomeMarkers) {
  auto w = StartOnBoard();
  ObjectList& list = w->Projekt().Objects();
  // Two tracks of different nets 0.05 mm apart, the second also too thin.
  for (auto [y, width] : {std::pair{-2000.f, 40}, std::pair{-2030.f, 10}}) {
    auto t = NewTrack(width, kC1);
    AddPoint(*t, {1000, y});
    AddPoint(*t, {3000, y});
    list.push_back(std::move(t));
  }
  w->BoardChanged();
  w->RunCommand("DrcPanel");
  auto* panel = w->findChild<DrcPanel*>("TDRC_Dlg");
  ASSERT_TRUE(panel && panel->isVisible());
  EXPECT_TRUE(panel->findChild<QCheckBox*>("CB_KupferAbstand")->isChecked());
  QTest::mouseClick(panel->findChild<QPushButton*>("B_Komplett"), Qt::LeftButton);
  QElapsedTimer t;
  t.start();
  while (panel->Running() && t.elapsed() < 20000) QTest::qWait(10);
  ASSERT_FALSE(panel->Running());

  auto* lines = panel->findChild<QListWidget*>("LB_Errors");
  QStringList texts;
  for (int i = 0; i < lines->count(); ++i) texts << lines->item(i)->text();
  EXPECT_TRUE(texts.contains(T("Drc.Distance"))) << texts.join(", ").toStdString();
  EXPECT_TRUE(texts.contains(T("Drc.TrackThin"))) << texts.join(", ").toStdString();
  EXPECT_EQ(panel->findChild<QProgressBar*>("PB_Fortschritt")->value(), 100);
  EXPECT_EQ(panel->findChild<QLabel*>("L_Fortschritt")->text(), T("Drc.Entries", {std::to_string(lines->count())}));
  EXPECT_TRUE(panel->findChild<QPushButton*>("B_SelectAll")->isEnabled());
  EXPECT_EQ(panel->SelectedFindings().size(), size_t(lines->count())) << "every line starts selected";

  lines->clearSelection();
  EXPECT_TRUE(panel->SelectedFindings().empty());
  lines->item(0)->setSelected(true);
  ASSERT_EQ(panel->SelectedFindings().size(), 1u);
  EXPECT_EQ(panel->SelectedFindings()[0], &panel->Findings()[0]);

  // Another board drops the results.
  w->RunCommand("NewBoard");
  EXPECT_EQ(lines->count(), 0);
}

TEST_F(EnginesWindow, TheClearanceEditChangesTheSelectionInOneUndoStep) {
  auto w = StartOnBoard();
  ObjectList& list = w->Projekt().Objects();
  for (float y : {-1000.f, -2000.f}) {
    auto t = NewTrack(40, kC1);
    AddPoint(*t, {1000, y});
    AddPoint(*t, {3000, y});
    t->Selected = 1;
    list.push_back(std::move(t));
  }
  // ActiveLayer counts from 1, while GroundPlaneLayers is indexed from 0.
  const size_t active = size_t(w->Projekt().working.ActiveLayer - 1);
  w->Projekt().working.GroundPlaneLayers[active] = 1;
  w->BoardChanged();
  const int32_t before = list[0]->Clearance;
  auto* edit = w->findChild<TVurSpinEdit*>("SE_FreistanzOffset");
  ASSERT_TRUE(edit->isVisible()) << "shown while the plane of the active layer is on";
  const size_t steps = w->Projekt().ShownBoard().undo.size();
  // Focus is set and events are processed before the text is selected, so the keys go to the edit.
  edit->Edit()->setFocus();
  QApplication::processEvents();
  edit->Edit()->selectAll();
  // 0.7 mm is 70 board units; the three keystrokes together leave a single undo step.
  QTest::keyClicks(edit->Edit(), "0.7");
  EXPECT_EQ(list[0]->Clearance, 70);
  EXPECT_EQ(list[1]->Clearance, 70);
  EXPECT_EQ(w->Projekt().ShownBoard().undo.size(), steps + 1);
  EXPECT_EQ(w->CurrentToolValues().clearance, 70) << "new objects take it too";
  w->RunCommand("Undo");
  EXPECT_EQ(w->Projekt().Objects()[0]->Clearance, before);

  // Turning off the plane of the active layer hides the edit again.
  w->Projekt().working.GroundPlaneLayers[active] = 0;
  w->BoardChanged();
  EXPECT_FALSE(edit->isVisible());
}

TEST_F(EnginesWindow, ResetSolderMaskAsksFirst) {
  auto w = StartOnBoard();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({2000, -2000}, kC1, kShapeRound, 80, 30));
  auto t = NewTrack(40, kC1);
  AddPoint(*t, {1000, -1000});
  AddPoint(*t, {3000, -1000});
  list.push_back(std::move(t));
  list[0]->SolderMask = 0;
  list[1]->SolderMask = 1;
  // Cancel at the question leaves the pad's mask unchanged.
  answers = {QMessageBox::Cancel};
  w->RunCommand("ResetSolderMask");
  EXPECT_FALSE(list[0]->SolderMask);
  // Two Ok answers: one for the question and one for the done message. After that the pad has its
  // mask and the track has none.
  answers = {QMessageBox::Ok, QMessageBox::Ok};
  w->RunCommand("ResetSolderMask");
  EXPECT_TRUE(list[0]->SolderMask);
  EXPECT_FALSE(list[1]->SolderMask);
  // Three messages in all: the cancelled question, the second question and the done message.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, T("ResetSolderMaskAsk"));
  EXPECT_EQ(shown[2].text, T("ResetSolderMaskDone"));
}

TEST_F(EnginesWindow, TheTreeListsTheStarterLibraryAndADroppedMacroLandsOnTheGrid) {
  // The build puts the library where the default folder points.
  EXPECT_TRUE(QFileInfo(QCoreApplication::applicationDirPath() + "/Makros/IC/DIP-8.tfm").isFile());
  CopyStarterLibrary();
  auto w = StartOnBoard();
  w->RunDeferredStart();
  auto* tree = w->findChild<QTreeWidget*>("TV_Makros");
  QStringList top;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) top << tree->topLevelItem(i)->text(0);
  // The top-level folders of the tree, in this order.
  EXPECT_EQ(top, (QStringList{"Connector", "IC", "Passive", "Power"}));

  auto* panel = w->findChild<MacroPanel*>("MacroPanel");
  // The lower-case name still finds the file listed as DIP-8.tfm.
  ASSERT_TRUE(panel->SelectFile("dip-8.tfm"));
  ASSERT_FALSE(panel->Preview().objects.empty());
  const size_t count = panel->Preview().objects.size();

  const double g = w->Projekt().working.GridStep;
  QMimeData mime;
  // The drag carries the path of the selected macro under kMacroMime.
  mime.setData(kMacroMime, panel->SelectedPath().toUtf8());
  const QPoint at = At(*w, float(30 * g + g / 3), float(-30 * g - g / 4));  // off the grid
  // Qt delivers drops only within a running drag; the canvas's own handlers are called instead.
  QDragMoveEvent over(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // onDragMove accepts a drag that carries this format.
  EXPECT_TRUE(canvas->onDragMove(&over));
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  canvas->onDrop(&drop);

  ObjectList& list = w->Projekt().Objects();
  ASSERT_EQ(list.size(), count);
  const TObjekt* firstPad = nullptr;
  for (const auto& o : list) {
    EXPECT_TRUE(o->Selected);
    if (!firstPad && o->IsPadLike()) firstPad = o.get();
  }
  ASSERT_TRUE(firstPad);
  const TFloatPoint c = PadCentre(*firstPad);
  // The drop point lies g/3 and g/4 off the grid, yet the first pad's centre lands on (30g, -30g).
  EXPECT_FLOAT_EQ(c.x, float(30 * g));
  EXPECT_FLOAT_EQ(c.y, float(-30 * g));
  // A second drop of the same event adds another full copy in a group of its own.
  canvas->onDrop(&drop);
  EXPECT_EQ(list.size(), 2 * count);
  EXPECT_NE(list.front()->Groups, list.back()->Groups) << "two drops, two groups";
}

TEST_F(EnginesWindow, SavingAMacroRescansAndSelectsIt) {
  CopyStarterLibrary();
  auto w = StartOnBoard();
  w->RunDeferredStart();
  // On an empty board the command only shows a message.
  w->RunCommand("SaveMacro");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, T("NoElementsOnBoard"));

  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({2000, -2000}, kC1, kShapeRound, 80, 30));
  w->BoardChanged();
  // Yes answers the question about saving the whole layout, and the file hook then returns
  // mine.tfm.
  answers = {QMessageBox::Yes};
  files = {Path("Makros/IC/mine.tfm")};
  w->RunCommand("SaveMacro");
  EXPECT_EQ(shown.back().text, T("SaveWholeLayoutAsMacro"));
  EXPECT_TRUE(QFileInfo(Path("Makros/IC/mine.tfm")).isFile());
  auto* panel = w->findChild<MacroPanel*>("MacroPanel");
  // After saving, the panel rescans and selects the new file, whose preview holds the one pad.
  EXPECT_EQ(panel->SelectedPath(), Path("Makros/IC/mine.tfm"));
  EXPECT_EQ(panel->Preview().objects.size(), 1u);

  // Deleting asks with the file's name.
  answers = {QMessageBox::Ok};
  panel->DeleteSelected();
  EXPECT_EQ(shown.back().text, T("DeleteMacroQuestion", {"mine.tfm"}));
  EXPECT_FALSE(QFileInfo(Path("Makros/IC/mine.tfm")).exists());
}

TEST_F(EnginesWindow, EveryCommandOfTheEnginesIsThere) {
  CopyStarterLibrary();
  auto w = StartOnBoard();
  // Each command must be known, and each runs once in the same window.
  for (const char* c : {"DrcPanel", "MacroPanel", "MacroRefresh", "ResetSolderMask", "SaveMacro", "ClearConnections"}) {
    EXPECT_TRUE(w->HasCommand(c)) << c;
    w->RunCommand(c);
  }
  // The new-folder dialog gets "Neu" typed into its first line edit.
  AcceptNextDialog([](QDialog* d) {
    if (auto* e = d->findChild<QLineEdit*>()) e->setText("Neu");
  });
  w->RunCommand("MacroNewFolder");
  EXPECT_TRUE(QFileInfo(Path("Makros/Neu")).isDir());
}

}  // namespace
}  // namespace tf::app::test

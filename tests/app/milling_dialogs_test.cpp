// The milling dialogs of the window: their choices reach the HPGL files unchanged, the contours
// stay on screen, the reference holes are shared, and the warnings come in their order.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "../core/output/gerber_test_util.h"
#include "app/dialogs/milling_progress.h"
#include "app_fixture.h"
#include "output/hpgl.h"

namespace tf::app::test {
namespace {

using tf::testing::AddPad;
using tf::testing::AddTrack;
using tf::testing::Expected;
using tf::testing::ReadFile;

// Looks the button up by object name and clicks it; the ASSERT_NE inside this void helper only
// returns from the helper, so a missing name records a failure but the calling lambda goes on.
void Click(QDialog* d, const char* name) {
  auto* b = d->findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

class MillingDialogs : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The language file and the running language both name English, so every message text compared
    // below is the English one.
    WriteLanguage(1);
    SetLanguageIndex(kLangEn);
  }
  // Copies the size and ground plane flags into the working board and moves the objects in;
  // afterwards `b.Objects` is moved-from, so tests read the board back through
  // `Projekt().Shown()`, not through `b`.
  void Load(TForm1& w, TPlatine& b) {
    w.Projekt().working.SizeX = b.SizeX;
    w.Projekt().working.SizeY = b.SizeY;
    w.Projekt().working.GroundPlaneLayers = b.GroundPlaneLayers;
    w.Projekt().Objects() = std::move(b.Objects);
  }
};

// Two C1 tracks and two drilled pads of different sizes on a 40 x 30 mm board.
TPlatine IsolationBoard() {
  // Board units are 0.01 mm (4000 x 3000 is 40 x 30 mm), and every point has y at or below 0, so
  // the board lies downward from the top edge.
  TPlatine b;
  b.SizeX = 4000;
  b.SizeY = 3000;
  AddTrack(b, kC1, 40, {{500, -500}, {2500, -500}});
  AddTrack(b, kC1, 40, {{500, -1500}, {2500, -1500}, {2500, -2500}});
  AddPad(b, {500, -500}, kC1, kShapeRound, 80, 40);
  AddPad(b, {2500, -2500}, kC1, kShapeRound, 100, 50);
  return b;
}

TEST_F(MillingDialogs, IsolationChoicesReachTheFilesAndContoursStay) {
  auto w = Start();
  TPlatine b = IsolationBoard();
  Load(*w, b);
  files = {QString(), Path("iso.plt")};  // the first save dialog is cancelled
  // One answer per run: the progress window that follows is modal too. The second run keeps the
  // first one's choices.
  const std::function<bool(QDialog*)> runs[] = {[](QDialog* d) {
                                                  Click(d, "CB_ISO");
                                                  d->findChild<TVurSpinEdit*>("SE_Staerke")->SetValue(0.2);
                                                  // Only OR is clicked among the reference holes, yet
                                                  // the expected `refHoles` below also has UL (index
                                                  // 2) set, so UL arrives already on.
                                                  for (const char* n : {"RB_Spiegel_X", "CB_Zentrierung",
                                                                        "SB_Nullpunkt_OR", "RB_Bohrungen_Extra",
                                                                        "CB_BohrLayer"})
                                                    Click(d, n);
                                                  return true;
                                                },
                                                [](QDialog*) { return true; }};
  // Each pass installs exactly one answer before the command, so the answer is used by the options
  // dialog and the modal progress window runs on its own.
  for (const auto& answer : runs) {
    AnswerDialogs({answer});
    w->RunCommand("IsolationMilling");
    EXPECT_TRUE(w->findChild<QPushButton*>("B_UmrisseEntfernen")->isVisibleTo(w.get()))
        << "the contours stay shown, with or without a file";
  }
  // The same job through the core with the options set by hand.
  HpglContourOptions o;
  o.milling.layer = kC1;
  o.milling.millingWidth = 20;
  o.hpgl.mirror = HpglMirror::Horizontal;
  o.hpgl.refHoles = {false, true, true, false};
  o.pilotHoles = true;
  o.drills = HpglDrills::OneFile;
  o.drillsOwnLayers = true;
  // Read from the shown board because `Load` moved the fixture's objects into the project.
  const TPlatine& board = *w->Projekt().Shown();
  // With drills in one file the core yields two files: the contours (saved as iso.plt) and the
  // drill file, which lands as DRILLING.PLT next to it.
  const std::vector<HpglFile> expected = MakeContourFiles(board, ComputeContours(board.Objects, o.milling), o, kLangEn);
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(ReadFile(Path("iso.plt").toStdString()), expected[0].text);
  EXPECT_EQ(ReadFile(Path("DRILLING.PLT").toStdString()), expected[1].text);
  // Neither the cancelled save nor the written one shows a message box.
  EXPECT_TRUE(shown.empty());
}

TEST_F(MillingDialogs, OutlineDialogSharesTheReferenceHoles) {
  auto w = Start();
  w->Settings().options.HPGLSonderFaktor = true;
  // 100 x 50 mm: the board edge, a full circle and an arc on O (as the outline golden file has them).
  TPlatine b;
  b.SizeX = 10000;
  b.SizeY = 5000;
  AddTrack(b, kO, 20, {{0, 0}, {10000, 0}, {10000, -5000}, {0, -5000}, {0, 0}});
  AddTrack(b, kC1, 20, {{100, -100}, {200, -100}});
  tf::testing::AddCircle(b, {2000, -2000}, 1010, 990, kO, 0, 0);
  AddTrack(b, kO, 20, {{5000, -2500}});
  tf::testing::AddCircle(b, {7000, -2500}, 510, 490, kO, 270, 45);
  tf::testing::AddCircle(b, {4000, -2500}, 300, 200, kS1, 0, 0);
  tf::testing::AddZone(b, kO, 0, {{3000, -3000}, {3500, -3000}, {3500, -3500}});
  Load(*w, b);
  files = {Path("outline.plt")};
  // Starts true so that a dialog that never opens also fails the check below.
  bool selectedOffered = true;
  AnswerDialogs({[&](QDialog* d) {
    selectedOffered = d->findChild<QRadioButton*>("RB_Markierte")->isEnabled();
    for (const char* n : {"RB_Spiegel_Y", "SB_Nullpunkt_UL", "SB_Nullpunkt_OR"}) Click(d, n);
    return true;
  }});
  w->RunCommand("OutlineMilling");
  EXPECT_FALSE(selectedOffered) << "no outline element is selected";
  EXPECT_EQ(ReadFile(Path("outline.plt").toStdString()), Expected("hpgl/outline_mirror_v_03937.plt"));

  // Read from the isolation dialog, which is then cancelled by returning false. The outline run
  // clicked UL and OR, and only OR (index 1) is checked here, so both dialogs work on one set of
  // reference holes and UL's click turned a hole off.
  std::array<bool, 4> refs{};
  AnswerDialogs({[&](QDialog* d) {
    for (size_t i = 0; i < 4; ++i) {
      const char* names[] = {"SB_Nullpunkt_OL", "SB_Nullpunkt_OR", "SB_Nullpunkt_UL", "SB_Nullpunkt_UR"};
      refs[i] = d->findChild<QToolButton*>(names[i])->isChecked();
    }
    return false;
  }});
  w->RunCommand("IsolationMilling");
  EXPECT_EQ(refs, (std::array<bool, 4>{false, true, false, false}));
}

TEST_F(MillingDialogs, GroundPlaneWarningComesBeforeNoElements) {
  auto w = Start();
  TPlatine b = IsolationBoard();
  // Layer constants count from 1 while the flag array counts from 0, hence `kC2 - 1`.
  b.GroundPlaneLayers[kC2 - 1] = 1;
  Load(*w, b);
  files = {Path("never.plt")};
  AnswerDialogs({[](QDialog* d) {
    // C2 carries no tracks (all of IsolationBoard is on C1), so after the ground plane warning the
    // second message follows and no file is asked for.
    Click(d, "RB_K2");
    return true;
  }});
  w->RunCommand("IsolationMilling");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
  EXPECT_EQ(shown[0].text, "The automatic ground plane on the selected layer will be ignored.");
  EXPECT_EQ(shown[1].text, "There are no milling-elements on the selected layer.");
  EXPECT_FALSE(QFileInfo::exists(Path("never.plt")));
}

TEST_F(MillingDialogs, ProgressWindowAbortStopsTheComputation) {
  TF_VAnzeige progress(kLangEn);
  progress.show();
  // Stage kStageVectors bolds the second step label and leaves the first plain.
  progress.Progress(kStageVectors, 0.5);
  EXPECT_TRUE(progress.findChild<QLabel*>("L_Schritt2")->font().bold());
  EXPECT_FALSE(progress.findChild<QLabel*>("L_Schritt1")->font().bold());
  // The abort is pressed before the computation starts, so the abort callback answers true from
  // its first call.
  progress.findChild<QPushButton*>("B_Abbrechen")->click();
  EXPECT_TRUE(progress.Aborted());
  TPlatine b = IsolationBoard();
  MillingOptions o;
  int calls = 0;
  const MillingResult r = ComputeContours(
      b.Objects, o, [&](int stage, double f) { ++calls, progress.Progress(stage, f); }, [&] { return progress.Aborted(); });
  // A cancelled run reports `cancelled` and hands back no contours at all.
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.contours.empty());
}

}  // namespace
}  // namespace tf::app::test

// The properties panel: the page and values for what is selected, and edits written back with one
// undo step each.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QToolButton>

#include "app/app_fixture.h"
#include "files/layout_file.h"
#include "model/geometry.h"
#include "text/stroke_text.h"

namespace tf::app::test {
namespace {

// `StartShown` writes the language (1 English, 0 Chinese), waits until the window is active and
// opens the panel through its command. Then `panel` is found by object name, and every field
// lookup goes through it.
class PropertiesPanel : public AppTest {
 protected:
  std::unique_ptr<TForm1> StartShown(int language = 1) {
    WriteLanguage(language);
    auto w = Start();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->RunCommand("PropertiesPanel");
    panel = w->findChild<QWidget*>("TEigenschaftenDlg");
    EXPECT_TRUE(panel && panel->isVisible());
    return w;
  }
  // Selects object i alone, as a click does, and lets the window refresh.
  void Select(TForm1& w, size_t i) {
    // Clears every selection first, so exactly one object is selected. `BoardChanged` makes the
    // panel pick its page and fill it.
    for (auto& o : w.Projekt().Objects()) o->Selected = 0;
    w.Projekt().Objects()[i]->Selected = 1;
    w.BoardChanged();
  }
  // Most panel fields are TVurSpinEdit, so that is the default type.
  template <class W = TVurSpinEdit>
  W* Field(const char* name) {
    return panel->findChild<W*>(name);
  }
  QString Heading() { return Field<QLabel>("L_Typ")->text(); }
  int Page() { return Field<QStackedWidget>("Notebook1")->currentIndex(); }
  // Replaces the field's whole text by key clicks, then gives the focus to the drawing area. The
  // lost focus ends the edit, and `processEvents` lets the focus events arrive before the caller
  // checks the model.
  void Type(const char* name, const QString& text) {
    QLineEdit* e = Field(name)->Edit();
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
    panel->window()->findChild<QWidget*>("PaintBox1")->setFocus();
    QApplication::processEvents();
  }
  // Counts the undo entries of the board that is shown, which is where panel edits are recorded.
  size_t UndoSteps(TForm1& w) { return w.Projekt().ShownBoard().undo.size(); }

  QWidget* panel = nullptr;
};

TEST_F(PropertiesPanel, EachPageShowsTheSelectedObject) {
  auto w = StartShown();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({1000, -2000}, kC1, kShapeRound, 90, 30));
  auto track = NewTrack(100, kC1);
  AddPoint(*track, {0, -1000});
  AddPoint(*track, {3000, -1000});
  AddPoint(*track, {3000, -5000});
  list.push_back(std::move(track));
  auto zone = NewZone(50, kC2);
  for (TFloatPoint q : {TFloatPoint{0, 0}, TFloatPoint{100, 0}, TFloatPoint{100, -100}}) AddPoint(*zone, q);
  zone->Option1 = 1;
  zone->Param = 80;
  list.push_back(std::move(zone));
  list.push_back(NewSmdPad({2500, -1500}, 90, kC1, 180));
  list.push_back(NewCircle({4000, -4000}, 120, 80, kC1));
  auto text = NewText({6000, -6000}, "Hi", false, false, kS1, 1, 1, 250, 90);
  BuildTextStrokes(*text);
  list.push_back(std::move(text));

  Select(*w, 0);
  EXPECT_EQ(Heading(), "Pad");
  EXPECT_EQ(Page(), 0);
  // Positions show in millimetres at 100 units per mm with y negated: (1000, -2000) reads 10 and
  // 20. Pad sizes show doubled: 90 reads 1.8 and 30 reads 0.6.
  EXPECT_DOUBLE_EQ(Field("SE_LA_X")->Value(), 10.0);
  EXPECT_DOUBLE_EQ(Field("SE_LA_Y")->Value(), 20.0);
  EXPECT_DOUBLE_EQ(Field("SE_Aussen")->Value(), 1.8);
  EXPECT_DOUBLE_EQ(Field("SE_Innen")->Value(), 0.6);
  EXPECT_TRUE(Field<QCheckBox>("CB_Via")->isEnabled());

  Select(*w, 1);
  EXPECT_EQ(Heading(), "Track");
  EXPECT_DOUBLE_EQ(Field("SE_Breite1")->Value(), 1.0);
  // The length adds the segments: 3000 + 4000 = 7000 units, shown as 70 mm.
  EXPECT_EQ(Field<QLabel>("L_Laenge")->text(), "70 mm");
  EXPECT_EQ(Field<QLabel>("L_KnotenAnz")->text(), "3");
  EXPECT_EQ(Field<QLabel>("L_IMax")->text(), "3.13 A");

  Select(*w, 2);
  EXPECT_EQ(Heading(), "Zone");
  EXPECT_DOUBLE_EQ(Field("SE_Breite2")->Value(), 0.5);
  EXPECT_TRUE(Field<QCheckBox>("CB_Hatch")->isChecked());
  EXPECT_DOUBLE_EQ(Field("SE_HatchRaster")->Value(), 0.8);
  EXPECT_EQ(Field<QLabel>("L_KnotenAnz2")->text(), "3");

  Select(*w, 3);
  EXPECT_EQ(Page(), 4);
  EXPECT_DOUBLE_EQ(Field("SE_SMD_X")->Value(), 25.0);
  EXPECT_DOUBLE_EQ(Field("SE_SMDPad_X")->Value(), 0.9);
  EXPECT_DOUBLE_EQ(Field("SE_SMDPad_Y")->Value(), 1.8);

  Select(*w, 4);
  EXPECT_EQ(Heading(), "Circle");
  // A circle's diameter reads as Size1 + Size2 = 120 + 80 = 200 units, or 2.0 mm. Its ring width
  // reads as the difference, 40 units, or 0.4 mm.
  EXPECT_DOUBLE_EQ(Field("SE_Ring_X")->Value(), 40.0);
  EXPECT_DOUBLE_EQ(Field("SE_Breite3")->Value(), 0.4);
  EXPECT_DOUBLE_EQ(Field("SE_Durchmesser")->Value(), 2.0);

  Select(*w, 5);
  EXPECT_EQ(Page(), 3);
  EXPECT_EQ(Field<QLineEdit>("E_Text")->text(), "Hi");
  EXPECT_DOUBLE_EQ(Field("SE_Hoehe")->Value(), 2.5);
  EXPECT_EQ(Field<QSpinBox>("SE_Winkel")->value(), 90);

  // The text from the previous `Select` is still selected, so with the pad and track three objects
  // are counted.
  list[0]->Selected = 1;
  list[1]->Selected = 1;
  w->BoardChanged();
  EXPECT_EQ(Heading(), "Selection");
  EXPECT_EQ(Field<QPlainTextEdit>("Memo_Auswahl")->toPlainText(), "1\tPads\n1\tTracks\n1\tTexts\n3\tElements");
  for (auto& o : list) o->Selected = 0;
  w->BoardChanged();
  EXPECT_EQ(Heading(), "Board");
  // With nothing selected the panel falls back to the board page; a new board is 160 mm wide and
  // 1.6 dm² in area.
  EXPECT_DOUBLE_EQ(Field("SE_BoardX")->Value(), 160.0);
  EXPECT_EQ(Field<QLabel>("L_DM2")->text(), "1.6 dm²");
}

TEST_F(PropertiesPanel, TypingIntoAFieldIsOneUndoStepAndKeepsTheRules) {
  auto w = StartShown();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({1000, -2000}, kC1, kShapeRound, 90, 30));
  Select(*w, 0);
  const size_t before = UndoSteps(*w);
  Type("SE_LA_X", "12.5");
  // Typing 12.5 moves the pad 250 units, and its outline point moves with it: 1000 - 90 = 910
  // becomes 1250 - 90 = 1160.
  EXPECT_EQ(list[0]->Pos, (TFloatPoint{1250, -2000}));
  EXPECT_EQ(list[0]->Points[0], (TFloatPoint{1160, -2000})) << "the outline moves with the pad";
  EXPECT_EQ(UndoSteps(*w), before + 1) << "four keys, one step";
  Type("SE_Aussen", "0.2");
  // An outer size below the drill is raised to the drill, 30 units (0.6 mm), and the field is
  // refilled with that value.
  EXPECT_EQ(list[0]->Size1, 30) << "never below the drill";
  EXPECT_DOUBLE_EQ(Field("SE_Aussen")->Value(), 0.6) << "the field shows what the pad took";
  EXPECT_EQ(UndoSteps(*w), before + 2);
  w->RunCommand("Undo");
  EXPECT_EQ(w->Projekt().Objects()[0]->Size1, 90);
  // Undo restores the size but clears the selection, so the panel returns to the board page until
  // the pad is selected again.
  EXPECT_EQ(Heading(), "Board") << "undo brings no selection back, and the panel follows";
  Select(*w, 0);
  EXPECT_DOUBLE_EQ(Field("SE_Aussen")->Value(), 1.8);
}

// The deferred start restores the stored panels; it must not close the one the user opened
// before it ran (on a busy machine that is often the case).
TEST_F(PropertiesPanel, StaysOpenWhenTheDeferredStartRunsAfterItWasOpened) {
  auto w = StartShown();
  // Waits up to about ten seconds for the deferred start's timer to fire before checking that the
  // panel and its menu tick survived it.
  auto* timer = w->findChild<QTimer*>("SplashTimer");
  ASSERT_TRUE(timer);
  for (int i = 0; i < 1000 && timer->isActive(); ++i) QTest::qWait(10);
  ASSERT_FALSE(timer->isActive()) << "the deferred start ran";
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(w->findChild<QAction*>("Eigenschaften2")->isChecked());
}

// Focus changes do not arrive in every case (an inactive window, a field hidden meanwhile):
// a change of another field is an edit of its own all the same.
TEST_F(PropertiesPanel, EachFieldIsItsOwnStepWithoutFocusChanges) {
  auto w = StartShown();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({1000, -2000}, kC1, kShapeRound, 90, 30));
  Select(*w, 0);
  const size_t before = UndoSteps(*w);
  // Both fields are typed without moving the focus, so each is recorded as its own edit.
  for (const char* name : {"SE_LA_X", "SE_LA_Y"}) {
    QLineEdit* e = Field(name)->Edit();
    e->selectAll();
    QTest::keyClicks(e, "7.5");
  }
  EXPECT_EQ(list[0]->Pos, (TFloatPoint{750, -750}));
  EXPECT_EQ(UndoSteps(*w), before + 2);
  w->RunCommand("Undo");
  // Undo takes back only the Y edit, leaving X at 750.
  EXPECT_EQ(w->Projekt().Objects()[0]->Pos, (TFloatPoint{750, -2000})) << "the second field's step alone";
}

TEST_F(PropertiesPanel, AnEditAfterTheSelectionChangedGoesToTheNewObject) {
  auto w = StartShown();
  ObjectList& list = w->Projekt().Objects();
  for (float x : {1000.0f, 3000.0f}) {
    auto t = NewTrack(40, kC1);
    AddPoint(*t, {x, -1000});
    AddPoint(*t, {x, -2000});
    list.push_back(std::move(t));
  }
  Select(*w, 0);
  QLineEdit* e = Field("SE_Breite1")->Edit();
  e->setFocus();
  QApplication::processEvents();
  e->selectAll();
  QTest::keyClicks(e, "0.5");
  const size_t before = UndoSteps(*w);
  // The selection changes while the width field still has the focus. The field must refill from
  // the new track, 40 units shown as 0.40, and further typing must go to that track.
  Select(*w, 1);  // the selection changes while the field still has the focus
  EXPECT_EQ(e->text(), "0.40") << "the field shows the second track";
  e->selectAll();
  QTest::keyClicks(e, "0.7");
  EXPECT_EQ(list[1]->Width, 70) << "the field now belongs to the second track";
  EXPECT_EQ(list[0]->Width, 50) << "the first one keeps what it got";
  EXPECT_EQ(UndoSteps(*w), before + 1) << "the second track's edit is a step of its own";
}

TEST_F(PropertiesPanel, BoardPageResizesAndRenamesAndSurvivesSaving) {
  auto w = StartShown();
  EXPECT_EQ(Heading(), "Board");
  // 100 x 80 mm becomes 10000 x 8000 units, and the area becomes 8000 mm², or 0.8 dm².
  Type("SE_BoardX", "100");
  Type("SE_BoardY", "80");
  QLineEdit* name = Field<QLineEdit>("E_Board");
  name->setFocus();
  name->selectAll();
  // The trailing space is typed on purpose: the tab shows the name without it.
  QTest::keyClicks(name, "Main ");
  panel->window()->findChild<QWidget*>("PaintBox1")->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(w->Projekt().working.SizeX, 10000);
  EXPECT_EQ(w->Projekt().working.SizeY, 8000);
  EXPECT_EQ(Field<QLabel>("L_DM2")->text(), "0.8 dm²");
  EXPECT_EQ(w->findChild<QTabBar*>("TabSet")->tabText(0), "Main");
  EXPECT_TRUE(w->Projekt().modified);
  QCheckBox* inner = Field<QCheckBox>("CB_InnerLayer");
  // Ticking the inner layer box sets InnerLayers and shows the inner layer buttons in the window.
  inner->click();
  EXPECT_EQ(w->Projekt().working.InnerLayers, 1);
  EXPECT_TRUE(w->findChild<QWidget*>("RB_I1")->isVisibleTo(w.get())) << "the layer buttons follow";

  const QString path = Path("board.tfl");
  files.push_back(path);
  ASSERT_TRUE(w->Save());
  TProjekt again;
  // Reads the saved file back into a separate project, so the checks see what was written, not the
  // window's copy.
  ASSERT_TRUE(ReadLayout(path.toStdString(), again, ReadMode::kOpen).ok);
  EXPECT_EQ(again.boards[0].rec.SizeX, 10000);
  EXPECT_EQ(again.boards[0].rec.SizeY, 8000);
  EXPECT_EQ(again.boards[0].rec.InnerLayers, 1);
  EXPECT_EQ(again.boards[0].Name(), "Main");
}

// A large board and the objects far out on it show their real sizes and positions, and typing
// them back keeps them.
TEST_F(PropertiesPanel, LargeBoardsAreShownAsTheyAre) {
  auto w = StartShown();
  w->Projekt().working.SizeX = 92400;
  w->Projekt().working.SizeY = 57200;
  w->Projekt().Objects().push_back(NewPad({80000, -50000}, kC1, kShapeRound, 90, 30));
  w->BoardChanged();
  EXPECT_DOUBLE_EQ(Field("SE_BoardX")->Value(), 924.0);
  EXPECT_DOUBLE_EQ(Field("SE_BoardY")->Value(), 572.0);
  // The board width accepts values beyond the old 924 mm: 1200 mm becomes 120000 units.
  Type("SE_BoardX", "1200");
  EXPECT_EQ(w->Projekt().working.SizeX, 120000);
  Select(*w, 0);
  EXPECT_DOUBLE_EQ(Field("SE_LA_X")->Value(), 800.0);
  EXPECT_DOUBLE_EQ(Field("SE_LA_Y")->Value(), 500.0);
  Type("SE_LA_X", "900");
  EXPECT_EQ(w->Projekt().Objects()[0]->Pos.x, 90000);
}

TEST_F(PropertiesPanel, ObjectEditsSurviveSaving) {
  auto w = StartShown();
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewCircle({4000, -4000}, 120, 80, kC1));
  Select(*w, 0);
  // A 3 mm diameter keeps the 40-unit ring width: Size1 170 + Size2 130 = 300, and 170 - 130 = 40.
  Type("SE_Durchmesser", "3");
  Field<QSpinBox>("SE_StopWinkel")->setValue(90);
  Field<QCheckBox>("CB_Fuellung")->click();
  EXPECT_TRUE(Field<QLabel>("L_Fuellung")->isVisible());
  const QString path = Path("circle.tfl");
  files.push_back(path);
  ASSERT_TRUE(w->Save());
  TProjekt again;
  ASSERT_TRUE(ReadLayout(path.toStdString(), again, ReadMode::kOpen).ok);
  const TObjekt& c = *again.boards[0].rec.Objects[0];
  EXPECT_EQ(c.Size1, 170);
  EXPECT_EQ(c.Size2, 130);
  // The stop angle of 90 set above is what is stored in Width.
  EXPECT_EQ(c.Width, 90);
  EXPECT_EQ(c.Filled, 1);
}

TEST_F(PropertiesPanel, ChineseHeadingsAndCaptions) {
  auto w = StartShown(0);
  EXPECT_EQ(Heading(), "印刷板");
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewZone(50, kC2));
  Select(*w, 0);
  EXPECT_EQ(Heading(), "多边形");
  EXPECT_EQ(Field<QCheckBox>("CB_Hatch")->text(), "栅格铺铜");
}

TEST_F(PropertiesPanel, SpokeButtonsShowTheTurnedPad) {
  auto w = StartShown();
  BoardSettings& b = w->Projekt().working;
  b.ActiveLayer = kC1;
  // Spoke buttons only apply when the active layer C1 has a ground plane, so both are set before
  // selecting the pad.
  b.GroundPlaneLayers[kC1 - 1] = 1;
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({1000, -2000}, kC1, kShapeSquare, 90, 30));
  // The pad is turned by 90 degrees, so the buttons show its spokes turned: stored spoke bit 1
  // appears on the right-hand button, SB_TH3.
  RotateObject(*list[0], list[0]->Pos, 90);
  list[0]->Spokes = 1;
  list[0]->Option1 = 1;
  list[0]->Param = 100;
  list[0]->Clearance = 40;
  Select(*w, 0);
  EXPECT_TRUE(Field<QCheckBox>("CB_ThermalPad")->isEnabled());
  EXPECT_TRUE(Field<QWidget>("Panel_TH")->isVisible());
  EXPECT_TRUE(Field<QToolButton>("SB_TH3")->isChecked()) << "the top spoke of the turned pad points right";
  EXPECT_FALSE(Field<QToolButton>("SB_TH1")->isChecked());
  const size_t before = UndoSteps(*w);
  Field<QToolButton>("SB_TH1")->click();
  // Clicking the top button adds bit 64, the pad's own left spoke, to the existing bit 1 as one
  // undo step.
  EXPECT_EQ(list[0]->Spokes, 1 | 64) << "the top button is the pad's left spoke";
  EXPECT_EQ(UndoSteps(*w), before + 1);
  EXPECT_EQ(Field<QLabel>("L_THWidth")->text(), "0.6 mm");
}

}  // namespace
}  // namespace tf::app::test

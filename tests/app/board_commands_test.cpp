// The window's commands that hand the shown board to the connectivity and output code.
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "app/canvas_widgets.h"
#include "app_fixture.h"
#include "connect/connections.h"
#include "model/geometry.h"

namespace tf::app::test {
namespace {

// FillBoard pushes objects straight into the object list, so the indices are fixed: pads 0 and 1,
// track 2, pads 3 and 4.
class BoardCommands : public AppTest {
 protected:
  // Two C1 pads joined by a track and connected (routed), two C1 pads connected but not routed.
  void FillBoard(TForm1& w) {
    ObjectList& list = w.Projekt().Objects();
    auto pad = [&](TFloatPoint c) -> TObjekt& {
      list.push_back(NewPad(c, kC1, kShapeRound, 80, 30));
      return *list.back();
    };
    TObjekt& a = pad({1000, -1000});
    TObjekt& b = pad({3000, -1000});
    auto t = NewTrack(40, kC1);
    AddPoint(*t, {1000, -1000});
    AddPoint(*t, {3000, -1000});
    list.push_back(std::move(t));
    TObjekt& c = pad({1000, -3000});
    TObjekt& d = pad({3000, -3000});
    // Both pairs are connected, but only a and b also have a track between them. That makes a-b
    // the routed connection and c-d the unrouted one.
    Connect(a, b);
    Connect(c, d);
  }
  // Returns the whole file as Latin-1 text, or an empty string when the file cannot be opened.
  QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
};

TEST_F(BoardCommands, ClearConnectionsRemovesRoutedOnesAndReports) {
  WriteLanguage(1);
  auto w = Start();
  FillBoard(*w);
  const size_t undoBefore = w->Projekt().ShownBoard().undo.size();
  w->RunCommand("ClearConnections");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Information);
  EXPECT_EQ(shown[0].caption, "Traceforge");
  EXPECT_EQ(shown[0].text, "1 connections (rubberbands) removed.\n1 connections (rubberbands) remaining.");
  const ObjectList& list = w->Projekt().Objects();
  // Pad a at index 0 has lost its routed connection, while pad c at index 3 keeps its unrouted
  // one.
  EXPECT_TRUE(list[0]->ConnectionList.empty());
  EXPECT_EQ(list[3]->ConnectionList.size(), 1u);
  EXPECT_EQ(w->Projekt().ShownBoard().undo.size(), undoBefore + 1) << "one undo step";
  EXPECT_TRUE(w->Projekt().modified);
}

TEST_F(BoardCommands, GroundPlaneMenuTogglesOnCopperLayersOnly) {
  auto w = Start();
  // The status-bar button mirrors the ground-plane flag of the active layer, so its checked state
  // follows each toggle.
  auto* button = w->findChild<QToolButton*>("SB_AutoMasse");
  ASSERT_NE(button, nullptr);
  BoardSettings& s = w->Projekt().working;
  s.ActiveLayer = kC1;
  w->RunCommand("GroundPlane");
  // GroundPlaneLayers is indexed from 0 while layer numbers start at 1, hence kC1 - 1.
  EXPECT_EQ(s.GroundPlaneLayers[kC1 - 1], 1);
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(w->Projekt().modified);
  w->RunCommand("GroundPlane");
  EXPECT_EQ(s.GroundPlaneLayers[kC1 - 1], 0);
  EXPECT_FALSE(button->isChecked());

  // On S1 the command changes no entry at all, and both the button and the menu action end up
  // disabled.
  w->RunCommand("ActiveLayer", kS1);
  w->RunCommand("GroundPlane");
  EXPECT_EQ(s.GroundPlaneLayers, (std::array<uint8_t, kLayerCount>{}));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(w->Action("M_AutoMasse")->isEnabled());
}

TEST_F(BoardCommands, TestProbeSelectsTheNetUnderTheMouse) {
  auto w = Start();
  FillBoard(*w);
  w->SelectTool(8);
  ObjectList& list = w->Projekt().Objects();
  // A selection is set beforehand so the test shows that the probe replaces it rather than adding
  // to it.
  list[3]->Selected = 1;  // the probe starts from nothing selected
  // The board point of the first pad, in canvas pixels.
  const IntPoint c = BoardToClient(w->View(), {1000, -1000});
  auto* canvas = w->findChild<QWidget*>("PaintBox1");
  ASSERT_NE(canvas, nullptr);
  // The scroll positions are added to the client point because the canvas widget takes events in
  // its own content coordinates.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(c.x + w->View().hpos, c.y + w->View().vpos),
                    canvas->mapToGlobal(QPointF(0, 0)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &press);
  std::vector<int> selected;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Selected) selected.push_back(int(i));
  EXPECT_EQ(selected, (std::vector<int>{0, 1, 2})) << "pad, partner pad and the track between them";
}

TEST_F(BoardCommands, MouseMoveShowsTheReadoutAndTheRulerMarkers) {
  auto w = Start();
  // The readout is measured from OriginX: with this origin, board x 2500 reads as 20 mm.
  w->Projekt().working.OriginX = 500 * 1000;  // readout relative to the origin
  auto* canvas = w->findChild<QWidget*>("PaintBox1");
  const IntPoint c = BoardToClient(w->View(), {2500, -1250});
  QMouseEvent move(QEvent::MouseMove, QPointF(c.x + w->View().hpos, c.y + w->View().vpos),
                   canvas->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &move);
  EXPECT_EQ(w->findChild<QLabel*>("L_X")->text(), "20 mm");
  // Board y -1250 is shown as a positive 12.5 mm.
  EXPECT_EQ(w->findChild<QLabel*>("L_Y")->text(), "12.5 mm");
  auto* h = w->findChild<RulerStrip*>("HPanel");
  auto* v = w->findChild<RulerStrip*>("VPanel");
  // The ruler markers are in client pixels, without the scroll offsets that the mouse event
  // needed.
  EXPECT_EQ(h->Marker(), c.x);
  EXPECT_EQ(v->Marker(), c.y);
}

TEST_F(BoardCommands, ExportsWithNothingToWriteWarnAndWriteNothing) {
  WriteLanguage(1);
  auto w = Start();
  struct Case {
    const char* command;
    const char* text;
  };
  const Case cases[] = {
      {"IsolationMilling", "There are no milling-elements on the selected layer."},
      {"OutlineMilling", "No elements for the PCB outline available."},
  };
  for (const Case& c : cases) {
    shown.clear();
    // The file dialog gets a name so the test can check that no file appears under it.
    files = {Path("never.plt")};
    // Wrapping the name in std::string compares the text; comparing the two char pointers would
    // compare addresses.
    if (c.command == std::string("IsolationMilling")) AnswerDialogs({[](QDialog*) { return true; }});  // asks first
    w->RunCommand(c.command);
    ASSERT_EQ(shown.size(), 1u) << c.command;
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].text, c.text);
    // Each warning must come without a file being written, even though the dialog supplied a name.
    EXPECT_FALSE(QFile::exists(Path("never.plt")));
  }
}

}  // namespace
}  // namespace tf::app::test

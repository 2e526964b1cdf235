// Real mouse events sent to the drawing area: drawing a track, placing a pad, selecting and
// dragging, paste placing, and the menus of the right button.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "app/canvas_fixture.h"
#include "model/geometry.h"
#include "text/text_dialog.h"

namespace tf::app::test {
namespace {

class CanvasMouse : public CanvasTest {};

TEST_F(CanvasMouse, DrawATrackAndPlaceAPad) {
  auto w = StartOnBoard();
  const double g = w->Projekt().working.GridStep;
  // Tool 1 draws a track: each left click adds a point at the clicked grid point, and a right
  // click ends the figure.
  w->SelectTool(1);
  Click(At(*w, float(10 * g), float(-10 * g)));
  Click(At(*w, float(30 * g), float(-10 * g)));
  // The right click ends the track after its two points and adds no point itself, as the point
  // count of 2 below shows.
  Click(At(*w, 0, 0), Qt::RightButton);
  // Positions are built as multiples of the grid step g, so every click already lies on a grid
  // point and the expected coordinates need no rounding.
  ObjectList& list = w->Projekt().Objects();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->Kind, kTrack);
  ASSERT_EQ(list[0]->Points.size(), 2u);
  EXPECT_FLOAT_EQ(list[0]->Points[1].x, float(30 * g));
  EXPECT_EQ(w->ToolMode(), 1);  // the tool stays after a figure
  Click(At(*w, 0, 0), Qt::RightButton);
  EXPECT_EQ(w->ToolMode(), 0);  // and leaves when nothing is drawn

  // With tool 2 a single left click places a pad, with its position at the clicked grid point.
  w->SelectTool(2);
  Click(At(*w, float(20 * g), float(-20 * g)));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->Kind, kPad);
  EXPECT_FLOAT_EQ(list[1]->Pos.y, float(-20 * g));
  // Placing the pad made an undo step, so one Undo removes the pad and leaves the track.
  EXPECT_TRUE(w->Action("Undo")->isEnabled());
  w->RunCommand("Undo");
  EXPECT_EQ(w->Projekt().Objects().size(), 1u);
}

TEST_F(CanvasMouse, SelectAndDragAndUndo) {
  auto w = StartOnBoard();
  const double g = w->Projekt().working.GridStep;
  ObjectList& list = w->Projekt().Objects();
  // The pad is pushed straight into the list, so BoardChanged must follow before the window can
  // hit it.
  list.push_back(NewPad({float(10 * g), float(-10 * g)}, kC2, kShapeRound, 80, 30));
  w->BoardChanged();
  w->SelectTool(0);
  // In tool 0 a click on the pad centre selects it, and a selection enables the Kopieren1 item.
  Click(At(*w, float(10 * g), float(-10 * g)));
  EXPECT_TRUE(list[0]->Selected);
  EXPECT_TRUE(w->Action("Kopieren1")->isEnabled());
  // The drag moves the pad by the same 3 and -2 grid steps as the mouse: from (10g, -10g) to (13g,
  // -12g).
  Drag(At(*w, float(10 * g), float(-10 * g)), At(*w, float(13 * g), float(-12 * g)));
  EXPECT_FLOAT_EQ(list[0]->Pos.x, float(13 * g));
  EXPECT_FLOAT_EQ(list[0]->Pos.y, float(-12 * g));
  // The whole drag is one undo step, so a single Undo puts the pad back at x = 10g.
  w->RunCommand("Undo");
  EXPECT_FLOAT_EQ(w->Projekt().Objects()[0]->Pos.x, float(10 * g));
  // A click on the empty board deselects; a frame selects again.
  Click(At(*w, float(40 * g), float(-40 * g)));
  EXPECT_FALSE(w->Projekt().Objects()[0]->Selected);
  // A frame from (5g, -5g) to (15g, -15g) encloses the pad at (10g, -10g).
  Drag(At(*w, float(5 * g), float(-5 * g)), At(*w, float(15 * g), float(-15 * g)));
  EXPECT_TRUE(w->Projekt().Objects()[0]->Selected);
}

// Shift catches a point near the cursor even between grid points: an 0805 pad centre at 33.66 mm
// lies 0.63 mm from the nearest point of the 1.27 mm grid.
TEST_F(CanvasMouse, ShiftCatchesOffGridPointsNearTheCursor) {
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  auto w = StartOnBoard();
  // The numbers below rely on the 127-unit grid, so the test stops if the default step differs.
  ASSERT_EQ(w->Projekt().working.GridStep, 127);
  ObjectList& list = w->Projekt().Objects();
  // list[0] is the SMD pad at (3366, -2540); list[1] is a round pad on the grid at (1270, -1270),
  // that is 10 × 127.
  list.push_back(NewSmdPad({3366, -2540}, 120, kC2, 140));
  list.push_back(NewPad({1270, -1270}, kC2, kShapeRound, 80, 30));
  w->BoardChanged();

  w->SelectTool(1);  // a track starts on the pad centre
  // The cursor at (3380, -2550) lies 14 and 10 units off the pad centre; without Shift the grid
  // would give (3429, -2540), because 3380 is 49 from 27 × 127 and 78 from 26 × 127.
  Mouse(QEvent::MouseMove, At(*w, 3380, -2550), Qt::NoButton, Qt::NoButton, shift);
  // Shift is held on the move, the press and the release, so every event carries it.
  Mouse(QEvent::MouseButtonPress, At(*w, 3380, -2550), Qt::LeftButton, Qt::LeftButton, shift);
  Mouse(QEvent::MouseButtonRelease, At(*w, 3380, -2550), Qt::LeftButton, Qt::NoButton, shift);
  // The second point (5080, -2540) is 40 × 127 and -20 × 127, so it lies on the grid and needs no
  // Shift.
  Click(At(*w, 5080, -2540));
  Click(At(*w, 0, 0), Qt::RightButton);
  ASSERT_EQ(list.size(), 3u);
  // The track is list[2], after the two pads, and its first point is the exact pad centre, not a
  // grid point.
  EXPECT_EQ(list[2]->Points[0], (TFloatPoint{3366, -2540}));

  w->SelectTool(2);  // a pad placed on it
  // (3340, -2520) lies 26 and 20 units off the centre and is still caught.
  Mouse(QEvent::MouseMove, At(*w, 3340, -2520), Qt::NoButton, Qt::NoButton, shift);
  Mouse(QEvent::MouseButtonPress, At(*w, 3340, -2520), Qt::LeftButton, Qt::LeftButton, shift);
  Mouse(QEvent::MouseButtonRelease, At(*w, 3340, -2520), Qt::LeftButton, Qt::NoButton, shift);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[3]->Pos, (TFloatPoint{3366, -2540}));
  // Undo removes the pad placed here, so the list again holds three objects for the move below.
  w->RunCommand("Undo");

  w->SelectTool(0);  // a pad moved onto it
  Click(At(*w, 1270, -1270));
  ASSERT_TRUE(list[1]->Selected);
  // The press carries no Shift; holding it only on the moves and the release is enough for the
  // catch.
  Mouse(QEvent::MouseButtonPress, At(*w, 1270, -1270), Qt::LeftButton, Qt::LeftButton);
  // The path passes a point in between and ends at (3390, -2560), 24 and 20 units from the SMD pad
  // centre.
  for (QPoint p : {At(*w, 1270, -1270), At(*w, 2500, -2000), At(*w, 3390, -2560)})
    Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, shift);
  Mouse(QEvent::MouseButtonRelease, At(*w, 3390, -2560), Qt::LeftButton, Qt::NoButton, shift);
  // The dragged pad ends on the caught centre, not on a grid point.
  EXPECT_EQ(w->Projekt().Objects()[1]->Pos, (TFloatPoint{3366, -2540}));
}

TEST_F(CanvasMouse, PastePlacesTheClipboardWhereTheMouseClicks) {
  auto w = StartOnBoard();
  const double g = w->Projekt().working.GridStep;
  ObjectList& list = w->Projekt().Objects();
  list.push_back(NewPad({float(10 * g), float(-10 * g)}, kC2, kShapeRound, 80, 30));
  // Selected is set directly, so Copy has something to take without a click.
  list[0]->Selected = 1;
  w->BoardChanged();
  w->RunCommand("Copy");
  // Paste switches to tool mode 12 and clears the selection until the placing click.
  w->RunCommand("Paste");
  EXPECT_EQ(w->ToolMode(), 12);
  EXPECT_FALSE(list[0]->Selected);
  const QPoint target = At(*w, float(30 * g), float(-20 * g));
  // A move comes before the click, as a real mouse would send it.
  Mouse(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton);
  Click(target);
  ASSERT_EQ(w->Projekt().Objects().size(), 2u);
  // The copy's position is the clicked point; the copy is selected and the tool returns to 0.
  EXPECT_FLOAT_EQ(w->Projekt().Objects()[1]->Pos.x, float(30 * g));
  EXPECT_TRUE(w->Projekt().Objects()[1]->Selected);
  EXPECT_EQ(w->ToolMode(), 0);
  // Duplicate: the same with a copy of the selection.
  w->RunCommand("Duplicate");
  EXPECT_EQ(w->ToolMode(), 12);
  // The placing click adds the duplicate as the third object.
  Click(At(*w, float(50 * g), float(-20 * g)));
  EXPECT_EQ(w->Projekt().Objects().size(), 3u);
}

TEST_F(CanvasMouse, EscapeAndBoardSwitchLeaveNoHalfMadeFigure) {
  auto w = StartOnBoard();
  const double g = w->Projekt().working.GridStep;
  w->SelectTool(5);  // zone
  Click(At(*w, float(10 * g), float(-10 * g)));
  Click(At(*w, float(20 * g), float(-10 * g)));
  ASSERT_EQ(w->Projekt().Objects().size(), 1u);
  // Escape is sent to the canvas widget; it leaves the tool and drops the unfinished zone.
  QTest::keyClick(canvas, Qt::Key_Escape);
  EXPECT_EQ(w->ToolMode(), 0);
  EXPECT_TRUE(w->Projekt().Objects().empty()) << "a zone of two points is no zone";

  w->SelectTool(1);
  Click(At(*w, float(10 * g), float(-10 * g)));
  Click(At(*w, float(20 * g), float(-10 * g)));
  // The board switch comes while a track of two points is still being drawn on board 0.
  w->RunCommand("NewBoard");
  // The track stays on the board it was drawn on, finished.
  EXPECT_EQ(w->Projekt().boards[0].rec.Objects.size(), 1u);
  EXPECT_TRUE(w->Projekt().Objects().empty());
  Click(At(*w, float(10 * g), float(-10 * g)));  // a new figure on the new board
  Click(At(*w, float(20 * g), float(-20 * g)));
  // The track tool is still active after the switch, so these clicks and the right click make one
  // track on the new board.
  Click(At(*w, 0, 0), Qt::RightButton);
  EXPECT_EQ(w->Projekt().Objects().size(), 1u);
}

TEST_F(CanvasMouse, DoubleClickEditsATextWithOneUndoStep) {
  auto w = StartOnBoard();
  TextDialogValues v;
  v.text = "OLD";
  TextNumbering n;
  // CreateText builds the text from strokes; the first point of its first stroke is a spot where
  // the click hits the text.
  CreateText(w->Projekt().Objects(), {2000, -3000}, v, n, {kC2, 0});
  w->BoardChanged();
  w->SelectTool(0);
  // Counted after the text is made, so only the edit itself is measured.
  const size_t undo = w->Projekt().ShownBoard().undo.size();
  const TFloatPoint onStroke = w->Projekt().Objects()[0]->Strokes.at(0)->Points.at(0);
  const QPoint at = At(*w, onStroke.x, onStroke.y);
  // The next dialog, the one the double click opens, gets "NEW" typed into its E_Text field and is
  // accepted.
  AcceptNextDialog([](QDialog* d) { d->findChild<QLineEdit*>("E_Text")->setText("NEW"); });
  // The order is press, release, double click, release, which is how Qt delivers a real double
  // click; the canvas also sees the first single click.
  Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(w->Projekt().Objects()[0]->Text, "NEW");
  // Opening the dialog and changing the text leave exactly one undo step.
  EXPECT_EQ(w->Projekt().ShownBoard().undo.size(), undo + 1);
}

TEST_F(CanvasMouse, RightButtonOpensTheContextMenuWithTheNameAndTheNodeMenu) {
  auto w = StartOnBoard();
  const double g = w->Projekt().working.GridStep;
  auto t = NewTrack(50, kC2);
  t->Points = {{float(10 * g), float(-10 * g)}, {float(20 * g), float(-10 * g)}, {float(30 * g), float(-10 * g)}};
  t->Name = "GND";
  w->Projekt().Objects().push_back(std::move(t));
  w->BoardChanged();
  w->SelectTool(0);
  // At 15g the click hits the first segment between two nodes, and the general popup opens.
  Click(At(*w, float(15 * g), float(-10 * g)), Qt::RightButton);
  QMenu* popup = w->Menu("PopupMenu");
  ASSERT_TRUE(popup->isVisible());
  // The action's text ends with the name of the track under the click.
  EXPECT_TRUE(w->Action("MarkiereNamen1")->text().endsWith("GND"));
  popup->hide();
  // At 20g the click lands on the middle node, so the node menu opens instead.
  Click(At(*w, float(20 * g), float(-10 * g)), Qt::RightButton);
  QMenu* nodes = w->Menu("KnotenPopup");
  ASSERT_TRUE(nodes->isVisible());
  // On a track of three nodes both node items are enabled.
  EXPECT_TRUE(w->Action("Knotenentfernen1")->isEnabled());
  EXPECT_TRUE(w->Action("Trennen1")->isEnabled());
  nodes->hide();
}

TEST_F(CanvasMouse, NodeMenuCommandsWorkOnTheRightClickedNode) {
  auto w = StartOnBoard();
  const double g = w->Projekt().working.GridStep;
  auto t = NewTrack(50, kC2);
  t->Points = {{float(10 * g), float(-10 * g)}, {float(20 * g), float(-10 * g)}, {float(30 * g), float(-10 * g)}};
  t->Selected = 1;
  w->Projekt().Objects().push_back(std::move(t));
  w->BoardChanged();
  const size_t steps = w->Projekt().ShownBoard().undo.size();
  // The right click on the middle node sets the node for the commands; the menu is only shown, so
  // it is hidden and the action is triggered directly.
  Click(At(*w, float(20 * g), float(-10 * g)), Qt::RightButton);
  w->Menu("KnotenPopup")->hide();
  w->Action("Trennen1")->trigger();
  const ObjectList& list = w->Projekt().Objects();
  // Trennen1 leaves two tracks: the first keeps two points, and the second starts at the old end
  // point (30g, -10g).
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Points.size(), 2u);
  EXPECT_EQ(list[1]->Points.front(), (TFloatPoint{float(30 * g), float(-10 * g)}));
  // The split counts as one undo step.
  EXPECT_EQ(w->Projekt().ShownBoard().undo.size(), steps + 1);
  // On a two-point track the remove item is off.
  Click(At(*w, float(10 * g), float(-10 * g)), Qt::RightButton);
  w->Menu("KnotenPopup")->hide();
  EXPECT_FALSE(w->Action("Knotenentfernen1")->isEnabled());
  // NeuerKnoten1 adds a node to the two-point track, which then has three.
  w->Action("NeuerKnoten1")->trigger();
  EXPECT_EQ(list[0]->Points.size(), 3u);
}

}  // namespace
}  // namespace tf::app::test

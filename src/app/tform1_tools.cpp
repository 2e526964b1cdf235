// The drawing area's mouse pipeline: Qt events become tool events for the active tool, and what
// the tool reports (changes, overlay, menus, hints, readout) is carried out here. The tools
// themselves live in the core; this file only converts and refreshes.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>

#include "app/canvas_widgets.h"
#include "app/dialogs/auto_router_dialog.h"
#include "app/icons.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "edit/tools/paste_tool.h"
#include "edit/tools/polyline_tool.h"
#include "model/clipboard.h"
#include "model/selection.h"
#include "view/coordinate_readout.h"
#include "view/overlay_painter.h"
#include "view/rulers.h"
#include "view/view_mapping.h"

namespace tf::app {

namespace {

// Maps the single button that caused a press or release to the tool's button code. Extra buttons
// such as the side buttons become kNoButton, so tools see them as no button at all.
int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return kNoButton;
  }
}

// Builds the tools' bit set of held buttons from Qt's flags, one bit per known button. Extra
// buttons are dropped, so with only the left button held the result is kLeftButton alone.
int ButtonsOf(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
         (b & Qt::MiddleButton ? kMiddleButton : 0);
}

// Only Shift, Ctrl and Alt are passed on; keypad and meta flags never reach the tools.
Modifiers ModifiersOf(Qt::KeyboardModifiers m) {
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

// Tools whose readout shows the grid point (unless Ctrl); the others show the plain board point.
bool ReadoutSnaps(int mode) {
  return mode != kToolEdit && mode != kToolZoom && mode != kToolTest && mode != kToolConnect && mode != kToolAutoroute;
}

}  // namespace

// Tools are created on first use and then kept in tools_, so a tool keeps its own state while
// other tools are active. The mode is clamped to 0..15, so an out-of-range mode reaches tool 0 or
// tool 15 instead of indexing past the array.
Tool& TForm1::ActiveTool() {
  const size_t i = size_t(std::clamp(toolMode_, 0, 15));
  if (!tools_[i]) tools_[i] = MakeTool(int(i));
  return *tools_[i];
}

// Gives null when no board is shown, so callers need no Shown() check of their own.
TObjekt* TForm1::DrawnFigure() {
  return project_.Shown() ? ActiveTool().DrawnFigure() : nullptr;
}

// Rebuilt for each event. toolValues_ is refreshed from the current values every time. While a
// router dialog exists, its width and clearance replace the route values, so a route uses what the
// dialog shows.
ToolContext TForm1::MakeToolContext() {
  toolValues_ = CurrentToolValues();
  EditorSwitches sw;
  sw.virtualNodes = settings_.options.VirtuelleKnoten;
  sw.mil = settings_.options.MIL;
  sw.autoMirrorText = settings_.options.AutoSpiegeln;
  if (router_) {
    toolValues_.routeWidth = router_->WidthUnits();
    toolValues_.routeClearance = router_->ClearanceUnits();
  }
  ToolContext ctx{project_, clipboard_, toolValues_, view_, pickIndex_, sw, &textValues_, &numbering_};
  ctx.route = &routeCallbacks_;
  return ctx;
}

// Tools get client coordinates: the content point minus the scroll offsets. Example: content (500,
// 300) with hpos 200 and vpos 100 gives client (300, 200). MoveCursorTo does the reverse.
ToolEvent TForm1::ToolEventOf(QPoint content, int button, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const {
  return MakeToolEvent(view_, project_.working, {content.x() - view_.hpos, content.y() - view_.vpos}, button,
                       ButtonsOf(buttons), ModifiersOf(mods));
}

// The hover name is cleared before the output is applied, so it vanishes unless the cancelled tool
// reports a new one.
void TForm1::CancelTool() {
  if (!project_.Shown()) return;
  ToolContext ctx = MakeToolContext();
  ToolOutput out;
  ActiveTool().Cancel(ctx, out);
  nameLabel_.clear();
  ApplyToolOutput(out);
}

void TForm1::ToolPress(QMouseEvent* e) {
  if (!project_.Shown()) return;
  const QPoint content = e->position().toPoint();
  // Every press, the middle one too, is kept in contextPos_, the same field the 0 key fills before
  // OriginClick.
  contextPos_ = content;
  if (e->button() == Qt::MiddleButton) {
    // A middle press only starts panning. Pan measures each later move from this global point, and
    // the tool never sees the press.
    panStart_ = e->globalPosition().toPoint();
    return;
  }
  // A right press while the left button is held belongs to the drag in progress.
  if (e->button() == Qt::RightButton && (e->buttons() & Qt::LeftButton)) return;
  ToolContext ctx = MakeToolContext();
  ToolOutput out;
  ActiveTool().Press(ctx, ToolEventOf(content, ButtonOf(e->button()), e->buttons(), e->modifiers()), out);
  // Only a press passes the global position, which is where a menu requested by the tool opens.
  ApplyToolOutput(out, e->globalPosition().toPoint());
}

void TForm1::ToolMove(QMouseEvent* e) {
  if (!project_.Shown()) return;
  canvas_->setFocus();  // keys reach the drawing area while the mouse is over it
  const QPoint content = e->position().toPoint();
  // Kept for the overlay's crosshair and name label and for RefreshToolAtMouse, which replays a
  // move at this point.
  mouseContent_ = content;
  if (e->buttons() & Qt::MiddleButton) {
    Pan(e->globalPosition().toPoint());
    return;
  }
  ToolContext ctx = MakeToolContext();
  ToolOutput out;
  const ToolEvent te = ToolEventOf(content, kNoButton, e->buttons(), e->modifiers());
  ActiveTool().Move(ctx, te, out);
  // When the tool reports no readout of its own, the mouse position is shown. Snapping tools show
  // the grid point unless Ctrl is held; all other cases show the exact board point.
  if (!out.hasReadout) {
    out.readoutValue = ReadoutSnaps(toolMode_) && !te.mods.ctrl ? te.grid : te.board;
    out.hasReadout = true;
    out.readout = ReadoutKind::Position;
  }
  ApplyToolOutput(out);
  // Ruler markers follow only position readouts; deltas and angles leave them where they were.
  if (out.readout == ReadoutKind::Position) ShowRulerMarkers(out.readoutValue);
  // With Fadenkreuz on, the overlay is repainted on every move so the crosshair follows the mouse.
  if (settings_.options.Fadenkreuz) canvas_->UpdateOverlay();
  // Dragging with the left button held lets AutoScroll move the view near the viewport edge.
  if (e->buttons() & Qt::LeftButton) AutoScroll(content);
}

void TForm1::ToolRelease(QMouseEvent* e) {
  // A middle release only ends the pan. Pan keeps no state but panStart_, so nothing needs
  // undoing.
  if (!project_.Shown() || e->button() == Qt::MiddleButton) return;
  ToolContext ctx = MakeToolContext();
  ToolOutput out;
  ActiveTool().Release(ctx, ToolEventOf(e->position().toPoint(), ButtonOf(e->button()), e->buttons(), e->modifiers()),
                       out);
  ApplyToolOutput(out);
  // After a release in any mode but kToolConnect, command states are recomputed, as a click or a
  // frame may have changed the selection.
  if (toolMode_ != kToolConnect) UpdateCommandStates();
}

void TForm1::ToolDoubleClick(QMouseEvent* e) {
  // Only left double clicks reach the tool, and the event always carries kLeftButton.
  if (!project_.Shown() || e->button() != Qt::LeftButton) return;
  ToolContext ctx = MakeToolContext();
  ToolOutput out;
  ActiveTool().DoubleClick(ctx, ToolEventOf(e->position().toPoint(), kLeftButton, e->buttons(), e->modifiers()), out);
  ApplyToolOutput(out);
}

bool TForm1::ToolKey(int key) {
  if (!project_.Shown()) return false;
  ToolContext ctx = MakeToolContext();
  ToolOutput out;
  // The result tells the caller whether the tool used the key. HandleShortcutKey relies on it so
  // that Delete goes to the tool before the delete command.
  const bool taken = ActiveTool().Key(ctx, key, out);
  ApplyToolOutput(out);
  return taken;
}

// Board and selection changes and the view refresh come first, then hint, readout, name and
// overlay. Menus, text dialogs, the tool switch and the cursor move come last, after everything
// the current tool reported has been shown.
void TForm1::ApplyToolOutput(const ToolOutput& out, QPoint globalPos) {
  if (out.boardChanged) BoardChanged();
  if (out.selectionChanged) AfterSelectionChange();
  if (out.zoomChanged) {
    RefreshView();
    UpdateCommandStates();
  }
  if (!out.hintId.empty()) ShowToolHint(out.hintId);
  if (out.hasReadout) ShowReadout(out.readout, out.readoutValue);
  // The name is compared first, so the overlay is repainted only when the hovered name really
  // changes.
  if (out.nameLabel && QString::fromStdString(*out.nameLabel) != nameLabel_) {
    nameLabel_ = QString::fromStdString(*out.nameLabel);
    canvas_->UpdateOverlay();
  }
  // In the edit tool the cursor is set on every output: ProgramCursor(3) while the tool reports
  // nodeCursor, the arrow otherwise.
  if (toolMode_ == kToolEdit) canvas_->setCursor(out.nodeCursor ? ProgramCursor(3) : QCursor(Qt::ArrowCursor));
  if (out.overlayChanged) canvas_->UpdateOverlay();
  if (out.toolStatus && router_) router_->SetStatus(T(*out.toolStatus));
  if (out.menu != MenuRequest::None) OpenToolMenu(out, globalPos);
  if (out.editText >= 0) EditText(out.editText);
  if (out.openTextDialog) StartTextPlacing();
  if (out.textNotGenerated) TextNotGenerated();
  // The tool switch comes after the other steps, so the old tool's output is fully applied first.
  if (out.switchTool) SelectTool(*out.switchTool);
  if (out.cursorTo) MoveCursorTo(*out.cursorTo);
}

void TForm1::OpenToolMenu(const ToolOutput& out, QPoint globalPos) {
  const ObjectList& list = project_.Objects();
  if (out.menu == MenuRequest::Node) {
    // The object and node are stored in members because popup returns at once, and the menu's
    // actions run later.
    const TObjekt& o = *list[size_t(out.menuObject)];
    nodeMenuObject_ = out.menuObject;
    nodeMenuNode_ = out.menuNode;
    const size_t n = o.Points.size();
    // Removing a node needs a track of more than two points or a zone of more than three. A track
    // therefore keeps at least two points and a zone at least three.
    Action("Knotenentfernen1")->setEnabled((o.Kind == kTrack && n > 2) || (o.Kind == kZone && n > 3));
    // Splitting needs an inner node. On a track of 4 points only nodes 1 and 2 qualify: node 0
    // fails menuNode > 0, and node 3 fails 3 + 1 < 4.
    Action("Trennen1")->setEnabled(o.Kind == kTrack && out.menuNode > 0 && size_t(out.menuNode) + 1 < n);
    Menu("KnotenPopup")->popup(globalPos);
    return;
  }
  contextObject_ = out.menuObject;
  // An empty remembered name disables select-by-name, though its caption is still rebuilt from the
  // name.
  const std::string name = RememberedName(list, out.menuObject);
  QAction* byName = Action("MarkiereNamen1");
  byName->setText(T(SelectByNameCaption(name)));
  byName->setEnabled(!name.empty());
  Action("Eigenschaften1")->setChecked(propertiesPanel_->isVisible());
  // Command states are refreshed before popup, so the menu's entries match the current selection
  // and clipboard.
  UpdateCommandStates();
  Menu("PopupMenu")->popup(globalPos);
}

void TForm1::ShowToolHint(const std::string& id) {
  // The status-bar help is the long part of the hint; lines are shown side by side.
  QString text = T(id.c_str());
  // A leading '|' is dropped and each '\r' becomes two spaces, so "|A\rB" shows as "A  B". The
  // label is only set when the text differs.
  if (text.startsWith('|')) text.remove(0, 1);
  text.replace('\r', "  ");
  if (hintLabel_->text() != text) hintLabel_->setText(text);
}

void TForm1::ShowReadout(ReadoutKind kind, TFloatPoint value) {
  // Kind and value are kept so OriginMoved and SetUnitMil can show the same readout again after
  // the origin or unit changes.
  lastReadout_ = kind;
  lastReadoutValue_ = value;
  const IntPoint origin{project_.working.OriginX, project_.working.OriginY};
  Readout r;
  // Angle readouts truncate both components to int before formatting.
  if (kind == ReadoutKind::Angles)
    r = ArcReadout(int(value.x), int(value.y));
  else if (kind == ReadoutKind::Delta)
    // A move vector reads relative to the board's top-left corner, not to the origin.
    r = CoordinateReadout(RoundPoint(value), {0, 0}, settings_.options.MIL, ReadoutMode::Move);
  else
    r = CoordinateReadout(RoundPoint(value), origin, settings_.options.MIL, ReadoutMode::Position);
  coordX_->setText(QString::fromStdString(r.xText));
  coordY_->setText(QString::fromStdString(r.yText));
  if (auto* cap = findChild<QLabel*>("L_XCaption")) cap->setText(QString::fromStdString(r.xCaption));
  if (auto* cap = findChild<QLabel*>("L_YCaption")) cap->setText(QString::fromStdString(r.yCaption));
  if (auto* panel = findChild<QWidget*>("P_Koordinaten")) {
    // The panel's "red" property records the state last applied, so the style sheet is only
    // touched when that state changes. An empty style sheet returns the panel to its normal look.
    const bool red = panel->property("red").toBool();
    if (red != r.red) {
      panel->setProperty("red", r.red);
      panel->setStyleSheet(r.red ? "QFrame#P_Koordinaten { background: #c00000; } QLabel { color: white; }" : QString());
    }
  }
}

void TForm1::ShowRulerMarkers(TFloatPoint p) {
  const RulerMarkers m = RulerMarkerPositions(view_, p);
  // The marker offsets convert the view's position into each ruler widget's own coordinates.
  hRuler_->SetMarker(m.x - kHMarkerOffset);
  vRuler_->SetMarker(m.y - kVMarkerOffset);
}

void TForm1::PaintOverlay(QPainter& p) {
  if (!project_.Shown()) return;
  RenderJob job;
  job.board = &project_.working;
  job.objects = &project_.Objects();
  job.scheme = schemes_.Current();
  OverlayExtras x;
  const int active = project_.working.ActiveLayer;
  // The red pen is used on every active layer but C1 and C2.
  x.redPen = active != kC1 && active != kC2;
  x.viewport = QRect(view_.hpos, view_.vpos, view_.clientWidth, view_.clientHeight);
  // The mouse point is in viewport coordinates, as are the crosshair and name positions.
  const QPoint mouse = mouseContent_ - x.viewport.topLeft();
  const bool inside = canvas_->underMouse();
  // The crosshair is drawn only while the mouse is over the drawing area and the tool is neither
  // edit nor zoom.
  if (settings_.options.Fadenkreuz && inside && toolMode_ != kToolEdit && toolMode_ != kToolZoom) x.crosshair = mouse;
  if (!nameLabel_.isEmpty() && inside) {
    x.name = nameLabel_;
    const QFontMetrics fm(canvas_->font());
    // The label box is the text width plus 5 pixels, by 16 pixels high. NameLabelPosition places
    // it near the mouse within the viewport size.
    const QSize size(fm.horizontalAdvance(nameLabel_) + 5, 16);
    x.nameAt = NameLabelPosition(mouse, size, x.viewport.size());
  }
  DrawOverlay(p, ContentDeviceMap(view_), job, ActiveTool().Figure(), x);
  const Overlay engines = EngineFigure();
  // The figure from EngineFigure is drawn after the tool's figure, so on top. It uses the same
  // pen, viewport and label colour, but no crosshair and no name label.
  if (!engines.Empty()) DrawOverlay(p, ContentDeviceMap(view_), job, engines, OverlayExtras{x.redPen, x.viewport, {}, {}, {}, x.labelColor});
}

void TForm1::Pan(QPoint global) {
  // Dragging 10 pixels right gives d.x = -10 and lowers the horizontal value by 10, so the board
  // follows the mouse. panStart_ advances each time, so each move adds only its own step. The
  // bars' valueChanged handlers then update view_ and call RefreshView.
  const QPoint d = panStart_ - global;
  panStart_ = global;
  scrollBox_->horizontalScrollBar()->setValue(scrollBox_->horizontalScrollBar()->value() + d.x());
  scrollBox_->verticalScrollBar()->setValue(scrollBox_->verticalScrollBar()->value() + d.y());
}

void TForm1::AutoScroll(QPoint content) {
  // Returns without doing anything when AutoScrollNear reports no scroll.
  if (!AutoScrollNear(view_, {content.x(), content.y()})) return;
  RefreshView();
  // The drag goes on under the mouse, which now points at another board position.
  QThread::msleep(30);
  // This event is never sent. It only gathers the cursor's new content point and the live buttons
  // and modifiers after the 30 ms pause, which blocks the event loop for each scroll step.
  QMouseEvent again(QEvent::MouseMove, canvas_->mapFromGlobal(QCursor::pos()), QCursor::pos(), Qt::NoButton,
                    QApplication::mouseButtons(), QApplication::keyboardModifiers());
  ToolContext ctx = MakeToolContext();
  ToolOutput out;
  // This move does not call AutoScroll again; further scrolling waits for the next real mouse
  // move.
  ActiveTool().Move(ctx, ToolEventOf(again.position().toPoint(), kNoButton, again.buttons(), again.modifiers()), out);
  ApplyToolOutput(out);
}

void TForm1::WheelZoom(QWheelEvent* e) {
  // Without Ctrl, or without a shown board, the event is ignored so the scroll area handles it.
  if (!(e->modifiers() & Qt::ControlModifier) || !project_.Shown()) {
    e->ignore();  // the plain wheel scrolls
    return;
  }
  e->accept();
  const QPoint content = e->position().toPoint();
  const IntPoint client{content.x() - view_.hpos, content.y() - view_.vpos};
  // The current zoom is pushed onto the shown board's zoom history before it changes.
  PushZoomHistory(view_, project_.ShownBoard().zoomHistory);
  // A positive vertical angle delta, the wheel turned away from the user, passes true as the
  // direction.
  const ZoomResult z = ZoomAtCursor(view_, client, e->angleDelta().y() > 0);
  RefreshView();
  UpdateCommandStates();
  // The cursor is moved only when the zoom happened and ZoomAtCursor could not keep the point
  // under the resting cursor.
  if (z.done && !(z.cursor == client)) MoveCursorTo(z.cursor);
}

// Near the board's edges the view cannot keep a point under a resting cursor: the cursor goes to it.
void TForm1::MoveCursorTo(IntPoint client) {
  // Adds the scroll offsets back to get the content point, the reverse of ToolEventOf, then maps
  // it to screen coordinates.
  QCursor::setPos(canvas_->mapToGlobal(QPoint(client.x + view_.hpos, client.y + view_.vpos)));
}

void TForm1::RefreshToolAtMouse() {
  // Replays a move at the last mouse point with live buttons and modifiers, so the tool can update
  // its hover state without the mouse moving. Nothing happens while the mouse is outside the
  // drawing area.
  if (!project_.Shown() || !canvas_->underMouse()) return;
  ToolContext ctx = MakeToolContext();
  ToolOutput out;
  ActiveTool().Move(ctx, ToolEventOf(mouseContent_, kNoButton, QApplication::mouseButtons(),
                                     QApplication::keyboardModifiers()), out);
  ApplyToolOutput(out);
}

void TForm1::AfterSelectionChange() {
  // The panel follows the selection that a click or a frame of the edit tool made.
  if (toolMode_ == kToolEdit) SyncToolPanel(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
  UpdateCommandStates();
  RefreshProperties();
}

void TForm1::CmdPaste() {
  if (clipboard_.empty()) return;
  SelectTool(kToolPaste, {}, true);
  ToolContext ctx = MakeToolContext();
  // The cast requires that SelectTool has just made the paste tool active. If Begin reports false,
  // the edit tool is selected again.
  if (!static_cast<PasteTool&>(ActiveTool()).Begin(ctx)) {
    SelectTool(kToolEdit);
    return;
  }
  // BoardChanged runs after Begin and before the first move, so the move sees the refreshed board.
  BoardChanged();
  // The pasted objects appear under the mouse at once.
  ToolOutput out;
  // The point is read from the cursor now, not from mouseContent_, since this command does not
  // come with a mouse event.
  const QPoint content = canvas_->mapFromGlobal(QCursor::pos());
  ActiveTool().Move(ctx, ToolEventOf(content, kNoButton, Qt::NoButton, QApplication::keyboardModifiers()), out);
  ApplyToolOutput(out);
}

void TForm1::CmdDuplicate() {
  // Duplicating goes through clipboard_: CopySelection fills it from the objects, and the normal
  // paste path places the result.
  CopySelection(project_.Objects(), clipboard_);
  CmdPaste();
}

}  // namespace tf::app

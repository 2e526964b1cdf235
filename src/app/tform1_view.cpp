// Keeping the window in step with the project: tabs, layer buttons, command states, the drawing
// area's size and scroll position, the overview, and the keys of the drawing area.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "app/canvas_widgets.h"
#include "app/dialogs/auto_router_dialog.h"
#include "app/panels/drc_panel.h"
#include "view/drc_markers.h"
#include "app/icons.h"
#include "app/shell_rules.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "connect/continuity.h"
#include "connect/ground_plane_commands.h"
#include "model/command_state.h"
#include "model/object_region.h"
#include "model/selection.h"
#include "util/rounding.h"
#include "view/coordinate_readout.h"
#include "view/renderer.h"
#include "view/rulers.h"
#include "view/view_mapping.h"
#include "edit/tools/polyline_tool.h"

namespace tf::app {

namespace {

// Indexed by layer number minus one, so layer 1 is "C1" and layer 7 is "O". These codes are drawn
// on the layer buttons' faces.
constexpr const char* kLayerCodes[] = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};

// Which actions each command-state rule enables.
struct StateRule {
  // The command whose state decides the listed actions.
  Command command;
  // Object names of menu entries, popup entries and toolbar buttons that share one state.
  std::initializer_list<const char*> actions;
};
// An action named in a rule is enabled exactly when CommandStates reports that rule's command.
const StateRule kRules[] = {
    {Command::Copy, {"Kopieren1", "Kopieren2", "TB_Copy"}},
    {Command::Cut, {"Ausschneiden1", "Ausschneiden2", "TB_Cut"}},
    {Command::Delete, {"Lschen1", "Lschen2", "TB_Delete"}},
    {Command::Duplicate, {"Duplizieren1", "Duplizieren2", "TB_Duplizieren"}},
    {Command::Tile, {"Kacheln1", "Kacheln2"}},
    {Command::Rotate, {"Rotieren1", "Rotieren2", "TB_Rotieren"}},
    {Command::MirrorLR, {"Horizontalspiegeln1", "Horizontalspiegeln2", "TB_HSpiegeln"}},
    {Command::MirrorUD, {"Vertikalspiegeln1", "Vertikalspiegeln2", "TB_VSpiegeln"}},
    {Command::AlignToGrid, {"amRasterausrichten1", "TB_AmRasterAusrichten"}},
    {Command::ChangeLayer, {"Layerwechseln1", "Layerwechseln2"}},
    {Command::SetToLayer, {"SetzeaufLayer1", "AufLayer1"}},
    {Command::Name, {"Benennen1"}},
    {Command::ZoomToSelection, {"ZoomMarkierung1", "ZoomaufMarkierung1"}},
    {Command::Paste, {"Einfgen1", "Einfgen2", "TB_Paste"}},
    {Command::Group, {"Gruppieren1", "Gruppieren2", "TB_Gruppieren"}},
    {Command::AlignTool, {"TB_Ausrichten"}},
    {Command::Ungroup, {"Gruppierungaufheben1", "Gruppierungaufheben2", "TB_GruppeAufloesen"}},
    {Command::RemoveSurplusConnections, {"Luftlinienentfernen1", "TB_ClearConnections"}},
    {Command::SelectAll, {"Allesmarkieren1"}},
    {Command::ZoomToAll, {"ZoomObjekte1", "ZoomalleObjekte1"}},
    {Command::Undo, {"Undo", "TB_Undo"}},
    {Command::Redo, {"Redo", "TB_Redo"}},
    {Command::PreviousZoom, {"Zoomvorher1", "Zoomvorher2"}},
    {Command::DeleteBoard, {"Platinelschen1", "Platinelschen2"}},
    {Command::MoveBoardToEnd, {"Platinenachrechts1", "Platinenachrechts2"}},
    {Command::MoveBoardRight, {"Platineeinsnachrechts1", "platineeinsnachrechts2"}},
    {Command::MoveBoardToStart, {"Platinenachlinks1", "Platinenachlinks2"}},
    {Command::MoveBoardLeft, {"Platineeinsnachlinks1", "Platineeinsnachlinks2"}},
};

QString GridCaption(double step, bool mil) {
  if (mil) {
    const long r = RoundI(step * 393.7);
    QString s = r == 12500 ? "12.5" : r == 6250 ? "6.25" : r == 3125 ? "3.125" : QString::number(step * 39.37 / 100.0, 'f', 1);
    s += " mil";
    return s.rightJustified(11, ' ');
  }
  QString s = QString::number(RoundEven(step * 1000.0) / 1000.0 / 100.0, 'g', 8) + " mm";
  return s.rightJustified(9, ' ');
}

}  // namespace

void TForm1::UpdateCommandStates() {
  if (!project_.Shown()) return;
  const CommandSet set = CommandStates(project_, clipboard_);
  // Names that Action does not find are skipped.
  for (const StateRule& r : kRules)
    for (const char* name : r.actions)
      if (QAction* a = Action(name)) a->setEnabled(set.Has(r.command));
  // The inner layers can be chosen only on a board that uses them.
  const bool inner = project_.working.InnerLayers != 0;
  for (const char* n : {"I12", "I22", "I13", "I23"}) Action(n)->setEnabled(inner);
}

void TForm1::BoardChanged() {
  // Nothing is refreshed while the window is closing or when no board is shown.
  if (closing_ || !project_.Shown()) return;
  // The pick index is invalidated first, since the change may have moved, added or removed
  // objects.
  pickIndex_.Invalidate();
  if (project_.shown != viewBoard_) {
    // Another board is shown: its own zoom and scroll position come with it.
    viewBoard_ = project_.shown;
    LoadView(view_, project_.working);
  }
  // The shown board's view was loaded above, before RefreshView runs here, so the resize and
  // scroll use that board's zoom and position.
  SyncTemplates();
  if (drcView_) drcView_->BoardShown(project_.Shown());
  RefreshTabs();
  RefreshLayerButtons();
  RefreshGridButton();
  UpdateCommandStates();
  RefreshView();
  // The whole board picture is invalidated, whatever changed.
  canvas_->InvalidateBoard();
  RefreshProperties();
}

void TForm1::RefreshTabs() {
  // Signals are blocked so removing, renaming and selecting tabs does not report a tab change
  // back.
  const QSignalBlocker block(tabs_);
  while (tabs_->count() > int(project_.boards.size())) tabs_->removeTab(tabs_->count() - 1);
  // Existing tabs are renamed in place and missing ones appended. With three tabs and two boards,
  // the loop above removes the third and this loop renames the first two.
  for (size_t i = 0; i < project_.boards.size(); ++i) {
    const QString name = QString::fromStdString(project_.boards[i].Name());
    if (int(i) < tabs_->count())
      tabs_->setTabText(int(i), name);
    else
      tabs_->addTab(name);
  }
  tabs_->setCurrentIndex(project_.shown);
}

void TForm1::RefreshLayerButtons() {
  const BoardSettings& w = project_.working;
  const ColorScheme& scheme = schemes_.Current();
  const bool inner = w.InnerLayers != 0;
  for (int i = 0; i < kLayerCount; ++i) {
    const int layer = i + 1;
    // Layers 1 to 4 and 7 always have buttons; layers 5 and 6 only on a board with inner layers.
    const bool shownLayer = layer < 5 || layer == 7 || inner;
    QRadioButton* rb = layerRadios_[size_t(i)];
    QToolButton* sb = layerButtons_[size_t(i)];
    rb->setVisible(shownLayer);
    sb->setVisible(shownLayer);
    {
      // Blocked so checking the active layer's radio does not emit its signals.
      const QSignalBlocker block(rb);
      rb->setChecked(w.ActiveLayer == layer);
    }
    const bool hidden = !w.LayerVisible[size_t(i)];
    sb->setIcon(LayerButtonFace(kLayerCodes[i], ToQColor(scheme[kColBackground]), ToQColor(LayerColor(scheme, layer)), hidden));
    // The property mirrors the hidden state shown on the icon.
    sb->setProperty("layerHidden", hidden);
  }
  for (auto [name, layer] : {std::pair{"K1", 1}, std::pair{"B1", 2}, std::pair{"K2", 3}, std::pair{"B2", 4}})
    Action(name)->setChecked(w.ActiveLayer == layer);
  for (auto [name, layer] : {std::pair{"SK1", 1}, std::pair{"SB1", 2}, std::pair{"SK2", 3}, std::pair{"SB2", 4}})
    Action(name)->setChecked(w.LayerVisible[size_t(layer - 1)] != 0);
  // ActiveLayer >= 1 guards the index; a layer of 0 or below shows no ground plane.
  const bool plane = w.ActiveLayer >= 1 && w.GroundPlaneLayers[size_t(w.ActiveLayer - 1)] != 0;
  const bool copper = GroundPlaneControlsEnabled(w.ActiveLayer);
  groundButton_->setChecked(plane);
  groundButton_->setEnabled(copper);
  Action("M_AutoMasse")->setChecked(plane);
  Action("M_AutoMasse")->setEnabled(copper);
  RefreshGroundPlaneControls(plane);
  RefreshTemplateButtons();
}

void TForm1::RefreshGridButton() {
  gridButton_->setText(GridCaption(project_.working.GridStep, settings_.options.MIL));
}

void TForm1::StoreViewInBoard() {
  if (!project_.Shown()) return;
  StoreView(view_, project_.working);
}

void TForm1::RefreshView() {
  // refreshingView_ stops re-entry. The scroll bar setValue calls below emit valueChanged, and its
  // handlers from WireCanvas call RefreshView again.
  if (!canvas_ || !project_.Shown() || refreshingView_) return;
  refreshingView_ = true;
  view_.boardWidth = project_.working.SizeX;
  view_.boardHeight = project_.working.SizeY;
  view_.clientWidth = scrollBox_->viewport()->width();
  view_.clientHeight = scrollBox_->viewport()->height();
  view_.boxWidth = scrollBox_->width();
  view_.boxHeight = scrollBox_->height();
  // The drawing widget takes the full content size, and the scroll area moves it.
  canvas_->resize(ContentWidth(view_), ContentHeight(view_));
  // The board picture is invalidated only when the zoom differs from the one it was last drawn at.
  if (view_.zoom != pictureZoom_) {
    pictureZoom_ = view_.zoom;
    canvas_->InvalidateBoard();
  }
  ClampScroll(view_);
  // The scroll bars' own signals move the drawing area, so the mapping and the widget agree.
  const int hpos = view_.hpos, vpos = view_.vpos;
  scrollBox_->horizontalScrollBar()->setValue(hpos);
  scrollBox_->verticalScrollBar()->setValue(vpos);
  // The values are read back from the bars, so view_ holds where the widget really is.
  view_.hpos = scrollBox_->horizontalScrollBar()->value();
  view_.vpos = scrollBox_->verticalScrollBar()->value();
  StoreView(view_, project_.working);  // the shown board keeps its own view
  // The origin marker sits on the origin; the photo view leaves it where it was.
  if (auto* origin = canvas_->findChild<QWidget*>("K0_Image"); origin && !photoOn_) {
    // OriginX and OriginY are divided by 1000 for BoardToContent. The marker is centred on the
    // result by half its width and height.
    const IntPoint o = BoardToContent(view_, {float(project_.working.OriginX / 1000.0), float(project_.working.OriginY / 1000.0)});
    origin->move(o.x - origin->width() / 2, o.y - origin->height() / 2);
  }
  // The board rectangle sits 2 pixels from the overview's top; the second rectangle is the part
  // now in view.
  const PixelRect b = OverviewBoardRect(view_, overview_->width());
  const PixelRect z = OverviewZoomRect(view_);
  overview_->SetRects(QRect(b.left, 2, b.width, b.height), QRect(z.left, z.top, z.width, z.height));
  hRuler_->update();
  vRuler_->update();
  refreshingView_ = false;
}

void TForm1::OriginMoved() {
  RefreshView();  // moves the origin marker and repaints the rulers
  // The readout is shown again, since position readouts are measured from the origin.
  ShowReadout(lastReadout_, lastReadoutValue_);
  canvas_->InvalidateBoard();
}

void TForm1::SetUnitMil(bool mil) {
  // The new unit reaches every place that shows a measure: spin edits, clearance edit, router and
  // DRC views, grid caption and menus, readout and rulers.
  settings_.options.MIL = mil;
  unitButton_->setText(mil ? "mil" : "mm");
  for (TVurSpinEdit* e : valueEdits_) e->SetMil(mil);
  clearanceEdit_->SetMil(mil);
  if (router_) router_->SetMil(mil);
  if (drcView_) drcView_->SetMil(mil);
  RefreshGridButton();
  RefreshGridMenu();
  RefreshFavouriteMenus();
  ShowReadout(lastReadout_, lastReadoutValue_);  // the readout in the new unit at once
  hRuler_->update();
  vRuler_->update();
}

RenderOptions TForm1::ViewRenderOptions() const {
  RenderOptions o;
  o.transparent = settings_.options.Transparent;
  o.drillHolesWhite = settings_.options.BohrungenWeiss;
  o.virtualNodes = settings_.options.VirtuelleKnoten;
  o.darkGroundPlane = settings_.options.AutoMasseDunkel;
  return o;
}

RenderJob TForm1::ViewRenderJob() {
  RenderJob job;
  job.board = &project_.working;
  job.objects = &project_.Objects();
  job.scheme = schemes_.Current();
  job.options = ViewRenderOptions();
  // The renderer's tool flags follow the active mode number.
  job.options.testTool = toolMode_ == 8;
  job.options.routingTool = toolMode_ == 1 || toolMode_ == 11;
  job.options.solderMaskView = toolMode_ == kToolSolderMask;
  if (drcView_)
    job.drawDrcMarkers = [this](QPainter& painter, const DeviceMap& map) {
      DrawDrcMarkers(painter, map, drcView_->SelectedFindings());
    };
  job.grid.visible = settings_.options.RasterSichtbar;
  job.grid.marking = settings_.options.RasterMarkierung;
  // The contours pointer is set only when there are contours.
  if (!millingContours_.empty()) job.millingContours = &millingContours_;
  AddPhotoAndTemplate(job);
  return job;
}

void TForm1::WireCanvas() {
  // Each paint builds a fresh job, so the picture follows the current options, tool and colour
  // scheme.
  canvas_->onPaint = [this](QPainter& p, const QRect& clip) {
    if (!project_.Shown()) return;
    RenderJob job = ViewRenderJob();
    job.planePicture = &canvas_->PlaneCache();
    PaintBoard(p, ContentDeviceMap(view_), job, clip);
  };
  // The rulers are drawn in the view's frame, whose origin lies left of / above the strips.
  hRuler_->onPaint = [this](QPainter& p, const QRect&) {
    const IntPoint origin{project_.working.OriginX, project_.working.OriginY};
    p.save();
    // The painted size is widened by kRulerScrollBoxLeft and the painter shifted back by the same
    // amount, so the ruler is drawn in the frame's coordinates.
    p.translate(-kRulerScrollBoxLeft, 0);
    DrawHorizontalRuler(p, hRuler_->size() + QSize(kRulerScrollBoxLeft, 0), view_, origin, settings_.options.MIL,
                        hRuler_->palette().window().color());
    p.restore();
  };
  vRuler_->onPaint = [this](QPainter& p, const QRect&) {
    const IntPoint origin{project_.working.OriginX, project_.working.OriginY};
    p.save();
    p.translate(0, -kVRulerOffset);
    DrawVerticalRuler(p, vRuler_->size() + QSize(0, kVRulerOffset), view_, origin, settings_.options.MIL,
                      vRuler_->palette().window().color());
    p.restore();
  };
  canvas_->onPaintOverlay = [this](QPainter& p) { PaintOverlay(p); };
  canvas_->onMousePress = [this](QMouseEvent* e) { ToolPress(e); };
  canvas_->onMouseMove = [this](QMouseEvent* e) { ToolMove(e); };
  canvas_->onMouseRelease = [this](QMouseEvent* e) { ToolRelease(e); };
  canvas_->onDoubleClick = [this](QMouseEvent* e) { ToolDoubleClick(e); };
  canvas_->onWheel = [this](QWheelEvent* e) { WheelZoom(e); };
  canvas_->onLeave = [this] {
    // Outside the drawing area the ruler markers, the hover name and the crosshair go away.
    hRuler_->SetMarker(-1);
    vRuler_->SetMarker(-1);
    nameLabel_.clear();
    canvas_->UpdateOverlay();
  };
  connect(scrollBox_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    // Each bar writes its value into view_ before RefreshView. During RefreshView's own setValue
    // calls, the re-entry guard makes this refresh return at once.
    view_.hpos = v;
    RefreshView();
  });
  connect(scrollBox_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    view_.vpos = v;
    RefreshView();
  });
  overview_->onDrag = [this](QPoint topLeft) {
    OverviewDragTo(view_, topLeft.x(), topLeft.y());
    RefreshView();
  };
  overview_->onClick = [this](bool right) {
    // The click uses the shown board's zoom history and passes which button was used.
    OverviewClick(view_, project_.ShownBoard().zoomHistory, right);
    RefreshView();
    UpdateCommandStates();
  };
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  // Tool tips are swallowed while hints are off.
  if (e->type() == QEvent::ToolTip && !hintsOn_) return true;
  if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
    // Holding Space is one press and one release: auto-repeat must not flip the tools. The
    // release ends the held zoom wherever the focus went meanwhile.
    auto* k = static_cast<QKeyEvent*>(e);
    const bool press = e->type() == QEvent::KeyPress;
    // A press counts only when the drawing area has focus in the active window. A release counts
    // whenever a space zoom is active, wherever the focus is.
    const bool ours = press ? canvas_ && canvas_->hasFocus() && isActiveWindow() : spaceZoom_.active;
    // Auto-repeat events are consumed and do nothing. Otherwise the press goes to
    // HandleShortcutKey and the release to EndSpaceZoom, and the event is consumed only when they
    // report it handled.
    if (ours && (k->isAutoRepeat() || (press ? HandleShortcutKey(Qt::Key_Space, k->modifiers()) : EndSpaceZoom())))
      return true;
  } else if (e->type() == QEvent::KeyPress && canvas_ && canvas_->hasFocus() && isActiveWindow()) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (HandleShortcutKey(k->key(), k->modifiers())) return true;
  }
  // A resized viewport changes the client size, so the view is recomputed.
  if (scrollBox_ && watched == scrollBox_->viewport() && e->type() == QEvent::Resize) RefreshView();
  if (toolScroll_ && watched == toolScroll_ && e->type() == QEvent::Resize && toolScroll_->widget()) {
    // The tool column widens when it needs a scroll bar.
    const bool bar = toolScroll_->widget()->minimumSizeHint().height() > toolScroll_->height();
    toolPanel_->setFixedWidth(bar ? 109 : kToolPanelWidth);
  }
  return QMainWindow::eventFilter(watched, e);
}

bool TForm1::HandleShortcutKey(int key, Qt::KeyboardModifiers mods) {
  // With Alt held, no shortcut applies and the key stays unhandled.
  if (mods & Qt::AltModifier) return false;
  BoardSettings& w = project_.working;
  switch (key) {
    case Qt::Key_Space:
      if (HandleSpacePress()) return true;
      break;
    // Arrow keys are always consumed, with Ctrl passed to HandleArrowKey as a flag.
    case Qt::Key_Left: HandleArrowKey(Arrow::Left, mods.testFlag(Qt::ControlModifier)); return true;
    case Qt::Key_Right: HandleArrowKey(Arrow::Right, mods.testFlag(Qt::ControlModifier)); return true;
    case Qt::Key_Up: HandleArrowKey(Arrow::Up, mods.testFlag(Qt::ControlModifier)); return true;
    case Qt::Key_Down: HandleArrowKey(Arrow::Down, mods.testFlag(Qt::ControlModifier)); return true;
    case Qt::Key_Delete:
      // The tool gets Delete first as PolylineTool::kKeyDelete. Only when the tool declines, and
      // the mode is not 9, is the tool cancelled and the delete command run. The key is consumed
      // either way.
      if (ToolKey(PolylineTool::kKeyDelete)) return true;
      if (toolMode_ != 9) {
        CancelTool();
        DeleteCommand(project_, false);
        BoardChanged();
      }
      return true;
    case Qt::Key_0:
      // Keypad 0 is not a shortcut.
      if (mods & Qt::KeypadModifier) break;
      // The mouse's content point goes into contextPos_, as a press would set it, before
      // OriginClick runs.
      contextPos_ = canvas_->mapFromGlobal(QCursor::pos());
      RunCommand("OriginClick");
      return true;
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
      // F1 to F4 select layers 1 to 4; F3, for example, gives 3.
      CmdSetActiveLayer(key - Qt::Key_F1 + 1);
      return true;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
      // F5 to F8 pass layers 1 to 4 to CmdToggleLayer.
      CmdToggleLayer(key - Qt::Key_F5 + 1);
      return true;
    case Qt::Key_F12: {
      const SelectionKinds kinds = SelectedKinds(project_.Objects());
      // When objects are selected and none is a copper pad, F12 is consumed without triggering the
      // action. With no selection, or with a pad among it, the action runs.
      if (kinds.any && !kinds.copperPad) return true;
      Action("Durchkontaktierung1")->trigger();
      return true;
    }
    default:
      break;
  }
  (void)w;
  // Ctrl combinations stop here, so Escape and the tool hotkeys work only without Ctrl.
  if (mods & Qt::ControlModifier) return false;
  if (key == Qt::Key_Escape) {
    SelectTool(kToolEdit, "SB_Standard");
    return true;
  }
  // Only codes below 128 are looked up. Qt gives letter keys their upper-case code, so the A key
  // looks up 'A' with or without Shift.
  if (key > 0 && key < 128) {
    const int index = HotkeyIndex(settings_.options.Hotkeys, char(key));
    if (index >= 0) {
      // The index picks both the mode and the button name from the two parallel tables.
      SelectTool(kHotkeyModes[size_t(index)], kHotkeyButtons[size_t(index)]);
      return true;
    }
  }
  return false;
}

}  // namespace tf::app

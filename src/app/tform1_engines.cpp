// The connectivity engines in the window: the router's tool window, the design rule check and
// macro library panels, the ground-plane controls and the solder mask. The work is done by the
// core; this file wires the widgets to it and refreshes.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/canvas_widgets.h"
#include "app/dialogs/auto_router_dialog.h"
#include "app/panels/drc_panel.h"
#include "app/panels/macro_panel.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "connect/ground_plane_commands.h"
#include "edit/drc_settings.h"
#include "edit/macro_drop.h"
#include "files/macro_file.h"
#include "model/selection.h"
#include "model/undo.h"
#include "util/rounding.h"
#include "view/drc_markers.h"

namespace tf::app {

void TForm1::BuildEnginePanels() {
  // The DRC panel works on the live project and view, so its findings refer to the shown board.
  drcView_ = new DrcPanel(project_, view_, drcPanel_);
  drcPanel_->layout()->addWidget(drcView_);
  connect(drcView_, &DrcPanel::markersChanged, canvas_, &BoardCanvas::InvalidateBoard);
  connect(drcView_, &DrcPanel::zoomRequested, this, &TForm1::ZoomToFinding);
  // Closing from inside the panel runs the same command as the menu, so the panel, menu item and
  // toolbar button stay in step.
  connect(drcView_, &DrcPanel::closeRequested, this, [this] { RunCommand("DrcPanel"); });

  macroView_ = new MacroPanel(macroPanel_);
  macroPanel_->layout()->addWidget(macroView_);
  // The preview settings are read each time the panel asks. A preview therefore follows the
  // current layer, grid and auto-mirror option instead of their values at build time.
  macroView_->previewSettings = [this] {
    MacroPreviewSettings s;
    s.autoMirror = settings_.options.AutoSpiegeln;
    s.activeLayer = project_.working.ActiveLayer;
    s.grid = {project_.working.GridStep, {project_.working.OriginX, project_.working.OriginY}};
    return s;
  };
  connect(macroView_, &MacroPanel::statusText, hintLabel_, &QLabel::setText);
  connect(macroView_, &MacroPanel::saveRequested, this, [this] { RunCommand("SaveMacro"); });
  auto* tree = macroView_->findChild<QTreeWidget*>("TV_Makros");
  connect(tree, &QWidget::customContextMenuRequested, this,
          [this, tree](QPoint pos) { Menu("MakroPopup")->popup(tree->mapToGlobal(pos)); });
  // The canvas passes its drag events here. Returning false from the move handler means the drag
  // is not accepted.
  canvas_->onDragMove = [this](QDropEvent* e) { return MacroDragMove(e); };
  canvas_->onDragLeave = [this] {
    macroDragAt_.reset();
    canvas_->UpdateOverlay();
  };
  canvas_->onDrop = [this](QDropEvent* e) { MacroDrop(e); };

  router_ = new TAutoRouter(this);
  connect(router_, &TAutoRouter::closedByUser, this, [this] {
    // Closing the router window while its tool is active returns to the edit tool, so that tool
    // does not stay without its window.
    if (toolMode_ == kToolAutoroute) SelectTool(kToolEdit);
  });
  connect(router_, &TAutoRouter::helpRequested, this, [this](int) { CmdHelp(); });
  // The route runs inside the click; its status and search window are shown as it goes.
  routeCallbacks_.status = [this](const Message& m) {
    // The window is repainted at once because the route runs inside the click and the event loop
    // gets no turn until it ends.
    router_->SetStatus(T(m));
    router_->repaint();
  };
  routeCallbacks_.window = [this](const std::optional<IntRect>& r) {
    // The search window is stored as two float corners for the overlay. An empty optional clears
    // it.
    if (r)
      routeWindow_ = std::pair{TFloatPoint{float(r->Left), float(r->Top)}, TFloatPoint{float(r->Right), float(r->Bottom)}};
    else
      routeWindow_.reset();
    canvas_->repaint();
  };

  // One visit of the field (focus) or one wheel action gives one undo step.
  connect(clearanceEdit_, &TVurSpinEdit::OnEditEnter, this, [this] { clearanceUndoDue_ = true; });
  connect(clearanceEdit_, &TVurSpinEdit::OnBackup, this, [this] { clearanceUndoDue_ = true; });
  connect(clearanceEdit_, &TVurSpinEdit::OnEditExit, this, [this] { clearanceUndoDue_ = false; });
  connect(clearanceEdit_, &TVurSpinEdit::OnEditChange, this, &TForm1::ClearanceEdited);
  if (auto* keepOut = findChild<QToolButton*>("SB_Sperrflaeche"))
    connect(keepOut, &QToolButton::clicked, this, &TForm1::CmdKeepOut);
}

void TForm1::RegisterEngineCommands() {
  auto& c = commands_;
  c["DrcPanel"] = [this](int) { ToggleDrcPanel(); };
  c["ResetSolderMask"] = [this](int) { CmdResetSolderMask(); };
  c["SaveMacro"] = [this](int) { CmdSaveMacro(); };
  c["MacroRefresh"] = [this](int) { ScanMacros(); };
  c["MacroNewFolder"] = [this](int) { CmdMacroNewFolder(); };
}

// --- Autorouter ------------------------------------------------------------------------------

void TForm1::ShowRouterWindow(bool on) {
  if (!on) {
    router_->hide();
    return;
  }
  router_->SetMil(settings_.options.MIL);
  // The window is centred on the main window only when it was hidden, so a window the user moved
  // stays where it is.
  if (!router_->isVisible()) {
    router_->adjustSize();
    router_->move(geometry().center() - router_->rect().center());
  }
  router_->show();
}

// --- Design rule check -----------------------------------------------------------------------

void TForm1::ToggleDrcPanel() {
  const bool on = !drcPanel_->isVisible();
  drcPanel_->setVisible(on);
  Action("DRCCheck1")->setChecked(on);
  Action("TB_DRC")->setChecked(on);
  // Each opening reloads units and colours and clears old findings, so the panel reflects the
  // current scheme.
  drcView_->SetMil(settings_.options.MIL);
  const ColorScheme& s = schemes_.Current();
  std::array<uint32_t, 7> colors{};
  // Layers 1 to 7 go to array indices 0 to 6.
  for (int l = 1; l <= 7; ++l) colors[size_t(l - 1)] = LayerColor(s, l);
  drcView_->SetLayerColors(colors, s[kColBackground]);
  drcView_->Clear();
  canvas_->InvalidateBoard();
}

void TForm1::ZoomToFinding(const IntRect& r) {
  DeselectAll(project_.Objects());
  // The zoom fits the finding inside the box with a 20-pixel margin. For example, a 1000-unit-wide
  // finding in an 820-pixel box gets zoom 0.8 when the height allows it. The centre's Y is negated
  // for the view.
  const double w = double(r.Right) - r.Left, h = double(r.Bottom) - r.Top;
  SetZoom(view_, std::min((view_.boxWidth - 20) / w, (view_.boxHeight - 20) / h));
  CentreOn(view_, (double(r.Left) + r.Right) / 2, -(double(r.Top) + r.Bottom) / 2);
  RefreshView();
  canvas_->InvalidateBoard();
  UpdateCommandStates();
}

// --- Ground plane and solder mask -----------------------------------------------------------

void TForm1::RefreshGroundPlaneControls(bool plane) {
  // The clearance edit and the keep-out button belong to a pressed ground-plane button.
  clearanceEdit_->setVisible(plane);
  // The edit is both hidden and disabled, so keys cannot reach it while it is invisible.
  clearanceEdit_->setEnabled(plane);
  if (auto* keepOut = findChild<QToolButton*>("SB_Sperrflaeche")) {
    keepOut->setVisible(plane);
    // A hidden keep-out button is also released, so it cannot stay pressed.
    if (!plane) keepOut->setChecked(false);
  }
}

void TForm1::ClearanceEdited() {
  // The edit's signals are ignored while the window closes or while clearanceQuiet_ is set.
  if (!project_.Shown() || closing_ || clearanceQuiet_) return;
  ObjectList& list = project_.Objects();
  const bool any = std::any_of(list.begin(), list.end(), [](const auto& o) { return o->Selected; });
  if (!any) return;
  if (clearanceUndoDue_) {
    TakeSnapshot(project_);
    clearanceUndoDue_ = false;
  }
  // The edit shows the value in units and the objects store hundredths, so 0.25 becomes 25. When
  // no selected object changed, the board is neither marked modified nor repainted.
  if (ApplyClearanceToSelection(list, RoundI(clearanceEdit_->Value() * 100)) == 0) return;
  project_.modified = true;
  canvas_->InvalidateBoard();
}

void TForm1::CmdKeepOut(bool down) {
  // The keep-out button draws keep-out zones with the zone tool.
  auto* keepOut = findChild<QToolButton*>("SB_Sperrflaeche");
  // Releasing the button does nothing here; SelectTool releases it when another tool is chosen.
  if (!down) return;
  SelectTool(kToolZone);
  // The button is checked again after SelectTool, which releases it only for tools other than the
  // zone tool.
  if (keepOut) keepOut->setChecked(true);
}

void TForm1::CmdResetSolderMask() {
  if (!project_.Shown()) return;
  if (ShowMessage(this, QMessageBox::Question, "Traceforge", T(ResetSolderMaskQuestion()),
                  QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  // The reset is confirmed first; the modified flag is set after the core's reset.
  const Message done = ResetSolderMask(project_.Objects());
  project_.modified = true;
  canvas_->InvalidateBoard();
  ShowMessage(this, QMessageBox::Information, "Traceforge", T(done));
}

// --- Macro library ---------------------------------------------------------------------------

QString TForm1::MacroRoot() const {
  // The configured folder; then the library installed beside the program or in the source tree.
  const QString configured = QString::fromStdString(settings_.folders.Makro);
  // The candidates are tried in order: the configured folder, then three places relative to the
  // program folder. The first existing one is returned as a cleaned absolute path.
  for (const QString& candidate : {configured, programFolder_ + "/Makros", programFolder_ + "/../share/traceforge/Makros",
                                   programFolder_ + "/../../data/macros"}) {
    if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
  }
  // When none exists, the configured string is returned unchanged, even if empty.
  return configured;
}

void TForm1::ScanMacros() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  macroView_->Scan(MacroRoot());
  QApplication::restoreOverrideCursor();
}

void TForm1::CmdSaveMacro() {
  if (!project_.Shown()) return;
  ObjectList& list = project_.Objects();
  if (list.empty()) {
    ShowMessage(this, QMessageBox::Warning, T("NoElementsCaption"), T("NoElementsOnBoard"));
    return;
  }
  // When some object is selected, only the selection is saved. Otherwise the user must agree to
  // save the whole layout.
  const bool selectionOnly = std::any_of(list.begin(), list.end(), [](const auto& o) { return o->Selected; });
  if (!selectionOnly && ShowMessage(this, QMessageBox::Question, T("SaveAsMacroCaption"), T("SaveWholeLayoutAsMacro"),
                                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  const QString path = AskSaveFile(this, T("SaveAsMacroCaption"), macroView_->SelectedFolder(), T("MacroFilter"), "tfm");
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The grid and origin go into the macro file with the objects.
  const GridSnap grid{project_.working.GridStep, {project_.working.OriginX, project_.working.OriginY}};
  const WriteResult r = WriteMacro(path.toStdString(), list, selectionOnly, "", "", grid);
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    ShowMessage(this, QMessageBox::Critical, T("SaveAsMacroCaption"), T(r.error));
    return;
  }
  // After a save the tree is rescanned so the new file appears and can be selected by its name.
  ScanMacros();
  macroView_->SelectFile(QFileInfo(path).fileName());
}

void TForm1::CmdMacroNewFolder() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, T("Cap.MacroNewFolderTitle"), T("Cap.MacroNewFolderName"),
                                             QLineEdit::Normal, QString(), &ok)
                           .trimmed();
  // A cancelled dialog or a name that is empty after trimming creates nothing.
  if (!ok || name.isEmpty()) return;
  const QString parent = macroView_->SelectedFolder();
  // A failed mkdir, for example for an existing name, returns silently without a rescan.
  if (!QDir(parent).mkdir(name)) return;
  ScanMacros();
  // The new folder is selected by its path relative to the macro root.
  macroView_->SelectFolder(QDir(MacroRoot()).relativeFilePath(parent + "/" + name));
}

bool TForm1::MacroDragMove(QDropEvent* e) {
  if (!project_.Shown() || !macroView_->AcceptsDrag(e->mimeData())) return false;
  const ToolEvent te = ToolEventOf(e->position().toPoint(), kNoButton, Qt::NoButton, e->modifiers());
  // The drop point is worked out from the preview objects and the snapped mouse position; Ctrl is
  // passed on as te.mods.ctrl.
  const IntPoint at = MacroDropPoint(macroView_->Preview().objects, te.Snapped(), project_.working, te.mods.ctrl);
  macroDragAt_ = ToFloatPoint(at);
  canvas_->UpdateOverlay();
  return true;
}

void TForm1::MacroDrop(QDropEvent* e) {
  // The drop reuses the drag handler to work out the final point, so a drop that would have been
  // refused as a drag is ignored.
  if (!MacroDragMove(e)) return;
  const IntPoint at = RoundPoint(*macroDragAt_);
  macroDragAt_.reset();
  // The running tool is cancelled before the macro is added, so an unfinished figure does not mix
  // with the dropped objects.
  CancelTool();
  DropMacro(project_, macroView_->Preview(), at);
  BoardChanged();
  AfterSelectionChange();
}

Overlay TForm1::EngineFigure() const {
  Overlay o;
  o.searchWindow = routeWindow_;
  if (macroDragAt_) {
    // The overlay holds plain pointers into the preview's objects. The preview keeps ownership, so
    // the overlay is valid only while that preview is unchanged.
    for (const auto& obj : macroView_->Preview().objects) o.objects.push_back(obj.get());
    o.offset = *macroDragAt_;
  }
  return o;
}

}  // namespace tf::app

// The command map: every menu item and toolbar button runs one of these by name. The work itself
// is done by the model, file and view code; this file only asks, calls and refreshes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "app/autosave_recovery.h"
#include "app/canvas_widgets.h"
#include "app/dialogs.h"
#include "app/dialogs/grid_dialog.h"
#include "app/gcode_output.h"
#include "app/netlist_part.h"
#include "view/grid_menu.h"
#include "app/icons.h"
#include "app/shell_rules.h"
#include "app/tform1.h"
#include "util/job_limit.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "files/layout_file.h"
#include "model/command_state.h"
#include "model/selection.h"
#include "model/undo.h"
#include "connect/connections.h"
#include "connect/ground_plane_commands.h"

namespace tf::app {

// Fills the name-to-handler map that RunCommand looks up. Every handler takes an int tag, which
// only the menu groups with several entries (recent files, layers, grid, align) read. The Register
// calls at the end run after these assignments, so a name they set again replaces the handler set
// here. For example, "DrcPanel" ends up running ToggleDrcPanel and not the generic panel toggle.
void TForm1::RegisterCommands() {
  auto& c = commands_;
  c["New"] = [this](int) { CmdNew(); };
  c["Open"] = [this](int) { CmdOpen(false); };
  c["ImportBoards"] = [this](int) { CmdOpen(true); };
  c["Save"] = [this](int) { Save(); };
  c["SaveAs"] = [this](int) { CmdSaveAs(); };
  c["Recent"] = [this](int tag) { CmdRecent(tag); };
  c["AutoSave"] = [this](int) { CmdAutoSaveDialog(); };
  c["Exit"] = [this](int) { close(); };
  c["NewBoard"] = [this](int) { CmdNewBoard(); };
  // The shown board's view is stored before copying, so the copy takes the current zoom and
  // position with it.
  c["CopyBoard"] = [this](int) {
    StoreViewInBoard();
    CopyBoard(project_);
    BoardChanged();
  };
  c["DeleteBoard"] = [this](int) { CmdDeleteBoard(); };
  c["BoardToEnd"] = [this](int) { CmdMoveBoard(0); };
  c["BoardRight"] = [this](int) { CmdMoveBoard(1); };
  c["BoardToStart"] = [this](int) { CmdMoveBoard(2); };
  c["BoardLeft"] = [this](int) { CmdMoveBoard(3); };
  c["BoardProperties"] = [this](int) { CmdBoardProperties(); };
  c["ProjectInfo"] = [this](int) { CmdProjectInfo(); };
  // Undo and Redo refresh only when they report that a step was applied.
  c["Undo"] = [this](int) {
    if (Undo(project_)) BoardChanged();
  };
  c["Redo"] = [this](int) {
    if (Redo(project_)) BoardChanged();
  };
  c["Copy"] = [this](int) {
    CopySelection(project_.Objects(), clipboard_);
    UpdateCommandStates();
  };
  c["Cut"] = [this](int) {
    // The last argument is true only in tool mode 9, the mode SelectTool ties to the SB_Connect
    // button.
    CutSelection(project_, clipboard_, toolMode_ == 9);
    BoardChanged();
  };
  c["Delete"] = [this](int) {
    DeleteCommand(project_, toolMode_ == 9);
    BoardChanged();
  };
  c["SelectAll"] = [this](int) {
    SelectAll(project_.Objects(), project_.working.Layers());
    BoardChanged();
  };
  c["Group"] = [this](int) {
    GroupCommand(project_);
    BoardChanged();
  };
  c["Ungroup"] = [this](int) {
    UngroupCommand(project_);
    BoardChanged();
  };
  c["ClearConnections"] = [this](int) { CmdClearConnections(); };
  // Each zoom name is copied into a QString that the handler captures by value, so the handler
  // still knows its kind after the loop variable is gone.
  for (const char* z : {"ZoomBoard", "ZoomObjects", "ZoomSelection", "ZoomPrevious"}) {
    const QString which = z;
    c[z] = [this, which](int) { CmdZoom(which); };
  }
  c["Repaint"] = [this](int) {
    canvas_->InvalidateBoard();
    hRuler_->update();
    vRuler_->update();
  };
  c["ActiveLayer"] = [this](int tag) { CmdSetActiveLayer(tag); };
  c["VisibleLayer"] = [this](int tag) { CmdToggleLayer(tag); };
  c["GroundPlane"] = [this](int) { CmdGroundPlane(); };
  c["GerberExport"] = [this](int) { CmdGerberExport(); };
  c["DrillExport"] = [this](int) { CmdDrillExport(); };
  c["ListDrillings"] = [this](int) { CmdListDrillings(); };
  c["GeneralSettings"] = [this](int) { CmdOptions(0); };
  c["Directories"] = [this](int) { CmdOptions(2); };
  c["GerberImport"] = [this](int) { CmdGerberImport(); };
  c["NetlistImport"] = [this](int) {
    StoreViewInBoard();
    netlist_->Run();
  };
  c["IsolationMilling"] = [this](int) { CmdIsolationMilling(); };
  c["OutlineMilling"] = [this](int) { CmdOutlineMilling(); };
  c["GcodeMilling"] = [this](int) { GcodeOutputOf(this)->Run(); };
  c["HelpIndex"] = [this](int) { CmdHelp(); };
  c["About"] = [this](int) { CmdAbout(); };
  // Builds a toggle for a dock panel that keeps its menu item and its toolbar button checked in
  // step with the panel's visibility. It reads the visibility at each call, so a panel closed by
  // other means toggles back on.
  auto panel = [this](QWidget* w, const char* menuItem, const char* button) {
    return [this, w, menuItem, button](int) {
      const bool on = !w->isVisible();
      w->setVisible(on);
      Action(menuItem)->setChecked(on);
      Action(button)->setChecked(on);
    };
  };
  c["PropertiesPanel"] = panel(propertiesPanel_, "Eigenschaften2", "TB_Eigenschaften");
  c["DrcPanel"] = panel(drcPanel_, "DRCCheck1", "TB_DRC");
  c["MacroPanel"] = panel(macroPanel_, "Makrofenster1", "TB_Makro");
  c["GridAdd"] = [this](int) { CmdGridAdd(); };
  // On Linux the system's packages bring new versions; there is no updater of our own.
  c["InternetUpdate"] = [this](int) {
    ShowMessage(this, QMessageBox::Information, "Traceforge", T("App.UpdatesByPackages"));
  };
  c["GridRemove"] = [this](int) {
    // Removes the current grid step from the user's list. The settings are written back only when
    // something was removed, but the menu is rebuilt either way.
    UserGridValues user{settings_.gridSteps};
    if (user.Remove(project_.working.GridStep)) settings_.gridSteps = user.tags;
    RefreshGridMenu();
  };
  c["GridStep"] = [this](int tag) {
    // Tags above 10000 carry the step in ten-thousandths and smaller tags carry it whole. For
    // example, tag 12700 gives 1.27 and tag 5 gives 5.0.
    project_.working.GridStep = tag > 10000 ? double(tag) / 10000.0 : double(tag);
    RefreshGridButton();
    canvas_->InvalidateBoard();
  };
  c["GridMarking"] = [this](int tag) {
    settings_.options.RasterMarkierung = tag;
    canvas_->InvalidateBoard();
  };
  c["GridVisible"] = [this](int) {
    settings_.options.RasterSichtbar = !settings_.options.RasterSichtbar;
    canvas_->InvalidateBoard();
  };
  c["RotationAngle"] = [this](int tag) { settings_.options.RotWinkel = tag; };
  c["OriginTopLeft"] = [this](int) {
    project_.working.OriginX = 0;
    project_.working.OriginY = 0;
    OriginMoved();
  };
  c["OriginBottomLeft"] = [this](int) {
    project_.working.OriginX = 0;
    // Origins are kept in thousandths of the board unit, so a board with SizeY 100 puts the origin
    // at Y = -100000.
    project_.working.OriginY = -project_.working.SizeY * 1000;
    OriginMoved();
  };
  c["OriginClick"] = [this](int) {
    // The context-menu position is shifted by the scroll offsets before conversion, so the result
    // is the board point under the right click.
    const TFloatPoint b = ScreenToBoard(view_, {contextPos_.x() - view_.hpos, contextPos_.y() - view_.vpos}, false,
                                        project_.working.GridStep, {0, 0});
    double x = std::round(b.x), y = std::round(b.y);
    // Without Ctrl the rounded point is snapped to the grid. With step 2.54, x = 7 gives
    // round(2.756) = 3, then 7.62, stored as 7620.
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) {
      const double s = project_.working.GridStep;
      x = std::round(x / s) * s;
      y = std::round(y / s) * s;
    }
    const int32_t ox = int32_t(std::lround(x * 1000)), oy = int32_t(std::lround(y * 1000));
    // Clicking on the current origin changes nothing, so OriginMoved is not called.
    if (ox == project_.working.OriginX && oy == project_.working.OriginY) return;
    project_.working.OriginX = ox;
    project_.working.OriginY = oy;
    OriginMoved();
  };
  c["Paste"] = [this](int) { CmdPaste(); };
  c["Duplicate"] = [this](int) { CmdDuplicate(); };
  // These fill in the remaining command groups. They must run after the entries above, because
  // they overwrite any name they share with them.
  RegisterEngineCommands();
  WireToolPanel();
  RegisterEditCommands();
  RegisterShapeCommands();
  RegisterImageCommands();
  RegisterEmfCommands();
  RegisterPrintCommands();
  RegisterPhotoCommands();
}

// Asks for a grid value, adds it to the user list and makes it the current step. When an equal
// value already exists, the existing tag is used instead.
void TForm1::CmdGridAdd() {
  TRasterDlg dialog(settings_.options.MIL, this);
  if (dialog.exec() != QDialog::Accepted) return;
  UserGridValues user{settings_.gridSteps};
  const UserGridValues::AddResult r = user.Add(dialog.ValueMm());
  settings_.gridSteps = user.tags;
  RunCommand("GridStep", r.tag);  // the new (or the equal existing) value is chosen
  RefreshGridMenu();
}

void TForm1::RunCommand(const QString& command, int tag) {
  // A figure in progress is finished before any command changes the board; views leave it be.
  static const QStringList kViewOnly = {"ZoomBoard", "ZoomObjects", "ZoomSelection", "ZoomPrevious", "Repaint",
                                        "GridStep",  "GridVisible", "GridMarking",   "PropertiesPanel", "DrcPanel",
                                        "MacroPanel"};
  // Every command outside the view list first ends the running tool's figure, even when its
  // handler is later found missing.
  if (!kViewOnly.contains(command)) CancelTool();
  auto it = commands_.find(command);
  // An unknown name only produces a warning; no handler runs and the tool is not told about a new
  // board.
  if (it == commands_.end()) {
    qWarning("traceforge: no handler for the command %s", qPrintable(command));
    return;
  }
  // A job that runs out of memory or meets an internal limit says so; jobs work on copies or
  // take their undo step last, so the project stays as it was.
  try {
    // The tag is passed through unchanged; handlers that ignore it take any value.
    it.value()(tag);
  } catch (...) {
    const Message failure = CurrentJobFailure();
    // A failing job may have set the wait cursor, so it is restored here before the message box
    // appears.
    QApplication::restoreOverrideCursor();
    ShowMessage(this, QMessageBox::Warning, "Traceforge", T(failure));
  }
  // The command may have removed what the tool pointed at (undo, delete).
  if (!kViewOnly.contains(command) && project_.Shown()) ActiveTool().BoardReplaced();
}

void TForm1::SelectTool(int mode, const QString& button, bool keepSelection) {
  // A tool chosen while Space is held stays when Space is released.
  spaceZoom_ = {};
  CancelTool();
  nameLabel_.clear();
  toolMode_ = mode;
  // When no button name is given, it is looked up from the mode. Modes without an entry, such as 4
  // or 12, give an empty name, so no button is checked.
  const QString name = button.isEmpty() ? [mode] {
    for (const auto& [m, n] : std::initializer_list<std::pair<int, const char*>>{
             {0, "SB_Standard"}, {1, "SB_Line"}, {2, "SB_Circle"}, {3, "SB_Zoom"}, {5, "SB_Polygon"},
             {6, "SB_Ring"}, {7, "SB_LineText"}, {8, "SB_Test"}, {9, "SB_Connect"}, {10, "SB_Vieleck"},
             {11, "SB_AutoRoute"}, {13, "SB_Messen"}, {14, "SB_SMDPad"}, {15, "SB_Loetstopp"}})
      if (m == mode) return QString(n);
    return QString();
  }() : button;
  if (QToolButton* b = toolButtons_.value(name)) b->setChecked(true);
  // Every tool but edit and zoom starts with nothing selected; the connections tool deselects
  // only the pads itself.
  if (mode != 0 && mode != 3 && mode != kToolConnect && !keepSelection && project_.Shown())
    DeselectAll(project_.Objects());
  ShowRouterWindow(mode == kToolAutoroute);
  ShowPhotoWindow(name == "SB_RealAnsicht");
  // Cursor 0 is the default. The zoom and real-view buttons are checked by name first, so they win
  // over any mode-based choice.
  int cursor = 0;
  if (name == "SB_Zoom" || name == "SB_RealAnsicht") cursor = 1;
  else if (mode == 8) cursor = 2;
  else if (mode == 9 || mode == 15) cursor = 4;
  else if (mode == 11) cursor = 5;
  else if (mode == 2) cursor = 6;
  canvas_->setCursor(ProgramCursor(cursor));
  // The origin handle on the canvas can be used only in edit mode (mode 0).
  if (auto* origin = canvas_->findChild<QWidget*>("K0_Image")) origin->setEnabled(mode == 0);
  // The keep-out button belongs to the zone tool it started.
  if (auto* keepOut = findChild<QToolButton*>("SB_Sperrflaeche"); keepOut && mode != kToolZone) keepOut->setChecked(false);
  // The creating tools start from the remembered sizes, not from what a selection showed.
  if (mode == 1 || mode == 2 || mode == 14) LoadRememberedSizes();
  UpdateCommandStates();
  RefreshProperties();
  canvas_->InvalidateBoard();
  ShowToolHint(ActiveTool().HintId());
  // A tool is activated only when a board is shown. Its output goes through ApplyToolOutput like
  // any other tool event.
  if (project_.Shown()) {
    ToolContext ctx = MakeToolContext();
    ToolOutput out;
    ActiveTool().Activate(ctx, out);
    ApplyToolOutput(out);
  }
  if (mode == kToolText) StartTextPlacing();
  if (mode == kToolSpecial) StartSpecialShape();
}

// --- Files -----------------------------------------------------------------------------------

bool TForm1::ReadFile(const QString& path, bool openMode) {
  // The view is stored in the board before reading, so an import or a refused open keeps the
  // current board's zoom.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  StoreViewInBoard();
  // Opening reads into a project of its own, so a refused file leaves the open project exactly as
  // it was (boards, title, modified flag, undo); importing only appends once the file was read.
  TProjekt opened;
  // The fresh project takes over the current language and undo limit, because replacing project_
  // would otherwise drop them.
  opened.language = project_.language;
  opened.undoLimit = project_.undoLimit;
  const LayoutReadResult r =
      ReadLayout(path.toStdString(), openMode ? opened : project_, openMode ? ReadMode::kOpen : ReadMode::kImport);
  // The cursor is restored before any message box, on both success and failure.
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    ShowMessage(this, QMessageBox::Warning, T("App.Open"), T(r.error));
    return false;
  }
  if (openMode) {
    // The user can refuse to close the current project. In that case the read project is discarded
    // and the window is refreshed, leaving the old state.
    if (!ClearProject(project_, this)) {
      BoardChanged();
      return false;
    }
    // The open project is replaced only after both the read and the close succeeded.
    project_ = std::move(opened);
  }
  if (!r.copperNotice.empty()) ShowMessage(this, QMessageBox::Information, "Traceforge", T(r.copperNotice));
  QStringList leftOut;  // objects with damaged numbers, named so their loss is never silent
  for (const Message& m : r.leftOut) leftOut << T(m);
  if (!leftOut.isEmpty()) ShowMessage(this, QMessageBox::Warning, T("App.Open"), leftOut.join('\n'));
  AfterRead(path, openMode);
  return true;
}

// Runs after both open and import. Only an open changes the file name and the title; an import
// just adds to the recent list.
void TForm1::AfterRead(const QString& path, bool openMode) {
  AddRecentFile(path.toStdString());
  if (openMode) {
    currentFileName_ = path.toStdString();
    UpdateTitle();
  }
  // Only when isNtFamily_ is false are the board sizes limited with the value 30000, and a warning
  // is shown when that call reports a change.
  if (!isNtFamily_ && LimitBoardSizes(project_, 30000))
    ShowMessage(this, QMessageBox::Warning, "Traceforge", T("BoardsCutOff"));
  // The view is loaded from the working board so the display matches the file just read.
  LoadView(view_, project_.working);
  BoardChanged();
}

bool TForm1::OpenFile(const QString& path) {
  // The file is checked before the backup choice, so an unreadable or newer file never offers
  // recovery. A newer-version refusal gets its own caption.
  const LayoutCheck check = CheckLayoutFile(path.toStdString());
  if (!check.ok) {
    const bool newer = check.message.id == "NewerVersion";
    ShowMessage(this, QMessageBox::Critical, newer ? T("NewerVersionCaption") : T("App.Open"), T(check.message));
    return false;
  }
  // A newer autosaved backup, when the user takes it, is the file's unsaved work: it carries the
  // file's name and waits to be saved.
  const QString source = AutoSaveRecovery::Of(this)->ChooseOnOpen(path);
  if (!ReadFile(source, true)) return false;
  // When a backup was read, the name is set back to the original path and the project is marked
  // modified, so the next save writes to the original file.
  if (source != path) {
    currentFileName_ = path.toStdString();
    project_.modified = true;
    UpdateTitle();
  }
  return true;
}

bool TForm1::WriteFile(const std::string& path) {
  StoreViewInBoard();
  // On failure nothing else changes: no recent entry and no autosave notice.
  const WriteResult r = WriteLayout(project_, path, false);
  if (!r.ok) {
    ShowMessage(this, QMessageBox::Information, "Traceforge", T(r.error));
    return false;
  }
  AddRecentFile(path);
  // Telling the autosave session that the file was saved lets it treat this file's backups as
  // older than the file.
  AutoSaveRecovery::Of(this)->Session().Saved(path);
  BoardChanged();
  return true;
}

void TForm1::CmdNew() {
  // NewProject can be refused. The refresh then puts the controls back for the unchanged project.
  if (!NewProject(project_, this)) {
    BoardChanged();
    return;
  }
  currentFileName_.clear();
  UpdateTitle();
  LoadView(view_, project_.working);
  BoardChanged();
}

void TForm1::CmdOpen(bool import) {
  const QString folder = DialogFolder(QString::fromStdString(settings_.folders.Layout));
  const QString path = AskOpenFile(this, T("App.Open"), folder, T("App.OpenFilter"));
  if (path.isEmpty()) return;
  // A path that has vanished since the dialog is reported before the format check runs.
  if (!QFileInfo::exists(path)) {
    ShowMessage(this, QMessageBox::Warning, T("App.Open"), T("App.FileNotFoundOpen"));
    return;
  }
  const LayoutCheck check = CheckLayoutFile(path.toStdString());
  if (!check.ok) {
    const bool newer = check.message.id == "NewerVersion";
    ShowMessage(this, QMessageBox::Critical, newer ? T("NewerVersionCaption") : T("App.Open"), T(check.message));
    return;
  }
  // An import reads straight into the open project. It skips OpenFile's backup choice and does not
  // update the remembered layout folder.
  if (import) {
    ReadFile(path, false);
    return;
  }
  // The folder is remembered only after a successful open and is stored with a trailing slash.
  if (OpenFile(path)) settings_.folders.Layout = QFileInfo(path).absolutePath().toStdString() + "/";
}

bool TForm1::CmdSaveAs() {
  const QString folder = DialogFolder(QString::fromStdString(settings_.folders.Layout));
  // The menu caption is reused as the dialog title with its '&' accelerator marks removed. "tfl"
  // is the default suffix.
  const QString path = AskSaveFile(this, T("Menu.Speichernals1").remove('&'), folder, T("App.OpenFilter"), "tfl");
  if (path.isEmpty()) return false;
  // WriteFile already adds the recent entry and informs the autosave session. Only the name,
  // folder and title are left to update here.
  if (!WriteFile(path.toStdString())) return false;
  currentFileName_ = path.toStdString();
  settings_.folders.Layout = QFileInfo(path).absolutePath().toStdString() + "/";
  UpdateTitle();
  return true;
}

void TForm1::CmdRecent(int number) {
  // Tags 1 to 4 select history entries 0 to 3; any other tag does nothing.
  if (number < 1 || number > 4) return;
  const QString path = QString::fromStdString(settings_.history.files[size_t(number - 1)]);
  // A missing or non-regular file is reported instead of being passed to the open path.
  if (!QFileInfo(path).isFile()) {
    ShowMessage(this, QMessageBox::Warning, T("App.Open"), T("App.FileNotFoundRecent"));
    return;
  }
  OpenFile(path);
}

void TForm1::CmdAutoSaveDialog() {
  TAutoSaveDlg dlg(this);
  // The dialog starts from the timer's current state. The interval is set before start or stop, so
  // a restarted timer uses the new value.
  dlg.SetState(autoSaveTimer_->isActive(), autoSaveTimer_->interval());
  if (dlg.exec() != QDialog::Accepted) return;
  autoSaveTimer_->setInterval(dlg.IntervalMs());
  if (dlg.Enabled())
    autoSaveTimer_->start();
  else
    autoSaveTimer_->stop();
}

// --- Boards ----------------------------------------------------------------------------------

void TForm1::CmdNewBoard() {
  // The current board's view is stored first so it survives the switch to the new board. The new
  // working board's view is loaded after the command.
  StoreViewInBoard();
  const Message info = NewBoardCommand(project_);
  LoadView(view_, project_.working);
  BoardChanged();
  ShowMessage(this, QMessageBox::Information, "Traceforge", T(info));
}

void TForm1::CmdDeleteBoard() {
  // The core asks its question through this callback; only Ok counts as yes. A non-empty returned
  // message explains why nothing was deleted.
  const Message refusal = DeleteBoardCommand(project_, [this](const Message& question) {
    return ShowMessage(this, QMessageBox::Question, "Traceforge", T(question), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
  });
  if (!refusal.empty()) ShowMessage(this, QMessageBox::Information, "Traceforge", T(refusal));
  // The view is reloaded whether or not a board was deleted, since the shown board may have
  // changed.
  LoadView(view_, project_.working);
  BoardChanged();
}

void TForm1::CmdMoveBoard(int how) {
  // The values 0 to 3 come from the four board-moving commands; any other value falls through to
  // MoveBoardLeft.
  const bool moved = how == 0 ? MoveBoardToEnd(project_)
                     : how == 1 ? MoveBoardRight(project_)
                     : how == 2 ? MoveBoardToStart(project_)
                                : MoveBoardLeft(project_);
  if (moved) BoardChanged();
}

void TForm1::CmdBoardProperties() {
  // Deselecting makes the properties panel show the board instead of an object.
  DeselectAll(project_.Objects());
  propertiesPanel_->show();
  Action("Eigenschaften2")->setChecked(true);
  Action("TB_Eigenschaften")->setChecked(true);
  // Flashes the panel three times so the eye finds it.
  for (int i = 0; i < 3; ++i) {
    // The highlights start at 0, 150 and 300 ms and each is cleared 100 ms later. Because the
    // panel is the timers' context, pending timers are dropped if the panel is destroyed.
    QTimer::singleShot(150 * i, propertiesPanel_, [p = propertiesPanel_] { p->setStyleSheet("#P_Eigenschaften { background: palette(highlight); }"); });
    QTimer::singleShot(150 * i + 100, propertiesPanel_, [p = propertiesPanel_] { p->setStyleSheet(QString()); });
  }
  BoardChanged();
}

void TForm1::CmdProjectInfo() {
  TProjektInfoDlg dlg(this);
  dlg.SetInfo(project_.info);
  if (dlg.exec() != QDialog::Accepted) return;
  // The info change is not an undo step. The modified flag is set directly so that closing asks to
  // save.
  SetProjectInfo(project_, dlg.Info());
  project_.modified = true;
}

void TForm1::CmdClearConnections() {
  // Without a shown board nothing runs and no message appears.
  if (!project_.Shown()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ClearConnectionsResult r = ClearConnectionsCommand(project_);
  QApplication::restoreOverrideCursor();
  BoardChanged();
  ShowMessage(this, QMessageBox::Information, "Traceforge", T(r.message));
}

// --- View and layers -------------------------------------------------------------------------

void TForm1::CmdZoom(const QString& which) {
  Board& board = project_.ShownBoard();
  const LayerContext layers = project_.working.Layers();
  // Any name other than the first three goes back to the previous zoom. Every call works on the
  // shown board's zoom history.
  if (which == "ZoomBoard")
    ZoomToBoard(view_, board.zoomHistory);
  else if (which == "ZoomObjects")
    ZoomToObjects(view_, board.zoomHistory, project_.Objects(), layers);
  else if (which == "ZoomSelection")
    ZoomToSelection(view_, board.zoomHistory, project_.Objects(), layers);
  else
    PreviousZoom(view_, board.zoomHistory);
  RefreshView();
  UpdateCommandStates();
}

void TForm1::CmdSetActiveLayer(int layer) {
  // Layers are numbered 1 to kLayerCount and stored at index layer - 1. Out-of-range tags are
  // ignored.
  if (layer < 1 || layer > kLayerCount) return;
  BoardSettings& w = project_.working;
  w.LayerVisible[size_t(layer - 1)] = 1;  // a hidden layer is made visible first
  w.ActiveLayer = layer;
  BoardChanged();
}

void TForm1::CmdToggleLayer(int layer) {
  if (layer < 1 || layer > kLayerCount) return;
  BoardSettings& w = project_.working;
  if (layer == w.ActiveLayer) {
    // The refresh resets the layer button the click just changed.
    RefreshLayerButtons();  // the active layer cannot be hidden
    return;
  }
  uint8_t& visible = w.LayerVisible[size_t(layer - 1)];
  // Any non-zero visibility value counts as visible and turns to 0; 0 turns to 1.
  visible = visible ? 0 : 1;
  // Objects on a layer whose visibility changes are deselected.
  for (auto& o : project_.Objects())
    if (o->Layer == layer) o->Selected = 0;
  BoardChanged();
}

void TForm1::CmdGroundPlane() {
  // The menu entry toggles; the button sets its own state (tform1_build.cpp). Off copper layers
  // nothing changes and the refresh puts the controls back.
  if (GroundPlaneControlsEnabled(project_.working.ActiveLayer)) ToggleActiveGroundPlane(project_);
  BoardChanged();
}

void TForm1::Deselect() { DeselectAll(project_.Objects()); }

}  // namespace tf::app

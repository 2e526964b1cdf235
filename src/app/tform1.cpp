// Start-up, first showing, deferred start, the close question and the shutdown sequence.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QPointer>

#include "app/autosave_recovery.h"
#include "app/canvas_widgets.h"
#include "app/dialogs.h"
#include "app/icons.h"
#include "app/netlist_part.h"
#include "app/panels/drc_panel.h"
#include "app/panels/macro_panel.h"
#include "app/shell_rules.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "edit/drc_settings.h"
#include "files/layout_file.h"
#include "view/color_scheme.h"

namespace tf::app {

namespace {

QString FolderOfExecutable() {
  const QString dir = QCoreApplication::applicationDirPath();
  return dir.isEmpty() ? QDir::currentPath() : dir;
}

}  // namespace

TForm1::TForm1(StartOptions options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  setObjectName("TForm1");
  StartSequence();
}

TForm1::~TForm1() {
  if (!closing_) ShutdownSequence();
}

void TForm1::StartSequence() {
  // 1. Language: read once, holds for the whole run.
  programFolder_ = options_.programFolder.isEmpty() ? FolderOfExecutable() : options_.programFolder;
  const ConfigLocation location = ResolveConfigLocation(programFolder_.toStdString());
  location.EnsureFolder();
  configFolder_ = QString::fromStdString(location.folder);
  new AutoSaveRecovery(this, location.folder);
  if (configFolder_.size() > 1 && configFolder_.endsWith('/')) configFolder_.chop(1);
  const int language = StartLanguage(location);
  SetLanguageIndex(language);
  project_.language = language;
  setWindowIcon(MakeIcon("app"));

  BuildMenus();
  BuildRegions();
  BuildToolbar();
  RegisterCommands();
  WireCanvas();

  // 3. Splash window, shown without waiting; title.
  if (options_.splash) {
    splash_ = new AboutWindow(programFolder_, true, nullptr);
    splash_->setAttribute(Qt::WA_DeleteOnClose);
    splash_->show();
  }
  UpdateTitle();

  // 4. Colour schemes: scheme 0 built in, 1..3 from the user files.
  schemes_ = LoadColorSchemes(configFolder_.toStdString(), 0);

  // 5. Undo depth before the settings, the project with its first board.
  project_.undoLimit = 49;
  AddBoard(project_, Tr("FirstBoardName", language));
  project_.modified = false;

  // 6-7. Editing state, cursors, timers.
  toolMode_ = 0;
  splashTimer_ = new QTimer(this);
  splashTimer_->setObjectName("SplashTimer");
  splashTimer_->setInterval(100);
  connect(splashTimer_, &QTimer::timeout, this, [this] { RunDeferredStart(); });
  autoSaveTimer_ = new QTimer(this);
  autoSaveTimer_->setObjectName("AutoSaveTimer");
  autoSaveTimer_->setInterval(300000);
  connect(autoSaveTimer_, &QTimer::timeout, this, [this] { AutoSaveNow(); });
  setStandardTimer_ = new QTimer(this);
  setStandardTimer_->setObjectName("SetStandardTimer");
  setStandardTimer_->setInterval(200);
  connect(setStandardTimer_, &QTimer::timeout, this, [this] {
    setStandardTimer_->stop();
    SelectTool(0, "SB_Standard");
  });

  // 8-9. Settings, value lists, recent files.
  ini_ = std::make_unique<IniFile>(location.SettingsFile());
  settings_ = ReadAppSettings(*ini_, location.folder);
  ApplyReadSettings();
  drcView_->SetLimits(LoadDrcLimits(*ini_));
  netlist_ = new NetlistPart(this, project_, *ini_, [this] {
    BoardChanged();
    CmdZoom("ZoomObjects");
  });

  // 10-11. Texts, clearance, ground plane, command states; then the deferred start.
  ApplyTexts();
  clearanceEdit_->SetValue(0.4);
  project_.working.GroundPlaneLayers.fill(0);
  if (screen() && std::abs(screen()->logicalDotsPerInch() - 96.0) > 0.5) {
    QFont arial("Arial");
    arial.setStyleHint(QFont::SansSerif);
    for (QWidget* w : {static_cast<QWidget*>(coordX_), static_cast<QWidget*>(coordY_), static_cast<QWidget*>(hintLabel_)})
      w->setFont(QFont(arial.family(), w->font().pointSize()));
  }
  BoardChanged();
  hintLabel_->clear();
  qApp->installEventFilter(this);
  splashTimer_->start();
}

QRect NormalWindowRect(const WindowSettings& w, const QRect& available) {
  // Sizes a damaged or maximised-only settings file holds (-1, tiny) give a sensible window.
  // Smaller than this, the window would have to grow when the status bar shows more controls,
  // and a window manager drops the maximised state of a window that resizes itself while it maps.
  constexpr int kMinW = 800, kMinH = 600;
  QRect r(w.WindowX, w.WindowY, w.WindowW, w.WindowH);
  if (r.width() < kMinW || r.height() < kMinH) {
    const QSize fallback = available.isValid() ? available.size() * 4 / 5 : QSize(1024, 700);
    r = QRect(available.isValid() ? available.topLeft() + QPoint(40, 40) : QPoint(10, 10), fallback);
  }
  if (available.isValid() && !available.intersects(r)) r.moveTopLeft(available.topLeft());
  return r;
}

void TForm1::ApplyReadSettings() {
  const WindowSettings& w = settings_.window;
  const OptionSettings& o = settings_.options;
  const DefaultSizes& d = settings_.sizes;
  QRect normal = NormalWindowRect(w, screen() ? screen()->availableGeometry() : QRect());
  normal.setSize(normal.size().expandedTo(minimumSizeHint()));
  setGeometry(normal);
  hintsOn_ = o.Kurzhilfe;
  autoSaveTimer_->setInterval(o.AutoSaveTime);
  if (o.AutoSave) autoSaveTimer_->start();
  schemes_.current = o.Farbschema;
  project_.undoLimit = o.Undo;
  Action("TB_Transparent")->setChecked(o.Transparent);
  // The tool panel shows millimetres; the file holds board units.
  valueEdits_[0]->SetValue(d.Track / 100.0);
  valueEdits_[1]->SetValue(d.Circle1 / 100.0);
  valueEdits_[2]->SetValue(d.Circle2 / 100.0);
  valueEdits_[3]->SetValue(d.SMDX / 100.0);
  valueEdits_[4]->SetValue(d.SMDY / 100.0);
  rememberedSizes_ = CurrentSizes();
  if (o.MIL) SetUnitMil(true);
  unitButton_->setText(o.MIL ? "mil" : "mm");
  overview_->setVisible(o.PlatinenZoom);
}

void TForm1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!shown_) {
    shown_ = true;
    // After the window is up: a file that changes the status bar's widgets must not reshape a
    // window that is being maximised.
    QTimer::singleShot(0, this, [this] { ShowSequence(); });
  }
}

void TForm1::ShowSequence() {
  view_.zoom = 0.1;
  const QString path = QString::fromStdString(JoinCommandLine([this] {
    std::vector<std::string> v;
    for (const QString& p : options_.params) v.push_back(p.toStdString());
    return v;
  }()));
  // A path that does not exist is ignored silently.
  if (!path.isEmpty() && QFileInfo(path).isFile()) OpenFile(path);
  // Work a crashed or killed session left in its backups.
  if (const auto left = AutoSaveRecovery::Of(this)->ChooseAfterCrash();
      left && ReadFile(QString::fromStdString(left->backup), true)) {
    currentFileName_ = left->file;  // the recovered work still has to be saved
    project_.modified = true;
    UpdateTitle();
  }
  // Tabs, layers and commands as the shown window has them, with or without a file.
  BoardChanged();
  canvas_->setFocus();
}

void TForm1::RunDeferredStart() {
  splashTimer_->stop();
  ReadDeferredSettings(*ini_, settings_);
  const PanelSettings& p = settings_.panels;
  macroPanel_->resize(p.MakroBreite, macroPanel_->height());
  if (auto* preview = macroPanel_->findChild<QWidget*>("P_MakroVorschau")) preview->setMinimumHeight(p.MakroHoehe / 2);
  // The stored panels are opened; one the user opened before this ran stays open.
  const bool makro = p.Makro || !macroPanel_->isHidden(), drc = p.DRC || !drcPanel_->isHidden(),
             props = p.Eigenschaften || !propertiesPanel_->isHidden();
  macroPanel_->setVisible(makro);
  drcPanel_->setVisible(drc);
  propertiesPanel_->setVisible(props);
  Action("Makrofenster1")->setChecked(makro);
  Action("DRCCheck1")->setChecked(drc);
  Action("Eigenschaften2")->setChecked(props);
  Action("TB_Makro")->setChecked(makro);
  Action("TB_DRC")->setChecked(drc);
  Action("TB_Eigenschaften")->setChecked(props);
  canvas_->InvalidateBoard();
  RefreshView();
  ScanMacros();
  macroView_->SelectFolder(QString::fromStdString(p.MakroOrdner));
  if (splash_) {
    // Keeps the picture up for a moment once everything is ready.
    QPointer<AboutWindow> splash = splash_;
    QTimer::singleShot(500, this, [splash] {
      if (splash) splash->close();
    });
  }
}

void TForm1::UpdateTitle() { setWindowTitle(QString::fromStdString(WindowTitle(currentFileName_))); }

void TForm1::AddRecentFile(const std::string& path) {
  RecentFiles& recent = settings_.history.files;
  const RecentFiles before = recent;
  EnterRecentFile(recent, path);
  if (recent == before) return;
  RefreshRecentMenu();
  settings_.history.Save(*ini_);  // write errors are ignored
}

void TForm1::AutoSaveNow() {
  AutoSaveSession& session = AutoSaveRecovery::Of(this)->Session();
  const std::string target = session.Target(currentFileName_, project_.modified);
  if (target.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString previous = hintLabel_->text();
  hintLabel_->setText(T("App.Autosaving"));
  hintLabel_->repaint();
  StoreViewInBoard();
  const WriteResult r = WriteLayout(project_, target, true);
  hintLabel_->setText(previous);
  QApplication::restoreOverrideCursor();
  if (!r.ok) ShowMessage(this, QMessageBox::Information, "Traceforge", T(r.error));
  else session.Written(target, currentFileName_);
}

SaveAnswer TForm1::AskSaveChanges() {
  const auto answer = ShowMessage(this, QMessageBox::Question, "Traceforge", T("SaveChanges"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) return SaveAnswer::Yes;
  if (answer == QMessageBox::No) {
    AutoSaveRecovery::Of(this)->Session().Discarded();
    return SaveAnswer::No;
  }
  return SaveAnswer::Cancel;
}

bool TForm1::Save() {
  if (currentFileName_.empty()) return CmdSaveAs();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = WriteFile(currentFileName_);
  QApplication::restoreOverrideCursor();
  return ok;
}

void TForm1::closeEvent(QCloseEvent* e) {
  // The window closes only when the save question was not cancelled and a chosen save completed.
  if (!ClearProject(project_, this)) {
    BoardChanged();
    e->ignore();
    return;
  }
  ShutdownSequence();
  e->accept();
}

void TForm1::CollectSettings() {
  WindowSettings& w = settings_.window;
  OptionSettings& o = settings_.options;
  PanelSettings& p = settings_.panels;
  DefaultSizes& d = settings_.sizes;
  // A window shown maximised from the start has no normal size of its own: the stored one stays.
  const QRect bounds = isMaximized() ? normalGeometry() : geometry();
  if (bounds.width() > 0 && bounds.height() > 0) {
    w.WindowX = bounds.x();
    w.WindowY = bounds.y();
    w.WindowW = bounds.width();
    w.WindowH = bounds.height();
  }
  w.WindowMax = isMaximized();
  o.Kurzhilfe = hintsOn_;
  p.Makro = macroPanel_->isVisible();
  p.DRC = drcPanel_->isVisible();
  p.Eigenschaften = propertiesPanel_->isVisible();
  if (macroView_) {
    const QString sub = QDir(macroView_->Root()).relativeFilePath(macroView_->SelectedFolder());
    p.MakroOrdner = sub == "." || sub.startsWith("..") ? std::string() : sub.toStdString();
  }
  if (macroPanel_->width() > 0 && macroPanel_->isVisible()) p.MakroBreite = macroPanel_->width();
  o.AutoSave = autoSaveTimer_->isActive();
  o.AutoSaveTime = autoSaveTimer_->interval();
  o.Farbschema = schemes_.current;
  o.PlatinenZoom = overview_->isVisibleTo(overview_->parentWidget());
  o.Undo = project_.undoLimit;
  o.Transparent = Action("TB_Transparent")->isChecked();
  d.Track = MmToHundredths(valueEdits_[0]->Value());
  d.Circle1 = MmToHundredths(valueEdits_[1]->Value());
  d.Circle2 = MmToHundredths(valueEdits_[2]->Value());
  d.SMDX = MmToHundredths(valueEdits_[3]->Value());
  d.SMDY = MmToHundredths(valueEdits_[4]->Value());
}

void TForm1::ShutdownSequence() {
  if (closing_) return;
  // 1. Other parts stop redrawing.
  closing_ = true;
  qApp->removeEventFilter(this);
  DropPhotoWindow();
  CollectSettings();
  autoSaveTimer_->stop();
  if (auto* recovery = AutoSaveRecovery::Of(this)) recovery->Session().End();
  splashTimer_->stop();
  if (splash_) splash_->close();
  // 2. Free the boards and the lists.
  while (!project_.boards.empty()) DeleteBoard(project_, 0, true);
  clipboard_.clear();
  // 3. Settings, inside one guard: a write error changes nothing of the closing.
  if (ini_) {
    WriteAppSettings(*ini_, settings_);
    SaveDrcLimits(*ini_, drcView_->Limits());
  }
}

bool TForm1::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    // The long part of the current hint goes to the status text.
    hintLabel_->setText(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  if (e->type() == QEvent::WindowActivate && !activatedOnce_) activatedOnce_ = true;
  return QMainWindow::event(e);
}

void TForm1::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // The tool column widens when it needs a scroll bar.
  if (canvas_) RefreshView();
}

void TForm1::CmdHelp() {
  // The bundled manual in the system browser; a missing manual does nothing.
  for (const QString& candidate : {programFolder_ + "/help/index.html", programFolder_ + "/../data/help/index.html",
                                   programFolder_ + "/../share/traceforge/help/index.html"}) {
    if (QFileInfo::exists(candidate)) {
      const QString manual = QFileInfo(candidate).absoluteFilePath();
      // Without a browser nothing would happen: then say where the manual is.
      if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        ShowMessage(this, QMessageBox::Information, "Traceforge", T("App.ManualAt", {manual.toStdString()}));
      return;
    }
  }
}

void TForm1::CmdAbout() {
  AboutWindow about(programFolder_, false, this);
  about.exec();
}

}  // namespace tf::app

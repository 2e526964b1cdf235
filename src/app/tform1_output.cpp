// Manufacturing output from the file menu: Gerber and Excellon files through their dialogs, and
// the HPGL milling files.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "app/canvas_widgets.h"
#include "app/dialogs/drill_dialog.h"
#include "app/dialogs/drill_list_dialog.h"
#include "app/dialogs/gerber_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "files/file_io.h"
#include "model/undo.h"
#include "output/excellon.h"
#include "output/excellon_settings.h"
#include "output/gerber_export.h"
#include "output/hpgl.h"
#include "output/milling_contours.h"
#include "output/object_clone.h"
#include "text/stroke_text.h"

namespace tf::app {

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string FolderOf(const QString& path) { return QFileInfo(path).absolutePath().toStdString() + "/"; }

// The board as the output sees it: with the CAM origin option, moved so the origin is (0, 0).
TPlatine OutputBoard(const TPlatine& b, bool camOrigin) {
  TPlatine out;
  static_cast<BoardSettings&>(out) = b;
  out.Objects = camOrigin ? CamOriginObjects(b) : CloneObjects(b.Objects);
  return out;
}

}  // namespace

bool TForm1::PrepareOutput() {
  if (!project_.Shown()) return false;
  StoreBoardSettings(project_);  // the output reads the board record
  return true;
}

// File dialogs start in the given folder, but never in the program's own or its settings folder or
// in a hidden one (a name typed there would land out of the user's sight); the documents folder instead.
QString TForm1::DialogFolder(const QString& folder) const {
  const QFileInfo f(folder);
  if (folder.isEmpty() || !f.isDir()) return DocumentsFolder();
  const QString path = f.canonicalFilePath();
  for (const QString& own : {programFolder_, configFolder_})
    if (!own.isEmpty() && path == QFileInfo(own).canonicalFilePath()) return DocumentsFolder();
  for (const QString& part : path.split('/', Qt::SkipEmptyParts))
    if (part.startsWith('.')) return DocumentsFolder();
  return folder;
}

QString TForm1::AskOutputFile(const QString& folder, const QString& name, const QString& filter) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  return AskSaveFile(this, QString(), QDir(DialogFolder(folder)).filePath(name), filter, suffix);
}

// Gerber and drill files start where the last one was written, else in the export folder.
QString TForm1::OutputFolder() const {
  if (QFileInfo(lastOutputDirectory_).isDir()) return lastOutputDirectory_;
  return QString::fromStdString(settings_.folders.Gerber);
}

void TForm1::OfferLegacyTextConversion() {
  const int count = CountLegacyFontTexts(project_);
  if (count == 0) return;
  const auto answer = ShowMessage(this, QMessageBox::Question, "Traceforge",
                                  T(kLegacyTextQuestion, {std::to_string(count)}),
                                  QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  TakeSnapshot(project_);
  ConvertLegacyFontTexts(project_);
  BoardChanged();
  ShowMessage(this, QMessageBox::Information, "Traceforge", T(kLegacyTextConverted));
}

void TForm1::CmdGerberExport() {
  if (!PrepareOutput()) return;
  OfferLegacyTextConversion();
  if (!gerberDlg_) gerberDlg_ = new TGerberDlg(LanguageIndex(), this);
  gerberDlg_->Prepare(GerberLayersEnabled(project_.Objects()), schemes_.Current(), settings_.options.MIL);
  // The dialog comes back after every file, so a user writes layer after layer until Close.
  while (gerberDlg_->exec() == QDialog::Accepted) ExportGerberLayer(gerberDlg_->Options());
}

void TForm1::ExportGerberLayer(const GerberExportOptions& chosen) {
  GerberExportOptions o = chosen;
  o.camOrigin = settings_.options.CAM_Nullpunkt;
  o.creationDate = GerberCreationDate();
  o.language = LanguageIndex();
  const QString path = AskOutputFile(OutputFolder(), QString::fromStdString(GerberFileName(o.layer, o.language)),
                                     T("GerberDlg.Filter"));
  if (path.isEmpty()) return;
  const QString caption = T("GerberCaption");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ExportResult r = PlotteGerberfile(*project_.Shown(), o, path.toStdString());
  QApplication::restoreOverrideCursor();
  canvas_->InvalidateBoard();
  if (!r.ok) {
    ShowMessage(this, QMessageBox::Critical, caption, T("GerberCannotCreate"));
    return;
  }
  lastOutputDirectory_ = QFileInfo(path).absolutePath();
  ShowMessage(this, QMessageBox::Information, caption, T("GerberFileCreated"));
}

void TForm1::CmdDrillExport() {
  if (!PrepareOutput()) return;
  if (!lochDlg_) {
    // The dialect switches come from the settings file; the rest keeps its state for the run.
    lochDlg_ = new TLochDlg(LanguageIndex(), this);
    ExcellonSettings stored;
    stored.Load(*ini_);
    DrillExportOptions o = lochDlg_->Options();
    ApplyExcellonSettings(stored, o);
    lochDlg_->SetOptions(o);
  }
  if (lochDlg_->exec() != QDialog::Accepted) return;
  DrillExportOptions o = lochDlg_->Options();
  ExcellonSettingsOf(o).Save(*ini_);
  o.camOrigin = settings_.options.CAM_Nullpunkt;
  const QString path = AskOutputFile(OutputFolder(), "Drill.drl", T("App.DrillFilter"));
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ExportResult r = WriteExcellon(*project_.Shown(), o, path.toStdString());
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    ShowMessage(this, QMessageBox::Warning, "Traceforge", T(r.message));
    return;
  }
  lastOutputDirectory_ = QFileInfo(path).absolutePath();
}

void TForm1::CmdListDrillings() {
  if (!PrepareOutput()) return;
  TBohrInfoDlg list(project_.Objects(), settings_.options.MIL, LanguageIndex(), this);
  list.exec();
}

void TForm1::CmdIsolationMilling() {
  if (!PrepareOutput()) return;
  const TPlatine& board = *project_.Shown();
  const QString caption = T("Milling.Caption");
  HpglContourOptions o;
  o.milling.layer = IsCopperLayer(board.ActiveLayer) ? board.ActiveLayer : kC1;
  o.hpgl.scale03937 = settings_.options.HPGLSonderFaktor;
  const bool planeOn = board.GroundPlaneLayers[size_t(o.milling.layer - 1)] != 0;
  const bool any = HasMillingElements(board.Objects, o.milling, planeOn);
  if (!any) {
    ShowMessage(this, QMessageBox::Warning, caption, T("Milling.NoElements"));
    return;
  }
  if (planeOn) ShowMessage(this, QMessageBox::Information, caption, T("Milling.GroundPlaneIgnored"));
  const QString path = AskOutputFile(QString::fromStdString(settings_.folders.PLT), "Isolation.plt", T("App.PltFilter"));
  if (path.isEmpty()) return;

  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The contours on screen are in board coordinates; the file may be relative to the CAM origin.
  MillingResult shown = ComputeContours(board.Objects, o.milling);
  MillingResult forFile;
  const bool camOrigin = settings_.options.CAM_Nullpunkt;
  const TPlatine moved = camOrigin ? OutputBoard(board, true) : TPlatine{};
  if (camOrigin) forFile = ComputeContours(moved.Objects, o.milling);
  const std::vector<HpglFile> files =
      MakeContourFiles(camOrigin ? moved : board, camOrigin ? forFile : shown, o, LanguageIndex());
  bool ok = !files.empty();
  for (const HpglFile& f : files) {
    const std::string target = f.name.empty() ? path.toStdString() : FolderOf(path) + f.name;
    ok = WriteText(target, f.text) && ok;
  }
  QApplication::restoreOverrideCursor();

  millingContours_.assign(shown.contours.begin(), shown.contours.end());
  removeContours_->setVisible(!millingContours_.empty());
  canvas_->InvalidateBoard();
  if (!ok) {
    ShowMessage(this, QMessageBox::Warning, caption, T("GerberCannotCreate"));
    return;
  }
  settings_.folders.PLT = FolderOf(path);
  ShowMessage(this, QMessageBox::Information, caption, T("GerberFileCreated"));
}

void TForm1::CmdOutlineMilling() {
  if (!PrepareOutput()) return;
  const TPlatine& board = *project_.Shown();
  const QString caption = T("Outline.Caption");
  if (!HasOutlineElements(board.Objects, false)) {
    ShowMessage(this, QMessageBox::Warning, caption, T("Outline.NoElements"));
    return;
  }
  const QString path = AskOutputFile(QString::fromStdString(settings_.folders.PLT), "Outline.plt", T("App.PltFilter"));
  if (path.isEmpty()) return;
  HpglOutlineOptions o;
  o.hpgl.scale03937 = settings_.options.HPGLSonderFaktor;
  const TPlatine out = OutputBoard(board, settings_.options.CAM_Nullpunkt);
  if (!WriteText(path.toStdString(), MakeOutlineFile(out, o))) {
    ShowMessage(this, QMessageBox::Warning, caption, T("GerberCannotCreate"));
    return;
  }
  settings_.folders.PLT = FolderOf(path);
  ShowMessage(this, QMessageBox::Information, caption, T("GerberFileCreated"));
}

void TForm1::CmdRemoveContours() {
  millingContours_.clear();
  removeContours_->hide();
  canvas_->InvalidateBoard();
}

}  // namespace tf::app

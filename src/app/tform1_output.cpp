// Manufacturing output from the file menu: Gerber and Excellon files through their dialogs, and the
// drill list.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "app/canvas_widgets.h"
#include "app/dialogs/drill_dialog.h"
#include "app/dialogs/drill_list_dialog.h"
#include "app/dialogs/gerber_dialog.h"
#include "app/gerber_set_export.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "files/file_io.h"
#include "model/undo.h"
#include "output/excellon.h"
#include "output/excellon_settings.h"
#include "output/gerber_export.h"
#include "output/gerber_set.h"
#include "text/stroke_text.h"

namespace tf::app {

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
  while (gerberDlg_->exec() == QDialog::Accepted)
    gerberDlg_->AllLayers() ? ExportAllGerberLayers(gerberDlg_->Options()) : ExportGerberLayer(gerberDlg_->Options());
}

// The whole set, named after the project file (or the board), with the drill dialog's choices.
void TForm1::ExportAllGerberLayers(const GerberExportOptions& chosen) {
  GerberSetOptions s;
  s.gerber = chosen;
  s.gerber.camOrigin = settings_.options.CAM_Nullpunkt;
  s.gerber.creationDate = GerberCreationDate();
  s.gerber.language = s.language = LanguageIndex();
  const QString file = QString::fromStdString(currentFileName_);
  s.name = GerberSetName(file.isEmpty() ? project_.ShownBoard().Name() : QFileInfo(file).completeBaseName().toStdString());
  if (lochDlg_) {
    s.drillOptions = lochDlg_->Options();
  } else {
    ExcellonSettings stored;
    stored.Load(*ini_);
    ApplyExcellonSettings(stored, s.drillOptions);
  }
  s.drillOptions.camOrigin = s.gerber.camOrigin;
  const QString folder = ExportGerberSet(this, *project_.Shown(), s, DialogFolder(OutputFolder()));
  canvas_->InvalidateBoard();
  if (!folder.isEmpty()) lastOutputDirectory_ = folder;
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
    ShowMessage(this, QMessageBox::Critical, caption, r.message.empty() ? T("GerberCannotCreate") : T(r.message));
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

}  // namespace tf::app

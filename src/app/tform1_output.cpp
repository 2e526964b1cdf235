// Manufacturing output from the file menu: Gerber and Excellon files and the HPGL milling files,
// each with the default options through a save dialog.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "app/canvas_widgets.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "files/file_io.h"
#include "output/excellon.h"
#include "output/gerber_export.h"
#include "output/hpgl.h"
#include "output/milling_contours.h"
#include "output/object_clone.h"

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

QString TForm1::AskOutputFile(const QString& folder, const QString& name, const QString& filter) {
  const QString dir = QFileInfo(folder).isDir() ? folder : QString();
  const QString start = dir.isEmpty() ? name : QDir(dir).filePath(name);
  const QString suffix = QFileInfo(name).suffix().toLower();
  return AskSaveFile(this, QString(), start, filter, suffix);
}

// The Gerber and drill exports share the output folder and the closing message.
void TForm1::ReportGerberFolderOutput(const QString& caption, const ExportResult& r, const QString& path) {
  if (!r.ok) {
    ShowMessage(this, QMessageBox::Warning, caption, T(r.message));
    return;
  }
  settings_.folders.Gerber = FolderOf(path);
  ShowMessage(this, QMessageBox::Information, caption, r.message.id.empty() ? T("GerberFileCreated") : T(r.message));
}

void TForm1::CmdGerberExport() {
  if (!PrepareOutput()) return;
  const TPlatine& board = *project_.Shown();
  const QString caption = T("GerberCaption");
  GerberExportOptions o;
  const auto layer = ChooseGerberLayer(GerberLayersEnabled(board.Objects), std::nullopt);
  if (!layer) {
    ShowMessage(this, QMessageBox::Information, caption, T("App.NothingToExport"));
    return;
  }
  o.layer = *layer;
  GerberLayerClick(o);  // the layer's own defaults, as a click on its button sets them
  o.camOrigin = settings_.options.CAM_Nullpunkt;
  o.creationDate = GerberCreationDate();
  o.language = LanguageIndex();
  const QString path = AskOutputFile(QString::fromStdString(settings_.folders.Gerber),
                                     QString::fromStdString(GerberFileName(o.layer, LanguageIndex())),
                                     T("App.GerberFilter"));
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ExportResult r = PlotteGerberfile(board, o, path.toStdString());
  QApplication::restoreOverrideCursor();
  ReportGerberFolderOutput(caption, r, path);
}

void TForm1::CmdDrillExport() {
  if (!PrepareOutput()) return;
  const TPlatine& board = *project_.Shown();
  const QString caption = QStringLiteral("Traceforge");
  ExcellonSettings stored;
  stored.Load(*ini_);
  DrillExportOptions o;
  o.m71 = stored.M71;
  o.noG90 = stored.G90;
  o.noComments = stored.Kommentare;
  o.camOrigin = settings_.options.CAM_Nullpunkt;
  const QString path = AskOutputFile(QString::fromStdString(settings_.folders.Gerber), "Drill.drl",
                                     T("App.DrillFilter"));
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ExportResult r = WriteExcellon(board, o, path.toStdString());
  QApplication::restoreOverrideCursor();
  ReportGerberFolderOutput(caption, r, path);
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

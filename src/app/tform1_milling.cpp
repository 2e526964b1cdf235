// The HPGL milling commands: isolation contours (with the progress window) and the board outline,
// each through its dialog; the contours stay on screen until removed.
#include <QApplication>
#include <QFileInfo>

#include "app/canvas_widgets.h"
#include "app/dialogs/milling_dialog.h"
#include "app/dialogs/milling_progress.h"
#include "app/dialogs/outline_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "files/file_io.h"
#include "output/excellon.h"
#include "output/hpgl.h"
#include "output/milling_contours.h"
#include "output/object_clone.h"
#include "util/output_file.h"

namespace tf::app {

namespace {

// All or nothing, with the program's one message for a file that could not be written.
FileWriteResult WriteText(const std::string& path, const std::string& text) {
  return WriteFileAtomically(path, text);
}

// The board as the output sees it: with the CAM origin option, moved so the origin is (0, 0).
TPlatine OutputBoard(const TPlatine& b, bool camOrigin) {
  TPlatine out;
  static_cast<BoardSettings&>(out) = b;
  out.Objects = camOrigin ? CamOriginObjects(b) : CloneObjects(b.Objects);
  return out;
}

// What the isolation-milling dialog offers for this board.
MillingBoardContent MillingContent(const ObjectList& objects) {
  MillingBoardContent c;
  for (const auto& o : objects) {
    const bool copper = IsCopperLayer(o->Layer);
    if (copper && o->Kind == kText) (o->Selected ? c.selectedTexts : c.texts) = true;
    if (copper && o->Selected) c.selectedObjects = true;
    if (IsDrillPad(*o) && DrillDiameter(*o) > 0) c.pads = true;
  }
  return c;
}


}  // namespace

QString TForm1::HpglFolder() const {
  if (QFileInfo(lastHpglDirectory_).isDir()) return lastHpglDirectory_;
  return QString::fromStdString(settings_.folders.PLT);
}

void TForm1::CmdIsolationMilling() {
  if (!PrepareOutput()) return;
  const TPlatine& board = *project_.Shown();
  const QString caption = T("Milling.Caption");
  if (!umrissDlg_) umrissDlg_ = new TUmrissDlg(LanguageIndex(), this);
  umrissDlg_->Prepare(MillingContent(board.Objects), schemes_.Current(), settings_.options.MIL);
  if (umrissDlg_->exec() != QDialog::Accepted) return;
  CmdRemoveContours();
  HpglContourOptions o = umrissDlg_->Options();
  o.hpgl.scale03937 = settings_.options.HPGLSonderFaktor;
  const bool planeOn = board.GroundPlaneLayers[size_t(o.milling.layer - 1)] != 0;
  if (planeOn) ShowMessage(this, QMessageBox::Warning, caption, T("Milling.GroundPlaneIgnored"));
  if (!HasMillingElements(board.Objects, o.milling, planeOn)) {
    ShowMessage(this, QMessageBox::Warning, caption, T("Milling.NoElements"));
    return;
  }

  TF_VAnzeige progress(LanguageIndex(), this);
  progress.show();
  const MillingResult shown = ComputeContours(
      board.Objects, o.milling, [&](int stage, double fraction) { progress.Progress(stage, fraction); },
      [&] { return progress.Aborted(); });
  progress.hide();
  if (shown.cancelled) return;
  millingContours_.assign(shown.contours.begin(), shown.contours.end());
  removeContours_->setVisible(!millingContours_.empty());
  canvas_->InvalidateBoard();

  // A cancelled file dialog leaves the contours on screen.
  const QString path = AskOutputFile(HpglFolder(), "Isolation.plt", T("App.HpglFilter"));
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The contours on screen are in board coordinates; the file may be relative to the CAM origin.
  const bool camOrigin = settings_.options.CAM_Nullpunkt;
  const TPlatine moved = camOrigin ? OutputBoard(board, true) : TPlatine{};
  const MillingResult forFile = camOrigin ? ComputeContours(moved.Objects, o.milling) : MillingResult{};
  const std::vector<HpglFile> files =
      MakeContourFiles(camOrigin ? moved : board, camOrigin ? forFile : shown, o, LanguageIndex());
  FileWriteResult written{!files.empty(), Message{"FileNotWritable", {path.toStdString()}}};
  const std::string folder = QFileInfo(path).absolutePath().toStdString() + "/";
  for (const HpglFile& f : files) {
    const FileWriteResult r = WriteText(f.name.empty() ? path.toStdString() : folder + f.name, f.text);
    if (!r.ok && written.ok) written = r;
  }
  QApplication::restoreOverrideCursor();
  if (!written.ok) {
    ShowMessage(this, QMessageBox::Warning, caption, T(written.error));
    return;
  }
  lastHpglDirectory_ = QFileInfo(path).absolutePath();
}

void TForm1::CmdOutlineMilling() {
  if (!PrepareOutput()) return;
  const TPlatine& board = *project_.Shown();
  const QString caption = T("Outline.Caption");
  if (!HasOutlineElements(board.Objects, false)) {
    ShowMessage(this, QMessageBox::Warning, caption, T("Outline.NoElements"));
    return;
  }
  if (!umrissDlg_) umrissDlg_ = new TUmrissDlg(LanguageIndex(), this);
  if (!konturDlg_) konturDlg_ = new TKonturFraesenDlg(LanguageIndex(), this);
  // The reference holes are shared with the isolation-milling dialog.
  konturDlg_->Prepare(HasOutlineElements(board.Objects, true), umrissDlg_->RefHoles());
  if (konturDlg_->exec() != QDialog::Accepted) return;
  HpglOutlineOptions o = konturDlg_->Options();
  umrissDlg_->SetRefHoles(o.hpgl.refHoles);
  o.hpgl.scale03937 = settings_.options.HPGLSonderFaktor;
  const QString path = AskOutputFile(HpglFolder(), "Outline.plt", T("App.HpglFilter"));
  if (path.isEmpty()) return;
  const TPlatine out = OutputBoard(board, settings_.options.CAM_Nullpunkt);
  if (const FileWriteResult r = WriteText(path.toStdString(), MakeOutlineFile(out, o)); !r.ok) {
    ShowMessage(this, QMessageBox::Warning, caption, T(r.error));
    return;
  }
  lastHpglDirectory_ = QFileInfo(path).absolutePath();
}

void TForm1::CmdRemoveContours() {
  millingContours_.clear();
  removeContours_->hide();
  canvas_->InvalidateBoard();
}

}  // namespace tf::app

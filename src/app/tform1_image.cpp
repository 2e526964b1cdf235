// Pictures of the shown board from the export menu: the resolution dialog, the save dialog, then
// the picture painted as the drawing area paints the board.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>

#include "app/dialogs/export_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "files/settings.h"

namespace tf::app {

namespace {

// Pairs the default file extension with the text id of the save dialog's file filter for one image
// format.
struct FormatFile {
  const char* extension;
  const char* filterId;
};

// Bmp leaves the switch and takes the shared return, as does any value not listed, so an unknown
// format is saved as a bitmap.
FormatFile FileOf(ImageFormat f) {
  switch (f) {
    case ImageFormat::Jpeg: return {"jpg", "ExportDlg.FilterJpg"};
    case ImageFormat::Gif: return {"gif", "ExportDlg.FilterGif"};
    case ImageFormat::Png: return {"png", "ExportDlg.FilterPng"};
    case ImageFormat::Svg: return {"svg", "ExportDlg.FilterSvg"};
    case ImageFormat::Bmp: break;
  }
  return {"bmp", "ExportDlg.FilterBmp"};
}

}  // namespace

// Every export entry ignores the int its command receives and only passes its format on.
void TForm1::RegisterImageCommands() {
  auto& c = commands_;
  c["ExportBmp"] = [this](int) { CmdExportImage(ImageFormat::Bmp); };
  c["ExportJpg"] = [this](int) { CmdExportImage(ImageFormat::Jpeg); };
  c["ExportGif"] = [this](int) { CmdExportImage(ImageFormat::Gif); };
  c["ExportPng"] = [this](int) { CmdExportImage(ImageFormat::Png); };
  c["ExportSvg"] = [this](int) { CmdExportImage(ImageFormat::Svg); };
}

void TForm1::CmdExportImage(ImageFormat format) {
  if (!PrepareOutput()) return;
  const BoardSettings& board = project_.working;
  TExportDlg dialog(format, board.SizeX, board.SizeY, LanguageIndex(), this);
  dialog.SetDpi(LoadExportBitmapDpi(*ini_));
  connect(&dialog, &TExportDlg::helpRequested, this, [this](int) { CmdHelp(); });
  const bool accepted = dialog.exec() == QDialog::Accepted;
  ImageExportOptions o = dialog.Options();
  SaveExportBitmapDpi(*ini_, o.dpi);  // kept even when nothing is written
  if (!accepted) return;
  // The mirror flag comes from the current view, not from the dialog, so the picture has the same
  // orientation as the screen.
  o.mirrored = view_.mirrored;

  const FormatFile file = FileOf(format);
  // The proposed name is the stem of the open file plus the format's extension, e.g. "amp.lay"
  // gives "amp.png"; with no file name it becomes "board.png".
  const std::string stem = std::filesystem::path(currentFileName_).stem().string();
  const QString name = QString::fromStdString(stem.empty() ? "board" : stem) + "." + file.extension;
  const QString path = AskOutputFile(lastImageDirectory_, name, T(file.filterId));
  // An empty path means the save dialog was cancelled.
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ExportResult r = ExportBoardImage(ViewRenderJob(), o, path.toStdString());
  // The cursor is restored before any warning so the message box does not show the wait cursor.
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    ShowMessage(this, QMessageBox::Warning, "Traceforge", T(r.message));
    return;
  }
  // The folder is remembered only after a successful export.
  lastImageDirectory_ = QFileInfo(path).absolutePath();
}

}  // namespace tf::app

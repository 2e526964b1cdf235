// The metafile export of the file menu: the board as the view shows it, at the view's zoom, into
// a file and onto the clipboard.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>

#include "app/tform1.h"
#include "app/ui_text.h"
#include "util/output_file.h"
#include "view/emf_export.h"

namespace tf::app {

namespace {

// The metafile under its names on the platforms' clipboards, and a PNG of the same picture for
// programs that take no metafile.
void PutPictureOnClipboard(const std::string& emf, const QImage& image) {
  auto* mime = new QMimeData;
  const QByteArray bytes(emf.data(), qsizetype(emf.size()));
  mime->setData(QStringLiteral("image/x-emf"), bytes);
  mime->setData(QStringLiteral("application/x-qt-windows-mime;value=\"Enhanced Metafile\""), bytes);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.save(&buffer, "PNG")) mime->setData(QStringLiteral("image/png"), png);
  mime->setImageData(image);
  QGuiApplication::clipboard()->setMimeData(mime);
}

}  // namespace

void TForm1::RegisterEmfCommands() {
  commands_["ExportEmf"] = [this](int) { CmdExportEmf(); };
}

void TForm1::CmdExportEmf() {
  if (!PrepareOutput()) return;
  const QString path = AskSaveFile(this, QString(), DialogFolder(lastImageDirectory_), T("EmfDlg.Filter"), "EMF");
  if (path.isEmpty()) return;
  EmfExportOptions o;
  o.zoom = view_.zoom;
  o.mirrored = view_.mirrored;
  o.render = ViewRenderOptions();
  o.title = project_.ShownBoard().Name();
  const ObjectList& objects = project_.Objects();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string emf = BoardEmfBytes(project_.working, objects, schemes_.Current(), o);
  const FileWriteResult written = WriteFileAtomically(path.toStdString(), emf);
  if (written.ok) PutPictureOnClipboard(emf, BoardEmfImage(project_.working, objects, schemes_.Current(), o));
  QApplication::restoreOverrideCursor();
  if (!written.ok) {
    ShowMessage(this, QMessageBox::Critical, "Traceforge", T(written.error));
    return;
  }
  lastImageDirectory_ = QFileInfo(path).absolutePath();
}

}  // namespace tf::app

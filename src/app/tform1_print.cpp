// Printing from the window: the print dialog with the current printer, the printer setup, and the
// print run with its progress. Without a system printer the print goes to a PDF file.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>

#include "app/dialogs/print_dialog.h"
#include "app/printer_info.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "edit/tools/tool.h"
#include "files/settings_ini.h"
#include "view/print_render.h"
#include "view/template_paint.h"

namespace tf::app {

namespace {

// The printer and the dialog live as long as the window; the dialog keeps its choices for the run.
class PrintState : public QObject {
 public:
  explicit PrintState(QObject* parent) : QObject(parent) {}
  QPrinter& Printer() {
    if (!printer) printer = NewDefaultPrinter();
    return *printer;
  }
  std::unique_ptr<QPrinter> printer;
  QPointer<TPrint_Dlg> dialog;
  QString info;
};

std::optional<PrintTemplate> LoadTemplate(const std::string& file, int dpi, int ox, int oy) {
  std::optional<TemplatePicture> picture = ReadTemplatePicture(file);  // regular files only, never blocks
  if (!picture) return std::nullopt;
  return PrintTemplate{std::move(picture->picture), dpi, ox, oy};
}

std::array<std::optional<PrintTemplate>, 2> BoardTemplates(const BoardSettings& b) {
  return {LoadTemplate(b.Template1File, b.Template1Dpi, b.Template1OffsetX, b.Template1OffsetY),
          LoadTemplate(b.Template2File, b.Template2Dpi, b.Template2OffsetX, b.Template2OffsetY)};
}

// Asked between layers: keeps the window alive and tells whether the user cancelled.
std::function<bool()> ProgressCheck(QProgressDialog& progress) {
  return [&progress] {
    QApplication::processEvents();
    return !progress.wasCanceled();
  };
}

// Prints on a real printer.
PrintResult PrintOnPrinter(QPrinter& printer, const PrintJob& job, const QString& info,
                              const std::string& fileName) {
  PrintResult r;
  printer.setDocName(QString::fromStdString(PrintTitle(fileName)));
  QPainter p;
  if (!p.begin(&printer)) {
    r.ok = false;
    r.error = {"PrintCannotStart", {printer.printerName().toStdString()}};
    return r;
  }
  const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
  r.ok = PrintPage(p, page, printer.logicalDpiX(), printer.logicalDpiY(), job, info);
  r.cancelled = !r.ok;
  if (r.cancelled) printer.abort();
  p.end();
  return r;
}

// The print run with its progress: on the printer, or into the PDF file `pdfPath` when one is given.
PrintResult RunPrint(QWidget* parent, QPrinter& printer, PrintJob job, const QString& info,
                        const std::string& fileName, const QString& pdfPath) {
  QProgressDialog progress(T("PrintDlg.Printing"), T("PrintDlg.Cancel"), 0, 0, parent);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(800);
  job.keepGoing = ProgressCheck(progress);
  if (pdfPath.isEmpty()) return PrintOnPrinter(printer, job, info, fileName);
  PrintPdfRequest request;
  request.path = pdfPath.toStdString();
  request.layout = printer.pageLayout();
  request.resolution = printer.resolution();
  request.title = PrintTitle(fileName);
  request.info = info;
  return WritePrintPdf(job, request);
}

}  // namespace

void TForm1::RegisterPrintCommands() {
  auto* state = new PrintState(this);
  commands_["PrinterSetup"] = [this, state](int) {
    if (RunPrinterSetup(state->Printer(), this) && state->dialog) state->dialog->PrinterChanged();
  };
  commands_["Print"] = [this, state](int) {
    if (!PrepareOutput() || PrinterName(state->Printer()).size() <= 4) return;
    SelectTool(kToolEdit, "SB_Standard");
    if (!state->dialog) {
      const QString colours = QFileInfo(QString::fromStdString(ini_->Path())).dir().filePath("COLORS.DAT");
      state->dialog = new TPrint_Dlg(LanguageIndex(), &state->Printer(), colours, settings_.options.MIL, this);
      PrintOptions o;
      o.saved.Load(*ini_);
      state->dialog->SetOptions(o);
      connect(state->dialog, &TPrint_Dlg::HelpRequested, this, [this](int) { CmdHelp(); });
    }
    TPlatine& board = *project_.Shown();
    state->info = QString::fromStdString(PrintInfoText(currentFileName_, project_.ShownBoard().tabName));
    state->dialog->SetBoard(&board, BoardTemplates(board), state->info);
    const int result = state->dialog->exec();
    state->dialog->Options().saved.Save(*ini_);
    if (result != QDialog::Accepted) return;

    PrintJob job = state->dialog->Job();
    // The PDF file is named before the progress shows, so the two never stand over each other.
    QString path;
    if (IsPdfPrinter(state->Printer())) {
      const QString base = currentFileName_.empty()
                               ? QString("board")
                               : QFileInfo(QString::fromStdString(currentFileName_)).completeBaseName();
      path = AskOutputFile(OutputFolder(), base + ".pdf", T("PrintDlg.PdfFilter"));
      if (path.isEmpty()) return;
    }
    const PrintResult r = RunPrint(this, state->Printer(), job, state->info, currentFileName_, path);
    if (!r.ok && !r.cancelled) {
      ShowMessage(this, QMessageBox::Warning, "Traceforge", T(r.error));
      return;
    }
    if (r.ok) lastOutputDirectory_ = QFileInfo(path).absolutePath();
  };
}

}  // namespace tf::app

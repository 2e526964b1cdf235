/*
 * Creates and queries the application's printer. NewDefaultPrinter builds a high-resolution
 * printer with 5 mm margins; it switches to PDF output when the system lists no printers.
 * PrinterName shows a translated label for PDF output and the system name otherwise. SheetOf
 * copies the paper size, printable rectangle and logical DPI into a PrintSheet. RunPrinterSetup
 * runs the platform dialog and returns whether the user accepted it.
 */
#include "app/printer_info.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "app/ui_text.h"

namespace tf::app {

std::unique_ptr<QPrinter> NewDefaultPrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (QPrinterInfo::availablePrinterNames().isEmpty()) printer->setOutputFormat(QPrinter::PdfFormat);
  // A sheet without margins has no printable area on paper; PDF pages keep the same margins.
  printer->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  return printer;
}

bool IsPdfPrinter(const QPrinter& printer) { return printer.outputFormat() == QPrinter::PdfFormat; }

QString PrinterName(const QPrinter& printer) {
  return IsPdfPrinter(printer) ? T("PrintDlg.PdfPrinter") : printer.printerName();
}

PrintSheet SheetOf(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  PrintSheet s;
  s.paperMm = layout.fullRect(QPageLayout::Millimeter).size();
  s.printableMm = layout.paintRect(QPageLayout::Millimeter);
  s.dpiX = printer.logicalDpiX();
  s.dpiY = printer.logicalDpiY();
  return s;
}

bool RunPrinterSetup(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  // Allows printing to a file from the dialog even when system printers exist.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tf::app

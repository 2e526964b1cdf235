#pragma once
// The current printer: its name as the print dialog shows it, its page, and the platform's setup
// dialog. Without any system printer the printer is a PDF file, so printing always works.
#include <memory>

#include <QPrinter>
#include <QString>

#include "app/dialogs/print_preview.h"

namespace tf::app {

std::unique_ptr<QPrinter> NewDefaultPrinter();
bool IsPdfPrinter(const QPrinter& printer);
QString PrinterName(const QPrinter& printer);
PrintSheet SheetOf(const QPrinter& printer);
// The platform's printer setup; true when the user confirmed.
bool RunPrinterSetup(QPrinter& printer, QWidget* parent);

}  // namespace tf::app

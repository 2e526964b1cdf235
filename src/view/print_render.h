#pragma once
// Printing's drawing: every copy of a board in the print colours onto any QPainter (printer, PDF,
// the dialog's preview, the clipboard bitmap), the info line at the foot of the page, and the
// whole PDF file for the command-line tool.
#include <functional>
#include <optional>
#include <string>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QRect>
#include <QString>

#include "model/projekt.h"
#include "output/print_options.h"
#include "util/messages.h"
#include "view/view_mapping.h"

namespace tf {

// A template bitmap as the board record describes it: resolution and offsets in 1/10 mm.
struct PrintTemplate {
  QImage image;
  int dpi = 600;
  int offsetX = 0, offsetY = 0;
};

struct PrintJob {
  const BoardSettings* board = nullptr;  // size and ground-plane layers
  const ObjectList* objects = nullptr;
  PrintOptions options;
  const PrintTemplate* templates[2] = {nullptr, nullptr};  // side 1 (C1), side 2 (C2)
  bool mil = false;                                        // drill-plan texts in mil
  std::function<bool()> keepGoing;                         // asked between layers; false stops the rendering
};

// Board rectangle of a template picture in board units (top-left corner, size, offset applied).
QRectF TemplateRect(const PrintTemplate& t);

// The board -> device mapping of one copy: the page mapping placed at `origin` (device position of
// the printable area's corner) and scaled by `zoom` device pixels per page pixel.
DeviceMap PrintDeviceMap(const PrintCopyMapping& m, QPointF origin = {}, double zoomX = 1, double zoomY = 1);

// One copy under `map`, clipped to its board rectangle within `clip` (device pixels). Returns
// false when keepGoing stopped it.
bool RenderPrintCopy(QPainter& p, const PrintJob& job, const DeviceMap& map, const QRectF& clip);
// Every copy for a page of the given resolution; see PrintDeviceMap for origin and zoom.
bool RenderPrintCopies(QPainter& p, const PrintJob& job, double dpiX, double dpiY, QPointF origin, double zoomX,
                       double zoomY, const QRectF& clip);

// The framed info line at the foot of `page` (device pixels): info text left, date and time right.
void DrawInfoLine(QPainter& p, const QRect& page, const QString& info, const QString& dateTime);
QString PrintDateTime();  // now, in the platform's format

// Info line (when on) and all copies onto an open page of a printer or PDF writer.
bool PrintPage(QPainter& p, const QRect& pageRect, double dpiX, double dpiY, const PrintJob& job, const QString& info);

// The 300 dpi bitmap of one copy that fills it (mirrored with "Mirror").
QImage ClipboardBitmap(const PrintJob& job);

struct PrintPdfRequest {
  std::string path;
  QPageLayout layout;  // paper size, orientation and margins (the printable area)
  int resolution = 1200;
  std::string title;  // document title, usually PrintTitle(file)
  QString info;       // info-line text
};
struct PrintResult {
  bool ok = true;
  bool cancelled = false;
  Message error;
};
// Renders the PDF in memory and writes it atomically.
PrintResult WritePrintPdf(const PrintJob& job, const PrintPdfRequest& request);

}  // namespace tf

/*
 * Draws the current printer's page scaled to fit the widget. It adds rulers, a red dotted
 * printable area and, when a job is set, the grid, info line and rendered board copies chosen by
 * the job's options. The job is held by pointer and read on every paint. Mouse tracking keeps
 * `mouse_` current for the blue ruler markers. A left-button drag turns pixel movement into
 * changes of the job's offsetX and offsetY and emits OffsetChanged after each step.
 */
#include "app/dialogs/print_preview.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

namespace tf::app {

namespace {
// Pixels left free on every side of the paper; the rulers and their labels are drawn into it.
constexpr double kMargin = 20;
}

TPrintPreview::TPrintPreview(QWidget* parent) : QWidget(parent) {
  setObjectName("PB_Vorschau");
  setMouseTracking(true);
  setMinimumSize(360, 420);
}

void TPrintPreview::SetJob(PrintJob* job, const PrintSheet& sheet, const QString& info) {
  job_ = job;
  sheet_ = sheet;
  info_ = info;
  update();
}

// Takes the smaller of the horizontal and vertical ratios so the whole page fits. For example, a
// 360x420 widget leaves 320x380 pixels; A4 gives 320/210 = 1.52 and 380/297 = 1.28, so 1.28 is
// used. The floors of 1 guard against division by zero, and 1e-6 keeps the scale positive.
double TPrintPreview::PixelsPerMm() const {
  const double w = std::max(1.0, width() - 2 * kMargin), h = std::max(1.0, height() - 2 * kMargin);
  return std::max(1e-6,
                  std::min(w / std::max(1.0, sheet_.paperMm.width()), h / std::max(1.0, sheet_.paperMm.height())));
}

QRectF TPrintPreview::PaperRect() const {
  const double k = PixelsPerMm();
  return QRectF(kMargin, kMargin, sheet_.paperMm.width() * k, sheet_.paperMm.height() * k);
}

// The printable rectangle is placed by its millimetre offset from the paper's corner, at the same
// scale as PaperRect.
QRectF TPrintPreview::PrintableRect() const {
  const double k = PixelsPerMm();
  const QRectF& m = sheet_.printableMm;
  return QRectF(kMargin + m.left() * k, kMargin + m.top() * k, m.width() * k, m.height() * k);
}

// Ticks are drawn every 10 mm: major ticks every 50 mm are 12 pixels long and carry a label, the
// others are 5 pixels. Zero is not labelled.
void TPrintPreview::DrawRulers(QPainter& p, const QRectF& paper) const {
  const double k = PixelsPerMm();
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(QPen(Qt::black, 0));
  // The loop limit truncates to an integer, so on a 297 mm page the last tick is at 290.
  for (int mm = 0; mm <= int(sheet_.paperMm.width()); mm += 10) {
    const double x = paper.left() + mm * k;
    const bool major = mm % 50 == 0;
    p.drawLine(QPointF(x, paper.top() - (major ? 12 : 5)), QPointF(x, paper.top() - 1));
    if (major && mm > 0) p.drawText(QPointF(x + 2, paper.top() - 8), QString::number(mm));
  }
  for (int mm = 0; mm <= int(sheet_.paperMm.height()); mm += 10) {
    const double y = paper.top() + mm * k;
    const bool major = mm % 50 == 0;
    p.drawLine(QPointF(paper.left() - (major ? 12 : 5), y), QPointF(paper.left() - 1, y));
    if (major && mm > 0) {
      // The vertical labels are rotated to read upward; save and restore keep the translation and
      // rotation away from later drawing.
      p.save();
      p.translate(paper.left() - 8, y - 2);
      p.rotate(-90);
      p.drawText(QPointF(0, 0), QString::number(mm));
      p.restore();
    }
  }
  // A negative x means the pointer is outside the widget, as set at start and in leaveEvent.
  // Otherwise short blue lines mark the pointer's position on both rulers.
  if (mouse_.x() >= 0) {
    p.setPen(QPen(Qt::blue, 0));
    p.drawLine(QPointF(mouse_.x(), 0), QPointF(mouse_.x(), paper.top() - 1));
    p.drawLine(QPointF(0, mouse_.y()), QPointF(paper.left() - 1, mouse_.y()));
  }
}

void TPrintPreview::DrawGrid(QPainter& p, const QRectF& area) const {
  p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
  // Three lines each way split the printable area into quarters.
  for (double f : {0.25, 0.5, 0.75}) {
    p.drawLine(QPointF(area.left() + area.width() * f, area.top()),
               QPointF(area.left() + area.width() * f, area.bottom()));
    p.drawLine(QPointF(area.left(), area.top() + area.height() * f),
               QPointF(area.right(), area.top() + area.height() * f));
  }
}

void TPrintPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  const QRectF paper = PaperRect();
  // The shadow is the paper rectangle shifted 4 pixels right and down, painted before the white
  // paper so only its edge shows.
  p.fillRect(paper.translated(4, 4), Qt::darkGray);  // shadow
  p.fillRect(paper, Qt::white);
  DrawRulers(p, paper);
  const QRectF area = PrintableRect();
  p.setPen(QPen(Qt::red, 0, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area);
  // Without a job, only the empty paper, the rulers and the printable outline are drawn.
  if (!job_) return;
  if (job_->options.saved.Gitter) DrawGrid(p, area);
  if (job_->options.saved.Infozeile) DrawInfoLine(p, area.toAlignedRect(), info_, PrintDateTime());
  // Printer pixels to preview pixels, so the printable area fills its rectangle.
  const double zx = area.width() / (sheet_.printableMm.width() / 25.4 * sheet_.dpiX);
  const double zy = area.height() / (sheet_.printableMm.height() / 25.4 * sheet_.dpiY);
  RenderPrintCopies(p, *job_, sheet_.dpiX, sheet_.dpiY, area.topLeft(), zx, zy, area);
}

void TPrintPreview::mousePressEvent(QMouseEvent* e) {
  // Only the left button starts a drag; other buttons leave `dragFrom_` unset.
  if (e->button() == Qt::LeftButton) dragFrom_ = e->position();
}

void TPrintPreview::mouseMoveEvent(QMouseEvent* e) {
  mouse_ = e->position();
  // A drag needs a recorded press point, a job and the left button still held.
  if (dragFrom_ && job_ && (e->buttons() & Qt::LeftButton)) {
    const QPointF d = e->position() - *dragFrom_;
    // The start point moves with each event, so `d` is only the movement since the last event, not
    // since the press.
    dragFrom_ = e->position();
    // This converts preview pixels to hundredths of a millimetre on the printable width, scaled by
    // PrintDivisor. For example, 200 mm over 256 pixels gives 78.125 per pixel before the divisor.
    const double f =
        sheet_.printableMm.width() * 100 / std::max(1.0, PrintableRect().width()) * PrintDivisor(job_->options);
    // Moving right lowers offsetX, while moving down raises offsetY.
    job_->options.offsetX -= d.x() * f;
    job_->options.offsetY += d.y() * f;
    emit OffsetChanged();
  }
  // The widget repaints on every move, so the ruler markers follow the pointer even without a
  // drag.
  update();
}

// Clearing the press point means later moves only update the markers.
void TPrintPreview::mouseReleaseEvent(QMouseEvent*) { dragFrom_.reset(); }

void TPrintPreview::leaveEvent(QEvent*) {
  mouse_ = {-1, -1};
  update();
}

}  // namespace tf::app

#pragma once
// The print dialog's sheet: the paper of the current printer with rulers, the printable area, the
// optional grid and info line, and the board as it will print. Dragging moves the board.
#include <QWidget>

#include "view/print_render.h"

namespace tf::app {

// The page of the current printer in millimetres and its resolution.
struct PrintSheet {
  QSizeF paperMm{210, 297};
  QRectF printableMm{5, 5, 200, 287};
  double dpiX = 600, dpiY = 600;
};

class TPrintPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TPrintPreview(QWidget* parent = nullptr);
  // The job is read on every paint; its options are what dragging changes.
  void SetJob(PrintJob* job, const PrintSheet& sheet, const QString& info);
  // Paper and printable area in widget pixels.
  QRectF PaperRect() const;
  QRectF PrintableRect() const;

 signals:
  void OffsetChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  double PixelsPerMm() const;
  void DrawRulers(QPainter& p, const QRectF& paper) const;
  void DrawGrid(QPainter& p, const QRectF& area) const;

  PrintJob* job_ = nullptr;
  PrintSheet sheet_;
  QString info_;
  QPointF mouse_{-1, -1};
  std::optional<QPointF> dragFrom_;
};

}  // namespace tf::app

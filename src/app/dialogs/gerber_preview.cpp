/*
 * Reads a Gerber file into the preview's own object list and paints it scaled to fit the window.
 * ShowFile always empties the list and sets the title to the file name. It reads only an existing
 * file whose text has a Gerber format statement, then asks for a repaint. paintEvent takes the
 * bounding box of all objects, derives a uniform scale and a centring offset with y flipped, and
 * draws each object with a render job whose only set layer colour is C1.
 */
#include "app/dialogs/gerber_preview.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

#include "import/gerber_format.h"
#include "import/gerber_reader.h"
#include "model/geometry.h"
#include "view/renderer.h"

namespace tf::app {

namespace {

constexpr int kMargin = 10;
// The floor on the scale, so a huge board is still drawn at 0.01 pixel per unit instead of
// vanishing.
constexpr double kMinScale = 0.01;  // pixels per board unit

}  // namespace

TGerberVorschau::TGerberVorschau(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("TGerberVorschau");
  resize(320, 240);
}

void TGerberVorschau::ShowFile(const QString& path) {
  // Cleared first, so a folder, an unreadable file or one without a format statement leaves the
  // list empty and the white cross is drawn.
  objects_.clear();
  setWindowTitle(QFileInfo(path).fileName());
  std::string text;
  ImportStatus status;
  if (QFileInfo(path).isFile() && LoadImportFile(path.toStdString(), text, status) && HasGerberFormatStatement(text)) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadGerberText(text, path.toStdString(), kC1, objects_);  // whatever was read before an error is shown
    QApplication::restoreOverrideCursor();
  }
  update();
}

void TGerberVorschau::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (objects_.empty()) {
    p.setPen(Qt::white);
    p.drawLine(rect().topLeft(), rect().bottomRight());
    p.drawLine(rect().topRight(), rect().bottomLeft());
    return;
  }
  IntRect box = BoundingRect(*objects_.front());
  for (const auto& o : objects_) {
    const IntRect r = BoundingRect(*o);
    box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
           std::max(box.Bottom, r.Bottom)};
  }
  // Both extents are at least 1, so a single point or a flat line does not divide by zero.
  // Example: a box 30000 by 20000 units in a 320 by 240 widget gives min(310/30000, 230/20000) ≈
  // 0.0103.
  const double w = std::max(1, box.Right - box.Left), h = std::max(1, box.Bottom - box.Top);
  const double scale = std::max(kMinScale, std::min((width() - kMargin) / w, (height() - kMargin) / h));
  DeviceMap map;
  map.sx = scale;
  map.sy = -scale;
  // Centre the content: board y grows upwards, so the largest y is at the top.
  map.ox = width() / 2.0 - scale * (box.Left + box.Right) / 2.0;
  map.oy = height() / 2.0 + scale * (box.Top + box.Bottom) / 2.0;
  BoardSettings board;
  RenderJob job;
  job.board = &board;
  job.objects = &objects_;
  job.scheme[kColBackground] = 0;
  // Only C1's slot in the scheme is given a colour, because ShowFile reads every file as layer C1.
  job.scheme[size_t(kC1 + 1)] = Bgr(255, 0, 0);
  job.grid.visible = false;
  job.drawingArea = false;
  for (auto& o : objects_) DrawObject(p, map, job, *o);
}

}  // namespace tf::app

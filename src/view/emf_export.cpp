/*
 * Builds the exported picture of a board. BoardEmfCanvas fixes the pixel size and both mappings;
 * then the shared board painting runs once, either on a metafile device to get its bytes or on a
 * white RGB32 image scaled down to a pixel budget.
 */
#include "view/emf_export.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QString>

#include "edit/view_state.h"
#include "util/output_file.h"
#include "view/emf_paint_engine.h"

namespace tf {

namespace {

// Both targets render with the given colour switches, but without selection and grid.
RenderJob PictureJob(const BoardSettings& board, const ObjectList& objects, const ColorScheme& scheme,
                     const EmfExportOptions& o) {
  RenderJob job;
  job.board = &board;
  job.objects = &objects;
  job.scheme = scheme;
  job.options = o.render;
  job.options.ignoreSelection = true;
  job.options.exactShapes = true;  // the picture is scaled by other programs
  job.grid.visible = false;
  return job;
}

// The description holds two UTF-16 strings separated by a NUL: the program's name, then the title.
std::u16string Description(const std::string& title) {
  std::u16string d = u"Traceforge";
  d.push_back(0);
  d += QString::fromStdString(title).toStdU16String();
  return d;
}

}  // namespace

EmfCanvas BoardEmfCanvas(const BoardSettings& board, const EmfExportOptions& o) {
  const double w = std::max(1, board.SizeX), h = std::max(1, board.SizeY);
  double zoom = o.zoom.value_or(board.Zoom);
  if (!std::isfinite(zoom) || zoom <= 0) zoom = kMinZoom;
  const double longest = std::max(w, h);
  // Lowered to a multiple of 1/1000 so that the longest side plus one pixel fits: a longest side
  // of 100000 units gives floor(63999 / 100000 * 1000) / 1000 = 0.639.
  if (longest * zoom + 1 > kEmfMaxPixels) zoom = std::floor((kEmfMaxPixels - 1) / longest * 1000) / 1000;
  const int32_t extent = ViewportExtent(zoom);
  const double s = extent / 1000.0;
  // Each side is its length in units times the pixels per unit, plus one, rounded and held between
  // 1 and kEmfMaxPixels.
  const auto pixels = [&](double units) { return std::clamp(int(std::lround(units * s + 1)), 1, kEmfMaxPixels); };
  EmfCanvas c;
  c.size = QSize(pixels(w), pixels(h));
  c.map = o.mirrored ? DeviceMap{-s, -s, board.SizeX * s, 0} : DeviceMap{s, -s, 0, 0};
  // Seen from below, the board's right edge is at the left.
  c.mapping = {o.mirrored ? board.SizeX : 0, 0, o.mirrored ? -1000 : 1000, -1000, extent, extent};
  return c;
}

std::string BoardEmfBytes(const BoardSettings& board, const ObjectList& objects, const ColorScheme& scheme,
                          const EmfExportOptions& o) {
  const EmfCanvas c = BoardEmfCanvas(board, o);
  EmfPaintDevice device(c.size, c.mapping, Description(o.title));
  {
    QPainter p(&device);
    PaintBoard(p, c.map, PictureJob(board, objects, scheme, o), QRect(QPoint(0, 0), c.size));
  }
  return device.Bytes();
}

ExportResult WriteBoardEmf(const std::string& path, const BoardSettings& board, const ObjectList& objects,
                           const ColorScheme& scheme, const EmfExportOptions& o) {
  const FileWriteResult r = WriteFileAtomically(path, BoardEmfBytes(board, objects, scheme, o));
  if (!r.ok) return {false, r.error};
  return {};
}

QImage BoardEmfImage(const BoardSettings& board, const ObjectList& objects, const ColorScheme& scheme,
                     const EmfExportOptions& o, qint64 maxPixels) {
  const EmfCanvas c = BoardEmfCanvas(board, o);
  const double area = double(c.size.width()) * c.size.height();
  // k keeps the aspect ratio: 20000 x 10000 pixels against a budget of 16000000 gives k =
  // sqrt(0.08) ≈ 0.283, so 5656 x 2828; a budget below 1 counts as 1.
  const double k = area > double(maxPixels) ? std::sqrt(double(std::max<qint64>(1, maxPixels)) / area) : 1.0;
  const QSize size(std::max(1, int(c.size.width() * k)), std::max(1, int(c.size.height() * k)));
  const DeviceMap map{c.map.sx * k, c.map.sy * k, c.map.ox * k, c.map.oy * k};
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  PaintBoard(p, map, PictureJob(board, objects, scheme, o), img.rect());
  return img;
}

}  // namespace tf

/*
 * Draws printed copies of a board onto any QPainter. Each copy gets its own board-to-device
 * mapping and is clipped to its board rectangle; it is then filled with the background, overlaid
 * with the scanned templates, drawn layer by layer, then holes and solder masks, and finally the
 * drill plan, targets and outline under the wider clip. RenderPrintCopies tiles the copies over
 * the page and skips those whose reach misses the clip, and PrintPage adds the info line first.
 * ClipboardBitmap (a 300 dpi image) and WritePrintPdf (an in-memory PDF written atomically) are
 * the two targets built here. The job's keepGoing is asked before each layer, and a false answer
 * travels up as a false return, which WritePrintPdf reports as cancelled.
 */
#include "view/print_render.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPdfWriter>
#include <QPen>

#include "util/output_file.h"
#include "view/image_export.h"
#include "view/object_painter.h"

namespace tf {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// Layers are drawn in this order, so later entries paint over earlier ones; DrawHoles walks the
// same order.
constexpr int kLayerSequence[] = {kI1, kI2, kC1, kC2, kS1, kS2, kO};

// Anything other than a raster image, pixmap or widget (a printer or PDF writer) counts as vector,
// and PrintRenderJob then asks for exact shapes.
bool VectorDevice(const QPainter& p) {
  const QPaintDevice* d = p.device();
  if (!d) return false;
  const int t = d->devType();
  return t != QInternal::Image && t != QInternal::Pixmap && t != QInternal::Widget;
}

// A legacy font text under a mirrored mapping starts from its other corner; put back afterwards.
struct LegacyTextMirror {
  // Set only when a swap happened, so the destructor undoes exactly what the constructor did, for
  // the lifetime of one draw call.
  TObjekt* o = nullptr;
  LegacyTextMirror(const TObjekt& t, bool mirrored) {
    if (!mirrored || t.Kind != kLegacyText) return;
    o = const_cast<TObjekt*>(&t);
    std::swap(o->Pos.x, o->Size1);
  }
  ~LegacyTextMirror() {
    if (o) std::swap(o->Pos.x, o->Size1);
  }
};

// Every print job has no drawing-area margin and no grid, and draws each object in the one
// override colour.
RenderJob PrintRenderJob(const QPainter& p, const PrintJob& job, uint32_t colour) {
  RenderJob rj;
  rj.board = job.board;
  rj.objects = job.objects;
  rj.drawingArea = false;
  rj.grid.visible = false;
  rj.options.overrideColor = colour;
  rj.options.exactShapes = VectorDevice(p);
  return rj;
}

void DrawTemplate(QPainter& p, const DeviceMap& map, const PrintTemplate& t, uint32_t ink, uint32_t paper) {
  if (t.image.isNull() || t.dpi <= 0) return;
  // The template becomes 1-bit; palette entries darker than grey 128 take the ink and the rest
  // take the paper.
  QImage mono = t.image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  for (int i = 0; i < mono.colorCount(); ++i)
    mono.setColor(i, qGray(mono.color(i)) < 128 ? ToQColor(ink).rgb() : ToQColor(paper).rgb());
  const QRectF r = TemplateRect(t);
  // Board y grows upwards, so the bottom edge is top minus height; normalizing keeps the rectangle
  // positive but does not flip the image, hence the explicit mirror below.
  QRectF target = QRectF(map.Map(r.left(), r.top()), map.Map(r.right(), r.top() - r.height())).normalized();
  if (map.sx < 0) mono = mono.mirrored(true, false);
  p.drawImage(target, mono);
}

void DrawLayer(QPainter& p, const DeviceMap& map, const PrintJob& job, int layer, std::optional<uint32_t> background) {
  const PrintOptions& o = job.options;
  const uint32_t colour = PrintLayerColor(o.saved, layer);
  const uint32_t ink = o.invert ? kWhite : colour;
  const bool mirrored = map.sx < 0;
  // Silhouettes are cut only when the board was filled with this layer's colour: clearances in
  // white (or in the background when inverted), then spokes in ink.
  if (job.board->Layers().GroundPlaneOn(layer) && background == colour) {
    const RenderJob rj = PrintRenderJob(p, job, o.invert ? *background : kWhite);
    ObjectPainter op(p, map, rj);
    for (const auto& up : *job.objects)
      if (OnLayer(*up, layer)) op.DrawClearance(*up);
    for (const auto& up : *job.objects)
      if (up->IsPadLike() && up->Option1 && OnLayer(*up, layer)) op.DrawSpokes(*up, ink);
  }
  const RenderJob rj = PrintRenderJob(p, job, ink);
  ObjectPainter op(p, map, rj);
  // Pass 0 draws everything but pads and pass 1 draws the pads, so pads lie over the tracks of the
  // same layer.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& up : *job.objects) {
      if ((up->Kind == kPad) != (pass == 1) || !OnLayer(*up, layer)) continue;
      LegacyTextMirror turn(*up, mirrored);
      op.DrawInColor(*up, ink);
    }
}

// Runs after all layers so no copper covers a hole, and a pad on several printed layers is drawn
// once per layer. For example, |sx| 0.05 and Size2 400 give rx 20 pixels.
void DrawHoles(QPainter& p, const DeviceMap& map, const PrintJob& job) {
  const PrintOptions& o = job.options;
  for (int layer : kLayerSequence) {
    if (!o.Printed(layer)) continue;
    const uint32_t colour = PrintLayerColor(o.saved, layer);
    const QColor hole = ToQColor(o.invert ? colour : kWhite), ink = ToQColor(o.invert ? kWhite : colour);
    for (const auto& up : *job.objects) {
      const TObjekt& pad = *up;
      if (pad.Kind != kPad || !(pad.Size2 > 0) || !OnLayer(pad, layer)) continue;
      const QPointF c = map.Map(pad.Pos);
      const double rx = std::abs(map.sx) * pad.Size2, ry = std::abs(map.sy) * pad.Size2;
      p.setBrush(hole);
      // A plated hole is a plain filled disc; a bare hole also gets an ink outline and a cross
      // spanning Size1.
      if (!IsBareHole(pad)) {
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, rx, ry);
        continue;
      }
      p.setPen(QPen(ink, 0));
      p.drawEllipse(c, rx, ry);
      const double h = pad.Size1 / 2.0;
      p.drawLine(map.Map(pad.Pos.x - h, pad.Pos.y - h), map.Map(pad.Pos.x + h, pad.Pos.y + h));
      p.drawLine(map.Map(pad.Pos.x - h, pad.Pos.y + h), map.Map(pad.Pos.x + h, pad.Pos.y - h));
    }
  }
}

bool MaskKindOn(const PrintOptions& o, const TObjekt& t) {
  if (t.Kind == kPad) return o.maskPads;
  if (t.Kind == kSmdPad) return o.maskSmd;
  return o.maskOthers;
}

// The mask ink is white when inverted; only objects flagged SolderMask, on this layer and of an
// enabled kind, are drawn.
void DrawMask(QPainter& p, const DeviceMap& map, const PrintJob& job, int layer, uint32_t colour) {
  const PrintOptions& o = job.options;
  RenderJob rj = PrintRenderJob(p, job, o.invert ? kWhite : colour);
  // The openings are the objects grown by the mask offsets.
  rj.options.print = PrintAdjustments{o.saved.LS_Sonstige, o.saved.LS_SMD, o.saved.LS_LA, kWhite};
  ObjectPainter op(p, map, rj);
  for (const auto& up : *job.objects)
    if (up->SolderMask && OnLayer(*up, layer) && MaskKindOn(o, *up)) op.DrawInColor(*up, *rj.options.overrideColor);
}

// Each pad with a hole on one of the listed layers gets a cross of ±30 units. Labels are BP_Height
// units tall, so height 100 at |sy| 0.05 gives a 5 pixel font; below one pixel only the crosses
// are drawn.
void DrawDrillPlan(QPainter& p, const DeviceMap& map, const PrintJob& job) {
  const PrintOptions& o = job.options;
  const QColor colour = ToQColor(uint32_t(o.saved.BP1));
  p.setPen(QPen(colour, 0));
  const double height = o.saved.BP_Height;
  const double px = height * std::abs(map.sy);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, int(std::lround(px))));
  p.setFont(font);
  const QFontMetricsF fm(font);
  for (const auto& up : *job.objects) {
    const TObjekt& pad = *up;
    if (pad.Kind != kPad || !(pad.Size2 > 0)) continue;
    bool on = false;
    for (int l : {kC1, kC2, kI1, kI2, kO}) on = on || OnLayer(pad, l);
    if (!on) continue;
    const double x = pad.Pos.x, y = pad.Pos.y;
    p.drawLine(map.Map(x - 30, y + 30), map.Map(x + 30, y - 30));
    p.drawLine(map.Map(x + 30, y + 30), map.Map(x - 30, y - 30));
    if (px < 1) continue;
    // Centred on the hole on the page, so mirrored or not it ends 20 units above the centre.
    const QString text = QString::fromStdString(DrillPlanText(pad.Size2, job.mil));
    const double w = fm.horizontalAdvance(text);
    const QPointF top = map.Map(x, y + height + 20);
    p.drawText(QRectF(top.x() - w / 2, top.y(), w, px), Qt::AlignCenter | Qt::TextDontClip, text);
  }
}

void DrawTargetsAndOutline(QPainter& p, const DeviceMap& map, const PrintJob& job) {
  const double w = job.board->SizeX, h = job.board->SizeY;
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::NoBrush);
  if (job.options.targets)
    for (const QPointF c : {QPointF(0, 0), QPointF(0, -h), QPointF(w, 0), QPointF(w, -h)}) {
      p.drawLine(map.Map(c.x() - 1000, c.y()), map.Map(c.x() + 1000, c.y()));
      p.drawLine(map.Map(c.x(), c.y() - 1000), map.Map(c.x(), c.y() + 1000));
    }
  if (job.options.outline) p.drawRect(QRectF(map.Map(0, 0), map.Map(w, -h)).normalized());
}

}  // namespace

QRectF TemplateRect(const PrintTemplate& t) {
  // Clamped to at least 1 so a zero or negative dpi cannot divide by zero.
  const double dpi = std::max(1, t.dpi);
  // Pixels over dpi give inches, and 25.4 × 100 gives 1/100 mm units; for example, 600 pixels at
  // 600 dpi are 2540 units. Offsets in 1/10 mm times 10 land in the same units.
  const double w = std::round(t.image.width() / dpi * 25.4 * 100), h = std::round(t.image.height() / dpi * 25.4 * 100);
  // Left, top (board y, upwards) and size; the picture hangs down from its top edge.
  return QRectF(t.offsetX * 10.0, -t.offsetY * 10.0, w, h);
}

DeviceMap PrintDeviceMap(const PrintCopyMapping& m, QPointF origin, double zoomX, double zoomY) {
  DeviceMap d;
  d.sx = m.ScaleX() * zoomX;
  d.sy = m.ScaleY() * zoomY;
  d.ox = origin.x() - d.sx * m.windowOriginX;
  d.oy = origin.y() - d.sy * m.windowOriginY;
  return d;
}

bool RenderPrintCopy(QPainter& p, const PrintJob& job, const DeviceMap& map, const QRectF& clip) {
  // Nothing to draw is not a stop, so the caller carries on.
  if (!job.board || !job.objects) return true;
  const PrintOptions& o = job.options;
  const QRectF board = QRectF(map.Map(0, 0), map.Map(job.board->SizeX, -double(job.board->SizeY))).normalized();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  // Everything up to the masks stays inside the board; the clip widens to `clip` only at the drill
  // plan, so labels and targets can reach past the board.
  p.setClipRect(board.intersected(clip));
  const std::optional<uint32_t> background = PrintBackground(o, job.board->Layers());
  if (background) p.fillRect(board, ToQColor(*background));
  if (o.scannedCopy)
    for (int side = 0; side < 2; ++side) {
      const int layer = side == 0 ? kC1 : kC2;
      if (!job.templates[side] || !o.Printed(layer)) continue;
      const uint32_t colour = PrintLayerColor(o.saved, layer);
      DrawTemplate(p, map, *job.templates[side], o.invert ? kWhite : colour, o.invert ? colour : kWhite);
    }
  for (int layer : kLayerSequence) {
    if (!o.Printed(layer)) continue;
    // The painter is restored before returning, so a stopped copy leaves its state balanced.
    if (job.keepGoing && !job.keepGoing()) {
      p.restore();
      return false;
    }
    DrawLayer(p, map, job, layer, background);
  }
  DrawHoles(p, map, job);
  if (o.soldermask1) DrawMask(p, map, job, kC1, uint32_t(o.saved.LS1));
  if (o.soldermask2) DrawMask(p, map, job, kC2, uint32_t(o.saved.LS2));
  p.setClipRect(clip);
  if (o.drillPlan) DrawDrillPlan(p, map, job);
  DrawTargetsAndOutline(p, map, job);
  p.restore();
  return true;
}

namespace {

// Where a copy can draw, in board units: the board, the targets' arms around it and, with the
// drill plan, the crosses and sizes at every hole. A copy whose reach misses the sheet draws
// nothing, so many copies of a big board cost only the ones that land on it.
QRectF CopyReach(const PrintJob& job) {
  constexpr double kArm = 1000;
  const double w = job.board->SizeX, h = job.board->SizeY;
  QRectF reach(QPointF(-kArm, -h - kArm), QPointF(w + kArm, kArm));
  if (!job.options.drillPlan || !job.objects) return reach;
  const double text = std::max(0.0, double(job.options.saved.BP_Height));
  // A label is guessed to be ten text heights wide; for example, BP_Height 100 gives across 1030
  // and up 250. Reach covers every pad, which is looser than DrawDrillPlan and only costs extra
  // copies drawn.
  const double across = 30 + 10 * text, up = 30 + 2 * text + 20;  // a size is a few characters wide
  for (const auto& object : *job.objects) {
    const TObjekt& pad = *object;
    // Non-finite positions are skipped so the union stays finite.
    if (pad.Kind != kPad || !std::isfinite(pad.Pos.x) || !std::isfinite(pad.Pos.y)) continue;
    reach |= QRectF(QPointF(pad.Pos.x - across, pad.Pos.y - 30), QPointF(pad.Pos.x + across, pad.Pos.y + up));
  }
  return reach;
}

bool Reaches(const DeviceMap& map, const QRectF& reach, const QRectF& clip) {
  // An empty clip means no culling: every copy is drawn.
  if (clip.isEmpty()) return true;
  return QRectF(map.Map(reach.left(), reach.top()), map.Map(reach.right(), reach.bottom())).normalized().intersects(clip);
}

}  // namespace

bool RenderPrintCopies(QPainter& p, const PrintJob& job, double dpiX, double dpiY, QPointF origin, double zoomX,
                       double zoomY, const QRectF& clip) {
  if (!job.board) return true;
  const PrintOptions& o = job.options;
  const QRectF reach = CopyReach(job);
  // Tile counts are clamped to 1..kMaxTiles each way; a stop from any copy ends every copy after
  // it.
  for (int j = 1; j <= std::clamp(o.tilesY, 1, kMaxTiles); ++j)
    for (int i = 1; i <= std::clamp(o.tilesX, 1, kMaxTiles); ++i) {
      const PrintCopyMapping m = CopyMapping(o, dpiX, dpiY, job.board->SizeX, job.board->SizeY, i, j);
      const DeviceMap map = PrintDeviceMap(m, origin, zoomX, zoomY);
      if (!Reaches(map, reach, clip)) continue;
      if (!RenderPrintCopy(p, job, map, clip)) return false;
    }
  return true;
}

void DrawInfoLine(QPainter& p, const QRect& page, const QString& info, const QString& dateTime) {
  const int P = page.height(), Q = page.width();
  // Everything scales with the page height: 6000 pixels give a = 100, pen 5, an 80 pixel font and
  // a 30 pixel margin. The pen may round to 0.
  const int a = std::max(1, int(std::lround(P / 60.0)));
  const int pen = int(std::lround(a * 0.05));
  p.save();
  p.translate(page.topLeft());
  p.setPen(QPen(Qt::black, pen));
  p.setBrush(Qt::NoBrush);
  // The box sits at the foot of the page, inset by the pen width so its edges stay on the page.
  const QRect box(QPoint(pen, P - a - pen), QPoint(Q - pen, P - pen));
  p.drawRect(box);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, int(std::lround(a * 0.8))));
  p.setFont(font);
  const int margin = int(std::lround(a * 0.3));
  const QRect inner = box.adjusted(margin, 0, -margin, 0);
  p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, info);
  p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, dateTime);
  p.restore();
}

QString PrintDateTime() { return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat); }

bool PrintPage(QPainter& p, const QRect& pageRect, double dpiX, double dpiY, const PrintJob& job, const QString& info) {
  // The info line comes first, so copies reaching into it paint over it.
  if (job.options.saved.Infozeile) DrawInfoLine(p, pageRect, info, PrintDateTime());
  return RenderPrintCopies(p, job, dpiX, dpiY, pageRect.topLeft(), 1, 1, pageRect);
}

QImage ClipboardBitmap(const PrintJob& job) {
  if (!job.board) return {};
  // A board unit is 1/2540 inch, so this gives 300 pixels per inch; a 10000 unit wide board
  // becomes 1181 pixels.
  const double perUnit = 300.0 / 2540.0;
  const int w = std::max(1, int(std::lround(job.board->SizeX * perUnit)));
  const int h = std::max(1, int(std::lround(job.board->SizeY * perUnit)));
  if (PictureTooLarge({w, h})) return {};
  QImage image(w, h, QImage::Format_RGB888);
  // A failed allocation returns the null image instead of painting into it.
  if (image.isNull()) return image;
  image.fill(Qt::white);
  DeviceMap map;
  // Mirroring negates sx and moves x = 0 to the right edge; sy is negative with oy 0, so board y 0
  // is the top row and -SizeY the bottom.
  map.sx = job.options.mirror ? -perUnit : perUnit;
  map.ox = job.options.mirror ? w : 0;
  map.sy = -perUnit;
  map.oy = 0;
  QPainter p(&image);
  RenderPrintCopy(p, job, map, QRectF(0, 0, w, h));
  return image;
}

PrintResult WritePrintPdf(const PrintJob& job, const PrintPdfRequest& request) {
  PrintResult r;
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(request.resolution);
    writer.setPageLayout(request.layout);
    writer.setTitle(QString::fromStdString(request.title));
    writer.setCreator(QStringLiteral("Traceforge"));
    QPainter p;
    if (!p.begin(&writer)) {
      r.ok = false;
      r.error = {"PrintCannotStart", {request.path}};
      return r;
    }
    // Page coordinates start at the printable area's corner, sized at the requested resolution.
    const QRect page(QPoint(0, 0), writer.pageLayout().paintRectPixels(request.resolution).size());
    const bool finished = PrintPage(p, page, writer.resolution(), writer.resolution(), job, request.info);
    p.end();
    if (!finished) {
      r.ok = false;
      r.cancelled = true;
      return r;
    }
  }
  // Only a finished, uncancelled PDF reaches the file; the atomic write leaves no partial file
  // behind.
  const FileWriteResult w =
      WriteFileAtomically(request.path, std::string_view(bytes.constData(), size_t(bytes.size())));
  if (!w.ok) {
    r.ok = false;
    r.error = w.error;
  }
  return r;
}

}  // namespace tf

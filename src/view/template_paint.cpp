#include "view/template_paint.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QImageReader>

#include "files/file_io.h"
#include "util/rounding.h"
#include "view/color_scheme.h"

namespace tf {

namespace {

// A name stored in a layout may point anywhere (/dev/stdin, a FIFO, a huge file): only regular
// files up to this size are read. Qt refuses to decode more than 256 MB of pixels anyway.
constexpr size_t kTemplateMaxFileBytes = size_t(256) << 20;

// A BMP states its horizontal resolution in the info header, right after the 14-byte file header.
constexpr size_t kBmpPixelsPerMetreAt = 38;

std::optional<double> BmpPixelsPerMetre(const std::vector<uint8_t>& file) {
  if (file.size() < kBmpPixelsPerMetreAt + 4 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const uint8_t* b = file.data() + kBmpPixelsPerMetreAt;
  const int32_t ppm = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  return double(ppm);
}

// The visible part of the picture with its place on the device, so that a big scan seen through
// a small window is only converted and scaled where it shows.
struct VisiblePart {
  QRect source;
  QRectF target;
};

std::optional<VisiblePart> Visible(const QImage& pic, const QRectF& target, const QRectF& clip) {
  const QRectF shown = target.intersected(clip);
  if (shown.isEmpty() || target.width() <= 0 || target.height() <= 0) return std::nullopt;
  const double fx = pic.width() / target.width(), fy = pic.height() / target.height();
  const int x0 = std::clamp(int(std::floor((shown.left() - target.left()) * fx)), 0, pic.width());
  const int y0 = std::clamp(int(std::floor((shown.top() - target.top()) * fy)), 0, pic.height());
  const int x1 = std::clamp(int(std::ceil((shown.right() - target.left()) * fx)), 0, pic.width());
  const int y1 = std::clamp(int(std::ceil((shown.bottom() - target.top()) * fy)), 0, pic.height());
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  const QRect source(x0, y0, x1 - x0, y1 - y0);
  const QRectF part(target.left() + x0 / fx, target.top() + y0 / fy, source.width() / fx, source.height() / fy);
  return VisiblePart{source, part};
}

// A two-colour picture takes the template colour for its dark pixels and the background for its
// light ones, whatever its palette says.
QImage Colourised(const QImage& part, uint32_t color, uint32_t background) {
  if (part.depth() != 1) return part;
  QImage out = part;
  QList<QRgb> table = out.colorTable();
  if (table.size() < 2) table.resize(2, qRgb(255, 255, 255));
  for (QRgb& c : table) c = ToQColor(qGray(c) < 128 ? color : background).rgb();
  out.setColorTable(table);
  return out;
}

}  // namespace

int TemplateForLayer(int activeLayer) {
  if (activeLayer == kC1 || activeLayer == kS1) return 1;
  if (activeLayer == kC2 || activeLayer == kS2) return 2;
  return 0;
}

const TemplateSlot* ChosenTemplate(const TemplateState& s, int activeLayer) {
  const int n = TemplateForLayer(activeLayer);
  if (n == 0) return nullptr;
  const TemplateSlot& slot = s.Slot(n);
  return slot.shown && !slot.picture.isNull() ? &slot : nullptr;
}

bool TemplateButtonsShown(const TemplateState& s, int activeLayer) {
  const int n = TemplateForLayer(activeLayer);
  return n != 0 && !s.Slot(n).picture.isNull();
}

TemplateArea TemplateRect(QSize pixels, int dpi, int offsetX, int offsetY) {
  const double d = std::clamp(dpi, kTemplateMinDpi, kTemplateMaxDpi);
  const int32_t w = RoundI(pixels.width() / d * 25.4 * 100);
  const int32_t h = RoundI(pixels.height() / d * 25.4 * 100);
  const int32_t dx = offsetX * 10, dy = -offsetY * 10;
  return {{dx, dy}, {w + dx, -h + dy}};
}

void PaintTemplate(QPainter& p, const DeviceMap& map, const TemplateState& s, int activeLayer, uint32_t background) {
  const TemplateSlot* slot = ChosenTemplate(s, activeLayer);
  if (!slot) return;
  const TemplateArea a = TemplateRect(slot->picture.size(), slot->dpi, slot->offsetX, slot->offsetY);
  const QRectF target = QRectF(map.Map(a.topLeft.x, a.topLeft.y), map.Map(a.bottomRight.x, a.bottomRight.y)).normalized();
  const QRectF clip = p.hasClipping() ? p.clipBoundingRect() : QRectF(p.viewport());
  const std::optional<VisiblePart> part = Visible(slot->picture, target, clip);
  if (!part) return;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(part->target, Colourised(slot->picture.copy(part->source), slot->color, background));
  p.restore();
}

std::optional<int> DpiFromPixelsPerMetre(double pixelsPerMetre) {
  const double dpi = RoundEven(pixelsPerMetre * 2.54 / 100);
  if (!(dpi >= kTemplateMinDpi && dpi <= kTemplateMaxDpi)) return std::nullopt;
  return int(dpi);
}

std::optional<TemplatePicture> ReadTemplatePicture(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // The name comes from a layout file: only a regular file of sane size is read, never a device
  // or a pipe that could block the program.
  std::vector<uint8_t> file;
  if (ReadRegularFile(path, kTemplateMaxFileBytes, file) != NamedFileRead::kOk) return std::nullopt;
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  QImage img = reader.read();
  if (img.isNull()) return std::nullopt;
  const std::optional<double> bmp = BmpPixelsPerMetre(file);
  TemplatePicture t;
  t.dpi = DpiFromPixelsPerMetre(bmp ? *bmp : double(img.dotsPerMeterX()));
  // Anything but a two-colour picture is drawn in its own colours; keep it in the form the
  // painter draws fastest.
  if (img.depth() != 1) img = img.convertToFormat(QImage::Format_RGB32);
  t.picture = std::move(img);
  return t;
}

bool LoadTemplateFile(TemplateSlot& slot, const std::string& path) {
  std::optional<TemplatePicture> t = ReadTemplatePicture(path);
  if (!t) return false;
  slot.picture = std::move(t->picture);
  slot.file = path;
  if (t->dpi) slot.dpi = *t->dpi;
  slot.shown = true;
  return true;
}

void ClearTemplate(TemplateSlot& slot) {
  slot.shown = false;
  slot.file.clear();
  slot.picture = QImage();
}

void StoreTemplateState(const TemplateState& s, BoardSettings& b) {
  const TemplateSlot &t1 = s.Slot(1), &t2 = s.Slot(2);
  b.Template1On = t1.shown ? 1 : 0;
  b.Template2On = t2.shown ? 1 : 0;
  b.Template1File = t1.file;
  b.Template2File = t2.file;
  b.Template1Dpi = t1.dpi;
  b.Template2Dpi = t2.dpi;
  b.Template1OffsetX = t1.offsetX;
  b.Template2OffsetX = t2.offsetX;
  b.Template1OffsetY = t1.offsetY;
  b.Template2OffsetY = t2.offsetY;
  b.Template1Color = int32_t(t1.color);
  b.Template2Color = int32_t(t2.color);
}

void LoadTemplateState(BoardSettings& b, TemplateState& s) {
  struct Fields {
    uint8_t on;
    const std::string& file;
    int32_t dpi, x, y, color;
  };
  const Fields fields[2] = {
      {b.Template1On, b.Template1File, b.Template1Dpi, b.Template1OffsetX, b.Template1OffsetY, b.Template1Color},
      {b.Template2On, b.Template2File, b.Template2Dpi, b.Template2OffsetX, b.Template2OffsetY, b.Template2Color}};
  for (int i = 0; i < 2; ++i) {
    const Fields& f = fields[i];
    TemplateSlot& slot = s.sides[size_t(i)];
    slot = TemplateSlot{};
    if (!f.file.empty()) {
      if (std::optional<TemplatePicture> t = ReadTemplatePicture(f.file)) {
        slot.picture = std::move(t->picture);
        slot.file = f.file;
      }
    }
    // A picture that could not be read leaves no name and no tick behind.
    slot.shown = f.on != 0 && (f.file.empty() || !slot.file.empty());
    // The record may hold anything a file gave; the dialog's boxes keep their ranges.
    slot.dpi = std::clamp<int32_t>(f.dpi, kTemplateMinDpi, kTemplateMaxDpi);
    slot.offsetX = std::clamp<int32_t>(f.x, -kTemplateOffsetLimit, kTemplateOffsetLimit);
    slot.offsetY = std::clamp<int32_t>(f.y, -kTemplateOffsetLimit, kTemplateOffsetLimit);
    slot.color = uint32_t(f.color) & 0xFFFFFF;
  }
  StoreTemplateState(s, b);
}

}  // namespace tf

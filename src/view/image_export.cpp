/*
 * Turns a board into a picture file. ExportBoardImage checks the job and the pixel limit first,
 * then sends SVG to WriteSvg, which paints vectors through QSvgGenerator, while the raster formats
 * are painted by RenderBoardImage into an RGB32 QImage and handed to the BMP, JPEG, GIF or PNG
 * writer. Both paths paint with PaintBoard on a copy made by PictureJob, so the caller's job is
 * left as it is. The SVG and PNG writers stream through AtomicDevice, so the target changes only
 * at Commit. ExportPixelSize and ExportDeviceMap supply the size and scale every path shares, and
 * DescribeExport derives the dialog's figures from that same size.
 */
#include "view/image_export.h"

#include <algorithm>
#include <cstdio>

#include <QImageWriter>
#include <QIODevice>
#include <QPainter>
#include <QSvgGenerator>

#include "output/bmp_writer.h"
#include "output/gif_file.h"
#include "output/jpeg_writer.h"
#include "util/output_file.h"
#include "util/rounding.h"

namespace tf {

namespace {

// Lets Qt's writers stream into a file that replaces the target only when complete.
class AtomicDevice : public QIODevice {
 public:
  // The device opens itself in the constructor because Qt's writers refuse a closed device;
  // reading is never supported.
  explicit AtomicDevice(AtomicOutputFile& out) : out_(out) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    // Returning -1 tells Qt the write failed, so a full or failing file ends the export with an
    // error instead of a short picture.
    return out_.Write(data, size_t(size)) ? size : -1;
  }

 private:
  AtomicOutputFile& out_;
};

// Works on a copy, so the on-screen job keeps its selection, grid and drawing-area settings.
RenderJob PictureJob(const RenderJob& view) {
  RenderJob job = view;
  job.options.ignoreSelection = true;
  job.grid.visible = false;
  job.drawingArea = false;
  job.drawDrcMarkers = nullptr;  // findings are marks on the screen, not part of the board
  return job;
}

// Everything but the board's background colour and white becomes black.
void ReduceToBlackWhite(QImage& img, uint32_t backgroundBgr) {
  // Only the colour bytes are compared, so the alpha byte of RGB32 pixels never counts; every
  // output pixel is opaque white or opaque black.
  const uint32_t background = ToQColor(backgroundBgr).rgb() & kRasterRgbMask;
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const uint32_t c = row[x] & kRasterRgbMask;
      row[x] = c == background || c == kRasterWhite ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
}

ExportResult Written(const FileWriteResult& r) { return r.ok ? ExportResult{} : ExportResult{false, r.error}; }

// ExportBoardImage passes an image that RenderBoardImage has already reduced to black and white,
// so threshold dithering converts it to one bit without changing any pixel.
ExportResult WritePng(QImage& img, bool blackWhite, const std::string& path) {
  if (blackWhite) img.convertTo(QImage::Format_Mono, Qt::ThresholdDither);
  AtomicOutputFile out(path);
  if (!out.IsOpen()) return ExportResult::Failure("FileNotWritable", {path});
  AtomicDevice device(out);
  QImageWriter writer(&device, "png");
  // Every early return skips Commit, so a failed write leaves the target file as it was.
  if (!writer.write(img)) return ExportResult::Failure("FileNotWritable", {path});
  return Written(out.Commit());
}

ExportResult WriteSvg(const RenderJob& view, const ImageExportOptions& o, const std::string& path) {
  const BoardSettings& b = *view.board;
  // The view box equals the pixel size, so one SVG user unit is one pixel of the same picture at
  // that dpi.
  const PixelSize size = ExportPixelSize(b.SizeX, b.SizeY, o.dpi);
  AtomicOutputFile out(path);
  if (!out.IsOpen()) return ExportResult::Failure("FileNotWritable", {path});
  AtomicDevice device(out);
  QSvgGenerator svg;
  svg.setOutputDevice(&device);
  svg.setSize(QSize(size.width, size.height));
  svg.setViewBox(QRect(0, 0, size.width, size.height));
  svg.setResolution(o.dpi);
  svg.setTitle("Traceforge");
  QPainter p;
  if (!p.begin(&svg)) return ExportResult::Failure("FileNotWritable", {path});
  PaintBoard(p, ExportDeviceMap(b.SizeX, b.SizeY, size, o.mirrored), PictureJob(view),
             QRect(0, 0, size.width, size.height));
  // QSvgGenerator writes the document out when painting ends, so end() has to come before Commit.
  p.end();
  return Written(out.Commit());
}

}  // namespace

bool FormatTakesBlackWhite(ImageFormat f) { return f == ImageFormat::Bmp || f == ImageFormat::Png; }

PixelSize ExportPixelSize(int32_t boardWidth, int32_t boardHeight, int dpi) {
  // Board units are hundredths of a millimetre: a 10000 by 5000 board at 300 dpi gives round(300 *
  // 100 / 25.4) = 1181 and round(300 * 50 / 25.4) = 591.
  auto side = [dpi](int32_t units) { return std::max(1, RoundI(dpi * (units / 100.0) / 25.4)); };
  return {side(boardWidth), side(boardHeight)};
}

// The product is taken in 64 bits, because width times height can overflow an int long before
// either side does.
bool PictureTooLarge(PixelSize size) { return int64_t(size.width) * size.height > kMaxPicturePixels; }

int64_t EstimatedKilobytes(PixelSize size, bool blackWhite) {
  // For 1181 x 591 pixels: 697971 / 1024 = 681.6, rounded to 682, so 2046 kB in colour and 682 / 8
  // = 85 kB in black and white.
  const int64_t kb = RoundL(double(size.width) * double(size.height) / 1024.0);
  return blackWhite ? kb / 8 : kb * 3;
}

ExportFigures DescribeExport(int32_t boardWidth, int32_t boardHeight, const ImageExportOptions& o) {
  const PixelSize px = ExportPixelSize(boardWidth, boardHeight, o.dpi);
  ExportFigures f;
  // Black and white lowers the estimate only for formats that store one bit per pixel.
  f.kilobytes = EstimatedKilobytes(px, o.blackWhite && FormatTakesBlackWhite(o.format));
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.1f mm x %.1f mm", boardWidth / 100.0, boardHeight / 100.0);
  f.size = buf;
  f.dpi = std::to_string(o.dpi) + " dpi";
  f.pixels = std::to_string(px.width) + " x " + std::to_string(px.height);
  f.memory = std::to_string(f.kilobytes) + " kB";
  return f;
}

DeviceMap ExportDeviceMap(int32_t boardWidth, int32_t boardHeight, PixelSize size, bool mirrored) {
  // Isotropic: the smaller of the two ratios serves both axes.
  const double s = std::min(double(size.width) / std::max(1, boardWidth), double(size.height) / std::max(1, boardHeight));
  // When mirrored, the origin moves to the board's right edge, so the flipped board still starts
  // at the picture's left.
  const TFloatPoint origin{mirrored ? float(boardWidth) : 0.f, 0.f};
  return IsotropicMap(s, origin, 0, 0, mirrored);
}

QImage RenderBoardImage(const RenderJob& job, const ImageExportOptions& o) {
  if (!job.board) return {};
  const PixelSize size = ExportPixelSize(job.board->SizeX, job.board->SizeY, o.dpi);
  // A null image is returned for a missing board or a size over kMaxPicturePixels, before any
  // pixel memory is allocated.
  if (PictureTooLarge(size)) return {};
  QImage img(size.width, size.height, QImage::Format_RGB32);
  if (img.isNull()) return img;  // too large for the memory at hand
  // The image carries the export resolution, so writers that take it from the QImage store the
  // chosen dpi.
  const int dpm = PixelsPerMetre(o.dpi);
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  {
    QPainter p(&img);
    PaintBoard(p, ExportDeviceMap(job.board->SizeX, job.board->SizeY, size, o.mirrored), PictureJob(job), img.rect());
  }
  // The reduction follows whenever blackWhite is set, whatever format the caller writes.
  if (o.blackWhite) ReduceToBlackWhite(img, job.scheme[kColBackground]);
  return img;
}

RasterView RasterOf(const QImage& img) {
  // The view points into the image's own pixel memory, so it is usable only while that image lives
  // unchanged.
  return {img.width(), img.height(), img.constBits(), img.bytesPerLine()};
}

ExportResult ExportBoardImage(const RenderJob& job, const ImageExportOptions& o, const std::string& path) {
  if (!job.board || !job.objects) return ExportResult::Failure("FileNotWritable", {path});
  // The limit is tested before rendering: SVG reports it as too large, the raster formats as out
  // of memory.
  if (PictureTooLarge(ExportPixelSize(job.board->SizeX, job.board->SizeY, o.dpi)))
    return ExportResult::Failure(o.format == ImageFormat::Svg ? "Image.TooLarge" : "Image.OutOfMemory");
  // SVG never builds a raster image, so a large vector picture costs no pixel memory.
  if (o.format == ImageFormat::Svg) return WriteSvg(job, o, path);
  QImage img = RenderBoardImage(job, o);
  if (img.isNull()) return ExportResult::Failure("Image.OutOfMemory");
  switch (o.format) {
    // BMP alone picks its bit depth from the black-and-white option here; the other writers get
    // the image as it is.
    case ImageFormat::Bmp: return WriteBmp(RasterOf(img), o.dpi, o.blackWhite ? BmpDepth::Mono1 : BmpDepth::Color24, path);
    case ImageFormat::Jpeg: return WriteJpeg(RasterOf(img), o.dpi, path);
    case ImageFormat::Gif: return TGifFile(RasterOf(img)).SaveToFile(path);
    case ImageFormat::Png: return WritePng(img, o.blackWhite, path);
    case ImageFormat::Svg: break;
  }
  // Reached only for an ImageFormat value outside the listed cases, since Svg has already returned
  // above.
  return ExportResult::Failure("FileNotWritable", {path});
}

}  // namespace tf

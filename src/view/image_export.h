#pragma once
// Pictures of a board at a chosen resolution: BMP, JPEG, GIF and PNG rendered into one image by the
// same painting as the drawing area, SVG drawn as vectors through it. The window's dialog and the
// command-line flags fill the same options.
#include <cstdint>
#include <string>

#include <QImage>

#include "output/export_result.h"
#include "output/raster.h"
#include "view/renderer.h"

namespace tf {

enum class ImageFormat { Bmp, Jpeg, Gif, Png, Svg };

struct ImageExportOptions {
  int dpi = 300;
  bool blackWhite = false;  // one bit per pixel: the board's background and white stay white, all else black
  ImageFormat format = ImageFormat::Bmp;
  bool mirrored = false;  // seen from below, as the mirrored board view
};

inline constexpr int kMinExportDpi = 100;
inline constexpr int kMaxExportDpi = 600;
inline constexpr int64_t kLargeBitmapKb = 25000;  // above this the user confirms
// The largest picture made at all (256 MB as the 32-bit image it is painted into): larger ones are
// refused before anything is allocated, whatever the format.
inline constexpr int64_t kMaxPicturePixels = int64_t(1) << 26;

// GIF and JPEG pictures (and the vector SVG) are always in colour.
bool FormatTakesBlackWhite(ImageFormat f);

struct PixelSize {
  int width = 0;
  int height = 0;
};
// round(dpi * size in mm / 25.4) for each side, at least one pixel.
PixelSize ExportPixelSize(int32_t boardWidth, int32_t boardHeight, int dpi);
bool PictureTooLarge(PixelSize size);
// The memory estimate the dialog shows: colour round(w * h / 1024) * 3 kB, black and white that
// rounded figure div 8.
int64_t EstimatedKilobytes(PixelSize size, bool blackWhite);

// The figures the export dialog shows: "100.0 mm x 50.0 mm", "300 dpi", "1181 x 591", "2046 kB".
struct ExportFigures {
  std::string size, dpi, pixels, memory;
  int64_t kilobytes = 0;
};
ExportFigures DescribeExport(int32_t boardWidth, int32_t boardHeight, const ImageExportOptions& o);

// Board units to picture pixels: the board fills the picture from its top-left corner with one
// scale for both axes (from the right corner when mirrored).
DeviceMap ExportDeviceMap(int32_t boardWidth, int32_t boardHeight, PixelSize size, bool mirrored);

// The picture as the drawing area would show it, without selection highlight, handles and grid.
// The model is not touched. Black-and-white pictures are reduced to pure black and white in place.
QImage RenderBoardImage(const RenderJob& job, const ImageExportOptions& o);
RasterView RasterOf(const QImage& img);  // an RGB32 image

// Renders and writes the picture; nothing is written on failure.
ExportResult ExportBoardImage(const RenderJob& job, const ImageExportOptions& o, const std::string& path);

}  // namespace tf

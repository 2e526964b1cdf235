#pragma once
// JPEG pictures through libjpeg. Compression is tried at quality 100, then 90, then 80; only when
// all three fail is the export given up, and then nothing is written.
#include <array>
#include <functional>
#include <string>

#include "output/export_result.h"
#include "output/raster.h"

namespace tf {

class AtomicOutputFile;

inline constexpr std::array<int, 3> kJpegQualities{100, 90, 80};

// One compression attempt into `out`; false when libjpeg gave up.
using JpegCompressor = std::function<bool(const RasterView& image, int dpi, int quality, AtomicOutputFile& out)>;
bool CompressJpeg(const RasterView& image, int dpi, int quality, AtomicOutputFile& out);

ExportResult WriteJpeg(const RasterView& image, int dpi, const std::string& path,
                       const JpegCompressor& compress = CompressJpeg);

}  // namespace tf

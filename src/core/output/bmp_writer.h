#pragma once
// Windows bitmap files: 24 bits per pixel, or 1 bit for black-and-white pictures, written row by
// row so that no second copy of the picture is made.
#include <string>

#include "output/export_result.h"
#include "output/raster.h"

namespace tf {

enum class BmpDepth { Color24, Mono1 };

// In the 1-bit form white pixels become white and every other pixel black. The resolution goes
// into the header in pixels per metre.
ExportResult WriteBmp(const RasterView& image, int dpi, BmpDepth depth, const std::string& path);

}  // namespace tf

#pragma once
// GIF87a pictures of the board: one image, a global colour table of the picture's own colours in
// the order they first appear, no interlacing. giflib does the table and the LZW coding; the
// picture is read twice (colours, then indexes row by row) instead of being copied.
#include <cstdint>
#include <string>
#include <vector>

#include "output/export_result.h"
#include "output/raster.h"

namespace tf {

// The colour table of a picture. Colour counts are rounded up to what the file takes here: 1 or 2
// stay, 3 to 16 become 16, 17 to 256 become 256; the added entries are black. A picture with more
// than 256 colours (a template bitmap under the board) keeps the first 256, and every further
// colour is written as the nearest of those.
class TGifSubImage {
 public:
  explicit TGifSubImage(const RasterView& image);

  const RasterView& Image() const { return image_; }
  // 0x00RRGGBB per entry, rounded-up count.
  const std::vector<uint32_t>& Palette() const { return palette_; }
  int FoundColors() const { return found_; }
  // Bits per index in the file (1 for 2 colours, 4 for 16, 8 for 256); 0 for a count the file cannot take.
  int BitsPerIndex() const;
  // The palette index of every pixel of row y.
  void IndexRow(int y, uint8_t* out) const;

 private:
  int IndexOf(uint32_t rgb) const;  // exact match, else nearest
  RasterView image_;
  std::vector<uint32_t> palette_;
  int found_ = 0;
  mutable size_t lastHit_ = 0;  // rows are runs of few colours
};

class TGifFile {
 public:
  // The picture becomes the file's only image; its palette the global colour table.
  explicit TGifFile(const RasterView& image) : image_(image) {}
  const TGifSubImage& Image() const { return image_; }
  ExportResult SaveToFile(const std::string& path) const;

 private:
  TGifSubImage image_;
};

}  // namespace tf

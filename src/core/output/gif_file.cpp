/*
 * Encodes a raster as an indexed GIF through giflib. TGifSubImage scans the image once to build a
 * palette of at most 256 distinct colours, padded to 2, 16 or 256 entries. It then maps each pixel
 * to the nearest palette entry and caches the last hit, so runs of one colour skip the search.
 * TGifFile::SaveToFile validates palette and size, streams the rows through a giflib write
 * callback into an AtomicOutputFile and commits it only after a complete encode.
 */
#include "output/gif_file.h"

#include <gif_lib.h>

#include <limits>
#include <unordered_set>

#include "util/output_file.h"

namespace tf {

namespace {

constexpr int kMaxColors = 256;
constexpr int kMaxSide = 0xFFFF;  // the file's sizes are 16 bits

// Counts of 0, 1 and 2 stay as they are, 3 to 16 become 16 and more become 256. With BitsPerIndex,
// a palette of 0 or 1 entries gives 0 bits, and SaveToFile refuses it.
int RoundedCount(int found) {
  if (found <= 2) return found;
  return found <= 16 ? 16 : kMaxColors;
}

// Squared distance over the three low bytes: 0xFF0000 against 0 gives 255*255 = 65025.
int Distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    d += c * c;
  }
  return d;
}

// giflib's output callback. Returning 0 instead of length tells giflib that the write failed.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<AtomicOutputFile*>(gif->UserData);
  return out->Write(bytes, size_t(length)) ? length : 0;
}

}  // namespace

TGifSubImage::TGifSubImage(const RasterView& image) : image_(image) {
  std::unordered_set<uint32_t> beyond;  // colours the table has no room for
  // The linear search of the colours found so far is cheap: a board has a handful of colours.
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* row = image.Row(y);
    for (int x = 0; x < image.width; ++x) {
      const uint32_t c = row[x] & kRasterRgbMask;
      if (lastHit_ < palette_.size() && palette_[lastHit_] == c) continue;
      bool known = false;
      for (size_t i = 0; i < palette_.size() && !known; ++i)
        if (palette_[i] == c) {
          known = true;
          lastHit_ = i;
        }
      if (known) continue;
      if (palette_.size() < size_t(kMaxColors)) {
        palette_.push_back(c);
        lastHit_ = palette_.size() - 1;
      } else {
        beyond.insert(c);
      }
    }
  }
  // found_ counts distinct colours, including those the table has no room for; the palette is then
  // padded with zeros to the rounded size.
  found_ = int(palette_.size() + beyond.size());
  palette_.resize(size_t(RoundedCount(int(palette_.size()))), 0);
  lastHit_ = 0;
}

int TGifSubImage::BitsPerIndex() const {
  switch (palette_.size()) {
    case 2: return 1;
    case 16: return 4;
    case kMaxColors: return 8;
    default: return 0;
  }
}

int TGifSubImage::IndexOf(uint32_t rgb) const {
  // Limiting the search to found_ keeps the zero padding out of it. Ties keep the lower index, and
  // an exact match stops early.
  const int count = std::min(found_, int(palette_.size()));
  if (lastHit_ < size_t(count) && palette_[lastHit_] == rgb) return int(lastHit_);
  int best = 0, bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < count; ++i) {
    const int d = Distance(palette_[size_t(i)], rgb);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
      if (d == 0) break;
    }
  }
  lastHit_ = size_t(best);
  return best;
}

void TGifSubImage::IndexRow(int y, uint8_t* out) const {
  const uint32_t* row = image_.Row(y);
  for (int x = 0; x < image_.width; ++x) out[x] = uint8_t(IndexOf(row[x] & kRasterRgbMask));
}

ExportResult TGifFile::SaveToFile(const std::string& path) const {
  const RasterView& img = image_.Image();
  const int bits = image_.BitsPerIndex();
  // Both checks run before the output file is opened.
  if (bits == 0) return ExportResult::Failure("Image.GifColors");
  if (img.width > kMaxSide || img.height > kMaxSide) return ExportResult::Failure("Image.TooLarge");
  AtomicOutputFile out(path);
  if (!out.IsOpen()) return ExportResult::Failure("FileNotWritable", {path});

  std::vector<GifColorType> colors;
  for (uint32_t c : image_.Palette())
    colors.push_back({GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)});
  ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
  int error = 0;
  GifFileType* gif = map ? EGifOpen(&out, WriteToFile, &error) : nullptr;
  bool ok = gif != nullptr;
  if (ok) {
    EGifSetGifVersion(gif, false);
    // The colour resolution equals the table's bits, so the flags are 0x80 + (n-1)*16 + (n-1).
    ok = EGifPutScreenDesc(gif, img.width, img.height, bits, 0, map) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, img.width, img.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(size_t(img.width));
    for (int y = 0; ok && y < img.height; ++y) {
      image_.IndexRow(y, row.data());
      ok = EGifPutLine(gif, row.data(), img.width) == GIF_OK;
    }
    // Closing comes first in the expression, so the trailer is written and the handle freed even
    // when an earlier step failed.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;  // writes the trailer and frees
  }
  GifFreeMapObject(map);
  if (!ok) return ExportResult::Failure("FileNotWritable", {path});
  // The file at path is replaced only through Commit, which is reached only after a complete
  // encode.
  const FileWriteResult r = out.Commit();
  if (!r.ok) return {false, r.error};
  return {};
}

}  // namespace tf

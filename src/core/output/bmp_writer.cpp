/*
 * Writes a BMP file. The headers and palette are built in memory first. Rows are then packed one
 * at a time from the bottom up into a single reused buffer and written through an
 * AtomicOutputFile, which is committed at the end.
 */
#include "output/bmp_writer.h"

#include <algorithm>
#include <vector>

#include "util/byte_io.h"
#include "util/output_file.h"

namespace tf {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

uint32_t RowBytes(int width, BmpDepth depth) {
  const uint64_t bits = uint64_t(width) * (depth == BmpDepth::Mono1 ? 1 : 24);
  // Width 10 gives 240 bits at 24 bpp, so (240 + 31) / 32 * 4 = 32 bytes; at 1 bpp it gives 4
  // bytes.
  return uint32_t((bits + 31) / 32 * 4);  // rows end on a 4-byte boundary
}

std::vector<uint8_t> Headers(const RasterView& image, int dpi, BmpDepth depth) {
  const bool mono = depth == BmpDepth::Mono1;
  // The mono palette has two 4-byte entries, which shifts the pixel data offset.
  const uint32_t paletteSize = mono ? 8 : 0;
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + paletteSize;
  const uint64_t dataSize = uint64_t(RowBytes(image.width, depth)) * uint64_t(image.height);
  const uint32_t ppm = uint32_t(PixelsPerMetre(dpi));
  ByteWriter h;
  h.Str("BM");
  // The size fields are 32 bits wide, so sizes beyond that are clamped to UINT32_MAX.
  h.U32(uint32_t(std::min<uint64_t>(offset + dataSize, UINT32_MAX)));
  h.U32(0);
  h.U32(offset);
  h.U32(kInfoHeaderSize);
  h.I32(image.width);
  h.I32(image.height);  // positive: rows from the bottom up
  PutU16(h.Grow(2), 1);
  PutU16(h.Grow(2), mono ? 1 : 24);
  h.U32(0);  // no compression
  h.U32(uint32_t(std::min<uint64_t>(dataSize, UINT32_MAX)));
  h.U32(ppm);
  h.U32(ppm);
  h.U32(mono ? 2 : 0);
  h.U32(0);
  if (mono) {
    h.U32(0x00000000);  // index 0 black
    h.U32(0x00FFFFFF);  // index 1 white
  }
  return std::move(h.bytes());
}

void PackRow(const uint32_t* src, int width, BmpDepth depth, std::vector<uint8_t>& row) {
  // Zeroing first leaves row padding at 0 and every unset mono bit at index 0, black.
  std::fill(row.begin(), row.end(), 0);
  if (depth == BmpDepth::Mono1) {
    for (int x = 0; x < width; ++x)
      if ((src[x] & kRasterRgbMask) == kRasterWhite) row[size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
    return;
  }
  uint8_t* d = row.data();
  for (int x = 0; x < width; ++x) {
    const uint32_t c = src[x];
    *d++ = uint8_t(c);        // blue
    *d++ = uint8_t(c >> 8);   // green
    *d++ = uint8_t(c >> 16);  // red
  }
}

}  // namespace

ExportResult WriteBmp(const RasterView& image, int dpi, BmpDepth depth, const std::string& path) {
  // An empty image fails before any file is opened.
  if (image.Empty()) return ExportResult::Failure("FileNotWritable", {path});
  AtomicOutputFile out(path);
  const std::vector<uint8_t> headers = Headers(image, dpi, depth);
  out.Write(headers.data(), headers.size());
  std::vector<uint8_t> row(RowBytes(image.width, depth));
  // The loop stops once a write fails; Commit then reports the error.
  for (int y = image.height - 1; y >= 0 && out.Ok(); --y) {
    PackRow(image.Row(y), image.width, depth, row);
    out.Write(row.data(), row.size());
  }
  const FileWriteResult r = out.Commit();
  if (!r.ok) return {false, r.error};
  return {};
}

}  // namespace tf

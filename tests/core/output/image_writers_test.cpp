/*
 * Exports small synthetic pictures through the GIF, JPEG and BMP writers and checks the written
 * bytes field by field. Picture owns a packed 32-bit pixel buffer whose RasterView every writer
 * reads, and GifLayout turns a colour-table size into the header offsets used by the parametrised
 * GIF test. GIF output is also decoded with giflib to check palette indexes, and WriteJpeg is
 * driven with a compressor callback that fails at chosen qualities. Refused or failed exports are
 * checked to report ok false and to leave an earlier file at the target unchanged.
 */
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_files.h"
#include "output/bmp_writer.h"
#include "output/gif_file.h"
#include "output/jpeg_writer.h"
#include "util/byte_io.h"
#include "util/output_file.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using testing::FreshTestDir;
using testing::ReadFileBytes;

// Unsigned view of the string's bytes for the GetU16/GetU32/GetI32 readers, valid only while the
// string lives.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A small picture of 32-bit pixels, filled row by row from a list of colours.
struct Picture {
  int width, height;
  std::vector<uint32_t> pixels;
  // Pixels are row-major and unpadded. In every colour used here the low three bytes are red,
  // green and blue, so 0xFF112233 lands in the GIF table as 11 22 33.
  Picture(int w, int h, uint32_t fill = 0xFF000000) : width(w), height(h), pixels(size_t(w * h), fill) {}
  uint32_t& At(int x, int y) { return pixels[size_t(y * width + x)]; }
  RasterView View() const {
    return {width, height, reinterpret_cast<const uint8_t*>(pixels.data()), std::ptrdiff_t(width * 4)};
  }
};

// Field positions of a GIF87a file with a global table of `entries` colours.
struct GifLayout {
  // The 6-byte signature and 7-byte screen descriptor put the table at 13. Three bytes per entry
  // then reach the separator, and the 10-byte image descriptor comes before the code size, so 16
  // entries give 61 and 71.
  explicit GifLayout(size_t entries) : table(13), separator(13 + 3 * entries), codeSize(separator + 10) {}
  size_t table, separator, codeSize;
};

struct GifCase {
  int colours;  // distinct colours in the picture
  // Packed screen byte: the top bit marks a global table, and the low three bits n give 2^(n+1)
  // entries (0xB3 gives 16, 0xF7 gives 256).
  uint8_t flags;
  size_t entries;
  uint8_t minCodeSize;
};

class GifHeader : public ::testing::TestWithParam<GifCase> {};

TEST_P(GifHeader, FlagsTableAndCodeSizeFollowTheColourCount) {
  const GifCase c = GetParam();
  Picture pic(40, 3);
  // Row 1 holds k·0x010204 for k = 1..colours. Since k ≤ 38 keeps every byte below 256, the
  // colours stay distinct.
  for (int x = 0; x < pic.width; ++x) pic.At(x, 1) = 0xFF000000u | uint32_t(0x010204 * (x % c.colours + 1));
  pic.At(0, 0) = 0xFF112233;  // first colour in reading order, so index 0
  for (int x = 0; x < pic.width; ++x) pic.At(x, 2) = 0xFF112233;
  const fs::path path = FreshTestDir("traceforge-image-writers") / "p.gif";
  ASSERT_TRUE(TGifFile(pic.View()).SaveToFile(path.string()).ok);
  const std::string f = ReadFileBytes(path);
  const GifLayout at(c.entries);
  ASSERT_GT(f.size(), at.codeSize + 2);
  EXPECT_EQ(f.substr(0, 6), "GIF87a");
  EXPECT_EQ(GetU16(Bytes(f) + 6), 40);
  EXPECT_EQ(GetU16(Bytes(f) + 8), 3);
  EXPECT_EQ(uint8_t(f[10]), c.flags);
  EXPECT_EQ(f[11], 0);  // background index
  EXPECT_EQ(f[12], 0);  // aspect ratio
  // First appearance: the top-left pixel, then row 0's black, then row 1 from the left.
  EXPECT_EQ(f.substr(at.table, 6), std::string("\x11\x22\x33\x00\x00\x00", 6));
  EXPECT_EQ(f.substr(at.table + 6, 3), std::string("\x01\x02\x04", 3));
  EXPECT_EQ(f[at.separator], ',');
  // The descriptor after ',' holds left 0 and top 0, width 40 (0x28) and height 3, all
  // little-endian, then 0 for no local table.
  EXPECT_EQ(f.substr(at.separator + 1, 9), std::string("\0\0\0\0\x28\0\x03\0\0", 9));
  EXPECT_EQ(uint8_t(f[at.codeSize]), c.minCodeSize);
  EXPECT_EQ(f.back(), ';');
}

// Picture colours = colours of row 1 + the two of row 0.
INSTANTIATE_TEST_SUITE_P(ImageWriters, GifHeader,
                         ::testing::Values(GifCase{1, 0xB3, 16, 4},    // three colours
                                           GifCase{14, 0xB3, 16, 4},   // sixteen
                                           GifCase{15, 0xF7, 256, 8},  // seventeen
                                           GifCase{38, 0xF7, 256, 8}),
                         [](const auto& info) { return std::to_string(info.param.colours + 2) + "Colours"; });

TEST(ImageWriters, BlackAndWhiteGifHasTwoEntriesAndCodeSizeTwo) {
  Picture pic(9, 9, 0xFFFFFFFF);
  pic.At(4, 4) = 0xFF000000;
  const fs::path path = FreshTestDir("traceforge-image-writers") / "bw.gif";
  ASSERT_TRUE(TGifFile(pic.View()).SaveToFile(path.string()).ok);
  const std::string f = ReadFileBytes(path);
  EXPECT_EQ(uint8_t(f[10]), 0x80);
  EXPECT_EQ(f.substr(13, 6), std::string("\xFF\xFF\xFF\x00\x00\x00", 6));
  // GifLayout(2).codeSize is 13 + 6 + 10 = 29. GIF allows no minimum code size below 2.
  EXPECT_EQ(uint8_t(f[GifLayout(2).codeSize]), 2);
}

TEST(ImageWriters, OneColourGifIsRefusedAndTheOldFileKept) {
  const fs::path path = FreshTestDir("traceforge-image-writers") / "plain.gif";
  std::ofstream(path) << "previous";
  // Every pixel is the same black, so there is one colour, and it is refused before the target is
  // touched.
  const ExportResult r = TGifFile(Picture(5, 5).View()).SaveToFile(path.string());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message.id, "Image.GifColors");
  EXPECT_EQ(Tr(r.message, kLangEn), "Number of colors must be 2, 4, 8, 16 or 256");
  EXPECT_EQ(ReadFileBytes(path), "previous");
}

// Decodes the file with giflib and returns the index of each pixel of one row.
std::vector<int> DecodedRow(const fs::path& path, int row) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  // The result is empty when the file cannot be opened, fails to decode or holds other than one
  // image.
  if (!gif) return {};
  std::vector<int> out;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    const SavedImage& img = gif->SavedImages[0];
    for (int x = 0; x < img.ImageDesc.Width; ++x) out.push_back(img.RasterBits[row * img.ImageDesc.Width + x]);
  }
  DGifCloseFile(gif, &error);
  return out;
}

TEST(ImageWriters, GifIndexesRoundTripAndColoursBeyond256TakeTheNearest) {
  // 300 colours: blues 0..255, then 44 more with red 200 that the table has no room for.
  Picture pic(300, 2);
  // Blue is x % 256, and red is 200 from x = 256 on. Indexes follow first appearance, so blues
  // 0..255 fill the whole table.
  for (int x = 0; x < 300; ++x) pic.At(x, 0) = 0xFF000000u | uint32_t(x / 256 * 200) << 16 | uint32_t(x % 256);
  pic.At(0, 1) = 0xFF000007;
  pic.At(1, 1) = 0xFFC80028;  // red 200, blue 40: nearest is blue 40
  const fs::path path = FreshTestDir("traceforge-image-writers") / "many.gif";
  const TGifFile gif(pic.View());
  EXPECT_EQ(gif.Image().FoundColors(), 300);
  ASSERT_EQ(gif.Image().Palette().size(), 256u);
  ASSERT_TRUE(gif.SaveToFile(path.string()).ok);
  const std::vector<int> top = DecodedRow(path, 0);
  ASSERT_EQ(top.size(), 300u);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(top[size_t(x)], x);
  // Every table entry has red 0, so red 200 with blue 0 is nearest to index 0, and x = 299 (blue
  // 43) is nearest to 43.
  EXPECT_EQ(top[256], 0);
  EXPECT_EQ(top[299], 43);
  const std::vector<int> bottom = DecodedRow(path, 1);
  EXPECT_EQ(bottom[0], 7);
  EXPECT_EQ(bottom[1], 40);
  EXPECT_EQ(bottom[2], 0);  // black
}

TEST(ImageWriters, JpegRetriesAtLowerQualityBeforeGivingUp) {
  Picture pic(16, 16, 0xFF3080C0);
  const fs::path dir = FreshTestDir("traceforge-image-writers");
  std::vector<int> tried;
  // For any quality above good, this writes partial output and then fails; otherwise it compresses
  // for real. good is copied because the returned lambda outlives this call.
  auto failUntil = [&](int good) {
    return [&tried, good](const RasterView& img, int dpi, int quality, AtomicOutputFile& out) {
      tried.push_back(quality);
      if (quality > good) {
        out.Write("partial");  // a failed attempt must leave nothing behind
        return false;
      }
      return CompressJpeg(img, dpi, quality, out);
    };
  };
  ASSERT_TRUE(WriteJpeg(pic.View(), 300, (dir / "ok.jpg").string(), failUntil(80)).ok);
  // Qualities fall in steps of 10, and 80 is the first that is not above 80.
  EXPECT_EQ(tried, (std::vector<int>{100, 90, 80}));
  const std::string f = ReadFileBytes(dir / "ok.jpg");
  ASSERT_GT(f.size(), 20u);
  EXPECT_EQ(f.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(f.substr(f.size() - 2), "\xFF\xD9");

  tried.clear();
  std::ofstream(dir / "kept.jpg") << "previous";
  const ExportResult r = WriteJpeg(pic.View(), 300, (dir / "kept.jpg").string(), failUntil(0));
  // Even when every attempt fails, nothing below 80 is tried.
  EXPECT_EQ(tried, (std::vector<int>{100, 90, 80}));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(Tr(r.message, kLangEn), "Error creating JPG-file. Please try another resolution (dpi).");
  EXPECT_EQ(ReadFileBytes(dir / "kept.jpg"), "previous");
  // Only ok.jpg and kept.jpg remain, so the failed attempts left no other file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(ImageWriters, JpegStoresTheResolution) {
  const fs::path path = FreshTestDir("traceforge-image-writers") / "dpi.jpg";
  ASSERT_TRUE(WriteJpeg(Picture(8, 8).View(), 300, path.string()).ok);
  const std::string f = ReadFileBytes(path);
  // JFIF APP0: units at 13, densities big-endian at 14 and 16.
  ASSERT_EQ(f.substr(6, 4), "JFIF");
  // Unit 1 means dots per inch, so the stored density is the dpi itself.
  EXPECT_EQ(f[13], 1);
  EXPECT_EQ((uint8_t(f[14]) << 8) | uint8_t(f[15]), 300);
}

TEST(ImageWriters, Bmp24RowsBottomUpPaddedWithResolution) {
  Picture pic(3, 2, 0xFFFFFFFF);
  pic.At(0, 0) = 0xFF102030;  // top-left
  pic.At(2, 1) = 0xFFA0B0C0;  // bottom-right
  const fs::path path = FreshTestDir("traceforge-image-writers") / "c.bmp";
  // 54 is the 14-byte file header plus the 40-byte info header. Each 9-byte row is padded to a
  // multiple of 4.
  ASSERT_TRUE(WriteBmp(pic.View(), 300, BmpDepth::Color24, path.string()).ok);
  const std::string f = ReadFileBytes(path);
  const uint8_t* b = Bytes(f);
  ASSERT_EQ(f.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
  EXPECT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(GetU32(b + 2), f.size());
  EXPECT_EQ(GetU32(b + 10), 54u);
  EXPECT_EQ(GetI32(b + 18), 3);
  // A positive height means the rows are stored bottom-up.
  EXPECT_EQ(GetI32(b + 22), 2);
  EXPECT_EQ(GetU16(b + 28), 24);
  EXPECT_EQ(GetU32(b + 38), 11811u);  // 300 dpi in pixels per metre
  EXPECT_EQ(GetU32(b + 42), 11811u);
  // First stored row is the bottom one; pixels as blue, green, red.
  EXPECT_EQ(f.substr(54 + 6, 3), "\xC0\xB0\xA0");
  // After the bottom row's 12 bytes comes the top row, which starts with 0x102030 stored blue
  // first.
  EXPECT_EQ(f.substr(54 + 12, 3), "\x30\x20\x10");
}

TEST(ImageWriters, Bmp1BitWhiteIsOneEverythingElseZero) {
  Picture pic(10, 1, 0xFFFFFFFF);
  pic.At(1, 0) = 0xFF000000;
  pic.At(9, 0) = 0xFF00FF00;  // not white: black
  const fs::path path = FreshTestDir("traceforge-image-writers") / "m.bmp";
  ASSERT_TRUE(WriteBmp(pic.View(), 600, BmpDepth::Mono1, path.string()).ok);
  const std::string f = ReadFileBytes(path);
  const uint8_t* b = Bytes(f);
  // 54 header bytes plus two 4-byte palette entries make 62. The 10 one-bit pixels take 2 bytes,
  // padded to 4.
  ASSERT_EQ(f.size(), 62u + 4);
  EXPECT_EQ(GetU16(b + 28), 1);
  EXPECT_EQ(GetU32(b + 10), 62u);
  EXPECT_EQ(GetU32(b + 46), 2u);
  EXPECT_EQ(GetU32(b + 54), 0u);          // black
  EXPECT_EQ(GetU32(b + 58), 0xFFFFFFu);   // white
  EXPECT_EQ(GetU32(b + 38), 23622u);
  // Bits run from the most significant end: x = 0 is white, x = 1 black and x = 2..7 white.
  EXPECT_EQ(uint8_t(f[62]), 0b10111111);
  // x = 8 is white and x = 9 is not white, followed by padding zeros.
  EXPECT_EQ(uint8_t(f[63]), 0b10000000);
}

TEST(ImageWriters, UnwritableTargetIsReported) {
  const fs::path dir = FreshTestDir("traceforge-image-writers");
  const std::string folder = dir.string();  // a folder is no file
  EXPECT_FALSE(WriteBmp(Picture(2, 2).View(), 300, BmpDepth::Color24, folder).ok);
  EXPECT_FALSE(WriteJpeg(Picture(2, 2).View(), 300, folder).ok);
  // With black and white the GIF passes its colour check, so it fails only on the missing folder.
  Picture two(2, 1);
  two.At(1, 0) = 0xFFFFFFFF;
  const ExportResult r = TGifFile(two.View()).SaveToFile((dir / "missing" / "x.gif").string());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message.id, "FileNotWritable");
}

}  // namespace
}  // namespace tf

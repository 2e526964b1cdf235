// export image end to end: every format read back by its header, pixels of the 1-bit and 24-bit
// bitmaps at known points, and refused requests that write nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/board_file.h"
#include "cli/cli_runner.h"
#include "core/output/gerber_fixtures.h"
#include "util/byte_io.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using tf::test::CliRun;
using tf::test::Quoted;
using tf::test::RunCli;
using namespace tf::testing;

// Gives the file text as unsigned bytes for GetU16 and GetU32, so high byte values are not read as
// negative chars.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
// Reads a big-endian 16-bit value with the byte at `at` as the high byte. For example, 0x01 0xD8
// gives 472. PNG and JPEG store their sizes this way; Be32 joins two such halves.
uint32_t Be16(const std::string& s, size_t at) { return uint32_t(uint8_t(s[at]) << 8 | uint8_t(s[at + 1])); }
uint32_t Be32(const std::string& s, size_t at) { return Be16(s, at) << 16 | Be16(s, at + 2); }

// The defaulted == lets EXPECT_EQ compare sizes directly; {0, 0} stands for a header that was not
// recognised.
struct Size {
  uint32_t w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// Width and height as the file's own header gives them; zero when the header is not the format's.
Size HeaderSize(const std::string& format, const std::string& f) {
  // A BMP begins with "BM", and its width and height are 32-bit fields at offsets 18 and 22. A
  // length above 26 keeps both reads inside the file.
  if (format == "bmp" && f.size() > 26 && f.starts_with("BM")) return {GetU32(Bytes(f) + 18), GetU32(Bytes(f) + 22)};
  // Only the GIF87a signature is accepted, so a GIF89a file yields a zero size. The logical screen
  // width and height are at offsets 6 and 8.
  if (format == "gif" && f.size() > 10 && f.starts_with("GIF87a")) return {GetU16(Bytes(f) + 6), GetU16(Bytes(f) + 8)};
  // After the 8-byte PNG signature come the chunk length and the type "IHDR" at offset 12. The
  // width follows at 16 and the height at 20.
  if (format == "png" && f.size() > 24 && f.starts_with("\x89PNG\r\n\x1a\n") && f.substr(12, 4) == "IHDR")
    return {Be32(f, 16), Be32(f, 20)};
  // Finds the first baseline SOF0 marker after the JPEG start marker. The marker is followed by
  // length (2 bytes), precision (1), height at sof+5 and width at sof+7. The check sof + 9 < size
  // keeps the width bytes inside the file; without an FF C0 marker the size is zero.
  if (format == "jpeg" && f.starts_with("\xFF\xD8")) {
    const size_t sof = f.find("\xFF\xC0");
    if (sof != std::string::npos && sof + 9 < f.size()) return {Be16(f, sof + 7), Be16(f, sof + 5)};
  }
  // The SVG is not parsed; only the exact expected viewBox is matched, so any other size gives
  // zero.
  if (format == "svg" && f.find("viewBox=\"0 0 472 236\"") != std::string::npos) return {472, 236};
  return {};
}

// The 40 x 20 mm board of PunchBoard: at 300 dpi 472 x 236 pixels, 0.118 pixels per unit.
class ImageCli : public ::testing::Test {
 protected:
  // Each test gets a fresh directory with PunchBoard saved on layer kC1; Export always reads this
  // saved project.
  void SetUp() override {
    dir = TempDir();
    board = tf::test::SaveBoardProject(dir / "board.tfl", PunchBoard, kC1);
  }
  CliRun Export(const std::string& options, const fs::path& out) {
    return RunCli("export image " + Quoted(board) + " " + options + " -o " + Quoted(out));
  }
  fs::path dir;
  std::string board;
};

// 40 mm at 300 dpi is 472.44 pixels and 20 mm is 236.22, which round to 472 x 236. At 600 dpi
// 944.88 and 472.44 round to 945 x 472, so the check at 600 dpi pins down rounding to nearest.
TEST_F(ImageCli, EveryFormatIsWrittenAtThePixelSizeOfItsResolution) {
  for (const char* format : {"bmp", "jpeg", "gif", "png", "svg"}) {
    const fs::path out = dir / (std::string("b.") + format);
    const CliRun r = Export(std::string("--format ") + format, out);
    ASSERT_EQ(r.exitCode, 0) << format << "\n" << r.out;
    // The extra parentheses keep the comma inside Size{...} from splitting the macro arguments.
    EXPECT_EQ(HeaderSize(format, ReadFile(out)), (Size{472, 236})) << format;
  }
  const fs::path big = dir / "big.png";
  ASSERT_EQ(Export("--format png --dpi 600", big).exitCode, 0);
  EXPECT_EQ(HeaderSize("png", ReadFile(big)), (Size{945, 472}));
}

// The pixel of a board point in a bottom-up bitmap at 300 dpi, and the byte and bit holding it.
struct BmpPixel {
  size_t row;  // stored row
  int x;
};
// Board x scales directly and board y is negated, because points below the top edge have negative
// y. The row is 235 - y because 236 rows are stored bottom-up. Mirroring reflects x about 4000,
// the board width in units. For example, {3000, -1000} gives x = 354, y = 118 and stored row 117;
// mirrored, x becomes 118.
BmpPixel PixelOf(TFloatPoint p, bool mirrored = false) {
  const double s = 0.118;
  const int x = int((mirrored ? 4000 - p.x : p.x) * s), y = int(-p.y * s);
  return {size_t(235 - y), x};
}

TEST_F(ImageCli, OneBitBitmapHasObjectsBlackAndTheBoardWhite) {
  const fs::path out = dir / "bw.bmp";
  ASSERT_EQ(Export("--format bmp --bw", out).exitCode, 0);
  const std::string f = ReadFile(out);
  // Bits per pixel, at offset 28, must be 1.
  ASSERT_EQ(GetU16(Bytes(f) + 28), 1);
  // Each row is padded to whole 32-bit words: 472 bits fill 59 bytes, rounded up to 60.
  const size_t rowBytes = (472 + 31) / 32 * 4;
  // The pixel data starts at byte 62: a 14-byte file header, a 40-byte info header and two 4-byte
  // palette entries. The file is therefore 62 + 60 * 236 bytes.
  ASSERT_EQ(f.size(), 62 + rowBytes * 236);
  // The leftmost pixel is the most significant bit of its byte. For x = 354 that is byte 44 of the
  // row, shifted right by 5.
  auto bit = [&](TFloatPoint p, bool mirrored = false) {
    const BmpPixel px = PixelOf(p, mirrored);
    return (uint8_t(f[62 + px.row * rowBytes + size_t(px.x / 8)]) >> (7 - px.x % 8)) & 1;
  };
  EXPECT_EQ(bit({3000, -1000}), 0);  // the pad without hole
  EXPECT_EQ(bit({1000, -1000}), 1);  // a drill hole shows the background
  EXPECT_EQ(bit({2000, -1700}), 1);  // bare board

  // In the mirrored image the pad at x = 3000 lands at pixel 118 and must still be an object
  // pixel.
  const fs::path mirrored = dir / "mirrored.bmp";
  ASSERT_EQ(Export("--format bmp --bw --mirror", mirrored).exitCode, 0);
  const std::string m = ReadFile(mirrored);
  const BmpPixel px = PixelOf({3000, -1000}, true);
  EXPECT_EQ((uint8_t(m[62 + px.row * rowBytes + size_t(px.x / 8)]) >> (7 - px.x % 8)) & 1, 0);
}

TEST_F(ImageCli, ColourBitmapShowsThePadOnTheBackground) {
  const fs::path out = dir / "c.bmp";
  ASSERT_EQ(Export("--format bmp --dpi 300", out).exitCode, 0);
  const std::string f = ReadFile(out);
  ASSERT_EQ(GetU16(Bytes(f) + 28), 24);
  // The horizontal resolution at offset 38 is in pixels per metre: 300 / 0.0254 = 11811.02, stored
  // as 11811.
  EXPECT_EQ(GetU32(Bytes(f) + 38), 11811u);
  // 472 * 3 = 1416 bytes per row is already a multiple of 4, so no padding is added. With no
  // palette, pixels start at byte 54.
  const size_t rowBytes = (472 * 3 + 3) / 4 * 4;
  auto colour = [&](TFloatPoint p) {
    const BmpPixel px = PixelOf(p);
    return f.substr(54 + px.row * rowBytes + size_t(px.x) * 3, 3);
  };
  EXPECT_EQ(colour({2000, -1700}), colour({500, -300}));  // board background
  EXPECT_NE(colour({3000, -1000}), colour({500, -300}));
}

// Each refused request must exit 2 and put the named problem in its output. The target must still
// not exist afterwards, so nothing is written before the request is checked.
TEST_F(ImageCli, RefusedRequestsWriteNothing) {
  const fs::path out = dir / "never.img";
  const struct {
    std::string options;
    const char* says;
  } cases[] = {
      {"", "--format is missing"},
      {"--format tiff", "unknown format 'tiff'"},
      {"--format jpeg --bw", "--bw does not apply to jpeg"},
      {"--format gif --bw", "--bw does not apply to gif"},
      {"--format png --dpi 601", "--dpi 601: a whole number from 100 to 600"},
      {"--format png --dpi 99", "--dpi 99"},
      {"--format png --dpi 3.5", "--dpi 3.5"},
      {"--format png --board 7", "board"},
  };
  for (const auto& c : cases) {
    const CliRun r = Export(c.options, out);
    EXPECT_EQ(r.exitCode, 2) << c.options;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.options << "\n" << r.out;
    EXPECT_FALSE(fs::exists(out)) << c.options;
  }
  // Both a missing -o and an absent board file are refused with exit 2 as well.
  const CliRun noOut = RunCli("export image " + Quoted(board) + " --format png");
  EXPECT_EQ(noOut.exitCode, 2);
  EXPECT_NE(noOut.out.find("-o OUT is missing"), std::string::npos);
  const CliRun missing = RunCli("export image " + Quoted(dir / "none.tfl") + " --format png -o " + Quoted(out));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace tf

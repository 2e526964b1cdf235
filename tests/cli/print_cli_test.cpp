// traceforge-cli print: the board into a PDF, read back as a picture by poppler where it is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "cli/board_file.h"
#include "cli/cli_runner.h"
#include "core/output/gerber_test_util.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using tf::test::RunCli;
using tf::test::RunShell;
using tf::testing::TempDir;

std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

// 100 x 50 mm with one pad 10 mm from the left edge.
void PadBoard(TPlatine& b) {
  b.SizeX = 10000;
  b.SizeY = 5000;
  b.Objects.push_back(NewPad({1000, -2500}, kC1, kShapeRound, 300, 100));
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HavePdftoppm() { return RunShell("command -v pdftoppm").exitCode == 0; }

// Where the runs of dark pixels start in one row of the page rendered at 254 dpi (ten pixels per
// millimetre); pdftoppm writes a plain PGM we can read without a picture library.
std::vector<int> DarkRunStarts(const fs::path& pdf, int row) {
  const fs::path stem = pdf.parent_path() / "page";
  RunShell("pdftoppm -r 254 -gray -singlefile " + Q(pdf) + " " + Q(stem));
  std::ifstream in(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  std::vector<unsigned char> pixels(size_t(w) * size_t(h));
  in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
  std::vector<int> starts;
  bool before = false;
  for (int x = 0; x < w && row < h; ++x) {
    const bool dark = pixels[size_t(row) * size_t(w) + size_t(x)] < 100;
    if (dark && !before) starts.push_back(x);
    before = dark;
  }
  return starts;
}

TEST(PrintCli, WritesAPdfTrueToScale) {
  const fs::path dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "board.tfl", PadBoard, kC1);
  const fs::path out = dir / "board.pdf";
  const auto r = RunCli("print " + Q(board) + " --pdf " + Q(out) + " --outline --no-info");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(ReadAll(out).substr(0, 5), "%PDF-");
  if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed; the page is not checked";
  // Row through the pad: outline left (5 mm margin + 1 mm), pad ring, hole, ring, outline right.
  const std::vector<int> runs = DarkRunStarts(out, 60 + 250);
  ASSERT_EQ(runs.size(), 4u) << "outline, ring left of the hole, ring right of it, outline";
  EXPECT_NEAR(runs[0], 60, 2);
  EXPECT_NEAR(runs[1], 60 + 100 - 30, 2);
  EXPECT_NEAR(runs[3] - runs[0], 1000, 3);

  const fs::path mirrored = dir / "mirrored.pdf";
  ASSERT_EQ(RunCli("print " + Q(board) + " --pdf " + Q(mirrored) + " --outline --no-info --mirror").exitCode, 0);
  const std::vector<int> m = DarkRunStarts(mirrored, 60 + 250);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_NEAR(m[2], 60 + 1000 - 100 + 10, 3) << "the pad now 10 mm from the right edge";
}

TEST(PrintCli, CopiesScaleAndCentre) {
  if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const fs::path dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "board.tfl", PadBoard, kC1);
  const fs::path out = dir / "p.pdf";
  ASSERT_EQ(RunCli("print " + Q(board) + " --pdf " + Q(out) +
                   " --layers S1 --outline --no-info --scale 50 "
                   "--tiles 2x1 --spacing 5")
                .exitCode,
            0);
  // Half size: each copy 50 mm wide, the second 50 + 2.5 mm further right; S1 alone shows no pad.
  const std::vector<int> runs = DarkRunStarts(out, 60 + 100);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_NEAR(runs[1] - runs[0], 500, 3);
  EXPECT_NEAR(runs[2] - runs[0], 525, 3);

  ASSERT_EQ(RunCli("print " + Q(board) + " --pdf " + Q(out) + " --outline --no-info --centre").exitCode, 0);
  const std::vector<int> centred = DarkRunStarts(out, 1385);  // 10 mm above the middle, clear of the pad
  ASSERT_EQ(centred.size(), 2u) << "the outline crosses the middle row of the A4 page";
  EXPECT_NEAR((centred[0] + centred[1]) / 2.0, 1050, 3);
}

TEST(PrintCli, RefusesBadRequestsAndKeepsThePreviousFile) {
  const fs::path dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "board.tfl", PadBoard, kC1);
  const fs::path out = dir / "old.pdf";
  std::ofstream(out) << "previous";
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--scale 33", "--scale 33"}, {"--scale 600", "--scale 600"},        {"--calibrate 1.5,1", "0.8 to 1.2"},
      {"--tiles 0x2", "--tiles"},   {"--spacing 51", "--spacing"},         {"--layers C1,X9", "X9"},
      {"--page B9", "--page"},      {"--offset 1,2 --centre", "together"},
  };
  for (const Case& c : cases) {
    const auto r = RunCli("print " + Q(board) + " --pdf " + Q(out) + " " + c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
  EXPECT_NE(RunCli("print " + Q(board)).out.find("--pdf"), std::string::npos);
  const auto r = RunCli("print " + Q(board) + " --pdf " + Q(dir / "missing" / "x.pdf"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.out.find("x.pdf"), std::string::npos) << r.out;
  EXPECT_EQ(ReadAll(out), "previous");
}


// A template name stored in the layout may point at a FIFO or a device: printing neither waits
// nor fails, it prints without the picture and says so.
TEST(PrintCli, TemplateThatIsNoFileNeverBlocks) {
  const fs::path dir = TempDir();
  static std::string fifo;
  fifo = (dir / "scan.bmp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string file = tf::test::SaveBoardProject(dir / "b.tfl", [](TPlatine& b) {
    PadBoard(b);
    b.Template1On = b.Template2On = 1;
    b.Template1File = fifo;
    b.Template2File = "/dev/stdin";
  }, kC1);
  const auto r = RunShell("timeout 120 '" + std::string(TF_CLI) + "' print " + Q(file) + " --scanned-copy --pdf " +
                          Q(dir / "b.pdf"));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(fifo + ": template picture not readable, printed without it"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/dev/stdin: template picture not readable"), std::string::npos) << r.out;
  EXPECT_EQ(ReadAll(dir / "b.pdf").rfind("%PDF", 0), 0u);
}

}  // namespace
}  // namespace tf

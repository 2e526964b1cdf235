// Independent readers agree with our Gerber and Excellon files: gerbv (Debian) and the tracespace
// parsers (npm, pinned in tests/external). Each test skips, saying why, where its tool is missing.
#include <gtest/gtest.h>

#include "cli/board_file.h"
#include "cli/cli_runner.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "connect/ground_plane.h"
#include "core/output/gerber_fixtures.h"
#include "files/layout_file.h"

namespace tf {
namespace {

using namespace tf::testing;
using tf::test::CliRun;
using tf::test::RunShell;
namespace fs = std::filesystem;

std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

bool Have(const std::string& tool) { return RunShell("command -v " + tool).exitCode == 0; }

std::string SaveBoard(const fs::path& dir, const std::string& name, void (*fill)(TPlatine&)) {
  return tf::test::SaveBoardProject(dir / (name + ".tfl"), fill);
}

void Cli(const std::string& args) {
  CliRun r = tf::test::RunCli(args);
  ASSERT_EQ(r.exitCode, 0) << args << "\n" << r.out;
}

// Every kind of file we write: each fixture board's layers (classic and modern), drill files in
// every unit and dialect, and the reviewed golden files.
std::vector<fs::path> ExportEverything(const fs::path& dir) {
  std::vector<fs::path> files;
  struct Board {
    const char* name;
    void (*fill)(TPlatine&);
  } boards[] = {{"copper", CopperBoard}, {"plane", GroundPlaneBoard}, {"punch", PunchBoard},
                {"mask", MaskBoard},     {"silk", SilkBoard},         {"drill", DrillBoard}};
  for (const Board& b : boards) {
    std::string file = SaveBoard(dir, b.name, b.fill);
    for (const char* variant : {"", "--x2"}) {
      fs::path out = dir / (std::string(b.name) + (*variant ? "-x2" : ""));
      Cli("export gerber " + Q(file) + " --all --punch --outline " + variant + " -o " + Q(out));
      for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".GBR") files.push_back(e.path());
    }
  }
  std::string drill = (dir / "drill.tfl").string();
  for (const char* unit : {"inch", "mm32", "mm33"}) {
    for (const char* variant : {"", "--x2", "--no-leading-zeros --x2"}) {
      fs::path out = dir / (std::string("d-") + unit + (*variant ? "-x2" : "") +
                            (std::string(variant).find("leading") != std::string::npos ? "-tz" : "") + ".drl");
      Cli("export drill " + Q(drill) + " --unit " + unit + " " + variant + " -o " + Q(out));
      files.push_back(out);
    }
  }
  for (const auto& e : fs::directory_iterator(fs::path(TF_TEST_DATA) / "expected")) {
    std::string n = e.path().filename().string();
    if (n.rfind("gerber_", 0) == 0 || n.rfind("excellon_", 0) == 0) files.push_back(e.path());
  }
  return files;
}

TEST(ExternalReaders, GerbvReadsEveryFileWithoutAMessage) {
  if (!Have("gerbv")) GTEST_SKIP() << "gerbv is not installed (scripts/install-deps.sh installs it)";
  fs::path dir = TempDir();
  auto files = ExportEverything(dir);
  ASSERT_GT(files.size(), 40u);
  for (const fs::path& f : files) {
    const std::string text = ReadFile(f);
    // An Excellon file without tools holds nothing gerbv recognises; nothing to read there.
    if (f.extension() == ".drl" && text.find("\r\nT01") == std::string::npos) continue;
    CliRun r = RunShell("G_DEBUG=fatal-criticals gerbv -x png -w 800x600 -o " + Q(dir / "out.png") + " " + Q(f));
    std::string messages = r.out;
    // gerbv takes a Gerber file without any aperture definition (the classic output of a layer
    // of regions only, like an SMD mask) for the old RS-274-D dialect and says so; it reads it
    // right all the same. Modern output always defines an aperture.
    if (text.find("%ADD") == std::string::npos && text.find("%FSLAX32Y32*%") != std::string::npos) {
      std::istringstream in(r.out);
      messages.clear();
      for (std::string line; std::getline(in, line);)
        if (line.find("Most likely found a RS-274D file") == std::string::npos &&
            line.find("Missing apertures/drill sizes") == std::string::npos)
          messages += line + "\n";
    }
    EXPECT_EQ(messages.find("CRITICAL"), std::string::npos) << f << "\n" << r.out;
    EXPECT_EQ(messages.find("WARNING"), std::string::npos) << f << "\n" << r.out;
    EXPECT_TRUE(fs::exists(dir / "out.png")) << f;
    fs::remove(dir / "out.png");
  }
}

TEST(ExternalReaders, TracespaceReadsEveryFileWithoutAWarning) {
  fs::path external = fs::path(TF_SOURCE_DIR) / "tests" / "external";
  if (!Have("node")) GTEST_SKIP() << "node is not installed";
  if (!fs::exists(external / "node_modules" / "gerber-to-svg"))
    GTEST_SKIP() << "the tracespace parsers are not installed: run 'npm ci' in tests/external";
  fs::path dir = TempDir();
  std::string cmd = "node " + Q(external / "check.js");
  for (const fs::path& f : ExportEverything(dir)) cmd += " " + Q(f);
  CliRun r = RunShell(cmd);
  // check.js allows only the warnings the classic dialect implies (see there) and fails on any other.
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

// gerbv's picture of a layer: 400 dots per inch from the file's origin, in an 800 x 600 image.
struct Picture {
  fs::path png;
  int32_t boardHeight = 0;
  // Brightness at board points (board units; y as on the board, the file adds the height).
  std::vector<int> At(const std::vector<IntPoint>& pts) const {
    std::string cmd = "python3 " + Q(fs::path(TF_SOURCE_DIR) / "tests" / "external" / "png_probe.py") + " " + Q(png);
    for (IntPoint p : pts) {
      int px = int(std::floor(p.x / 2540.0 * 400));
      int py = 600 - 1 - int(std::floor((p.y + boardHeight) / 2540.0 * 400));
      cmd += " " + std::to_string(px) + "," + std::to_string(py);
    }
    CliRun r = RunShell(cmd);
    std::vector<int> v;
    std::istringstream in(r.out);
    for (int x; in >> x;) v.push_back(x);
    EXPECT_EQ(v.size(), pts.size()) << r.out;
    return v;
  }
};

Picture Render(const fs::path& dir, const std::string& file, const std::string& layer, int32_t height) {
  fs::path gbr = dir / (layer + ".gbr"), png = dir / (layer + ".png");
  Cli("export gerber " + Q(file) + " --layer " + layer + " -o " + Q(gbr));
  CliRun r = RunShell("gerbv -x png -D 400 -O 0x0 -B 0 -w 800x600 -b '#FFFFFF' -f '#000000FF' -o " + Q(png) + " " + Q(gbr));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  return {png, height};
}

TEST(ExternalReaders, GerbvPictureIsDarkAtPadsAndClearBetweenTracks) {
  if (!Have("gerbv") || !Have("python3")) GTEST_SKIP() << "needs gerbv and python3";
  fs::path dir = TempDir();
  std::string file = SaveBoard(dir, "tracks", [](TPlatine& b) {
    CopperBoard(b);
    AddTrack(b, kC1, 50, {{500, -1500}, {1500, -1500}});  // two tracks 0.5 mm apart
    AddTrack(b, kC1, 50, {{500, -1600}, {1500, -1600}});
  });
  Picture pic = Render(dir, file, "C1", 3000);
  std::vector<IntPoint> pads = {{1000, -1000}, {2000, -1000}, {3000, -1500}, {4000, -1500}, {1500, -2500}, {4500, -2500}};
  for (int v : pic.At(pads)) EXPECT_LT(v, 64);
  std::vector<int> gap = pic.At({{1000, -1550}, {700, -1550}, {1300, -1550}, {1000, -1500}});
  ASSERT_EQ(gap.size(), 4u);
  EXPECT_GT(gap[0], 192);
  EXPECT_GT(gap[1], 192);
  EXPECT_GT(gap[2], 192);
  EXPECT_LT(gap[3], 64);  // and the track itself is there
}

TEST(ExternalReaders, GerbvPictureOfTheGroundPlaneIsTheGroundPlaneShape) {
  if (!Have("gerbv") || !Have("python3")) GTEST_SKIP() << "needs gerbv and python3";
  fs::path dir = TempDir();
  std::string file = SaveBoard(dir, "plane", GroundPlaneBoard);
  TPlatine board;
  GroundPlaneBoard(board);
  Picture pic = Render(dir, file, "C2", board.SizeY);
  const Region plane = GroundPlane(board.Objects, board.SizeX, board.SizeY, kC2);
  // Points at least two pixels (13 units) clear of the plane's edges, every 0.5 mm.
  std::vector<IntPoint> inside, outside;
  const int32_t tol = 13;
  for (int32_t x = 25; x < board.SizeX; x += 50) {
    for (int32_t y = -25; y > -board.SizeY; y -= 50) {
      IntRect r{x - tol, y - tol, x + tol, y + tol};
      Region square = Region::FromRectangle(r);
      if (!plane.TouchesRect(r)) {
        outside.push_back({x, y});
      } else if (square.Subtract(plane), square.Empty()) {
        inside.push_back({x, y});
      }
    }
  }
  ASSERT_GT(inside.size(), 1000u);
  ASSERT_GT(outside.size(), 20u);  // clearance rings, the keep-out area
  std::vector<int> in = pic.At(inside), out = pic.At(outside);
  for (size_t i = 0; i < in.size(); ++i) EXPECT_LT(in[i], 64) << inside[i].x << "," << inside[i].y;
  for (size_t i = 0; i < out.size(); ++i) EXPECT_GT(out[i], 192) << outside[i].x << "," << outside[i].y;
}

}  // namespace
}  // namespace tf

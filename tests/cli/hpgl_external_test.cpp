// hp2xx (Debian) reads every kind of HPGL file the milling and outline exports write: each command
// is understood, none ignored, and the plotted coordinate range is the one we meant. Skips, saying
// why, when hp2xx is missing.
#include <gtest/gtest.h>

#include "cli/board_file.h"
#include "cli/cli_runner.h"

#include <cstdio>
#include <regex>
#include <sstream>

#include "core/output/gerber_fixtures.h"
#include "files/layout_file.h"

namespace tf {
namespace {

using tf::test::CliRun;
using tf::test::RunShell;

using namespace tf::testing;
namespace fs = std::filesystem;

std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

// The copper fixture with a board outline, a full circle and an arc on layer O. Two more pads give
// every drill diameter two holes: hp2xx cannot scale the picture of a single point (it crashes).
void MillingBoard(TPlatine& b) {
  CopperBoard(b);
  AddPad(b, {3000, -2500}, kC2, kShapeRound, 60, 30);
  AddPad(b, {3000, -500}, kC2, kShapeRound, 80, 50);
  AddTrack(b, kO, 20, {{0, 0}, {5000, 0}, {5000, -3000}, {0, -3000}, {0, 0}});
  AddCircle(b, {2500, -1500}, 210, 190, kO, 0, 0);
  AddCircle(b, {4000, -700}, 310, 290, kO, 300, 60);
}

std::string SaveBoard(const fs::path& dir) { return tf::test::SaveBoardProject(dir / "mill.tfl", MillingBoard); }

size_t CountLines(const fs::path& file) {
  std::string text = ReadFile(file);
  size_t n = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
  return n;
}

// What hp2xx says about one file.
struct Reading {
  std::string log;
  long read = -1, ignored = -1, unexpected = -1;
  std::string range;
};

Reading ReadWithHp2xx(const fs::path& file) {
  fs::path png = file;
  png += ".png";
  CliRun r = RunShell("hp2xx -m png -f " + Q(png) + " " + Q(file));
  Reading out;
  out.log = r.out;
  EXPECT_EQ(r.exitCode, 0) << file << "\n" << r.out;
  EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 0) << file;
  std::smatch m;
  if (std::regex_search(r.out, m, std::regex(R"(HPGL commands read: *(\d+))"))) out.read = std::stol(m[1]);
  if (std::regex_search(r.out, m, std::regex(R"(HPGL command\(s\) ignored: *(\d+))"))) out.ignored = std::stol(m[1]);
  if (std::regex_search(r.out, m, std::regex(R"(Unexpected event\(s\): *(\d+))"))) out.unexpected = std::stol(m[1]);
  if (std::regex_search(r.out, m, std::regex(R"(Coordinate range: *(.*))"))) out.range = m[1];
  return out;
}

// A plunge (pen down and up at one point) is a zero-length stroke by design; hp2xx warns that it
// skips drawing it. Any other warning is a finding.
void ExpectClean(const fs::path& file) {
  SCOPED_TRACE(file.filename().string());
  Reading r = ReadWithHp2xx(file);
  EXPECT_EQ(r.read, long(CountLines(file))) << "every line is one command\n" << r.log;
  EXPECT_EQ(r.ignored, 0) << r.log;
  EXPECT_EQ(r.unexpected, 0) << r.log;
  std::string rest = std::regex_replace(r.log, std::regex("Warning: Zero line segment length -- skipped"), "");
  rest = std::regex_replace(rest, std::regex(R"(HPGL command\(s\) ignored:)"), "");
  EXPECT_EQ(rest.find("ignored"), std::string::npos) << r.log;
  EXPECT_EQ(rest.find("arning"), std::string::npos) << r.log;
}

}  // namespace

TEST(HpglExternal, Hp2xxReadsEveryMillingFile) {
  if (RunShell("command -v hp2xx").exitCode != 0)
    GTEST_SKIP() << "hp2xx is not installed (scripts/install-deps.sh installs it)";
  fs::path dir = fs::temp_directory_path() / "traceforge-hpgl-external";
  fs::remove_all(dir);
  struct Run {
    const char* folder;
    const char* args;
  } runs[] = {
      {"iso", "--layer C1 --width 0.2 --pilot --ref bl,br,tl,tr --drills one-layers"},
      {"each", "--layer C1 --mirror h --drills each"},
      {"mill", "--layer C2 --mirror v --scale-03937 --drills mill --mill-width 0.5 --mill-layer2"},
      {"plain", "--layer C1 --drills one --ref none"},
  };
  std::vector<fs::path> files;
  for (const Run& run : runs) {
    fs::create_directories(dir / run.folder);
    std::string board = SaveBoard(dir / run.folder);
    fs::path out = dir / run.folder / "ISO.PLT";
    CliRun r = tf::test::RunCli("export milling " + Q(board) + " " + run.args + " -o " + Q(out));
    ASSERT_EQ(r.exitCode, 0) << run.args << "\n" << r.out;
    for (const auto& e : fs::directory_iterator(dir / run.folder))
      if (e.path().extension() == ".PLT") files.push_back(e.path());
  }
  // Contour file and DRILLING; contour file and DRIL_<d> of the four diameters; contour file and
  // DRIL_MIL; contour file and DRILLING.
  EXPECT_EQ(files.size(), 2u + 5 + 2 + 2);
  for (const fs::path& f : files) ExpectClean(f);
}

TEST(HpglExternal, Hp2xxPlotsTheOutlineWhereWeMeantIt) {
  if (RunShell("command -v hp2xx").exitCode != 0)
    GTEST_SKIP() << "hp2xx is not installed (scripts/install-deps.sh installs it)";
  fs::path dir = fs::temp_directory_path() / "traceforge-hpgl-outline";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string board = SaveBoard(dir);
  struct Run {
    const char* name;
    const char* args;
    const char* range;
  } runs[] = {
      // The board is 2000 x 1200 plotter units. hp2xx leaves the reference holes (pen down and up
      // without a move) out of its range.
      {"outline.plt", "--ref bl,br,tl,tr", "(0, 0) ... (2000, 1200)"},
      {"outline-v.plt", "--mirror v --ref none", "(0, 0) ... (2000, 1200)"},
      {"outline-3937.plt", "--scale-03937 --ref none", "(0, 0) ... (1968, 1181)"},
  };
  for (const Run& run : runs) {
    fs::path out = dir / run.name;
    CliRun r = tf::test::RunCli("export outline " + Q(board) + " " + run.args + " -o " + Q(out));
    ASSERT_EQ(r.exitCode, 0) << run.args << "\n" << r.out;
    ExpectClean(out);
    EXPECT_EQ(ReadWithHp2xx(out).range, run.range) << run.name;
  }
}

}  // namespace tf

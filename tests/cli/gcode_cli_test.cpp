// export gcode and verify-gcode end to end: refusals write nothing, the demo board verifies clean,
// a board the tool cannot isolate names the nets, profiles go to a file and come back.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/board_file.h"
#include "cli/cli_runner.h"
#include "core/output/gerber_fixtures.h"
#include "test_files.h"

namespace tf {
namespace {

using tf::test::Quoted;
using tf::test::RunCli;
using namespace tf::testing;
namespace fs = std::filesystem;

// Fixture for the isolation tests: a 5000 x 4000 board with two C1 tracks of width 40 whose
// centres lie 70 units apart. That leaves 70 - 40 = 30 units (0.30 mm) of bare board between their
// edges, so a 0.4 mm end mill cannot pass between them and a 0.2 mm one can.
void TwoTracks(TPlatine& b) {
  b.SizeX = 5000;
  b.SizeY = 4000;
  AddTrack(b, kC1, 40, {{500, -1000}, {4500, -1000}});
  AddTrack(b, kC1, 40, {{500, -1070}, {4500, -1070}});  // 0.30 mm from the first
}

// Every case must exit with code 2, print its message and leave no file at out. The same out path
// serves all cases, so an output file left by any refused case also fails the check of every case
// after it.
TEST(GcodeCli, BadInputIsRefusedAndWritesNothing) {
  const fs::path dir = FreshTestDir("gcode_cli");
  const std::string board = tf::test::SaveBoardProject(dir / "b.tfl", TwoTracks);
  const fs::path out = dir / "out.nc";
  struct Case {
    const char* args;
    const char* says;
  };
  // The board holds copper only on C1, so asking for C2 finds nothing to mill. A step-down of 0.2
  // exceeds the depth of 0.1. An end mill of 50 mm is measured against the 5000-unit board.
  const Case cases[] = {
      {"--job isolation --depth 0", "The depth must be greater than 0."},
      {"--job isolation --depth -1", "The depth must be greater than 0."},
      {"--job isolation --tool vbit:0.1:5", "The V-bit angle must lie between 10° and 150°."},
      {"--job isolation --tool vbit:0.1:170", "The V-bit angle must lie between 10° and 150°."},
      {"--job isolation --overlap 100", "The overlap must be at least 0 % and less than 100 %."},
      {"--job isolation --depth 0.1 --step-down 0.2", "The step-down must not be greater than the depth."},
      {"--job isolation --tool endmill:50", "is wider than the board."},
      {"--job isolation --layer C2", "There are no milling-elements on the selected layer."},
      {"--job outline --tabs 4 --tab-width 60", "wider than the longest outline edge"},
      {"--job isolation --dialect fanuc", "unknown dialect 'fanuc'"},
      {"--job isolation --tool ball:1", "--tool takes endmill:D or vbit:TIP:ANGLE"},
      {"--job isolation --passes 2.5", "whole numbers"},
      {"--job mill", "unknown job 'mill'"},
      {"--job isolation --profile /nonexistent/p.txt", "cannot read the profile"},
  };
  // Messages are matched as substrings of the combined output, so each says value need only be a
  // distinctive fragment.
  for (const Case& c : cases) {
    auto r = RunCli("export gcode " + Quoted(board) + " " + c.args + " -o " + Quoted(out));
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_FALSE(fs::exists(out)) << c.args;
  }
  // Every option the export accepts must be named somewhere in the help text, and asking for help
  // is not an error.
  auto help = RunCli("export gcode --help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* opt : {"--job", "--layer", "--dialect", "--tool", "--depth", "--step-down", "--passes", "--overlap",
                          "--feed", "--plunge", "--spindle", "--mirror", "--ref", "--tabs", "--tab-width",
                          "--tab-height", "--profile", "-o"})
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
}

// Both sides of the demo board, the default way, verify clean; drill and cut-out files are written.
TEST(GcodeCli, DemoBoardVerifiesClean) {
  // The demo project is read from the source tree, not from a fresh copy.
  const fs::path dir = FreshTestDir("gcode_cli");
  const std::string demo = Quoted(fs::path(TF_SOURCE_DIR) / "data/demo/demo.tfl");
  for (const char* side : {"C1", "C2"}) {
    // The bottom side is exported mirrored, and verify-gcode gets the same layer and mirror so it
    // reads the moves in the frame they were written for.
    const std::string mirror = std::string(side) == "C2" ? " --mirror h" : "";
    const fs::path out = dir / (std::string(side) + ".nc");
    auto w = RunCli("export gcode " + demo + " --job isolation --layer " + side + mirror + " --ref bl,br -o " + Quoted(out));
    ASSERT_EQ(w.exitCode, 0) << w.out;
    EXPECT_NE(w.out.find("Estimated time:"), std::string::npos);
    // Exit code 0 together with the verified message means no net was bridged or cut on that side.
    auto v = RunCli("verify-gcode " + demo + " " + Quoted(out) + " --layer " + side + mirror);
    EXPECT_EQ(v.exitCode, 0) << side << "\n" << v.out;
    EXPECT_NE(v.out.find("Verified: no net is bridged or cut."), std::string::npos) << v.out;
  }
  // The drill and cut-out jobs are checked only for success; both write to the same job.nc, each
  // run replacing the last.
  for (const char* job : {"drill --peck 0.6", "outline --tabs 4"}) {
    auto w = RunCli("export gcode " + demo + " --job " + job + " -o " + Quoted(dir / "job.nc"));
    EXPECT_EQ(w.exitCode, 0) << job << "\n" << w.out;
  }
}

// A 0.4 mm tool in one pass cannot fit the 0.30 mm gap, so verify must exit 1 and name both nets.
TEST(GcodeCli, VerifyNamesTheNetsAToolTooWideBridges) {
  const fs::path dir = FreshTestDir("gcode_cli");
  const std::string board = tf::test::SaveBoardProject(dir / "b.tfl", TwoTracks);
  const fs::path out = dir / "wide.nc";
  ASSERT_EQ(RunCli("export gcode " + Quoted(board) + " --job isolation --tool endmill:0.4 --passes 1 -o " + Quoted(out)).exitCode, 0);
  auto v = RunCli("verify-gcode " + Quoted(board) + " " + Quoted(out) + " --layer C1");
  EXPECT_EQ(v.exitCode, 1) << v.out;
  // Each net is named by its first track point in mm from the bottom left. The x of 500 units
  // gives 5.00, and the y of -1000 on a 4000-high board gives (4000 - 1000) / 100 = 30.00; the
  // second track at -1070 gives 29.30.
  EXPECT_NE(v.out.find("Nets bridged: #1 (5.00, 30.00) and #2 (5.00, 29.30)"), std::string::npos) << v.out;
  // A tool that fits the gap isolates both.
  ASSERT_EQ(RunCli("export gcode " + Quoted(board) + " --job isolation --tool endmill:0.2 -o " + Quoted(out)).exitCode, 0);
  // This verify is given no --layer, so it must find the C1 tracks with its default choice.
  auto fine = RunCli("verify-gcode " + Quoted(board) + " " + Quoted(out));
  EXPECT_EQ(fine.exitCode, 0) << fine.out;
  // A board project passed as the G-code file is an input error, exit 2, kept apart from exit 1,
  // which reports a bridged net.
  auto bad = RunCli("verify-gcode " + Quoted(board) + " " + Quoted(board) + " --layer C1");
  EXPECT_EQ(bad.exitCode, 2) << bad.out;
}

// The first export saves its dialect, feed and spindle speed to a profile. The second export names
// only the profile, so those settings can reach b.nc only by reading the file back.
TEST(GcodeCli, ProfileGoesToAFileAndComesBack) {
  const fs::path dir = FreshTestDir("gcode_cli");
  const std::string board = tf::test::SaveBoardProject(dir / "b.tfl", TwoTracks);
  const fs::path profile = dir / "machine.profile";
  ASSERT_EQ(RunCli("export gcode " + Quoted(board) + " --job isolation --dialect marlin --feed 333 --spindle 12000 -o " +
                   Quoted(dir / "a.nc") + " --save-profile " + Quoted(profile)).exitCode, 0);
  auto r = RunCli("export gcode " + Quoted(board) + " --job isolation --profile " + Quoted(profile) + " -o " + Quoted(dir / "b.nc"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::string text = ReadFileBytes(dir / "b.nc");
  EXPECT_NE(text.find("; dialect marlin"), std::string::npos);
  EXPECT_NE(text.find(" F333"), std::string::npos);
  EXPECT_NE(text.find("M3 S12000"), std::string::npos);
}

}  // namespace
}  // namespace tf

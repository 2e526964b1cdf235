/*
 * Runs the command-line tool's gerber, drill and drills commands end to end. Single layers and
 * drill files are compared byte for byte with golden files, while the Gerber job file of an --all
 * export is parsed as JSON to check which files it names, their functions and polarity. Each board
 * comes from a fixture function saved as a project and passed to RunCli by its quoted path. One
 * test kills exports at staggered moments with timeout -s KILL and checks that any job file left
 * behind names only files of a single run. Refused requests must exit 2 with a recognisable
 * message.
 */
#include <gtest/gtest.h>

#include "cli/board_file.h"
#include "cli/cli_runner.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "core/output/gerber_fixtures.h"
#include "files/layout_file.h"

namespace tf {
namespace {

using tf::test::CliRun;
using tf::test::RunCli;

using namespace tf::testing;

// The project is always saved as board.tfl in dir, so a later call in the same test replaces the
// earlier board.
std::string SaveBoard(const std::filesystem::path& dir, void (*fill)(TPlatine&)) {
  return tf::test::SaveBoardProject(dir / "board.tfl", fill, kC1);
}

// Each export must match its golden file exactly, so any change in formatting shows up here.
TEST(CliGerber, OneLayerMatchesTheWriter) {
  auto dir = TempDir();
  std::string file = SaveBoard(dir, CopperBoard);
  CliRun r = RunCli("export gerber '" + file + "' --layer C1 -o '" + (dir / "c1.gbr").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("File created successfully."), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "c1.gbr"), Expected("gerber_copper_c1.gbr"));

  file = SaveBoard(dir, MaskBoard);
  r = RunCli("export gerber '" + file + "' --layer smd-C1 --smd -0.3 -o '" + (dir / "smd.gbr").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(ReadFile(dir / "smd.gbr"), Expected("gerber_smdmask_shrunk_c1.gbr"));
}

// The --all output is a directory whose file names start with the project's name, board. No
// Copper2 file appears because the fixture puts nothing on C2.
TEST(CliGerber, AllLayersWithJobFile) {
  auto dir = TempDir();
  std::string file = SaveBoard(dir, MaskBoard);
  CliRun r = RunCli("export gerber '" + file + "' --all --x2 --punch -o '" + (dir / "out").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // Everything is on C1: copper, its solder mask and its SMD mask.
  for (const char* name : {"board-Copper1.GBR", "board-Soldermask1.GBR", "board-SMD_Mask1.GBR"})
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "board-Copper2.GBR"));
  // With --punch, the copper file carries this comment line.
  EXPECT_NE(ReadFile(dir / "out" / "board-Copper1.GBR").find("G04 AUGENFREISTANZEN*"), std::string::npos);
  auto job = nlohmann::json::parse(ReadFile(dir / "out" / "board.gbrjob"));
  EXPECT_EQ(job["GeneralSpecs"]["Size"]["X"], 30.0);
  // Entry 1 is expected to be the solder mask, which fixes the order in which the job file lists
  // its files.
  ASSERT_GE(job["FilesAttributes"].size(), 3u);
  EXPECT_EQ(job["FilesAttributes"][1]["Path"], "board-Soldermask1.GBR");
  EXPECT_EQ(job["FilesAttributes"][1]["FileFunction"], "Soldermask,Top");
  EXPECT_EQ(job["FilesAttributes"][1]["FilePolarity"], "Negative");
}

// Copper on C1, I1 and C2; the board's inner layers switched on or off.
void InnerCopperBoard(TPlatine& b) {
  CopperBoard(b);
  AddTrack(b, kI1, 30, {{500, -500}, {1500, -500}});
  AddTrack(b, kC2, 30, {{500, -700}, {1500, -700}});
}
// InnerLayers = 1 switches the board's inner layers on. The I1 track then counts, and the stack
// grows from 2 to 4 copper layers.
void InnerCopperBoardWithInnerLayers(TPlatine& b) {
  InnerCopperBoard(b);
  b.InnerLayers = 1;
}

// The job file names exactly the files written, with the copper numbers of the board's stack.
TEST(CliGerber, AllWritesInnerLayersOnlyWhenTheBoardHasThem) {
  // Each variant gets its own directory, so files of one run cannot satisfy the checks of the
  // other.
  for (bool inner : {false, true}) {
    auto dir = TempDir() / (inner ? "four" : "two");
    std::filesystem::create_directories(dir);
    std::string file =
        tf::test::SaveBoardProject(dir / "board.tfl", inner ? InnerCopperBoardWithInnerLayers : InnerCopperBoard, kC1);
    CliRun r = RunCli("export gerber '" + file + "' --all --x2 -o '" + (dir / "out").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(std::filesystem::exists(dir / "out" / "board-Inner1.GBR"), inner);
    auto job = nlohmann::json::parse(ReadFile(dir / "out" / "board.gbrjob"));
    EXPECT_EQ(job["GeneralSpecs"]["LayerNumber"], inner ? 4 : 2);
    std::map<std::string, std::string> functions;
    // Every file the job names must exist. Copper entries are gathered by path so that one map
    // comparison catches a missing, extra or misnumbered copper file.
    for (const auto& f : job["FilesAttributes"]) {
      const std::string function = f["FileFunction"];
      if (function.starts_with("Copper")) functions[f["Path"]] = function;
      EXPECT_TRUE(std::filesystem::exists(dir / "out" / std::string(f["Path"]))) << f["Path"];
    }
    std::map<std::string, std::string> expected{{"board-Copper1.GBR", "Copper,L1,Top"},
                                                {"board-Copper2.GBR", inner ? "Copper,L4,Bot" : "Copper,L2,Bot"}};
    if (inner) {
      expected["board-Inner1.GBR"] = "Copper,L2,Inr";
      expected["board-Inner2.GBR"] = "Copper,L3,Inr";  // the board's via reaches every copper layer
    }
    EXPECT_EQ(functions, expected);
    // "Every layer" is every layer the board has; asking for an inner layer it lacks is an error.
    if (!inner) {
      // Without inner layers, the tool's output must not mention an inner file either.
      EXPECT_EQ(r.out.find("Inner1.GBR"), std::string::npos) << r.out;
    }
    // A single-layer export of I1 succeeds only when the board has inner layers; otherwise it
    // exits 2 and writes nothing.
    CliRun one = RunCli("export gerber '" + file + "' --layer I1 -o '" + (dir / "i1.gbr").string() + "'");
    EXPECT_EQ(one.exitCode, inner ? 0 : 2) << one.out;
    EXPECT_EQ(std::filesystem::exists(dir / "i1.gbr"), inner);
    if (!inner) {
      EXPECT_NE(one.out.find("the board has no inner layers"), std::string::npos) << one.out;
    }
  }
}

// Enough objects on every layer that an export of all of them takes a while.
template <int Width>
void BusyBoard(TPlatine& b) {
  b.SizeX = 20000;
  b.SizeY = 20000;
  for (int i = 0; i < 3000; ++i) {
    const float x = float(100 + (i % 60) * 300), y = float(-100 - (i / 60) * 300);
    for (uint8_t layer : {kC1, kS1, kC2, kS2}) AddTrack(b, layer, Width, {{x, y}, {x + 200, y - 100}});
    AddPad(b, {x + 100, y - 200}, kC1, kShapeRound, 60, 30).SolderMask = 1;
  }
}

// A file without its creation date, which differs from run to run.
std::string WithoutDate(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text.substr(start, end - start).find("CreationDate") == std::string::npos) out.append(text, start, end - start);
    start = end;
  }
  return out;
}

// Killed at any moment, an export never leaves a job file beside files of another run: either
// the job file is missing (the set is visibly incomplete) or every file it names is of one run.
TEST(CliGerber, AKilledExportNeverLeavesAMixedSet) {
  namespace fs = std::filesystem;
  // The two projects share the name set.tfl in different directories, so both runs write files
  // with the same names and can overwrite each other's.
  const fs::path dir = TempDir();
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  const std::string boards[2] = {tf::test::SaveBoardProject(dir / "a" / "set.tfl", BusyBoard<20>, kC1),
                                 tf::test::SaveBoardProject(dir / "b" / "set.tfl", BusyBoard<30>, kC1)};
  std::map<std::string, std::string> reference[2];
  double seconds = 0;
  // Reference sets of both boards, stripped of dates. The slowest export time scales the kill
  // delays below.
  for (int k = 0; k < 2; ++k) {
    const fs::path ref = dir / ("ref" + std::to_string(k));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunCli("export gerber '" + boards[k] + "' --all --x2 -o '" + ref.string() + "'").exitCode, 0);
    seconds = std::max(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (const auto& e : fs::directory_iterator(ref))
      reference[k][e.path().filename().string()] = WithoutDate(ReadFile(e.path()));
  }
  const fs::path out = dir / "out";
  const int runs = 16;
  int complete = 0;
  for (int i = 0; i < runs; ++i) {
    char delay[32];
    // The delays run from 1.5 * s * 0.5 / 16 to 1.5 * s * 15.5 / 16, so for s = 2 they span 0.094
    // to 2.906 seconds. The later ones exceed the slowest reference time. Runs alternate boards in
    // one output directory, so each run lands on the previous run's files.
    std::snprintf(delay, sizeof delay, "%.3f", 1.5 * seconds * (i + 0.5) / runs);  // the last ones finish
    tf::test::RunShell("timeout -s KILL " + std::string(delay) + " '" + TF_CLI + "' export gerber '" + boards[i % 2] +
                       "' --all --x2 -o '" + out.string() + "'");
    // A missing job file counts as a visibly incomplete set and is not checked further.
    if (!fs::exists(out / "set.gbrjob")) continue;
    ++complete;
    auto job = nlohmann::json::parse(ReadFile(out / "set.gbrjob"));
    ASSERT_GE(job["FilesAttributes"].size(), 5u);
    int fromA = 0, fromB = 0;
    for (const auto& f : job["FilesAttributes"]) {
      const std::string name = f["Path"], bytes = WithoutDate(ReadFile(out / name));
      // Each comparison adds 0 or 1, counting how many of the named files match each reference
      // set.
      fromA += bytes == reference[0][name];
      fromB += bytes == reference[1][name];
    }
    const int n = int(job["FilesAttributes"].size());
    // The set is consistent only when every named file matches one reference, never a mix of the
    // two.
    EXPECT_TRUE(fromA == n || fromB == n) << "run " << i << ": " << fromA << " files of one run, " << fromB
                                          << " of the other, " << n << " named";
  }
  EXPECT_GT(complete, 0) << "the later runs got to the end";
  // After a final export that completes, no name containing .set- may remain in the directory.
  ASSERT_EQ(RunCli("export gerber '" + boards[0] + "' --all -o '" + out.string() + "'").exitCode, 0);
  for (const auto& e : fs::directory_iterator(out))
    EXPECT_EQ(e.path().filename().string().find(".set-"), std::string::npos) << "left behind: " << e.path();
}

// Every case must exit 2 and print its message: missing or conflicting options, unknown layers,
// options or outputs, out-of-range values, an unreadable project and an unwritable path.
TEST(CliGerber, BadRequests) {
  auto dir = TempDir();
  std::string file = SaveBoard(dir, MaskBoard);
  std::string out = " -o '" + (dir / "x.gbr").string() + "'";
  struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"export gerber '" + file + "' --layer C1", "-o OUT is missing"},
      {"export gerber '" + file + "' --layer C3" + out, "unknown layer 'C3'"},
      {"export gerber '" + file + "' --layer C2" + out, "nothing to export on C2"},
      {"export gerber '" + file + "' --layer C1 --pads 0.2" + out, "--pads/--no-pads applies to the solder masks"},
      {"export gerber '" + file + "' --layer mask-C1 --pads 12" + out, "from 0.01 to 9.99"},
      {"export gerber '" + file + "' --layer C1 --mark" + out, "--mark applies to copper layers with --punch"},
      {"export gerber '" + file + "' --layer C1 --all" + out, "either --layer or --all"},
      {"export gerber '" + file + "' --layer C1 --frob" + out, "unknown option '--frob'"},
      {"export gerber '" + (dir / "none.tfl").string() + "' --layer C1" + out, "none.tfl"},
      {"export gerber '" + file + "' --layer C1 -o '" + (dir / "no" / "x.gbr").string() + "'", "can not be written"},
      {"export plot '" + file + "'", "unknown output 'plot'"},
  };
  for (const auto& c : cases) {
    CliRun r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

// Two unit, zero and sort settings are each compared byte for byte with their golden files.
TEST(CliDrill, ExcellonAndDrillList) {
  auto dir = TempDir();
  std::string file = SaveBoard(dir, DrillBoard);
  CliRun r = RunCli("export drill '" + file + "' --unit mm32 --side bottom-hpgl -o '" + (dir / "d.drl").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(ReadFile(dir / "d.drl"), Expected("excellon_mm32_bottom_hpgl.drl"));
  r = RunCli("export drill '" + file + "' --unit mm33 --no-leading-zeros --m71 --no-g90 --no-sort -o '" +
          (dir / "e.drl").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(ReadFile(dir / "e.drl"), Expected("excellon_mm33_nlz_m71_nog90_unsorted.drl"));
  // An unknown unit is refused with exit 2.
  r = RunCli("export drill '" + file + "' --unit cm -o x.drl");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find("unknown unit 'cm'"), std::string::npos) << r.out;

  // The drill list counts holes per diameter in French: 3 holes of 0.80 mm and 1 of 1.00 mm, with
  // a total of 4.
  r = RunCli("drills '" + file + "' --language fr");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, "   3 x  0.80 mm\n   1 x  1.00 mm\n----------------\n   4 percages\n");
}

}  // namespace
}  // namespace tf

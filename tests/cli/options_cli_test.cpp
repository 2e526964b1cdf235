// What every command tells about itself, and how it refuses what it does not understand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/board_file.h"
#include "cli/cli_runner.h"
#include "core/output/gerber_fixtures.h"

namespace tf {
namespace {

using tf::test::CliRun;
using tf::test::RunCli;
using namespace tf::testing;

TEST(CliOptions, VersionAndHelpOfEverySubcommand) {
  CliRun v = RunCli("--version");
  EXPECT_EQ(v.exitCode, 0);
  // The whole output is compared, trailing newline included.
  EXPECT_EQ(v.out, "traceforge-cli 5.0\n");

  // Each option on its own line with its explanation.
  CliRun g = RunCli("export gerber --help");
  ASSERT_EQ(g.exitCode, 0) << g.out;
  // Each option must start a line with two spaces and be followed by a space. A search for "--x2"
  // therefore cannot match a longer option name.
  for (const char* line : {"\n  --layer L ", "\n  --all ", "\n  --no-pads ", "\n  --smd MM ", "\n  --x2 ", "\n  -o OUT "})
    EXPECT_NE(g.out.find(line), std::string::npos) << line << "\n" << g.out;

  const char* commands[] = {"build", "clean-connections", "convert", "demo", "drc", "drills", "dump", "import", "info",
                            "net", "route", "text", "export", "export gerber", "export drill", "export milling",
                            "export outline"};
  // Every command and subcommand answers --help with exit 0 and output that starts with the usage
  // line at offset 0.
  for (const char* c : commands) {
    CliRun r = RunCli(std::string(c) + " --help");
    EXPECT_EQ(r.exitCode, 0) << c << "\n" << r.out;
    EXPECT_EQ(r.out.find("usage: traceforge-cli "), 0u) << c << "\n" << r.out;
  }
  // Every option line explains itself.
  CliRun drc = RunCli("drc --help");
  // Only the text from "options:" onwards is read, and the first getline drops that heading. Each
  // remaining line must be longer than 28 characters, more than the option column alone, and there
  // must be exactly 5 of them.
  std::istringstream lines(drc.out.substr(drc.out.find("options:")));
  std::string line;
  std::getline(lines, line);
  int options = 0;
  while (std::getline(lines, line)) {
    ASSERT_GT(line.size(), 28u) << line;
    ++options;
  }
  EXPECT_EQ(options, 5);
}

#ifdef TF_MIMALLOC
// The tool itself, not only the tests, runs on the fast allocator.
TEST(CliOptions, RunsOnMimalloc) {
  // TF_CLI is the tool binary itself. With verbose output on, the allocator's start message must
  // appear in what the tool prints.
  CliRun r = tf::test::RunShell(std::string("MIMALLOC_VERBOSE=1 '") + TF_CLI + "' --version");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("mimalloc: process init"), std::string::npos) << r.out;
}
#endif

TEST(CliOptions, UnknownOptionsAreNamed) {
  const auto dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "b.tfl", CopperBoard, kC1);
  const std::string quoted = "'" + board + "'";
  // The import case names a file that does not exist. The unknown option must still be reported,
  // so options are judged before any input is read.
  for (const std::string& args : {"convert " + quoted + " x.tfl --frob", "drills " + quoted + " --frob",
                                  "export milling " + quoted + " --layer C1 --frob -o x.plt",
                                  "export drill " + quoted + " --frob -o x.drl",
                                  std::string("import --c1 a.gbr --frob -o x.tfl")}) {
    CliRun r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.out.find("unknown option '--frob'"), std::string::npos) << args << "\n" << r.out;
  }
}

TEST(CliOptions, DrcRefusesASettingsFileItCannotRead) {
  const auto dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "b.tfl", CopperBoard, kC1);
  // A settings file that does not exist and a directory passed as one must give the same refusal,
  // with exit 2.
  for (const std::filesystem::path& ini : {dir / "missing.ini", dir}) {
    CliRun r = RunCli("drc '" + board + "' --ini '" + ini.string() + "'");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find("The file \"" + ini.string() + "\" can not be read."), std::string::npos) << r.out;
  }
}

TEST(CliOptions, BuildRefusesBoardsWithoutSizeAndCoordinatesOutOfRange) {
  const auto dir = TempDir();
  // A zero and a negative board size, an "inf" point coordinate and a position of 5e12 must each
  // be refused. The message names the JSON path of the offending value.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"boards":[{"SizeX":0}]})", "boards[0].SizeX"},
      {R"({"boards":[{"SizeY":-100}]})", "boards[0].SizeY"},
      {R"({"boards":[{"objects":[{"Kind":6,"Layer":1,"Width":20,"Points":[[0,0],["inf",0]]}]}]})",
       "boards[0].objects[0].Points[1]"},
      {R"({"boards":[{"objects":[{"Kind":2,"Layer":1,"Shape":1,"Pos":[5e12,0]}]}]})", "boards[0].objects[0].Pos"},
  };
  for (const auto& [json, where] : cases) {
    std::ofstream(dir / "in.json") << json;
    CliRun r = RunCli("build '" + (dir / "in.json").string() + "' '" + (dir / "out.tfl").string() + "'");
    EXPECT_EQ(r.exitCode, 2) << json;
    EXPECT_NE(r.out.find(std::string("the value at ") + where + " lies outside what a layout can hold"),
              std::string::npos)
        << r.out;
    // The output path is the same in every case, and the build must never leave it behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tfl"));
  }
}

}  // namespace
}  // namespace tf

// The file commands end to end: build, dump, info, convert, and their errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_runner.h"

namespace {

namespace fs = std::filesystem;

using CliResult = tf::test::CliRun;

// stdout only, or with stderr folded in.
CliResult Cli(const std::string& args, bool withStderr = false) { return tf::test::RunCli(args, withStderr); }

// A scratch folder, made empty on construction and removed on destruction; each Dir gets its own
// path from the process id and a counter.
struct Dir {
  // One folder per process and fixture: ctest runs the tests of this file side by side.
  fs::path path = fs::temp_directory_path() /
                  ("tf_files_cli_" + std::to_string(::getpid()) + "_" + std::to_string(Next()));
  // The function-local static keeps one count for all Dir objects in the process: 0, 1, 2 and so
  // on.
  static int Next() {
    static int n = 0;
    return n++;
  }
  // Removing first clears anything left under the same name by an earlier run that did not finish.
  Dir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Dir() { fs::remove_all(path); }
  // Returns a string rather than a path, so it can be joined straight into a quoted command line.
  std::string operator/(const char* f) const { return (path / f).string(); }
};

// Binary mode writes the text byte for byte, including the nulls in the hand-built files below.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Two boards, the second with only a name. Connections holds list positions and pairs objects 0
// and 1 both ways, and the track names the same two by FromPad and ToPad.
const char* kProject = R"({"title":"Demo","boards":[{"name":"Main","SizeX":5000,"SizeY":4000,"objects":[
  {"Kind":2,"Pos":[1000,-1000],"Size1":90,"Size2":30,"Layer":3,"Shape":1,"ThermalTag":123456789,"Spokes":85,
   "Param":100,"SolderMask":1,"Connections":[1]},
  {"Kind":8,"Pos":[3000,-1000],"Size1":100,"Size2":50,"Layer":1,"ThermalTag":123456789,"Spokes":85,"Param":100,
   "Points":[[2950,-975],[3050,-975],[3050,-1025],[2950,-1025]],"Connections":[0]},
  {"Kind":6,"Width":30,"Layer":3,"Autorouted":1,"FromPad":0,"ToPad":1,"Points":[[1000,-1000],[3000,-1000]]}]},
  {"name":"Second"}]})";

// Building from a dump and dumping again must give the same text and a file of the same size, so
// dump loses nothing that build reads.
TEST(CliFiles, BuildDumpBuildIsStable) {
  Dir d;
  WriteText(d / "in.json", kProject);
  ASSERT_EQ(Cli("build '" + d / "in.json" + "' '" + d / "a.tfl" + "'").exitCode, 0);
  CliResult dump1 = Cli("dump '" + d / "a.tfl" + "'");
  ASSERT_EQ(dump1.exitCode, 0);
  WriteText(d / "again.json", dump1.out);
  ASSERT_EQ(Cli("build '" + d / "again.json" + "' '" + d / "b.tfl" + "'").exitCode, 0);
  CliResult dump2 = Cli("dump '" + d / "b.tfl" + "'");
  EXPECT_EQ(dump2.out, dump1.out);
  EXPECT_NE(dump1.out.find("\"FromPad\":0,\"ToPad\":1"), std::string::npos);
  EXPECT_EQ(fs::file_size(d / "a.tfl"), fs::file_size(d / "b.tfl"));

  CliResult info = Cli("info '" + d / "a.tfl" + "'");
  ASSERT_EQ(info.exitCode, 0);
  // info reports the file version, the board count and, for each board, its size in millimetres
  // (5000 x 4000 becomes 50.00 x 40.00) and its objects.
  EXPECT_NE(info.out.find("layout file version 5, 2 board(s)"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("board 1 \"Main\" (shown): 50.00 x 40.00 mm, 3 objects"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("SMD pad      C1  1"), std::string::npos) << info.out;

  // convert rewrites as version 5 and the project is unchanged.
  ASSERT_EQ(Cli("convert '" + d / "a.tfl" + "' '" + d / "c.tfl" + "'").exitCode, 0);
  EXPECT_EQ(Cli("dump '" + d / "c.tfl" + "'").out, dump1.out);
}

// The macro keeps its line1, and its pad, placed at 500,-500 in the document, dumps at 0,0.
TEST(CliFiles, MacroBuildAndDump) {
  Dir d;
  WriteText(d / "m.json", R"({"line1":"Pin","objects":[{"Kind":2,"Pos":[500,-500],"Size1":60,"Size2":20,"Layer":3,"Shape":1}]})");
  ASSERT_EQ(Cli("build '" + d / "m.json" + "' '" + d / "m.tfm" + "'").exitCode, 0);
  CliResult dump = Cli("dump '" + d / "m.tfm" + "'");
  ASSERT_EQ(dump.exitCode, 0);
  EXPECT_NE(dump.out.find("\"line1\": \"Pin\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"Pos\":[0.0,0.0]"), std::string::npos) << dump.out;  // the pad is the anchor
  // A macro document cannot become a layout.
  EXPECT_EQ(Cli("build '" + d / "m.json" + "' '" + d / "m.tfl" + "'").exitCode, 2);
}

TEST(CliFiles, OldVersionsConvertWithTheirNotice) {
  Dir d;
  // Version 0: one track on C1 of a 30 x 20 mm board.
  std::string v0("\x00\x33\xAA\xFF", 4);
  // Each lambda copies the integer's bytes as they lie in memory, so the file follows the host's
  // byte order.
  auto i16 = [](int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  v0 += i32(3000) + i32(2000) + i16(1);
  v0 += std::string(1, '\x06') + i16(0) + i16(0) + i16(0) + i16(0) + i16(25) + '\0' + '\x01' + '\0' + std::string(35, '\0');
  v0 += i16(2) + i16(100) + i16(-100) + i16(200) + i16(-100);
  WriteText(d / "old.tfl", v0);
  // Passing true folds stderr in, so the conversion notice is found whichever stream carries it.
  CliResult conv = Cli("convert '" + d / "old.tfl" + "' '" + d / "new.tfl" + "'", true);
  ASSERT_EQ(conv.exitCode, 0) << conv.out;
  EXPECT_NE(conv.out.find("The elements on the copper-layer C1 and C2 will be exchanged"), std::string::npos);
  CliResult dump = Cli("dump '" + d / "new.tfl" + "'");
  // The converted file dumps as format 5, while the original still dumps as format 0.
  EXPECT_NE(dump.out.find("\"format\": 5"), std::string::npos);
  EXPECT_NE(dump.out.find("\"Layer\":3"), std::string::npos);
  EXPECT_NE(Cli("dump '" + d / "old.tfl" + "'").out.find("\"format\": 0"), std::string::npos);
}

// Each failing command must exit 2 and print a message naming the file or the bad field; build
// without an output path prints its usage.
TEST(CliFiles, ErrorsNameTheFileAndExitWith2) {
  Dir d;
  WriteText(d / "bad.json", "{\"boards\":[{\"SizeX\":\"x\"}]}");
  WriteText(d / "text.tfl", "hello, world");
  std::string newer("\x07\x33\xAA\xFF", 4);
  WriteText(d / "newer.tfl", newer);
  std::string cut("\x05\x33\xAA\xFF\x01\x00\x00\x00", 8);
  WriteText(d / "cut.tfl", cut);
  struct Case {
    std::string args;
    std::string expect;
  };
  const Case cases[] = {
      {"dump '" + d / "missing.tfl" + "'", "missing.tfl"},
      {"dump '" + d / "text.tfl" + "'", "\"text.tfl\" is not a Traceforge file."},
      {"info '" + d / "newer.tfl" + "'", "(Version 7)"},
      {"convert '" + d / "cut.tfl" + "' '" + d / "x.tfl" + "'", "cut.tfl\" holds an invalid count at byte 4"},
      {"build '" + d / "bad.json" + "' '" + d / "x.tfl" + "'", "boards[0].SizeX"},
      {"build '" + d / "bad.json" + "'", "usage"},
      {"dump '" + d / "text.tfl" + "' --language fr", "n´est pas un fichier Traceforge"},
  };
  for (const Case& c : cases) {
    CliResult r = Cli(c.args, true);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.args << "\n" << r.out;
  }
  // No failing command may leave x.tfl behind, though two of them named it as their output.
  EXPECT_FALSE(fs::exists(d / "x.tfl"));
  // --help counts as success for each file command.
  for (const char* cmd : {"info", "dump", "build", "convert"}) EXPECT_EQ(Cli(std::string(cmd) + " --help").exitCode, 0);
}

}  // namespace

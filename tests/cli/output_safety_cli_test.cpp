// Outputs replace a previous file only when they were written completely, and never a file the
// user protected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "cli/board_file.h"
#include "cli/cli_runner.h"
#include "core/output/gerber_fixtures.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using tf::test::CliRun;
using tf::test::Quoted;
using tf::test::RunShell;
using namespace tf::testing;

// Binary mode keeps "\r\n" exactly as given, so the later byte comparison is exact.
void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }


// Runs the tool with no room for a single byte of output, as on a full disk.
CliRun RunOnFullDisk(const std::string& args) {
  // ulimit -f 0 lets no file grow past zero bytes. trap '' XFSZ ignores SIGXFSZ, so a failing
  // write returns an error instead of killing the process. exec makes the tool's own exit code the
  // shell's.
  return RunShell("bash -c \"ulimit -f 0; trap '' XFSZ; exec '" + std::string(TF_CLI) + "' " + args + "\"");
}

// The board and the previous files are written by the test process, outside the limit. Only the
// export runs on the full disk.
TEST(OutputSafety, FailedExportsLeaveThePreviousFilesByteIdentical) {
  const fs::path dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "board.tfl", PunchBoard, kC1);
  fs::create_directories(dir / "all");
  const std::string previous = "a good file from yesterday\r\n";
  struct Case {
    fs::path out;
    std::string args;
  };
  std::vector<Case> cases = {
      {dir / "c1.gbr", "export gerber " + Quoted(board) + " --layer C1 -o " + Quoted(dir / "c1.gbr")},
      {dir / "all" / "board-Copper1.GBR", "export gerber " + Quoted(board) + " --all --x2 -o " + Quoted(dir / "all")},
      {dir / "holes.drl", "export drill " + Quoted(board) + " -o " + Quoted(dir / "holes.drl")},
      {dir / "c1.plt", "export milling " + Quoted(board) + " --layer C1 -o " + Quoted(dir / "c1.plt")},
      {dir / "copy.tfl", "convert " + Quoted(board) + " " + Quoted(dir / "copy.tfl")},
  };
  for (const char* format : {"bmp", "jpeg", "gif", "png", "svg"}) {
    const fs::path out = dir / (std::string("board.") + format);
    cases.push_back({out, "export image " + Quoted(board) + " --format " + format + " -o " + Quoted(out)});
  }
  for (const Case& c : cases) {
    Put(c.out, previous);
    CliRun r = RunOnFullDisk(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find("traceforge-cli: The file \"" + c.out.string() + "\" can not be written."), std::string::npos)
        << c.args << "\n" << r.out;
    // The earlier file must survive byte for byte, and the error must name exactly that target.
    EXPECT_EQ(ReadFile(c.out), previous) << c.args;
  }
  // Nothing half-written stays behind.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(OutputSafety, ProtectedTargetsAreRefusedAndLinksKept) {
  const fs::path dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "board.tfl", PunchBoard, kC1);
  const fs::path locked = dir / "locked.tfl";
  Put(locked, "protected project");
  // The file is left readable by owner and group but writable by no one. Both a project and a
  // Gerber export aimed at it must be refused, leaving its text as it was.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  for (const std::string& args :
       {"convert " + Quoted(board) + " " + Quoted(locked), "export gerber " + Quoted(board) + " --layer C1 -o " +
                                                               Quoted(locked)}) {
    CliRun r = tf::test::RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("can not be written"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(locked), "protected project");
  }
  fs::create_directories(dir / "real");
  // The link target is relative to the link's own directory. After the export, link.gbr must still
  // be a link, and the real file must end its Gerber with M02*.
  fs::create_symlink("real/out.gbr", dir / "link.gbr");
  CliRun r = tf::test::RunCli("export gerber " + Quoted(board) + " --layer C1 -o " + Quoted(dir / "link.gbr"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.gbr")));
  EXPECT_NE(ReadFile(dir / "real" / "out.gbr").find("M02*"), std::string::npos);
}


// The punch board with an outline, so that every output has something to write.
void OutlinedBoard(TPlatine& b) {
  PunchBoard(b);
  // The outline is a closed square on layer kO, 100 units inside the board edges.
  AddTrack(b, kO, 20, {{100, -100}, {3900, -100}, {3900, -1900}, {100, -1900}, {100, -100}});
}

// Every kind of output, aimed at `target`.
std::vector<std::string> EveryOutput(const std::string& board, const std::string& target) {
  // There are six commands plus six image formats, so twelve outputs aim at the same target.
  const std::string b = Quoted(board), t = Quoted(target);
  std::vector<std::string> all = {
      "export gerber " + b + " --layer C1 -o " + t,     "export drill " + b + " -o " + t,
      "export milling " + b + " --layer C1 -o " + t,    "export outline " + b + " -o " + t,
      "print " + b + " --pdf " + t,                     "convert " + b + " " + t,
  };
  for (const char* format : {"bmp", "jpeg", "gif", "png", "svg", "emf"})
    all.push_back("export image " + b + " --format " + format + " -o " + t);
  return all;
}

TEST(OutputSafety, DeviceNodesAreWrittenThroughNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  const fs::path dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "board.tfl", OutlinedBoard, kC1);
  const fs::path node = dir / "null";
  // Major 1, minor 3 is the character device of /dev/null on Linux. Each output must succeed and
  // leave the node a character device rather than replace it with a regular file.
  ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  for (const std::string& args : EveryOutput(board, node.string())) {
    CliRun r = tf::test::RunCli(args);
    EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.out;
    EXPECT_TRUE(fs::is_character_file(node)) << args;
  }
}

TEST(OutputSafety, DashWritesStandardOutputAlone) {
  const fs::path dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "board.tfl", OutlinedBoard, kC1);
  ASSERT_EQ(tf::test::RunCli("export gerber " + Quoted(board) + " --layer C1 -o " + Quoted(dir / "c1.gbr")).exitCode, 0);
  // With "-o -" the output must equal, byte for byte, the file written just before, so no report
  // text is mixed into it.
  const CliRun piped = tf::test::RunCli("export gerber " + Quoted(board) + " --layer C1 -o -", false);
  ASSERT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.out, ReadFile(dir / "c1.gbr"));  // the file alone, the report went to stderr
  for (const std::string& args : EveryOutput(board, "-")) {
    CliRun r = tf::test::RunCli(args, false);
    EXPECT_EQ(r.exitCode, 0) << args;
    // Each output kind must write more than 20 bytes to standard output and create no file named
    // "-".
    EXPECT_GT(r.out.size(), 20u) << args;
  }
  EXPECT_FALSE(fs::exists("-"));
}

TEST(OutputSafety, FifoWithoutReaderIsRefusedWithoutWaiting) {
  const fs::path dir = TempDir();
  const std::string board = tf::test::SaveBoardProject(dir / "board.tfl", PunchBoard, kC1);
  const fs::path fifo = dir / "pipe.gbr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // timeout 60 bounds any wait. It exits 124 when it fires, so exit 2 shows that the tool itself
  // refused a FIFO with no reader, and the FIFO must remain.
  CliRun r = RunShell("timeout 60 '" + std::string(TF_CLI) + "' export gerber " + Quoted(board) + " --layer C1 -o " +
                      Quoted(fifo));
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("can not be written"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_fifo(fifo));
  // With a reader the file goes through the pipe.
  r = RunShell("cat " + Quoted(fifo) + " > " + Quoted(dir / "got.gbr") + " & sleep 0.3; timeout 60 '" +
               std::string(TF_CLI) + "' export gerber " + Quoted(board) + " --layer C1 -o " + Quoted(fifo) + "; rc=$?; wait; exit $rc");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(ReadFile(dir / "got.gbr").find("M02*"), std::string::npos);
}

}  // namespace
}  // namespace tf

/*
 * Exercises WriteFileAtomically and the piecewise AtomicOutputFile on a fresh folder per test: a
 * save either fully replaces the target or leaves it as it was, and afterwards the folder listing
 * must show no stray temporary. Other cases cover kept permissions, refused targets, chains of
 * symbolic links, leftovers of interrupted saves, and device nodes and FIFOs, which are written
 * through rather than replaced. FileSizeLimit makes a write fail part-way by lowering the
 * process's file size limit.
 */
#include "test_files.h"
#include "util/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tf {
namespace {

namespace fs = std::filesystem;
using testing::FreshTestDir;
using testing::ReadFileBytes;

void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Sorted, so the comparisons do not depend on directory order.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Lowers the file size limit for this process, as a full disk would stop a write half-way.
struct FileSizeLimit {
  rlimit saved{};
  // Handler in effect before SIGXFSZ was ignored, put back by the destructor.
  void (*savedHandler)(int) = nullptr;
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process, which is the signal's default action.
    savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved;
    // Only the soft limit is lowered and the hard limit stays, so the destructor can raise it
    // back.
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
  }
};

TEST(OutputFile, FailedWriteLeavesThePreviousFileAndNoTemporary) {
  const fs::path dir = FreshTestDir("traceforge-util-tests"), target = dir / "board.gbr";
  Put(target, "previous contents\n");
  FileWriteResult r;
  {
    // Scoped so the limit and the signal setting are undone before the checks read any files.
    FileSizeLimit limit(4096);
    // 200000 bytes against a 4096-byte limit stop the write part-way.
    r = WriteFileAtomically(target.string(), std::string(200000, 'X'));
  }
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.id, "FileNotWritable");
  EXPECT_EQ(Tr(r.error, kLangEn), "The file \"" + target.string() + "\" can not be written.");
  EXPECT_EQ(ReadFileBytes(target), "previous contents\n");
  // Only the target is left: the partial temporary was removed.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"board.gbr"});
}

TEST(OutputFile, ReplacesTheTargetAndKeepsItsPermissions) {
  const fs::path dir = FreshTestDir("traceforge-util-tests"), target = dir / "drill.drl";
  Put(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomically(target.string(), "new").ok);
  EXPECT_EQ(ReadFileBytes(target), "new");
  // The replacement carries the old file's mode rather than a default one.
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"drill.drl"});
}

TEST(OutputFile, ReadOnlyTargetOrFolderIsRefused) {
  const fs::path dir = FreshTestDir("traceforge-util-tests"), target = dir / "project.tfl";
  Put(target, "protected");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  FileWriteResult r = WriteFileAtomically(target.string(), "replacement");
  EXPECT_FALSE(r.ok);
  // The folder is still writable and only the target is read-only; the path is passed as the
  // message argument.
  EXPECT_EQ(r.error.args, std::vector<std::string>{target.string()});
  EXPECT_EQ(ReadFileBytes(target), "protected");
  // A folder, a path under a missing folder and an empty path all fail as well.
  EXPECT_FALSE(WriteFileAtomically(dir.string(), "x").ok);
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.gbr").string(), "x").ok);
  EXPECT_FALSE(WriteFileAtomically("", "x").ok);
}

TEST(OutputFile, SymbolicLinkIsFollowedAndKept) {
  const fs::path dir = FreshTestDir("traceforge-util-tests");
  fs::create_directories(dir / "real");
  Put(dir / "real" / "c1.gbr", "old");
  fs::create_symlink("real/c1.gbr", dir / "link.gbr");       // relative to the link's folder
  fs::create_symlink(dir / "link.gbr", dir / "chain.gbr");   // a link to a link
  // The write follows chain.gbr to link.gbr to real/c1.gbr, resolving the relative link against
  // its own folder, and both links remain links.
  ASSERT_TRUE(WriteFileAtomically((dir / "chain.gbr").string(), "new").ok);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "chain.gbr")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.gbr")));
  EXPECT_EQ(ReadFileBytes(dir / "real" / "c1.gbr"), "new");
  // A dangling link gets its file created.
  fs::create_symlink("real/new.gbr", dir / "dangling.gbr");
  // The file a dangling link names is created in real/.
  ASSERT_TRUE(WriteFileAtomically((dir / "dangling.gbr").string(), "made").ok);
  EXPECT_EQ(ReadFileBytes(dir / "real" / "new.gbr"), "made");
  // A loop of links is no file.
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  // Two links naming each other resolve to no file, so the write fails.
  EXPECT_FALSE(WriteFileAtomically((dir / "loop1").string(), "x").ok);
}

TEST(OutputFile, TemporariesOfKilledSavesOfTheSameTargetAreRemoved) {
  const fs::path dir = FreshTestDir("traceforge-util-tests");
  for (const char* name : {".out.tfl.tmp1234", ".out.tfl.tmp99-3", ".other.tfl.tmp1", "out.tfl.tmp5", ".out.tfl.tmpx",
                           ".out.tfl.bak"})
    Put(dir / name, "left over");
  // Only the dotted target name plus .tmp and digits, or digits-dash-digits, is removed: 1234 and
  // 99-3 go, while another target's file, the name without a leading dot, a non-numeric suffix and
  // .bak stay.
  ASSERT_TRUE(WriteFileAtomically((dir / "out.tfl").string(), "saved").ok);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{".other.tfl.tmp1", ".out.tfl.bak", ".out.tfl.tmpx", "out.tfl",
                                                  "out.tfl.tmp5"}));
}

TEST(OutputFile, PiecewiseWriterReplacesTheTargetOnlyOnCommit) {
  const fs::path dir = FreshTestDir("traceforge-util-tests");
  const fs::path target = dir / "board.bmp";
  Put(target, "old picture");
  {
    AtomicOutputFile out(target.string());
    ASSERT_TRUE(out.IsOpen());
    out.Write("half a ");
    // Before Commit the target still holds its old bytes.
    EXPECT_EQ(ReadFileBytes(target), "old picture");
  }  // dropped without commit: target intact, no temporary left
  // The uncommitted writer's temporary was removed when it went out of scope.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"board.bmp"});
  AtomicOutputFile out(target.string());
  out.Write("new ");
  out.Write("picture");
  ASSERT_TRUE(out.Commit().ok);
  EXPECT_EQ(ReadFileBytes(target), "new picture");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"board.bmp"});
}


// Device nodes are written through and stay device nodes; only a root can make them.
TEST(OutputFile, DeviceNodesAreWrittenThroughOrRefusedNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  const fs::path dir = FreshTestDir("traceforge-util-tests");
  const fs::path null = dir / "null", block = dir / "loop";
  ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(block.c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
  // A character device is written into and stays one; a block device is refused and left as it is.
  EXPECT_TRUE(WriteFileAtomically(null.string(), "G04 a layer*\r\nM02*\r\n").ok);
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_FALSE(WriteFileAtomically(block.string(), "x").ok);
  EXPECT_TRUE(fs::is_block_file(block));
  // The piecewise writer likewise (pictures).
  AtomicOutputFile out(null.string());
  EXPECT_TRUE(out.Write("BM"));
  EXPECT_TRUE(out.Commit().ok);
  EXPECT_TRUE(fs::is_character_file(null));
  // No temporary was created next to the nodes.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"loop", "null"}));
}

TEST(OutputFile, FifoIsWrittenThroughToItsReaderAndRefusedWithoutOne) {
  const fs::path dir = FreshTestDir("traceforge-util-tests"), fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody reads: refused at once instead of waiting for a reader.
  EXPECT_FALSE(WriteFileAtomically(fifo.string(), "nobody listens").ok);
  EXPECT_TRUE(fs::is_fifo(fifo));

  std::string got;
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), {});
  });
  bool written = false;
  // Retries every 10 ms for up to about 5 s, since the write is refused until the reader thread
  // has opened its end.
  for (int attempt = 0; attempt < 500 && !written; ++attempt) {  // until the reader has opened its end
    written = WriteFileAtomically(fifo.string(), "through the pipe").ok;
    if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!written) {
    // Opening the write end lets the reader's blocked open return and read end-of-file, so the
    // join cannot hang.
    std::ofstream(fifo) << "";  // let the reader finish
  }
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"pipe"});
}

}  // namespace
}  // namespace tf

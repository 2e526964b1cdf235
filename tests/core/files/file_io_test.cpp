/*
 * Checks ReadRegularFile against a limit of 100 bytes: a small regular file is read whole, while a
 * missing file, a 101-byte file, a FIFO, device files and a directory each get their own refusal.
 * Opening a FIFO for reading waits for a writer, so the FIFO case finishes only if the function
 * refuses it without opening it.
 */
#include "files/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "test_files.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFile, ReadsFilesRefusesEverythingElseWithoutWaiting) {
  const fs::path dir = testing::FreshTestDir("traceforge-files-tests");
  std::ofstream(dir / "small.bmp", std::ios::binary) << "BM0123456789";
  std::ofstream(dir / "big.bmp", std::ios::binary) << std::string(101, 'x');
  ASSERT_EQ(::mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    NamedFileRead want;
  };
  const Case cases[] = {
      {dir / "small.bmp", NamedFileRead::kOk},         {dir / "missing.bmp", NamedFileRead::kUnreadable},
      {dir / "big.bmp", NamedFileRead::kTooLarge},     {dir / "fifo.bmp", NamedFileRead::kNotRegular},
      {"/dev/null", NamedFileRead::kNotRegular},       {"/dev/zero", NamedFileRead::kNotRegular},
      {dir, NamedFileRead::kNotRegular},
  };
  for (const Case& c : cases) {
    // The buffer starts non-empty, to show that it is replaced on success and emptied on every
    // refusal.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(ReadRegularFile(c.path.string(), 100, bytes), c.want) << c.path;
    if (c.want == NamedFileRead::kOk)
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "BM0123456789");
    else
      EXPECT_TRUE(bytes.empty()) << c.path;
  }
}

}  // namespace
}  // namespace tf

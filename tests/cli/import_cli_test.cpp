#include <gtest/gtest.h>
#include <unistd.h>

#include "cli/cli_runner.h"

#include <cstdio>
#include <filesystem>

#include "files/layout_file.h"

namespace tf {
namespace {

using test::CliRun;

CliRun Import(const std::string& args) { return test::RunCli("import --language en " + args); }

class ImportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tf_import_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Out(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
  const std::string foreign_ = std::string(TF_TEST_DATA) + "/foreign/";
};

TEST_F(ImportCli, WritesALayoutAndCountsWhatItMade) {
  const std::string out = Out("imported.tfl");
  CliRun r = Import("--c1 " + foreign_ + "arcs_inch.gbr --c2 " + foreign_ + "arcs_inch.gbr --drill " + foreign_ +
                 "drill_inch.drl -o " + out);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("board 1 \"XGerber\": 12 objects"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("through-plated pads: 3"), std::string::npos) << r.out;
  TProjekt p;
  LayoutReadResult read = ReadLayout(out, p, ReadMode::kOpen);
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(p.boards.size(), 1u);
  EXPECT_EQ(p.boards[0].rec.Objects.size(), 12u);

  // Into that file's board, replacing its objects.
  const std::string again = Out("again.tfl");
  r = Import("--into " + out + " --board 1 --s1 " + foreign_ + "macros_mm.gbr --merge-tracks -o " + again);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\"XGerber\": 8 objects"), std::string::npos) << r.out;
}

TEST_F(ImportCli, BadInputAndUsage) {
  CliRun missing = Import("--c1 " + foreign_ + "none.gbr -o " + Out("x.tfl"));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("none.gbr"), std::string::npos);
  EXPECT_NE(missing.out.find("This file does not exist."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Out("x.tfl")));

  // A Gerber file given as drill file: questioned, read, and stopped with file and line.
  CliRun wrong = Import("--drill " + foreign_ + "arcs_inch.gbr -o " + Out("y.tfl"));
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.out.find("does not seem to be a valid Excellon file"), std::string::npos) << wrong.out;
  EXPECT_NE(wrong.out.find("arcs_inch.gbr, line 12:"), std::string::npos) << wrong.out;

  for (const char* args : {"-o out.tfl", "--c1 a.gbr", "--c1 a.gbr --unit furlong -o o.tfl",
                           "--c1 a.gbr --format 4.4 -o o.tfl", "--c1 a.gbr --board 2 -o o.tfl"})
    EXPECT_EQ(Import(args).exitCode, 2) << args;
}

}  // namespace
}  // namespace tf

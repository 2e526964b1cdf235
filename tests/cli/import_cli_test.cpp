/*
 * Tests the import command end to end on Gerber and Excellon files. They check the summary it
 * prints and read back the layout it writes. Unfollowed constructs must give warnings with file
 * and line, and --strict turns them into exit 3. Unusable input and bad usage exit 2 without
 * writing a file. Each test works in a per-process temporary directory that TearDown removes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "cli/cli_runner.h"

#include <cstdio>
#include <filesystem>

#include "files/layout_file.h"

namespace tf {
namespace {

using test::CliRun;

// --language en is always given, so the English message texts these tests search for are the ones
// printed.
CliRun Import(const std::string& args) { return test::RunCli("import --language en " + args); }

class ImportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the directory name keeps test processes that run at the same time apart.
    dir_ = std::filesystem::temp_directory_path() / ("tf_import_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Out(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
  // TF_TEST_DATA comes from the build; the trailing slash lets file names be appended directly.
  const std::string foreign_ = std::string(TF_TEST_DATA) + "/foreign/";
};

// The same arcs file is used for both copper layers, plus a drill file. The report must count 12
// objects and 3 through-plated pads, and the written layout must hold exactly one board with those
// 12 objects.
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
  // This reads the layout just written and imports into its board 1. The new object count (7)
  // comes from the single silk file with merged tracks, which shows the old objects were replaced.
  r = Import("--into " + out + " --board 1 --s1 " + foreign_ + "macros_mm.gbr --merge-tracks -o " + again);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\"XGerber\": 7 objects"), std::string::npos) << r.out;
}

TEST_F(ImportCli, ListsWhatItCouldNotFollow) {
  const std::string gbr = Out("mirrored.gbr");
  std::FILE* f = std::fopen(gbr.c_str(), "w");
  std::fputs("%FSLAX33Y33*%\n%MOMM*%\n%MIA1B0*%\n%ADD10C,1*%\nD10*\nX0Y0D03*\nD11*\nX1000Y0D03*\nM02*\n", f);
  std::fclose(f);
  CliRun r = Import("--c1 " + gbr + " -o " + Out("m.tfl"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("warning: " + gbr + ", line 3: image mirroring (%MI) is not followed."), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("warning: " + gbr + ", line 8: aperture D11 is used but not defined."), std::string::npos)
      << r.out;

  // --strict: the same warnings, then exit 3 and no file.
  r = Import("--strict --c1 " + gbr + " -o " + Out("strict.tfl"));
  // Under --strict the warnings are still printed with their count, but the exit is 3 and no
  // layout file is created.
  EXPECT_EQ(r.exitCode, 3) << r.out;
  EXPECT_NE(r.out.find("line 3: image mirroring"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("does not follow the files exactly (2 warnings)"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(Out("strict.tfl")));
}

TEST_F(ImportCli, SlotsOfBothKindsComeInWithTheCopper) {
  const std::string drl = Out("slots.drl");
  std::FILE* f = std::fopen(drl.c_str(), "w");
  // T1 (0.8 mm) makes one drilled hole and one G85 slot on a single line. T2 (1.0 mm) makes a
  // routed slot: a G00 move, M15 plunge, G01 cut and M16 retract. Both kinds must be counted
  // ("slots: 2") with no warning even under --strict.
  std::fputs("M48\nMETRIC,LZ,000.000\nT1C0.800\nT2C1.000\n%\nG90\nG05\nT1\nX010000Y010000\n"
             "X012000Y010000G85X014000Y010000\nT2\nG00X020000Y010000\nM15\nG01X020000Y013000\nM16\nG05\nM30\n",
             f);
  std::fclose(f);
  const std::string out = Out("slots.tfl");
  CliRun r = Import("--strict --c1 " + foreign_ + "arcs_inch.gbr --drill " + drl + " -o " + out);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("slots: 2"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

TEST_F(ImportCli, BadInputAndUsage) {
  // A nonexistent input exits 2, names the file and writes no layout.
  CliRun missing = Import("--c1 " + foreign_ + "none.gbr -o " + Out("x.tfl"));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("none.gbr"), std::string::npos);
  EXPECT_NE(missing.out.find("This file does not exist."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Out("x.tfl")));

  // A Gerber file given as drill file: read all the same, stopped with file and line, and no
  // half-read layout is written. The tool states what it does; it asks nothing.
  CliRun wrong = Import("--drill " + foreign_ + "arcs_inch.gbr -o " + Out("y.tfl"));
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.out.find("arcs_inch.gbr: the file has no tool definition; it is read as a drill file all the same."),
            std::string::npos)
      << wrong.out;
  EXPECT_NE(wrong.out.find("arcs_inch.gbr, line 12:"), std::string::npos) << wrong.out;
  EXPECT_NE(wrong.out.find("y.tfl\" was not written."), std::string::npos) << wrong.out;
  // No question mark may appear: the tool reports what it does and never asks.
  EXPECT_EQ(wrong.out.find("?"), std::string::npos) << wrong.out;
  EXPECT_FALSE(std::filesystem::exists(Out("y.tfl")));

  // A file that is no Gerber at all creates nothing: an error, and no file.
  const std::string text = Out("notes.txt");
  std::FILE* f = std::fopen(text.c_str(), "w");
  std::fputs("shopping list\nmilk\n", f);
  std::fclose(f);
  // Text that holds no Gerber at all gives "Nothing was imported", exit 2, and no file.
  CliRun empty = Import("--c1 " + text + " -o " + Out("z.tfl"));
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_NE(empty.out.find("Nothing was imported"), std::string::npos) << empty.out;
  EXPECT_EQ(empty.out.find("?"), std::string::npos) << empty.out;
  EXPECT_FALSE(std::filesystem::exists(Out("z.tfl")));

  // Each of these argument sets must be refused as usage with exit 2. They cover an input without
  // -o, -o without input, an unknown --unit, --format 4.4 and --board 2.
  for (const char* args : {"-o out.tfl", "--c1 a.gbr", "--c1 a.gbr --unit furlong -o o.tfl",
                           "--c1 a.gbr --format 4.4 -o o.tfl", "--c1 a.gbr --board 2 -o o.tfl"})
    EXPECT_EQ(Import(args).exitCode, 2) << args;
}

}  // namespace
}  // namespace tf

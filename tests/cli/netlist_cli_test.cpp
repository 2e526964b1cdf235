// traceforge-cli netlist end to end: a KiCad netlist onto an empty board, the report as text and
// JSON, an update with --remove-missing, dump/build keeping the components, and bad input
// refused with the file and line, exit 2 and no output written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "files/layout_file.h"
#include "model/component.h"

namespace tf {
namespace {

using test::CliRun;

class NetlistCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tf_netlist_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    TProjekt p;
    AddBoard(p, "Board 1");
    // A failed write here aborts the test before any netlist command runs.
    ASSERT_TRUE(WriteLayout(p, Out("empty.tfl"), false).ok);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Out(const char* name) const { return (dir_ / name).string(); }
  // --library is appended after the caller's arguments, so every call finds its footprints in
  // Fixture.pretty.
  CliRun Netlist(const std::string& args) {
    return test::RunCli("netlist --language en " + args + " --library " + data_ + "Fixture.pretty");
  }
  std::filesystem::path dir_;
  const std::string data_ = std::string(TF_TEST_DATA) + "/design/";
};

// Placing the divider netlist on the empty board must add four components. The line lists the
// counts of every kind of change and the connections and nets made.
TEST_F(NetlistCli, PlacesUpdatesAndReports) {
  CliRun first = Netlist(Out("empty.tfl") + " " + data_ + "divider.net -o " + Out("placed.tfl"));
  ASSERT_EQ(first.exitCode, 0) << first.out;
  EXPECT_NE(first.out.find("Added R1 (10k, Fixture:R_0805)"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("4 added, 0 removed, 0 kept, 0 values and 0 footprints changed; 5 connections on 3 nets"),
            std::string::npos)
      << first.out;
  TProjekt p;
  LayoutReadResult read = ReadLayout(Out("placed.tfl"), p, ReadMode::kOpen);
  ASSERT_TRUE(read.ok);
  // The layout written by the netlist command must be file version 6 and hold all four placed
  // components.
  EXPECT_EQ(read.version, 6);
  EXPECT_EQ(ListComponents(p.Objects()).size(), 4u);

  // The JSON report is parsed from the whole output, so the output must contain only that JSON.
  // The update removes C1, adds one component and changes one value.
  CliRun update =
      Netlist(Out("placed.tfl") + " " + data_ + "divider_v2.net --remove-missing --json -o " + Out("updated.tfl"));
  ASSERT_EQ(update.exitCode, 0) << update.out;
  nlohmann::json j = nlohmann::json::parse(update.out);
  EXPECT_EQ(j["removed"], 1);
  EXPECT_EQ(j["added"], 1);
  EXPECT_EQ(j["values"], 1);
  EXPECT_EQ(j["changes"][0]["text"], "Removed C1");

  // dump and build keep every component field, pin and net.
  CliRun dump = test::RunCli("dump " + Out("updated.tfl") + " > " + Out("u.json"));
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  CliRun build = test::RunCli("build " + Out("u.json") + " " + Out("rebuilt.tfl"));
  ASSERT_EQ(build.exitCode, 0) << build.out;
  std::ifstream a(Out("updated.tfl"), std::ios::binary), b(Out("rebuilt.tfl"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(NetlistCli, BadInputExitsTwoWithFileAndLineAndWritesNothing) {
  std::ofstream(Out("missing.asc")) << "*PADS-PCB*\n*PART*\nR1 10k@Fixture:R_0805\nU1 NE555@Fixture:SOIC-8\n*END*\n";
  std::ofstream(Out("broken.net")) << "(export (version E)\n  (components\n    (comp (ref R1)\n";
  struct Case {
    const char* netlist;
    const char* expected;
  };
  const Case cases[] = {
      {"missing.asc", "missing.asc, line 4: the footprint \"Fixture:SOIC-8\" of U1 is not in the libraries."},
      {"broken.net", "broken.net, line 3: '(' has no partner"},
  };
  for (const Case& c : cases) {
    // Every case aims at the same never.tfl, and for each one it must still be absent afterwards.
    CliRun r = Netlist(Out("empty.tfl") + " " + Out(c.netlist) + " -o " + Out("never.tfl"));
    EXPECT_EQ(r.exitCode, 2) << c.netlist << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(Out("never.tfl"))) << c.netlist;
  }
}

}  // namespace
}  // namespace tf

// drc and route end to end: a layout written in code, checked, routed and read back.
#include <gtest/gtest.h>

#include "cli/cli_runner.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "connect/connections.h"
#include "files/layout_file.h"
#include "model/projekt.h"

namespace tf {
namespace {

using tf::test::CliRun;
using tf::test::RunCli;

std::string TempPath(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Tracks 0 and 1 on C1, 0.1 mm apart; pads 2 and 3 on C2, connected; pads 4 and 5 connected too.
std::string WriteFixture(const std::string& name) {
  TProjekt p;
  NewProject(p, nullptr);
  p.working.ActiveLayer = kC2;
  ObjectList& list = p.Objects();
  // Coordinates are in hundredths of a millimetre: track centres 50 apart with width 40 leave an
  // edge gap of 10, that is 0.1 mm, and x 1000 to 3000 prints as 10 to 30 in the drc output.
  for (float y : {-1000.f, -1050.f}) {
    auto t = NewTrack(40, kC1);
    AddPoint(*t, {1000, y});
    AddPoint(*t, {3000, y});
    list.push_back(std::move(t));
  }
  for (TFloatPoint c : {TFloatPoint{1000, -3000}, TFloatPoint{3000, -3000}, TFloatPoint{1000, -5000},
                        TFloatPoint{3000, -6000}})
    list.push_back(NewPad(c, kC2, kShapeRound, 80, 30));
  // Tracks 0 and 1 get no connection, which is why routing them is refused below.
  Connect(*list[2], *list[3]);
  Connect(*list[4], *list[5]);
  std::string path = TempPath(name);
  EXPECT_TRUE(WriteLayout(p, path, false).ok);
  return path;
}

TEST(CliDrc, ListsFindingsAndCount) {
  std::string path = WriteFixture("tf_drc_cli.tfl");
  CliRun r = RunCli("drc '" + path + "'");
  // drc exits with 1 when it lists findings and with 0 when it lists none.
  ASSERT_EQ(r.exitCode, 1) << r.out;
  // The overlap of the grown tracks (4 high, caps included) widened to 2·D = 0.30 mm.
  EXPECT_EQ(r.out, "Distance\tC1\t9.90 -10.40 30.10 -10.10\n1 Entries\n");

  // --language fr changes the caption only; the layer name and the numeric kind stay the same.
  CliRun j = RunCli("drc '" + path + "' --json --language fr");
  ASSERT_EQ(j.exitCode, 1) << j.out;
  nlohmann::json doc = nlohmann::json::parse(j.out);
  ASSERT_EQ(doc["findings"].size(), 1u);
  EXPECT_EQ(doc["findings"][0]["layer"], "C1");
  EXPECT_EQ(doc["findings"][0]["kind"], 0);
  EXPECT_EQ(doc["caption"], "1 Entrées");

  // With WKupfer set to 0.05, the same tracks give no finding, and the exit code drops to 0.
  CliRun clean = RunCli("drc '" + path + "' --set WKupfer=0.05");
  EXPECT_EQ(clean.exitCode, 0) << clean.out;
  EXPECT_EQ(clean.out, "0 Entries\n");
  // The window lies beyond x 30, clear of both tracks, so nothing is found inside it.
  CliRun window = RunCli("drc '" + path + "' --window 40,-40,60,-60");
  EXPECT_EQ(window.exitCode, 0) << window.out;

  // Kupfer=2, the unknown name Nothing and a window of three numbers instead of four are all
  // refused with exit 2.
  EXPECT_EQ(RunCli("drc '" + path + "' --set Kupfer=2").exitCode, 2);
  EXPECT_EQ(RunCli("drc '" + path + "' --set Nothing=1").exitCode, 2);
  EXPECT_EQ(RunCli("drc '" + path + "' --window 1,2,3").exitCode, 2);
  CliRun missing = RunCli("drc /nonexistent/none.tfl");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("none.tfl"), std::string::npos) << missing.out;
  std::filesystem::remove(path);
}

TEST(CliRoute, RoutesOneOrAllAndSaves) {
  std::string path = WriteFixture("tf_route_cli.tfl");
  std::string out = TempPath("tf_route_cli_out.tfl");
  CliRun r = RunCli("route '" + path + "' --from 2 --to 3 -o '" + out + "'");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("2-3: Analyzing..."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2-3: Successful"), std::string::npos) << r.out;
  TProjekt back;
  ASSERT_TRUE(ReadLayout(out, back, ReadMode::kOpen).ok);
  ObjectList& list = back.Objects();
  // The routed track is appended after the six fixture objects. Routing the pair empties pad 2's
  // connection list, while 4-5 keeps its own.
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[6]->Kind, kTrack);
  EXPECT_TRUE(list[6]->Autorouted);
  EXPECT_TRUE(list[2]->ConnectionList.empty());
  EXPECT_EQ(list[4]->ConnectionList.size(), 1u);

  // Routing reads the original file again, so the 8 objects are the six plus one track per
  // connected pair; --width 0.3 is stored as 30 hundredths.
  CliRun everything = RunCli("route '" + path + "' --all --width 0.3 --layer C1 -o '" + out + "'");
  ASSERT_EQ(everything.exitCode, 0) << everything.out;
  TProjekt all;
  ASSERT_TRUE(ReadLayout(out, all, ReadMode::kOpen).ok);
  ASSERT_EQ(all.Objects().size(), 8u);
  EXPECT_EQ(all.Objects()[7]->Layer, kC1);
  EXPECT_EQ(all.Objects()[7]->Width, 30);

  // Refusals exit 2: objects 0 and 1 have no connection, --all needs -o, --all cannot be combined
  // with --from and --to, and width 12 is not accepted.
  EXPECT_EQ(RunCli("route '" + path + "' --from 0 --to 1 -o '" + out + "'").exitCode, 2) << "not connected";
  EXPECT_EQ(RunCli("route '" + path + "' --all").exitCode, 2) << "no output";
  EXPECT_EQ(RunCli("route '" + path + "' --all --from 2 --to 3 -o x.tfl").exitCode, 2);
  EXPECT_EQ(RunCli("route '" + path + "' --all --width 12 -o x.tfl").exitCode, 2);
  std::filesystem::remove(path);
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace tf

// net and clean-connections end to end: a layout written in code, read back after the command.
#include <gtest/gtest.h>

#include "cli/cli_runner.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "files/layout_file.h"
#include "model/projekt.h"

namespace tf {
namespace {

using tf::test::CliRun;
using tf::test::RunCli;

// Adds a round pad with clearance 40 and returns it by reference. The list's elements are used
// through pointers, so the returned object keeps its address when later push_backs grow the list.
TObjekt& Pad(ObjectList& list, uint8_t layer, TFloatPoint c) {
  list.push_back(NewPad(c, layer, kShapeRound, 80, 30));
  list.back()->Clearance = 40;
  return *list.back();
}

// Board 2 holds: pads 0 and 1 joined by track 2, pads 3 and 4 apart; connections 0-1 and 3-4.
std::string WriteFixture(const std::string& name) {
  TProjekt p;
  NewProject(p, nullptr);
  AddBoard(p, "Second");
  // After AddBoard, the objects go to the board that the tests address as --board 2 and read back
  // as boards.at(1); board 1 stays empty.
  ObjectList& list = p.Objects();
  TObjekt& a = Pad(list, kC1, {1000, -1000});
  TObjekt& b = Pad(list, kC1, {3000, -1000});
  auto t = NewTrack(40, kC1);
  AddPoint(*t, {1000, -1000});
  AddPoint(*t, {3000, -1000});
  list.push_back(std::move(t));
  TObjekt& c = Pad(list, kC2, {1000, -3000});
  TObjekt& d = Pad(list, kC2, {3000, -3000});
  // Connection lists are set on both pads of each pair, so 0-1 and 3-4 are each one connection,
  // seen from either end.
  a.ConnectionList = {&b};
  b.ConnectionList = {&a};
  c.ConnectionList = {&d};
  d.ConnectionList = {&c};
  std::string path = (std::filesystem::temp_directory_path() / name).string();
  WriteResult w = WriteLayout(p, path, false);
  EXPECT_TRUE(w.ok);
  return path;
}

TEST(CliConnect, NetPrintsListPositions) {
  std::string path = WriteFixture("tf_connect_net.tfl");
  // "connected" lists positions in the board's object list: pad 1 reaches pad 0 and track 2 by
  // copper.
  CliRun r = RunCli("net '" + path + "' --board 2 --object 1");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["connected"], nlohmann::json::parse("[0, 1, 2]"));
  EXPECT_EQ(j["board"], 2);
  // Pad 4 has a connection to pad 3 but no copper to it, and the expected result is [4] alone.
  CliRun lone = RunCli("net '" + path + "' --board 2 --object 4");
  ASSERT_EQ(lone.exitCode, 0) << lone.out;
  EXPECT_EQ(nlohmann::json::parse(lone.out)["connected"], nlohmann::json::parse("[4]"));

  EXPECT_EQ(RunCli("net '" + path + "' --board 1 --object 0").exitCode, 2) << "board 1 is empty";
  EXPECT_EQ(RunCli("net '" + path + "' --board 2 --object x").exitCode, 2);
  EXPECT_EQ(RunCli("net '" + path + "' --board 2").exitCode, 2);
  CliRun missing = RunCli("net /nonexistent/none.tfl --object 0");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("none.tfl"), std::string::npos) << missing.out;
  std::filesystem::remove(path);
}

TEST(CliConnect, CleanConnectionsReportsAndSaves) {
  std::string path = WriteFixture("tf_connect_clean.tfl");
  std::string out = (std::filesystem::temp_directory_path() / "tf_connect_clean_out.tfl").string();
  // Of the two connections, only 0-1 has copper between its pads (track 2). The report counts one
  // removed and one remaining, and the saved list below shows which is which.
  CliRun r = RunCli("clean-connections '" + path + "' --board 2 -o '" + out + "'");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, "1 connections (rubberbands) removed.\n1 connections (rubberbands) remaining.\n");
  CliRun fr = RunCli("clean-connections '" + path + "' --board 2 -o '" + out + "' --language fr");
  EXPECT_NE(fr.out.find("1 connexions (élastiques) supprimées."), std::string::npos) << fr.out;

  TProjekt back;
  ASSERT_TRUE(ReadLayout(out, back, ReadMode::kOpen).ok);
  const ObjectList& list = back.boards.at(1).rec.Objects;
  ASSERT_EQ(list.size(), 5u);
  EXPECT_TRUE(list[0]->ConnectionList.empty());
  EXPECT_TRUE(list[1]->ConnectionList.empty());
  // The connection pointers read back point into the new list, so pad 3's entry compares equal to
  // list[4].get().
  EXPECT_EQ(list[3]->ConnectionList, (std::vector<TObjekt*>{list[4].get()}));
  EXPECT_EQ(RunCli("clean-connections '" + path + "'").exitCode, 2) << "no output file";
  std::filesystem::remove(path);
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace tf

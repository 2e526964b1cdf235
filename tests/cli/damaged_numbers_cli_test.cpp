// A layout with damaged numbers: every command names the objects it leaves out, and no output
// carries a clamped giant.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <limits>

#include "cli/cli_runner.h"
#include "core/output/gerber_fixtures.h"
#include "files/layout_file.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using tf::test::CliRun;
using tf::test::Quoted;
using tf::test::RunCli;
using namespace tf::testing;

// Object 1 a sound pad, 2 a pad with a ring of float max, 3 a track with a NaN point, 4 a track
// wholly outside the board. Written as the bytes stand, without the save's clean-up.
std::string DamagedProject(const fs::path& path) {
  TProjekt p;
  NewProject(p, nullptr);
  p.working.SizeX = 4000;
  p.working.SizeY = 2000;
  ObjectList& l = p.Objects();
  l.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 40));
  l.push_back(NewPad({2000, -1000}, kC1, kShapeRound, FLT_MAX, 40));
  auto nanTrack = NewTrack(30, kC1);
  AddPoint(*nanTrack, {1000, -1000});
  AddPoint(*nanTrack, {std::numeric_limits<float>::quiet_NaN(), -1000});
  l.push_back(std::move(nanTrack));
  auto outside = NewTrack(30, kC1);
  AddPoint(*outside, {9000, -1000});
  AddPoint(*outside, {9500, -1000});
  l.push_back(std::move(outside));
  StoreBoardSettings(p);
  const std::vector<uint8_t> bytes = SerializeLayout(p);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  return path.string();
}

TEST(DamagedNumbersCli, ExportsAndConvertNameWhatTheyLeaveOut) {
  const fs::path dir = TempDir();
  const std::string file = DamagedProject(dir / "damaged.tfl");
  const std::string ring = "object 2 of board 1 holds a damaged number (Size1) and was left out.";
  const std::string track = "object 3 of board 1 holds a damaged number (Points) and was left out.";

  CliRun r = RunCli("export gerber " + Quoted(file) + " --layer C1 -o " + Quoted(dir / "c1.gbr"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(ring), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(track), std::string::npos) << r.out;
  const std::string gerber = ReadFile(dir / "c1.gbr");
  EXPECT_NE(gerber.find("M02*"), std::string::npos);
  EXPECT_EQ(gerber.find("21474836"), std::string::npos) << gerber;  // no clamped aperture or coordinate

  r = RunCli("convert " + Quoted(file) + " " + Quoted(dir / "copy.tfl"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(track), std::string::npos) << r.out;
  // The save's own clean-up (the track outside the board) is told as well.
  EXPECT_NE(r.out.find("copy.tfl: 1 object(s) outside the board or without a usable shape were not written."),
            std::string::npos)
      << r.out;
  r = RunCli("info " + Quoted(dir / "copy.tfl"));
  EXPECT_NE(r.out.find("1 objects"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("left out"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tf

// A board whose objects lie at the ends of what a layout file can hold (as a damaged or hostile
// file may) goes through every export and the checks: each ends with its files or a clear refusal,
// never a crash. Under scripts/sanitize.sh the same run shows any overflow on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "cli/board_file.h"
#include "cli/cli_runner.h"

namespace tf {
namespace {

void ExtremeBoard(TPlatine& b) {
  b.SizeX = std::numeric_limits<int32_t>::max();
  b.SizeY = std::numeric_limits<int32_t>::max();
  b.GroundPlaneLayers[kC2 - 1] = 1;
  const float far = 2.1e9f, farNeg = -2.1e9f;
  auto track = NewTrack(std::numeric_limits<int32_t>::max(), kC2);
  track->Points = {{0, 0}, {far, farNeg}};
  track->Clearance = std::numeric_limits<int32_t>::max();
  b.Objects.push_back(std::move(track));
  b.Objects.push_back(NewPad({far, farNeg}, kC2, kShapeOctagon, 3e9f, 1e9f));
  b.Objects.back()->Via = 1;
  b.Objects.push_back(NewSmdPad({std::numeric_limits<int32_t>::max() - 10, std::numeric_limits<int32_t>::min() + 10},
                                std::numeric_limits<int32_t>::max(), kC2, 100));
  b.Objects.push_back(NewCircle({-2000000000, 2000000000}, std::numeric_limits<int32_t>::max(), 0, kO));
  auto zone = NewZone(80, kC2);
  zone->Points = {{farNeg, farNeg}, {far, farNeg}, {far, far}};
  b.Objects.push_back(std::move(zone));
}

TEST(ExtremeCoordinates, EveryExportAndCheckEndsCleanly) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "tf_extreme_coordinates";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string board = test::SaveBoardProject(dir / "extreme.tfl", ExtremeBoard);
  const std::string q = "'" + board + "'";
  const std::string out = "'" + (dir / "out").string() + "'";
  for (const std::string& args :
       {"export gerber " + q + " --all --outline --punch -o " + out, "export gerber " + q + " --all --x2 -o " + out,
        "export drill " + q + " -o " + out + ".drl", "export milling " + q + " --layer C2 -o " + out + ".plt",
        "export outline " + q + " -o " + out + "_outline.plt", "drc " + q, "net " + q, "info " + q, "dump " + q}) {
    const test::CliRun r = test::RunCli(args);
    // 0: written; 1: findings or a refusal with a message; a signal or a crash gives more.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1 || r.exitCode == 2) << args << "\n" << r.out;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tf

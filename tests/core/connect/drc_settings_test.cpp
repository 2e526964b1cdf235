// The check's switches and limits in the settings file, section "DRC".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "edit/drc_settings.h"

namespace tf {
namespace {

TEST(DrcSettings, KeysMapToTheirLimitsBothWays) {
  std::string path = (std::filesystem::temp_directory_path() / "tf_drc_settings.ini").string();
  // Only five keys are written; every other limit must come back at its DrcLimits default, which
  // is where expected starts.
  std::ofstream(path) << "[DRC]\nKupfer=0\nWKupfer=25\nWBohrMax=700\nLSFremd=0\nWBestMin=12\n";
  IniFile ini(path);
  DrcLimits l = LoadDrcLimits(ini);
  DrcLimits expected;
  expected.Kupfer = false;
  expected.WKupfer = 25;
  expected.WBohrMax = 700;
  expected.LSFremd = false;
  expected.WBestMin = 12;
  EXPECT_EQ(l, expected);
  EXPECT_EQ(LoadDrcLimits(IniFile(path + ".missing")), DrcLimits{}) << "defaults without a file";

  l.HoleOnSMD = false;
  l.WRingMin = 33;
  // SaveDrcLimits writes into the same IniFile object, so reading ini afterwards sees the saved
  // values, and loading them gives l back.
  ASSERT_TRUE(SaveDrcLimits(ini, l));
  EXPECT_EQ(ini.ReadInteger("DRC", "WRingMin", 0), 33);
  EXPECT_FALSE(ini.ReadBool("DRC", "HoleOnSMD", true));
  EXPECT_EQ(LoadDrcLimits(ini), l);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace tf

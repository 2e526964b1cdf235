/*
 * Tests reading and writing the program settings file: defaults on a first start, written values
 * reading back, the fallback for a missing macro folder, the end rules of the popup value lists,
 * and failure on a path that cannot be written. Each test gets a TempDir named from the run's
 * random seed and the test name. The folder is removed before and after the test and holds the
 * settings file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_settings.h"

namespace tf::app {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("tf_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing the folder first clears anything an aborted earlier run left under the same name.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string Ini() const { return (path / "TFORGE50.INI").string(); }
};

TEST(AppSettings, FirstStartWithoutFileGivesTheDefaults) {
  TempDir dir;
  IniFile ini(dir.Ini());
  const AppSettings s = ReadAppSettings(ini, dir.path.string());
  EXPECT_TRUE(s.window.WindowMax);
  EXPECT_EQ(s.window.WindowX, 10);
  EXPECT_EQ(s.window.WindowW, 600);
  EXPECT_EQ(s.window.WindowH, 400);
  EXPECT_TRUE(s.options.Kurzhilfe);
  EXPECT_TRUE(s.options.AutoSave);  // work is kept in backups from the first start
  EXPECT_EQ(s.options.AutoSaveTime, 300000);
  EXPECT_EQ(s.options.Undo, 50);
  EXPECT_EQ(FormatHotkeys(s.options.Hotkeys), "ZLPSRFNTCAXMVO");
  EXPECT_EQ(s.sizes.Track, 80);
  EXPECT_EQ(s.sizes.Circle1, 180);
  EXPECT_EQ(s.sizes.Circle2, 60);
  EXPECT_EQ(s.sizes.SMDX, 90);
  EXPECT_EQ(s.sizes.SMDY, 180);
  EXPECT_DOUBLE_EQ(s.options.RotWinkel, 45.0);
  EXPECT_DOUBLE_EQ(s.options.UserRotWinkel, 22.5);
  EXPECT_EQ(s.folders.Layout, dir.path.string() + "/");
  EXPECT_EQ(s.folders.Makro, dir.path.string() + "/Makros/");
  EXPECT_FALSE(fs::exists(dir.Ini())) << "reading never creates the file";
}

TEST(AppSettings, WrittenValuesReadBack) {
  TempDir dir;
  AppSettings s;
  s.window.WindowMax = false;
  s.window.WindowX = 33;
  s.window.WindowW = 1024;
  s.options.AutoSave = true;
  s.options.AutoSaveTime = 120000;
  s.options.Hotkeys = ParseHotkeys("Z_PSRFNTCAXMVO");
  // MmToHundredths(0.254) rounds to 25, which both the raw file value and the read-back value must
  // show.
  s.sizes.Track = MmToHundredths(0.254);
  s.options.RotWinkel = 30.0;
  s.options.MIL = true;
  s.panels.MakroBreite = 250;
  s.folders.Layout = "/boards/";
  s.folders.Makro = dir.path.string();  // exists, so it is kept
  s.history.files[0] = "/boards/never.tfl";  // history is written on its own, not at close
  {
    IniFile ini(dir.Ini());
    ASSERT_TRUE(WriteAppSettings(ini, s));
  }
  IniFile ini(dir.Ini());
  EXPECT_EQ(ini.ReadString("Optionen", "Hotkeys", ""), "Z_PSRFNTCAXMVO");
  // The rotation angle is stored in tenths of a degree, so 30.0 is written as 300.
  EXPECT_EQ(ini.ReadInteger("Optionen", "RotWinkel", 0), 300);
  EXPECT_EQ(ini.ReadInteger("Settings", "Track", 0), 25);  // round(0.254 x 100)
  // Reading with a program folder that does not exist shows that the folders come from the file
  // and not from the defaults.
  const AppSettings r = ReadAppSettings(ini, "/nowhere");
  EXPECT_FALSE(r.window.WindowMax);
  EXPECT_EQ(r.window.WindowX, 33);
  EXPECT_EQ(r.window.WindowW, 1024);
  EXPECT_TRUE(r.options.AutoSave);
  EXPECT_EQ(r.options.AutoSaveTime, 120000);
  // The '_' in the written hotkey string reads back as a '\0' entry in that slot.
  EXPECT_EQ(r.options.Hotkeys[1], '\0');
  EXPECT_EQ(r.sizes.Track, 25);
  EXPECT_DOUBLE_EQ(r.options.RotWinkel, 30.0);
  EXPECT_TRUE(r.options.MIL);
  EXPECT_EQ(r.folders.Layout, "/boards/");
  EXPECT_EQ(r.folders.Makro, dir.path.string());
  EXPECT_EQ(r.history.files[0], "");
  EXPECT_EQ(r.panels.MakroBreite, 176) << "panel keys wait for the deferred start";
  AppSettings deferred = r;
  ReadDeferredSettings(ini, deferred);
  EXPECT_EQ(deferred.panels.MakroBreite, 250);
}

TEST(AppSettings, MissingMacroFolderFallsBackToDefault) {
  TempDir dir;
  {
    std::ofstream f(dir.Ini());
    // The named folder does not exist, so reading must ignore it and use the Makros folder under
    // the program folder.
    f << "[Ordner]\nMakro=/no/such/folder\n";
  }
  IniFile ini(dir.Ini());
  EXPECT_EQ(ReadAppSettings(ini, dir.path.string()).folders.Makro, dir.path.string() + "/Makros/");
}

TEST(AppSettings, ValueListsFollowTheirEndRules) {
  TempDir dir;
  {
    std::ofstream f(dir.Ini());
    // For L_POPUP, 40 is kept, -5 is skipped and 100 is kept. LA_POPUP stops at S1=0, so S2 is
    // never read. R_POPUP holds only T8, and the grid list is expected to hold just that value.
    f << "[L_POPUP]\nT0=40\nT1=-5\nT2=100\n[LA_POPUP]\nS0=1800060\nS1=0\nS2=1500050\n[R_POPUP]\nT8=500000\n";
  }
  IniFile ini(dir.Ini());
  AppSettings s = ReadAppSettings(ini, dir.path.string());
  EXPECT_EQ(s.trackWidths, (std::vector<int32_t>{40, 100}));  // negatives skipped, end at a missing key
  EXPECT_EQ(s.padSizes, (std::vector<int32_t>{1800060}));     // ends at the first value <= 0
  EXPECT_EQ(s.gridSteps, (std::vector<int32_t>{500000}));
  // Writing back numbers the track widths without gaps: 100 moves from T2 to T1 and T2 is no
  // longer written.
  ASSERT_TRUE(WriteAppSettings(ini, s));
  IniFile back(dir.Ini());
  EXPECT_EQ(back.ReadInteger("L_POPUP", "T1", 0), 100);
  EXPECT_FALSE(back.ValueExists("L_POPUP", "T2"));
  EXPECT_EQ(back.ReadInteger("R_POPUP", "T8", 0), 500000);
}

TEST(AppSettings, UnwritableFileReportsFailure) {
  // The folder cannot exist or be created under /proc, so the write must report false.
  IniFile ini("/proc/no-such-dir/TFORGE50.INI");
  EXPECT_FALSE(WriteAppSettings(ini, AppSettings{}));
}

}  // namespace
}  // namespace tf::app

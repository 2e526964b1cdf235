/*
 * Checks the typed settings groups built on IniFile. Each group's Save writes its fields under
 * fixed section and key names, and Load reads them back. Load falls back to the default for a
 * missing file, a missing key or a value out of range. Angles are stored as tenths of a degree,
 * and hotkeys as a string with one character per tool. Folder settings take the program folder as
 * an extra argument, used for the defaults and when a stored macro folder no longer exists.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/settings.h"
#include "settings_test_util.h"

using namespace tf;

namespace {

class SettingsTest : public test::SettingsFolder {};

// Every key of the file with the value its default is written as.
struct KeyDefault {
  const char* section;
  const char* key;
  const char* value;
};
// The values are the text as stored, so scaled fields show their stored form: RotWinkel 450 is 45
// degrees in tenths, and UserRotWinkel 225 is 22.5.
const KeyDefault kDefaults[] = {
    {"Window", "WindowMax", "1"},         {"Window", "WindowX", "10"},          {"Window", "WindowY", "10"},
    {"Window", "WindowW", "600"},         {"Window", "WindowH", "400"},         {"Optionen", "Kurzhilfe", "1"},
    {"Optionen", "AutoSave", "0"},        {"Optionen", "AutoSaveTime", "300000"}, {"Optionen", "Farbschema", "0"},
    {"Optionen", "PlatinenZoom", "1"},    {"Optionen", "Undo", "50"},           {"Optionen", "Imax_CU", "35"},
    {"Optionen", "Imax_DT", "20"},        {"Optionen", "BohrungenWeiss", "0"},  {"Optionen", "Fadenkreuz", "1"},
    {"Optionen", "AutoSpiegeln", "1"},    {"Optionen", "VirtuelleKnoten", "1"}, {"Optionen", "SchrifthoeheBegrenzen", "0"},
    {"Optionen", "StrgZumFangen", "1"},   {"Optionen", "HPGLSonderFaktor", "0"}, {"Optionen", "AutoMasseDunkel", "1"},
    {"Optionen", "CAM_Nullpunkt", "0"},   {"Optionen", "AutoUpdate", "0"},      {"Optionen", "Hotkeys", "ZLPSRFNTCAXMVO"},
    {"Optionen", "Transparent", "0"},     {"Optionen", "RasterMarkierung", "4"}, {"Optionen", "RasterSichtbar", "1"},
    {"Optionen", "RotWinkel", "450"},     {"Optionen", "UserRotWinkel", "225"}, {"Optionen", "MIL", "0"},
    {"Optionen", "MakroBreite", "176"},   {"Optionen", "MakroHoehe", "164"},    {"Optionen", "Makro", "0"},
    {"Optionen", "DRC", "0"},             {"Optionen", "Eigenschaften", "0"},   {"Optionen", "ExportBitmapDPI", "300"},
    {"Settings", "Track", "80"},          {"Settings", "Circle1", "180"},       {"Settings", "Circle2", "60"},
    {"Settings", "SMDX", "90"},           {"Settings", "SMDY", "180"},          {"Ordner", "MakroOrdner", ""},
    {"History", "D1", ""},                {"History", "D4", ""},                {"DRC", "Kupfer", "1"},
    {"DRC", "Bohrungen", "1"},            {"DRC", "BohrMin", "1"},              {"DRC", "BohrMax", "1"},
    {"DRC", "TrackMin", "1"},             {"DRC", "RingMin", "1"},              {"DRC", "BestMin", "1"},
    {"DRC", "SilkOnPad", "1"},            {"DRC", "HoleOnSMD", "1"},            {"DRC", "PadOhneLS", "1"},
    {"DRC", "LSFremd", "1"},              {"DRC", "WKupfer", "15"},             {"DRC", "WBohrungen", "50"},
    {"DRC", "WBohrMin", "30"},            {"DRC", "WBohrMax", "800"},           {"DRC", "WTrackMin", "20"},
    {"DRC", "WRingMin", "20"},            {"DRC", "WBestMin", "15"},            {"Drucken", "K1", "0"},
    {"Drucken", "K2", "0"},               {"Drucken", "B1", "255"},             {"Drucken", "B2", "255"},
    {"Drucken", "I1", "8421376"},         {"Drucken", "I2", "8388736"},         {"Drucken", "U", "65280"},
    {"Drucken", "LS1", "0"},              {"Drucken", "LS2", "0"},              {"Drucken", "BP1", "0"},
    {"Drucken", "LS_LA", "30"},           {"Drucken", "LS_SMD", "10"},          {"Drucken", "LS_Sonstige", "1"},
    {"Drucken", "BP_Height", "100"},      {"Drucken", "Gitter", "1"},           {"Drucken", "Infozeile", "1"},
    {"Excellon", "M71", "0"},             {"Excellon", "G90", "0"},             {"Excellon", "Kommentare", "0"},
};

// The program folder feeds the folder defaults, whose stored form is checked after the table loop.
void SaveAll(IniFile& ini, const std::string& programFolder) {
  ASSERT_TRUE(WindowSettings{}.Save(ini));
  ASSERT_TRUE(OptionSettings{}.Save(ini));
  ASSERT_TRUE(PanelSettings{}.Save(ini));
  ASSERT_TRUE(SaveExportBitmapDpi(ini, 300));
  ASSERT_TRUE(DefaultSizes{}.Save(ini));
  ASSERT_TRUE(FolderSettings::Defaults(programFolder).Save(ini));
  ASSERT_TRUE(HistorySettings{}.Save(ini));
  ASSERT_TRUE(DrcSettings{}.Save(ini));
  ASSERT_TRUE(PrintSettings{}.Save(ini));
  ASSERT_TRUE(ExcellonSettings{}.Save(ini));
}

}  // namespace

TEST_F(SettingsTest, DefaultsAreWrittenUnderTheirKeys) {
  IniFile ini(Path(kSettingsFileName));
  SaveAll(ini, dir_);
  for (const KeyDefault& k : kDefaults)
    EXPECT_EQ(ini.ReadString(k.section, k.key, "<missing>"), k.value) << k.section << "/" << k.key;
  // Layout defaults to the program folder itself, and Makro to its Makros subfolder.
  EXPECT_EQ(ini.ReadString("Ordner", "Layout", ""), dir_);
  EXPECT_EQ(ini.ReadString("Ordner", "Makro", ""), dir_ + "Makros/");
}

TEST_F(SettingsTest, MissingFileGivesEveryDefault) {
  IniFile ini(Path("absent.ini"));
  WindowSettings w;
  // Fields are changed before Load, so the comparison proves that Load overwrote them with
  // defaults rather than leaving them as they were.
  w.WindowMax = false;
  w.Load(ini);
  EXPECT_EQ(w, WindowSettings{});
  OptionSettings o;
  o.Undo = 3;
  o.Load(ini);
  EXPECT_EQ(o, OptionSettings{});
  EXPECT_DOUBLE_EQ(o.RotWinkel, 45.0);
  EXPECT_DOUBLE_EQ(o.UserRotWinkel, 22.5);
  EXPECT_EQ(FormatHotkeys(o.Hotkeys), "ZLPSRFNTCAXMVO");
  PrintSettings p;
  p.Load(ini);
  EXPECT_EQ(p, PrintSettings{});
  EXPECT_EQ(p.I2, 0x800080);
  DrcSettings d;
  d.WBohrMax = 1;
  d.Load(ini);
  EXPECT_EQ(d, DrcSettings{});
  EXPECT_EQ(LoadExportBitmapDpi(ini), 300);
  EXPECT_FALSE(std::filesystem::exists(Path("absent.ini")));  // reading never creates it
}

TEST_F(SettingsTest, EverySectionRoundTrips) {
  IniFile ini(Path(kSettingsFileName));
  // Non-default values, including a negative window position, so no field can pass just by
  // matching its default.
  WindowSettings w{false, -20, 30, 1024, 768};
  OptionSettings o;
  o.Kurzhilfe = false;
  o.AutoSave = true;
  o.AutoSaveTime = 60000;
  o.Farbschema = 2;
  o.PlatinenZoom = false;
  o.Undo = 9;
  o.Imax_CU = 70;
  o.Imax_DT = 10;
  o.BohrungenWeiss = true;
  o.Fadenkreuz = false;
  o.AutoSpiegeln = false;
  o.VirtuelleKnoten = false;
  o.SchrifthoeheBegrenzen = true;
  o.StrgZumFangen = false;
  o.HPGLSonderFaktor = true;
  o.AutoMasseDunkel = false;
  o.CAM_Nullpunkt = true;
  o.AutoUpdate = true;
  // An underscore in the string stands for a tool with no key.
  o.Hotkeys = ParseHotkeys("ABCDEFGHIJKL_N");
  o.Transparent = true;
  o.RasterMarkierung = 10;
  o.RasterSichtbar = false;
  o.RotWinkel = 30;
  o.UserRotWinkel = 7.5;
  o.MIL = true;
  PanelSettings pa{200, 100, true, true, true, "Sockel/DIL"};
  DefaultSizes s{40, 200, 80, 120, 60};
  FolderSettings f{"/a/", "/b/", "/c/", "/d/", "/e/", dir_};
  // An empty entry between others must keep its place.
  HistorySettings h{{"/x/1.tfl", "/x/2.tfl", "", "/x/4.tfl"}};
  DrcSettings d;
  d.Kupfer = false;
  d.LSFremd = false;
  d.WKupfer = 25;
  d.WBestMin = 11;
  PrintSettings p;
  p.K1 = 0x123456;
  // A negative value in the print section must survive the round trip too.
  p.U = -1;
  p.Gitter = false;
  p.BP_Height = 250;
  ExcellonSettings e{true, false, true};

  ASSERT_TRUE(w.Save(ini) && o.Save(ini) && pa.Save(ini) && s.Save(ini) && f.Save(ini) && h.Save(ini) &&
              d.Save(ini) && p.Save(ini) && e.Save(ini) && SaveExportBitmapDpi(ini, 600));

  IniFile again(Path(kSettingsFileName));
  WindowSettings w2;
  OptionSettings o2;
  PanelSettings pa2;
  DefaultSizes s2;
  FolderSettings f2;
  HistorySettings h2;
  DrcSettings d2;
  PrintSettings p2;
  ExcellonSettings e2;
  w2.Load(again);
  o2.Load(again);
  pa2.Load(again);
  s2.Load(again);
  // Passing another program folder shows that the stored folders are kept rather than rebuilt from
  // it.
  f2.Load(again, "/prog/");
  h2.Load(again);
  d2.Load(again);
  p2.Load(again);
  e2.Load(again);
  EXPECT_EQ(w2, w);
  EXPECT_EQ(o2, o);
  EXPECT_EQ(pa2, pa);
  EXPECT_EQ(s2, s);
  EXPECT_EQ(f2, f);
  EXPECT_EQ(h2, h);
  EXPECT_EQ(d2, d);
  EXPECT_EQ(p2, p);
  EXPECT_EQ(e2, e);
  EXPECT_EQ(LoadExportBitmapDpi(again), 600);
  EXPECT_EQ(again.ReadInteger("Optionen", "RotWinkel", 0), 300);  // 30 degrees in tenths
  EXPECT_EQ(again.ReadString("Optionen", "Hotkeys", ""), "ABCDEFGHIJKL_N");
}

TEST_F(SettingsTest, ValuesAsStoredAndOutOfRange) {
  // Each value here is either stored scaled or outside the range the loader accepts.
  WriteText("s.ini",
            "[Window]\nWindowMax=1\nWindowX=500\n"
            "[Optionen]\nRotWinkel=450\nUserRotWinkel=15\nHotkeys=Z_P\nRasterMarkierung=3\nFarbschema=7\n"
            "Undo=-2\nAutoSaveTime=0\n");
  IniFile ini(Path("s.ini"));
  WindowSettings w;
  w.Load(ini);
  EXPECT_EQ(w.WindowX, 10);  // maximized: the bounds are not read
  OptionSettings o;
  o.Load(ini);
  EXPECT_DOUBLE_EQ(o.RotWinkel, 45.0);
  // 15 tenths give 1.5 degrees.
  EXPECT_DOUBLE_EQ(o.UserRotWinkel, 1.5);
  EXPECT_EQ(o.Hotkeys[0], 'Z');
  EXPECT_EQ(o.Hotkeys[1], 0);  // the track tool has no hotkey
  EXPECT_EQ(o.Hotkeys[2], 'P');
  EXPECT_EQ(o.Hotkeys[3], 0);  // beyond a short value: no key
  // FormatHotkeys writes '_' for each tool without a key, giving 14 characters here, as for the
  // defaults.
  EXPECT_EQ(FormatHotkeys(o.Hotkeys), "Z_P___________");
  // 3, 7, -2 and 0 are each refused, and each of these fields keeps its default.
  EXPECT_EQ(o.RasterMarkierung, 4);
  EXPECT_EQ(o.Farbschema, 0);
  EXPECT_EQ(o.Undo, 50);
  EXPECT_EQ(o.AutoSaveTime, 300000);
  // 0.25 degrees is 2.5 tenths and 0.75 is 7.5, which round to 2 and 8. 0.125 mm is 12.5
  // hundredths, which rounds to 12.
  EXPECT_EQ(AngleToTenths(0.25), 2);  // halves go to the even neighbour
  EXPECT_EQ(AngleToTenths(0.75), 8);
  EXPECT_EQ(MmToHundredths(0.125), 12);
}

TEST_F(SettingsTest, MacroFolderFallsBackWhenItDoesNotExist) {
  IniFile ini(Path("m.ini"));
  FolderSettings f;
  // The file has no keys yet, so every folder comes from the program folder.
  f.Load(ini, dir_);
  EXPECT_EQ(f, FolderSettings::Defaults(dir_));
  ASSERT_TRUE(ini.WriteString("Ordner", "Makro", dir_ + "gone/"));
  ASSERT_TRUE(ini.WriteString("Ordner", "Layout", ""));  // empty: the last folder of the file dialog
  // The stored macro folder does not exist, so it is rebuilt from the program folder, with a slash
  // added after /opt/tf.
  f.Load(ini, "/opt/tf");
  EXPECT_EQ(f.Makro, "/opt/tf/Makros/");
  EXPECT_EQ(f.Layout, "");
  std::filesystem::create_directory(Path("lib"));
  // A folder that exists is kept exactly as stored, with no trailing slash added.
  ASSERT_TRUE(ini.WriteString("Ordner", "Makro", Path("lib")));
  f.Load(ini, "/opt/tf");
  EXPECT_EQ(f.Makro, Path("lib"));
}

/*
 * Checks how the settings folder is chosen and how the companion files in it are read and written.
 * ResolveConfigLocation uses the program folder when it is writable, otherwise a traceforge folder
 * under the XDG path or the home folder, and the returned ConfigLocation builds every companion
 * file name from that folder. The language comes from the dialog's choice, then the language file,
 * then the locale. Colour schemes are a fixed-size binary file and custom colours a keyed text
 * file, and the readers of both must cope with missing or damaged files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/settings_companion.h"
#include "settings_test_util.h"

using namespace tf;

namespace {
class CompanionTest : public test::SettingsFolder {};
}  // namespace

// An unwritable program folder falls back to the XDG value only when it is an absolute path. A
// trailing slash on it is not doubled, and null, empty or relative values all fall back to
// home/.config.
TEST(ConfigLocationRule, ProgramFolderWhenWritableElseXdg) {
  struct Case {
    bool writable;
    const char* xdg;
    const char* home;
    const char* want;
  };
  const Case cases[] = {
      {true, "/x", "/home/u", "/opt/tf/"},
      {false, "/x/cfg", "/home/u", "/x/cfg/traceforge/"},
      {false, "/x/cfg/", "/home/u", "/x/cfg/traceforge/"},
      {false, nullptr, "/home/u", "/home/u/.config/traceforge/"},
      {false, "", "/home/u", "/home/u/.config/traceforge/"},
      {false, "relative", "/home/u", "/home/u/.config/traceforge/"},
  };
  for (const Case& c : cases) {
    ConfigLocation loc = ResolveConfigLocation("/opt/tf", c.writable, c.xdg, c.home);
    EXPECT_EQ(loc.folder, c.want);
    // programFolder always gets a trailing slash, whichever folder wins.
    EXPECT_EQ(loc.programFolder, "/opt/tf/");
    EXPECT_EQ(loc.SettingsFile(), std::string(c.want) + "TFORGE50.INI");
  }
  ConfigLocation loc = ResolveConfigLocation("/opt/tf", false, "/x", "/h");
  EXPECT_EQ(loc.UserSchemeFile(2), "/x/traceforge/C_USER2.DAT");
  EXPECT_EQ(loc.CustomColoursFile(), "/x/traceforge/COLORS.DAT");
}

TEST_F(CompanionTest, ResolvesAgainstTheRealFolderAndFindsTheLanguageFile) {
  // The one-argument form checks the real folder, and a scratch folder is writable, so the program
  // folder is used.
  ConfigLocation loc = ResolveConfigLocation(dir_);
  EXPECT_EQ(loc.folder, dir_);  // a scratch folder is writable
  EXPECT_EQ(loc.LanguageFile(), dir_ + "SPRACHE.INI");

  // Installed language file in a read-only program folder, a user's own in the config folder.
  std::filesystem::create_directories(Path("cfg/traceforge"));
  loc = ResolveConfigLocation(dir_ + "prog", false, Path("cfg").c_str(), nullptr);
  // With no user copy yet, the installed file in the program folder is found.
  EXPECT_EQ(loc.LanguageFile(), dir_ + "prog/SPRACHE.INI");
  WriteText("cfg/traceforge/SPRACHE.INI", "[Sprache]\nSprache=2\n");
  // Once a copy exists in the config folder, it takes precedence.
  EXPECT_EQ(loc.LanguageFile(), dir_ + "cfg/traceforge/SPRACHE.INI");
  std::filesystem::remove_all(Path("cfg"));
  // EnsureFolder recreates the config folder after it has been removed.
  EXPECT_TRUE(loc.EnsureFolder());
  EXPECT_TRUE(std::filesystem::is_directory(Path("cfg/traceforge")));
}

TEST_F(CompanionTest, LanguageFile) {
  EXPECT_EQ(ReadLanguageFile(Path("SPRACHE.INI")), std::nullopt);
  struct Case {
    const char* text;
    int want;
  };
  // Section and key match in any case. A missing key or a non-number gives 0. Out-of-range numbers
  // do not pass through: 257 gives 1 and 7 gives 0.
  const Case cases[] = {{"[Sprache]\nSprache=2\n", 2}, {"[sprache]\nSPRACHE=1\n", 1}, {"[Sprache]\n", 0},
                        {"[Sprache]\nSprache=x\n", 0}, {"[Sprache]\nSprache=257\n", 1}, {"[Sprache]\nSprache=7\n", 0}};
  for (const Case& c : cases) {
    WriteText("SPRACHE.INI", c.text);
    EXPECT_EQ(ReadLanguageFile(Path("SPRACHE.INI")), c.want) << c.text;
  }
}

// The options dialog's choice wins, then the language file, then the system locale.
TEST_F(CompanionTest, LanguageOfTheRun) {
  // Only the language code before '_' or '.' counts, in any case. It must be exactly zh or fr, so
  // fry_NL and zhx fall to the default 1, as do C and an empty locale.
  const std::pair<const char*, int> locales[] = {{"zh_CN", 0}, {"zh_TW.UTF-8", 0}, {"ZH", 0}, {"fr_FR", 2},
                                                 {"fr_CA.UTF-8", 2}, {"fr", 2}, {"en_US", 1}, {"de_DE", 1},
                                                 {"C", 1}, {"", 1}, {"fry_NL", 1}, {"zhx", 1}};
  for (const auto& [locale, want] : locales) EXPECT_EQ(LanguageOfLocale(locale), want) << locale;
  EXPECT_EQ(ChooseLanguage(std::nullopt, std::nullopt, "fr_FR"), 2) << "no file: the system locale";
  EXPECT_EQ(ChooseLanguage(std::nullopt, 0, "fr_FR"), 0) << "the file before the locale";
  EXPECT_EQ(ChooseLanguage(1, 0, "fr_FR"), 1) << "the dialog's choice before the file";
  EXPECT_EQ(ChooseLanguage(7, std::nullopt, "zh_CN"), 0) << "a choice out of range does not count";
}

TEST_F(CompanionTest, UserSchemeFileIsTwelveLittleEndianColours) {
  SchemeColours c{};
  // For i = 0 the value is 0x00010203, stored low byte first as 03 02 01 00; c[11] = -1 gives four
  // FF bytes at offset 44.
  for (int i = 0; i < 12; ++i) c[size_t(i)] = 0x00010203 * (i + 1);
  c[11] = -1;
  ASSERT_TRUE(WriteUserSchemeFile(Path("C_USER1.DAT"), c));
  const std::string bytes = ReadText("C_USER1.DAT");
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x02\x01\x00", 4));
  EXPECT_EQ(bytes.substr(44, 4), std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(ReadUserSchemeFile(Path("C_USER1.DAT")), c);

  // At 47 bytes the file is one byte short of 12 colours, so it is refused like a missing file.
  WriteText("C_USER2.DAT", std::string(47, '\0'));
  EXPECT_EQ(ReadUserSchemeFile(Path("C_USER2.DAT")), std::nullopt);
  EXPECT_EQ(ReadUserSchemeFile(Path("C_USER3.DAT")), std::nullopt);

  SchemeColours neg;
  neg.fill(-5);
  SanitizeUserScheme(neg);
  // Sanitizing turns negative entries to 0 except indices 6 to 8, which keep -5.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(neg[size_t(i)], i >= 6 && i <= 8 ? -5 : 0) << i;
}

TEST_F(CompanionTest, CustomColoursRoundTripAndToleratePoorLines) {
  CustomColours c{};
  c[0] = 0x0000FF;
  c[5] = 0x808000;
  c[15] = 0;
  ASSERT_TRUE(WriteCustomColours(Path("COLORS.DAT"), c));
  // An unset entry such as ColorB is written as FFFFFFFF, and set entries as six hex digits.
  EXPECT_EQ(ReadText("COLORS.DAT").substr(0, 30), "ColorA=0000FF\nColorB=FFFFFFFF\n");
  EXPECT_EQ(ReadCustomColours(Path("COLORS.DAT")), c);

  // Unreadable lines are skipped without spoiling the rest. Keys match in any case (colorc is
  // index 2), while xyz and a value wider than six hex digits leave their entry unset.
  WriteText("COLORS.DAT", "garbage\ncolorc=00ff00\nColorD=xyz\nColorE=1000000\n=\n");
  CustomColours r = ReadCustomColours(Path("COLORS.DAT"));
  EXPECT_EQ(r[2], 0x00FF00u);
  EXPECT_FALSE(r[3].has_value());
  EXPECT_FALSE(r[4].has_value());
  // A missing file gives all entries unset.
  EXPECT_EQ(ReadCustomColours(Path("none.dat")), CustomColours{});
}

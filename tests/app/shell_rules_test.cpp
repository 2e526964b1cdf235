/*
 * These tests pin down the window's plain helper rules, with no widgets involved. They cover
 * joining command-line words, the title, recognising backup paths, captions of the recent-file
 * menu and the stored hotkey string of the tools.
 */
#include <gtest/gtest.h>

#include "app/shell_rules.h"

namespace tf::app {
namespace {

TEST(ShellRules, CommandLineJoinsParametersWithOneBlank) {
  EXPECT_EQ(JoinCommandLine({}), "");
  // A path that the shell split at its blank is put back together with exactly one space.
  EXPECT_EQ(JoinCommandLine({"/home/me/My", "board.tfl"}), "/home/me/My board.tfl");
  EXPECT_EQ(JoinCommandLine({"a", "b", "c"}), "a b c");
}

TEST(ShellRules, TitleNamesTheOpenFile) {
  EXPECT_EQ(WindowTitle(""), "Traceforge 5.0");
  EXPECT_EQ(WindowTitle("/tmp/x.tfl"), "Traceforge 5.0 - [/tmp/x.tfl]");
}

TEST(ShellRules, BackupPaths) {
  EXPECT_TRUE(IsBackupPath("x.Bak"));
  EXPECT_FALSE(IsBackupPath("x.bak/y.tfl"));
}

TEST(ShellRules, RecentCaptionShowsTheFileNameOnly) {
  EXPECT_EQ(RecentCaption(1, "/home/me/boards/amp.tfl"), "&1 amp.tfl");
  EXPECT_EQ(RecentCaption(4, "amp.tfl"), "&4 amp.tfl");
  // A one-character recent entry is hidden, and a two-character one is shown.
  EXPECT_FALSE(RecentEntryVisible("x"));
  EXPECT_TRUE(RecentEntryVisible("xy"));
}

TEST(ShellRules, UnderscoreHotkeyNeverMatchesAndIsWrittenBack) {
  // The '_' at index 1 is parsed to '\0', so no key maps to that tool. Searching for '_' or for a
  // letter that is not in the string gives -1, and formatting writes '_' back so the string is
  // saved unchanged.
  auto keys = ParseHotkeys("Z_PSRFNTCAXMVO");
  EXPECT_EQ(keys[1], '\0');
  EXPECT_EQ(HotkeyIndex(keys, '_'), -1);
  EXPECT_EQ(HotkeyIndex(keys, 'L'), -1);
  EXPECT_EQ(HotkeyIndex(keys, 'P'), 2);
  EXPECT_EQ(FormatHotkeys(keys), "Z_PSRFNTCAXMVO");
  // A short stored string leaves the remaining tools without a key.
  auto shortKeys = ParseHotkeys("ZL");
  // Every tool not covered by the stored string is padded with '_', giving a string of 14
  // characters.
  EXPECT_EQ(FormatHotkeys(shortKeys), "ZL____________");
  EXPECT_EQ(HotkeyIndex(shortKeys, '\0'), -1);
}

}  // namespace
}  // namespace tf::app

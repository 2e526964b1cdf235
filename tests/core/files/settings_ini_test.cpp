/*
 * Checks the INI reader and writer. Section and key names match regardless of case, the first
 * section of a name wins, and integers are parsed strictly in decimal or hex. A write changes the
 * file on disk at once and leaves every other line as it was. Each fixture test works on files in
 * its own scratch folder. An IniFile is built over a path and read or written directly, so a
 * second IniFile on the same path sees the changes. A missing file or an unreadable value falls
 * back to the caller's default.
 */
#include <gtest/gtest.h>

#include "files/settings_ini.h"
#include "settings_test_util.h"

using namespace tf;

namespace {
class IniFileTest : public test::SettingsFolder {};
}  // namespace

TEST_F(IniFileTest, NamesCompareWithoutCaseAndFirstOccurrenceCounts) {
  // Lines end in CR LF here. Blanks around a key and its value are dropped. A line before any
  // section, or a line without '=', holds no value. A key or section name that repeats later in
  // the file is not seen.
  WriteText("a.ini",
            "; comment\r\n"
            "orphan=1\r\n"
            "[Optionen]\r\n"
            "  AutoSave = 1  \r\n"
            "Hotkeys=\"  QW \"\r\n"
            "noequals\r\n"
            "AUTOSAVE=0\r\n"
            "[other]\r\n"
            "AutoSave=7\r\n"
            "[OPTIONEN]\r\n"
            "Undo=12\r\n");
  IniFile ini(Path("a.ini"));
  EXPECT_EQ(ini.ReadInteger("optionen", "autosave", -1), 1);
  EXPECT_EQ(ini.ReadInteger("OTHER", "AutoSave", -1), 7);
  EXPECT_EQ(ini.ReadString("Optionen", "Hotkeys", ""), "  QW ");  // quotes keep the blanks
  EXPECT_EQ(ini.ReadInteger("Optionen", "Undo", -1), -1);         // only the first [Optionen] is read
  // orphan sits before the first section header, so it belongs to no section.
  EXPECT_EQ(ini.ReadInteger("Optionen", "orphan", -1), -1);
  EXPECT_TRUE(ini.SectionExists("optionEN"));
  // AUTOSAVE appears twice; the read of autosave above already shows that the first one, 1, wins.
  EXPECT_TRUE(ini.ValueExists("Optionen", "AUTOSAVE"));
  EXPECT_FALSE(ini.ValueExists("Optionen", "noequals"));
}

TEST_F(IniFileTest, DefaultsForMissingAndUnreadableValues) {
  IniFile missing(Path("none.ini"));
  EXPECT_EQ(missing.ReadInteger("S", "K", 42), 42);
  EXPECT_EQ(missing.ReadString("S", "K", "dflt"), "dflt");
  EXPECT_TRUE(missing.ReadBool("S", "K", true));

  // Each key tests one parse rule. 12abc has trailing junk, 99999999999 is beyond int32, $1F is
  // hex for 31 and yes is no integer, so only neg, hex, two and zero are read.
  WriteText("b.ini", "[S]\nbad=12abc\nbig=99999999999\nempty=\nneg=-17\nhex=$1F\ntwo=2\nzero=0\nword=yes\n");
  IniFile ini(Path("b.ini"));
  EXPECT_EQ(ini.ReadInteger("S", "bad", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "big", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "empty", 5), 5);
  EXPECT_EQ(ini.ReadString("S", "empty", "x"), "");  // present but empty is a value for strings
  EXPECT_EQ(ini.ReadInteger("S", "neg", 5), -17);
  EXPECT_EQ(ini.ReadInteger("S", "hex", 5), 31);
  EXPECT_TRUE(ini.ReadBool("S", "two", false));  // any non-zero integer
  EXPECT_FALSE(ini.ReadBool("S", "zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "word", true));  // unreadable: the default
  EXPECT_FALSE(ini.ReadBool("S", "word", false));
}

TEST(IniInteger, Parse) {
  struct Case {
    const char* s;
    std::optional<int32_t> want;
  };
  // Hex takes all 32 bits, so $FFFFFFFF wraps to -1, while decimal 2147483648, one past INT32_MAX,
  // is refused. A lone sign, a bare 0x, a fraction or an inner blank gives no value, but
  // surrounding blanks are trimmed.
  const Case cases[] = {{"0", 0},          {" 17 ", 17},     {"+5", 5},         {"-2147483648", INT32_MIN},
                        {"2147483647", INT32_MAX},           {"2147483648", std::nullopt},
                        {"0x10", 16},      {"$FFFFFFFF", -1}, {"$808000", 0x808000}, {"1.5", std::nullopt},
                        {"", std::nullopt}, {"-", std::nullopt}, {"0x", std::nullopt}, {"1 2", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseIniInteger(c.s), c.want) << "'" << c.s << "'";
}

TEST_F(IniFileTest, WritesGoStraightToTheFileAndKeepTheRest) {
  // The comment, the blank line and the other section must come back byte for byte. A replaced key
  // takes its name as spelled in the write call, which is why windowx is lower case in the
  // expected text.
  WriteText("c.ini", "; keep me\n[Window]\nWindowX=1\n\n[Optionen]\nUndo=3\n");
  IniFile ini(Path("c.ini"));
  ASSERT_TRUE(ini.WriteInteger("window", "windowx", 25));  // replaced in place
  ASSERT_TRUE(ini.WriteBool("Window", "WindowMax", true));  // new key at the end of its section
  ASSERT_TRUE(ini.WriteString("History", "D1", "/home/u/board.tfl"));  // new section at the end
  EXPECT_EQ(ReadText("c.ini"),
            "; keep me\n[Window]\nwindowx=25\nWindowMax=1\n\n[Optionen]\nUndo=3\n\n[History]\nD1=/home/u/board.tfl\n");
  // Another reader of the same file sees the values at once.
  EXPECT_EQ(IniFile(Path("c.ini")).ReadInteger("WINDOW", "WindowX", 0), 25);

  // Writing to a file that does not exist yet creates it with only the new section.
  IniFile fresh(Path("new.ini"));
  ASSERT_TRUE(fresh.WriteBool("S", "B", false));
  EXPECT_EQ(ReadText("new.ini"), "[S]\nB=0\n");
  // The parent folders are not created, so the write fails and returns false.
  IniFile nowhere(Path("no/such/folder/x.ini"));
  EXPECT_FALSE(nowhere.WriteInteger("S", "K", 1));
}

TEST_F(IniFileTest, StringValuesSurviveAWrite) {
  IniFile ini(Path("d.ini"));
  // Each value has blanks, quotes, '=' or brackets that a plain line would lose or misread.
  // WriteString must store it so that ReadString gives it back unchanged. The last value is
  // multi-byte UTF-8.
  for (std::string v : {"plain", "  leading and trailing  ", "\"quoted\"", "'single'", "a=b=c", "[not a section]",
                        "", "Gr\xC3\xBC\xC3\x9F" "e"}) {
    ASSERT_TRUE(ini.WriteString("S", "K", v));
    EXPECT_EQ(ini.ReadString("S", "K", "?"), v);
  }
  // A line break cannot live in one INI line. CR and LF each become a blank, and the key stays a
  // single entry.
  ASSERT_TRUE(ini.WriteString("S", "K", "two\r\nlines"));
  EXPECT_EQ(ini.ReadString("S", "K", "?"), "two  lines");
  EXPECT_EQ(ini.ReadSectionValues("S").size(), 1u);
  // A value in Windows-1252 (from an older file) is read as such.
  WriteText("e.ini", "[Ordner]\nLayout=C:\\Gr\xFC\xDF" "e\\\n");
  // The file holds single bytes that are not valid UTF-8, and ReadString returns them converted to
  // UTF-8.
  EXPECT_EQ(IniFile(Path("e.ini")).ReadString("Ordner", "Layout", ""), "C:\\Gr\xC3\xBC\xC3\x9F" "e\\");
}

TEST_F(IniFileTest, EraseSection) {
  // [b] and [B] are one name, so erasing B must drop both sections and their lines.
  WriteText("f.ini", "[A]\nx=1\n[b]\ny=2\n[B]\nz=3\n[C]\nw=4\n");
  IniFile ini(Path("f.ini"));
  ASSERT_TRUE(ini.EraseSection("B"));
  EXPECT_FALSE(ini.SectionExists("b"));
  EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
  EXPECT_EQ(ini.ReadInteger("C", "w", 0), 4);
  EXPECT_EQ(ReadText("f.ini"), "[A]\nx=1\n[C]\nw=4\n");
  // Erasing a section that is absent, or one in an absent file, counts as success.
  EXPECT_TRUE(ini.EraseSection("missing"));
  EXPECT_TRUE(IniFile(Path("absent.ini")).EraseSection("A"));
  // Key names match without case here too: X removes x.
  ASSERT_TRUE(ini.DeleteKey("A", "X"));
  EXPECT_FALSE(ini.ValueExists("A", "x"));
}

/*
 * Tests the colour scheme store: a scheme file holds 48 bytes, 12 four-byte colours, read by
 * LoadUserScheme and written by SaveUserScheme in a fixture folder unique to the process.
 * LoadColorSchemes gathers the user schemes and picks the current one, and the helpers derive the
 * via colour, look up layer colours and convert to and from QColor.
 */
#include "view/color_scheme.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "util/byte_io.h"

namespace tf {
namespace {

class SchemeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test runs out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("tf_scheme_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(int number, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir_ / UserSchemeFileName(number), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::filesystem::path dir_;
};

TEST_F(SchemeFiles, ReadReplacesNegativeColoursExceptInLayerEntries) {
  std::vector<uint8_t> bytes(48, 0);
  PutU32(bytes.data() + 0 * 4, 0xFFFFFFFF);   // background: negative -> black
  PutU32(bytes.data() + 2 * 4, 0x123456);     // C1
  PutU32(bytes.data() + 6 * 4, 0x80000005);   // I1: taken as read
  PutU32(bytes.data() + 10 * 4, 0x80000001);  // connections: negative -> black
  Write(1, bytes);
  // Entries with the top bit set read as negative and become 0, except in layer entries such as I1
  // at index 6.
  ColorScheme s = LoadUserScheme(dir_.string(), 1);
  EXPECT_EQ(s[0], 0u);
  EXPECT_EQ(s[2], 0x123456u);
  EXPECT_EQ(s[6], 0x80000005u);
  EXPECT_EQ(s[10], 0u);
}

TEST_F(SchemeFiles, MissingOrMalformedFilesGiveTheDefault) {
  EXPECT_EQ(LoadUserScheme(dir_.string(), 2), DefaultColorScheme());
  // Only exactly 48 bytes are accepted: 47 and 49 both give the default.
  Write(3, std::vector<uint8_t>(47, 0x11));
  EXPECT_EQ(LoadUserScheme(dir_.string(), 3), DefaultColorScheme());
  Write(3, std::vector<uint8_t>(49, 0x11));
  EXPECT_EQ(LoadUserScheme(dir_.string(), 3), DefaultColorScheme());
}

TEST_F(SchemeFiles, SaveAndLoadAll) {
  ColorScheme s = DefaultColorScheme();
  s[0] = 0xFFFFFF;
  s[4] = 0x00FF00;
  ASSERT_TRUE(SaveUserScheme(dir_.string(), 2, s));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "C_USER2.DAT"), 48u);
  ColorSchemes all = LoadColorSchemes(dir_.string(), 2);
  EXPECT_EQ(all.Current(), s);
  EXPECT_EQ(all.schemes[0], DefaultColorScheme());
  EXPECT_EQ(all.schemes[1], DefaultColorScheme());
  // 7 is not accepted as the current scheme, so current falls back to 0.
  EXPECT_EQ(LoadColorSchemes(dir_.string(), 7).current, 0);
  // Saving does not create missing folders.
  EXPECT_FALSE(SaveUserScheme((dir_ / "missing" / "deeper").string(), 1, s));
}

TEST(ColorScheme, ViaColourAndLayerEntries) {
  ColorScheme s = DefaultColorScheme();
  EXPECT_EQ(ViaColor(s), Bgr(18, 127, 150));
  s[2] = 0xFFFFFF;
  s[4] = 0xFFFFFF;
  EXPECT_EQ(ViaColor(s), 0xFFFFFFu);  // capped at 255 per channel
  // LayerColor reads entry layer + 1, and layers 0 and 9 give 0.
  EXPECT_EQ(LayerColor(s, 3), s[4]);
  EXPECT_EQ(LayerColor(s, 7), s[8]);
  EXPECT_EQ(LayerColor(s, 0), 0u);
  EXPECT_EQ(LayerColor(s, 9), 0u);
  // The scheme's low byte is red, and QColor's blue ends up in the third byte.
  EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201u);
}

}  // namespace
}  // namespace tf

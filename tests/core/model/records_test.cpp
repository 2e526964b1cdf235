// Byte layout of the persistent object head and of the board record.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <functional>
#include <vector>

#include "model/objekt.h"
#include "model/projekt.h"

using namespace tf;

namespace {

// One head field: a setter that changes it, plus the bytes expected at its offset. An empty byte
// list means the head must stay all zero.
struct HeadField {
  const char* name;
  size_t offset;
  std::function<void(TObjekt&)> set;
  std::vector<uint8_t> bytes;  // expected at offset; every other byte must stay zero
};

class HeadLayout : public ::testing::TestWithParam<HeadField> {};

TEST_P(HeadLayout, FieldLandsAtItsOffsetAndNowhereElse) {
  const HeadField& f = GetParam();
  TObjekt o;
  f.set(o);
  std::array<uint8_t, kHeadSize> head;
  // Pre-filling with 0xEE means any byte WriteHead skips fails the zero check, so every head byte
  // must be written.
  head.fill(0xEE);
  WriteHead(o, head.data());
  for (size_t i = 0; i < kHeadSize; ++i) {
    bool inField = i >= f.offset && i < f.offset + f.bytes.size();
    uint8_t want = inField ? f.bytes[i - f.offset] : 0;
    EXPECT_EQ(head[i], want) << f.name << " byte " << i;
  }
  TObjekt back;
  // Reading the head back and writing it again must give identical bytes. For pointer and working
  // fields, this shows their contents neither reach the head nor come back from it.
  ReadHead(head.data(), back);
  std::array<uint8_t, kHeadSize> again;
  WriteHead(back, again.data());
  EXPECT_EQ(head, again) << f.name;
}

// The offsets show the head packed without padding (1, 5, 9, 13, 17, 21...). Fields holding lists
// write zero where their pointer sits. Bytes 60 and 61 belong to no entry and must stay zero.
INSTANTIATE_TEST_SUITE_P(
    Offsets, HeadLayout,
    ::testing::Values(
        HeadField{"Kind", 0, [](TObjekt& o) { o.Kind = 8; }, {8}},
        HeadField{"Pos.x", 1, [](TObjekt& o) { o.Pos.x = 1.0f; }, {0x00, 0x00, 0x80, 0x3F}},
        HeadField{"Pos.y", 5, [](TObjekt& o) { o.Pos.y = -2.0f; }, {0x00, 0x00, 0x00, 0xC0}},
        HeadField{"Size1", 9, [](TObjekt& o) { o.Size1 = 0.5f; }, {0x00, 0x00, 0x00, 0x3F}},
        HeadField{"Size2", 13, [](TObjekt& o) { o.Size2 = 100.0f; }, {0x00, 0x00, 0xC8, 0x42}},
        HeadField{"Width", 17, [](TObjekt& o) { o.Width = -2; }, {0xFE, 0xFF, 0xFF, 0xFF}},
        HeadField{"Selected", 21, [](TObjekt& o) { o.Selected = 1; }, {1}},
        HeadField{"Layer", 22, [](TObjekt& o) { o.Layer = 7; }, {7}},
        HeadField{"Shape", 23, [](TObjekt& o) { o.Shape = 9; }, {9}},
        HeadField{"Points pointer", 24, [](TObjekt& o) { o.Points = {{1, 2}, {3, 4}}; }, {}},
        HeadField{"LegacyGroup", 28, [](TObjekt& o) { o.LegacyGroup = 0x1234; }, {0x34, 0x12}},
        HeadField{"FloodMark", 30, [](TObjekt& o) { o.FloodMark = 3; }, {3}},
        HeadField{"Spokes", 31, [](TObjekt& o) { o.Spokes = 0x01020355; }, {0x55, 0x03, 0x02, 0x01}},
        HeadField{"Groups pointer", 35, [](TObjekt& o) { o.Groups = {4, 5}; }, {}},
        HeadField{"reserved 39", 39, [](TObjekt& o) { o.Reserved39 = 0xA5; }, {0xA5}},
        HeadField{"Filled", 40, [](TObjekt& o) { o.Filled = 1; }, {1}},
        HeadField{"Clearance", 41, [](TObjekt& o) { o.Clearance = 40; }, {40, 0, 0, 0}},
        HeadField{"ConnectionList pointer", 45, [](TObjekt& o) { o.ConnectionList = {&o}; }, {}},
        HeadField{"Autorouted", 49, [](TObjekt& o) { o.Autorouted = 1; }, {1}},
        HeadField{"Option1", 50, [](TObjekt& o) { o.Option1 = 1; }, {1}},
        HeadField{"Option2", 51, [](TObjekt& o) { o.Option2 = 1; }, {1}},
        HeadField{"KeepOut", 52, [](TObjekt& o) { o.KeepOut = 1; }, {1}},
        HeadField{"Param", 53, [](TObjekt& o) { o.Param = 359; }, {0x67, 0x01, 0, 0}},
        HeadField{"Via", 57, [](TObjekt& o) { o.Via = 1; }, {1}},
        HeadField{"SolderMask", 58, [](TObjekt& o) { o.SolderMask = 1; }, {1}},
        HeadField{"Slot", 59, [](TObjekt& o) { o.Slot = 1; }, {1}},
        HeadField{"ThermalTag", 62, [](TObjekt& o) { o.ThermalTag = kThermalTag; }, {0x15, 0xCD, 0x5B, 0x07}},
        HeadField{"working fields", 0,
                  [](TObjekt& o) {
                    // None of these fields is part of the head, so the expected head is all zero.
                    o.Text = "abc";
                    o.Name = "n";
                    o.Ghost = 1;
                    o.CopyMark = 1;
                    o.FromPad = &o;
                    o.PartnerIndex = 9;
                  },
                  {}}),
    [](const ::testing::TestParamInfo<HeadField>& info) {
      // The test name keeps only the alphanumeric characters of the field name, for example
      // "Pos.x" becomes "Posx" and "reserved 39" becomes "reserved39".
      std::string n;
      for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
      return n;
    });

TEST(BoardRecord, DefaultsAtTheirOffsets) {
  BoardSettings s;
  std::array<uint8_t, kBoardRecordSize> r;
  r.fill(0xEE);
  WriteBoardRecord(s, r.data());
  // Value-initialised to zero, so every byte not set below must be written as zero.
  std::array<uint8_t, kBoardRecordSize> want{};
  auto i32 = [&](size_t at, int32_t v) {
    // Little-endian: 600 is 0x258, giving 0x58, 0x02, 0, 0.
    for (int k = 0; k < 4; ++k) want[at + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
  };
  i32(4, 16000);
  i32(8, 10000);
  // Two 8-byte fields sit back to back at offsets 19 and 27.
  const uint8_t grid[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x5F, 0x40};  // 127.0
  const uint8_t zoom[8] = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F};  // 0.1
  for (size_t k = 0; k < 8; ++k) {
    want[19 + k] = grid[k];
    want[27 + k] = zoom[k];
  }
  i32(43, 3);
  // Seven one-byte flags at 47 to 53, all set by default. The round trip test maps them to
  // LayerVisible.
  for (size_t k = 0; k < 7; ++k) want[47 + k] = 1;
  i32(458, 600);
  i32(462, 600);
  i32(482, 0x00FF00);
  i32(486, 0x00FF00);
  for (size_t i = 0; i < kBoardRecordSize; ++i) EXPECT_EQ(r[i], want[i]) << "byte " << i;
}

TEST(BoardRecord, EveryFieldRoundTripsAtItsOffset) {
  BoardSettings s;
  s.SizeX = 12345;
  s.SizeY = 23456;
  s.GroundPlaneLayers = {1, 0, 1, 0, 0, 0, 1};
  s.GridStep = 63.5;
  s.Zoom = 0.25;
  s.ScrollX = -7;
  s.ScrollY = 9;
  s.ActiveLayer = 5;
  s.LayerVisible = {0, 1, 0, 1, 0, 1, 0};
  s.Template1On = 1;
  s.Template2On = 1;
  s.Template1File = "C:\\a\\top.bmp";
  s.Template2File = "bottom é.bmp";
  s.Template1Dpi = 300;
  s.Template2Dpi = 1200;
  s.Template1OffsetX = -3000;
  s.Template2OffsetX = 3000;
  s.Template1OffsetY = -1;
  s.Template2OffsetY = 1;
  s.Template1Color = 0x123456;
  s.Template2Color = 0x654321;
  s.OriginX = 1000;
  s.OriginY = -2000;
  s.InnerLayers = 1;
  std::array<uint8_t, kBoardRecordSize> r;
  WriteBoardRecord(s, r.data());
  EXPECT_EQ(r[0] | r[1] | r[2] | r[3], 0);  // the list pointer is never written
  // GroundPlaneLayers takes one byte per layer from offset 12 to 18, so {1, 0, 1, 0, 0, 0, 1}
  // shows at 12, 13 and 18.
  EXPECT_EQ(r[12], 1);
  EXPECT_EQ(r[13], 0);
  EXPECT_EQ(r[18], 1);
  EXPECT_EQ(r[43], 5);
  EXPECT_EQ(r[47], 0);
  EXPECT_EQ(r[48], 1);
  EXPECT_EQ(r[54], 1);
  // Template1File is stored as a length byte at 56 followed by its characters. "C:\a\top.bmp" has
  // 12 characters. The second path's length byte sits 201 bytes later, at 257.
  EXPECT_EQ(r[56], 12);
  EXPECT_EQ(r[57], 'C');
  EXPECT_EQ(r[257], 12);        // "bottom é.bmp" is 12 characters in Windows-1252
  EXPECT_EQ(r[257 + 8], 0xE9);  // é
  EXPECT_EQ(r[466], 0x48);      // -3000 = 0xFFFFF448
  EXPECT_EQ(r[469], 0xFF);
  // 1000 is 0x3E8, so the low byte is 0xE8.
  EXPECT_EQ(r[490], 0xE8);  // 1000
  EXPECT_EQ(r[498], 1);
  BoardSettings back;
  ReadBoardRecord(r.data(), back);
  // The whole settings struct compares equal after the round trip, so every field set above is
  // both written and read.
  EXPECT_EQ(back, s);
}

TEST(BoardRecord, LongTemplatePathIsCutTo200Characters) {
  BoardSettings s;
  s.Template1File = std::string(250, 'x');
  std::array<uint8_t, kBoardRecordSize> r;
  WriteBoardRecord(s, r.data());
  // The length byte is capped at 200, the room between offsets 57 and 257.
  EXPECT_EQ(r[56], 200);
  // Template2File is empty by default, so a zero here shows the 50 extra characters did not spill
  // into it.
  EXPECT_EQ(r[257], 0);  // the next field is untouched
  BoardSettings back;
  ReadBoardRecord(r.data(), back);
  EXPECT_EQ(back.Template1File, std::string(200, 'x'));
}

}  // namespace

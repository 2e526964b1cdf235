// The version-5 layout file: a file assembled field by field is read with every field right; the
// writer's bytes, modes and limits; read errors leave the project untouched.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "files/file_io.h"
#include "files/layout_file.h"
#include "fixture_bytes.h"
#include "model/geometry.h"

namespace tf {
namespace {

using test::Bytes;
using test::Head;

// Board record with a distinct value in every field.
void WriteRecord(Bytes& b, int32_t sizeX, int32_t sizeY) {
  // The record is 499 bytes: 12 of word and size, 7 ground-plane bytes, 28 of view settings, 7
  // visibility bytes, 2 template switches, two 201-byte file names, 32 of template values and 9 of
  // origin and inner layers.
  b.u32(0x12345678).i32(sizeX).i32(sizeY);
  // Ground-plane bytes alternate 0, 1 so each index is distinguishable.
  for (int i = 0; i < 7; ++i) b.u8(uint8_t(i % 2));
  // Grid step 63.5, zoom 0.25, scroll -7 and 9, active layer 5.
  b.f64(63.5).f64(0.25).i32(-7).i32(9).i32(5);
  // Every layer visible except index 3.
  for (int i = 0; i < 7; ++i) b.u8(uint8_t(i != 3));
  b.u8(1).u8(0).shortStr("top.bmp", 200).shortStr("bottom.bmp", 200);
  b.i32(300).i32(1200).i32(-100).i32(200).i32(-300).i32(400).i32(0x0000FF).i32(0xFF0000);
  // The version-5 origin is stored as-is; the read test expects exactly 12345, unlike the scaled
  // version-4 origin.
  b.i32(12345).i32(-67890).u8(1);
}

std::vector<uint8_t> HandMadeFile() {
  Bytes b;
  // Version 5 with two boards.
  b.header(5).i32(2);
  // Board 1.
  b.shortStr("Main", 30);
  WriteRecord(b, 20000, 15000);
  b.i32(6);
  Head pad;
  // selected = 1 checks that reading clears the selection.
  pad.kind = 2; pad.x = 1000; pad.y = -1000; pad.size1 = 90; pad.size2 = 30; pad.selected = 1; pad.layer = 1;
  pad.shape = 1; pad.spokes = 0x0F; pad.clearance = 40; pad.option1 = 1; pad.param = 70; pad.via = 1;
  pad.solderMask = 1; pad.thermalTag = 123456789; pad.reserved39 = 7;
  pad.write(b);
  // Each object block is followed by text length, name and groups: here no text, name "P1" and the
  // two groups 3 and 5.
  b.i32(0).i32(2).str("P1").i32(2).i32(3).i32(5);
  // Two points follow the groups.
  b.i32(2).f32(910).f32(-1000).f32(1090).f32(-1000);
  Head smd;
  smd.kind = 8; smd.x = 2000; smd.y = -2000; smd.size1 = 100; smd.size2 = 50; smd.layer = 3; smd.spokes = 3;
  smd.param = 5; smd.option1 = 1; smd.solderMask = 1;  // thermal tag missing: fields repaired
  smd.write(b);
  // No text, name or groups.
  b.i32(0).i32(0).i32(0);
  b.i32(4).f32(1950).f32(-1975).f32(2050).f32(-1975).f32(2050).f32(-2025).f32(1950).f32(-2025);
  Head track;
  track.kind = 6; track.width = 25; track.layer = 3; track.autorouted = 1; track.clearance = 30;
  track.write(b);
  // No text, name or groups; three points, the middle one fractional so the 32-bit floats are
  // checked.
  b.i32(0).i32(0).i32(0).i32(3).f32(1000).f32(-1000).f32(1500.5f).f32(-1500).f32(2000).f32(-2000);
  Head text;
  text.kind = 7; text.x = 500; text.y = -500; text.size1 = 200; text.size2 = 1; text.width = 2; text.layer = 2;
  text.option2 = 1; text.param = 90;
  text.write(b);
  // A three-byte text in a one-byte encoding, which reads back as UTF-8 with the middle byte
  // becoming two; no name, one group 9.
  b.i32(3).str("A\xE9z").i32(0).i32(1).i32(9);
  Head stroke;
  stroke.kind = 6; stroke.width = 20; stroke.layer = 2;
  // Stroke count 1 precedes the stroke record.
  b.i32(1);
  stroke.write(b);
  b.i32(2).f32(500).f32(-500).f32(600).f32(-400);
  Head zone;
  zone.kind = 4; zone.width = 10; zone.layer = 7; zone.option1 = 1; zone.param = 33; zone.keepOut = 1;
  zone.write(b);
  b.i32(0).i32(0).i32(0).i32(3).f32(0).f32(0).f32(100).f32(0).f32(100).f32(-100);
  Head circle;
  circle.kind = 5; circle.x = 3000; circle.y = -3000; circle.size1 = 60; circle.size2 = 40; circle.width = 270;
  circle.spokes = 90; circle.filled = 1; circle.layer = 2;
  circle.write(b);
  // The circle has no text, name or groups and no point block.
  b.i32(0).i32(0).i32(0);
  // Connections: the pad to the SMD pad; the SMD pad to the pad twice.
  b.i32(1).i32(1);
  // The connection section lists only the two pads; the SMD pad's count 2 names index 0 twice.
  b.i32(2).i32(0).i32(0);
  // Autorouter links of the track: from the pad, to none.
  b.i32(0).i32(-1);
  // Board 2: a name of exactly 30 characters, no objects.
  b.shortStr("abcdefghijklmnopqrstuvwxyz0123", 30);
  WriteRecord(b, 5000, 4000);
  b.i32(0);
  // Tail.
  b.i32(1).shortStr("Title", 100).shortStr("Author", 100).shortStr("Firma \xDC", 100);
  // Comment length 12 covers the CR LF pair.
  b.i32(12).str("line1\r\nline2");
  return b.data;
}

TEST(LayoutV5, HandMadeFileIsReadFieldByField) {
  TProjekt p;
  LayoutReadResult res = ReadLayoutBytes(HandMadeFile(), p, ReadMode::kOpen);
  ASSERT_TRUE(res.ok) << Tr(res.error, kLangEn);
  EXPECT_EQ(res.version, 5);
  EXPECT_TRUE(res.copperNotice.empty());
  EXPECT_EQ(res.legacyFontTexts, 0);
  ASSERT_EQ(p.boards.size(), 2u);
  // The shown index comes from the tail.
  EXPECT_EQ(p.shown, 1);
  EXPECT_FALSE(p.modified);
  EXPECT_EQ(p.boards[0].Name(), "Main");
  // The tab name is the board name plus one trailing space.
  EXPECT_EQ(p.boards[0].tabName, "Main ");
  EXPECT_EQ(p.boards[1].Name(), "abcdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(p.info.title, "Title");
  EXPECT_EQ(p.info.author, "Author");
  EXPECT_EQ(p.info.company, "Firma \xC3\x9C");  // U+00DC in UTF-8
  EXPECT_EQ(p.info.comment, "line1\r\nline2");

  const TPlatine& r = p.boards[0].rec;
  EXPECT_EQ(r.SizeX, 20000);
  EXPECT_EQ(r.SizeY, 15000);
  EXPECT_EQ(r.GroundPlaneLayers, (std::array<uint8_t, 7>{0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(r.GridStep, 63.5);
  EXPECT_EQ(r.Zoom, 0.25);
  EXPECT_EQ(r.ScrollX, -7);
  EXPECT_EQ(r.ScrollY, 9);
  EXPECT_EQ(r.ActiveLayer, 5);
  EXPECT_EQ(r.LayerVisible, (std::array<uint8_t, 7>{1, 1, 1, 0, 1, 1, 1}));
  EXPECT_EQ(r.Template1On, 1);
  EXPECT_EQ(r.Template2On, 0);
  EXPECT_EQ(r.Template1File, "top.bmp");
  EXPECT_EQ(r.Template2File, "bottom.bmp");
  EXPECT_EQ(r.Template1Dpi, 300);
  EXPECT_EQ(r.Template2Dpi, 1200);
  EXPECT_EQ(r.Template1OffsetX, -100);
  EXPECT_EQ(r.Template2OffsetX, 200);
  EXPECT_EQ(r.Template1OffsetY, -300);
  EXPECT_EQ(r.Template2OffsetY, 400);
  EXPECT_EQ(r.Template1Color, 0x0000FF);
  EXPECT_EQ(r.Template2Color, 0xFF0000);
  EXPECT_EQ(r.OriginX, 12345);
  EXPECT_EQ(r.OriginY, -67890);
  EXPECT_EQ(r.InnerLayers, 1);
  // The shown board's working settings are its record.
  EXPECT_EQ(p.working, static_cast<const BoardSettings&>(p.boards[1].rec));

  ASSERT_EQ(r.Objects.size(), 6u);
  const TObjekt& pad = *r.Objects[0];
  const TObjekt& smd = *r.Objects[1];
  const TObjekt& track = *r.Objects[2];
  const TObjekt& text = *r.Objects[3];
  const TObjekt& zone = *r.Objects[4];
  const TObjekt& circle = *r.Objects[5];
  EXPECT_EQ(pad.Kind, kPad);
  EXPECT_EQ(pad.Pos, (TFloatPoint{1000, -1000}));
  EXPECT_EQ(pad.Size1, 90);
  EXPECT_EQ(pad.Size2, 30);
  EXPECT_EQ(pad.Selected, 0);  // never selected after reading
  EXPECT_EQ(pad.Layer, kC1);
  EXPECT_EQ(pad.Shape, kShapeRound);
  EXPECT_EQ(pad.Spokes, 0x0F);
  EXPECT_EQ(pad.Reserved39, 7);
  EXPECT_EQ(pad.Clearance, 40);
  EXPECT_EQ(pad.Option1, 1);
  EXPECT_EQ(pad.Param, 70);
  EXPECT_EQ(pad.Via, 1);
  EXPECT_EQ(pad.SolderMask, 1);
  EXPECT_EQ(pad.Name, "P1");
  EXPECT_EQ(pad.Groups, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(pad.Points, (std::vector<TFloatPoint>{{910, -1000}, {1090, -1000}}));
  EXPECT_EQ(pad.ConnectionList, (std::vector<TObjekt*>{r.Objects[1].get()}));

  EXPECT_EQ(smd.Kind, kSmdPad);
  EXPECT_EQ(smd.Points.size(), 4u);
  EXPECT_EQ(smd.ConnectionList, (std::vector<TObjekt*>{r.Objects[0].get(), r.Objects[0].get()}));
  EXPECT_EQ(smd.ThermalTag, kThermalTag);  // repaired thermal fields
  // The repair also resets Param 5 to 100, Spokes 3 to 85 and Option1 to 0.
  EXPECT_EQ(smd.Param, 100);
  EXPECT_EQ(smd.Spokes, 85);
  EXPECT_EQ(smd.Option1, 0);

  EXPECT_EQ(track.Kind, kTrack);
  EXPECT_EQ(track.Width, 25);
  EXPECT_EQ(track.Clearance, 30);
  EXPECT_EQ(track.Autorouted, 1);
  EXPECT_EQ(track.Points[1], (TFloatPoint{1500.5f, -1500}));
  EXPECT_EQ(track.FromPad, r.Objects[0].get());
  // A link index of -1 reads as no pad.
  EXPECT_EQ(track.ToPad, nullptr);

  EXPECT_EQ(text.Kind, kText);
  EXPECT_EQ(text.Text, "A\xC3\xA9z");
  EXPECT_EQ(text.Groups, (std::vector<int32_t>{9}));
  EXPECT_EQ(text.Option2, 1);
  EXPECT_EQ(text.Param, 90);
  ASSERT_EQ(text.Strokes.size(), 1u);
  EXPECT_EQ(text.Strokes[0]->Width, 20);
  EXPECT_EQ(text.Strokes[0]->Points, (std::vector<TFloatPoint>{{500, -500}, {600, -400}}));

  EXPECT_EQ(zone.Kind, kZone);
  EXPECT_EQ(zone.Option1, 1);
  EXPECT_EQ(zone.Param, 33);
  EXPECT_EQ(zone.KeepOut, 1);
  // The zone reads back closed.
  EXPECT_EQ(zone.Closed, 1);
  EXPECT_EQ(zone.Points.size(), 3u);

  EXPECT_EQ(circle.Kind, kCircle);
  EXPECT_EQ(circle.Spokes, 90);
  EXPECT_EQ(circle.Width, 270);
  EXPECT_EQ(circle.Filled, 1);
}

TEST(LayoutV5, EmptyProjectIs853Bytes) {
  TProjekt p;
  NewProject(p, nullptr);
  std::vector<uint8_t> bytes = LayoutToBytes(p, false);
  // 853 = 4 header + 4 board count + 31 name + 499 record + 4 object count + 4 shown index + 3 x
  // 101 information strings + 4 comment length.
  ASSERT_EQ(bytes.size(), 853u);
  // The first four bytes are the little-endian word 0xFFAA3305 that the version check accepts.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<uint8_t>{0x05, 0x33, 0xAA, 0xFF}));
  p.info.comment = "a\nb";  // line breaks are stored as CR LF
  bytes = LayoutToBytes(p, false);
  // The single newline becomes CR LF, adding 4 bytes of comment in all.
  EXPECT_EQ(bytes.size(), 853u + 4);
  EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "a\r\nb");
}

// A project with every kind of link, several boards and project information.
void FillProject(TProjekt& p) {
  NewProject(p, nullptr);
  ObjectList& l = p.Objects();
  // Pads a, b and the SMD pad c carry two-way connections, and the track links a to b.
  auto a = NewPad({1000, -1000}, kC1, kShapeOctagon, 90, 30);
  auto b = NewPad({3000, -1000}, kC2, kShapeRectV, 80, 25);
  auto c = NewSmdPad({5000, -2000}, 120, kC1, 60);
  a->ConnectionList = {b.get(), c.get()};
  b->ConnectionList = {a.get()};
  c->ConnectionList = {a.get()};
  a->Name = "R1.1";
  auto t = NewTrack(30, kC1);
  AddPoint(*t, {1000, -1000});
  AddPoint(*t, {3000.25f, -1000.75f});
  t->Autorouted = 1;
  t->FromPad = a.get();
  t->ToPad = b.get();
  AddGroup(*t, 1);
  AddGroup(*a, 1);
  auto z = NewZone(12, kC2);
  AddPoint(*z, {100, -100});
  AddPoint(*z, {900, -100});
  AddPoint(*z, {900, -900});
  auto circle = NewCircle({2000, -5000}, 100, 80, kS1);
  l.push_back(std::move(a));
  l.push_back(std::move(b));
  l.push_back(std::move(c));
  l.push_back(std::move(t));
  l.push_back(std::move(z));
  l.push_back(std::move(circle));
  // AddBoard makes the new board the one edited, so the following pad and working settings belong
  // to it.
  AddBoard(p, "Second \xC3\xA9");
  auto pad = NewPad({500, -500}, kC2, kShapeRound, 60, 20);
  p.Objects().push_back(std::move(pad));
  p.working.GridStep = 50.8;
  p.working.OriginX = 2500;
  p.info = {"Title", "Me", "Us", "one\r\ntwo"};
  // Showing board 0 must store the working settings into board 1's record, which the round-trip
  // test checks.
  ShowBoard(p, 0);
}

TEST(LayoutV5, SavedReadAndSavedAgainIsByteIdentical) {
  TProjekt p;
  FillProject(p);
  std::vector<uint8_t> first = LayoutToBytes(p, false);
  TProjekt q;
  ASSERT_TRUE(ReadLayoutBytes(first, q, ReadMode::kOpen).ok);
  // Byte-identical output shows that reading and writing lose and reorder nothing.
  EXPECT_EQ(LayoutToBytes(q, false), first);
  // Links come back to the same objects.
  const ObjectList& l = q.boards[0].rec.Objects;
  EXPECT_EQ(l[0]->ConnectionList, (std::vector<TObjekt*>{l[1].get(), l[2].get()}));
  EXPECT_EQ(l[3]->FromPad, l[0].get());
  EXPECT_EQ(l[3]->ToPad, l[1].get());
  EXPECT_EQ(q.boards[1].rec.OriginX, 2500);
  EXPECT_EQ(q.boards[1].rec.GridStep, 50.8);  // settings of the board shown while editing
  EXPECT_EQ(q.boards[1].Name(), "Second \xC3\xA9");
}

TEST(LayoutV5, FilesOnDiskRoundTripAndTheRecentList) {
  TProjekt p;
  FillProject(p);
  p.modified = true;
  auto dir = std::filesystem::temp_directory_path() / "tf_layout_v5_disk";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "board.tfl").string();
  // A successful write clears the modified flag.
  ASSERT_TRUE(WriteLayout(p, path, false).ok);
  EXPECT_FALSE(p.modified);
  TProjekt q;
  LayoutReadResult res = ReadLayout(path, q, ReadMode::kOpen);
  ASSERT_TRUE(res.ok);
  std::vector<uint8_t> onDisk;
  ASSERT_TRUE(ReadWholeFile(path, onDisk));
  // The bytes on disk equal what the read project writes again.
  EXPECT_EQ(LayoutToBytes(q, false), onDisk);
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  std::filesystem::remove_all(dir);
}

TEST(LayoutV5, NormalSaveDropsObjectsOutsideTheBoardBackupKeepsThem) {
  for (bool backup : {false, true}) {
    TProjekt p;
    NewProject(p, nullptr);
    auto inside = NewTrack(20, kC1);
    AddPoint(*inside, {-100, -100});  // crosses the left edge: kept
    AddPoint(*inside, {100, -100});
    auto outside = NewTrack(20, kC1);
    AddPoint(*outside, {-500, -100});
    AddPoint(*outside, {-300, -100});
    auto broken = NewTrack(20, kC1);
    AddPoint(*broken, {100, -100});  // one point: dropped by validation
    p.Objects().push_back(std::move(inside));
    p.Objects().push_back(std::move(outside));
    p.Objects().push_back(std::move(broken));
    p.modified = true;
    TProjekt q;
    ASSERT_TRUE(ReadLayoutBytes(LayoutToBytes(p, backup), q, ReadMode::kOpen).ok);
    // A normal save removes from the project itself both the object outside the board and the
    // one-point track, leaving 1; a backup leaves all 3 in place.
    EXPECT_EQ(p.Objects().size(), backup ? 3u : 1u) << "backup " << backup;
    EXPECT_EQ(q.Objects().size(), backup ? 2u : 1u) << "backup " << backup;  // reading validates
  }
}

TEST(LayoutV5, LongNamesAreCutSoTheFileReadsBack) {
  TProjekt p;
  NewProject(p, nullptr);
  p.boards[0].tabName = std::string(40, 'x') + " ";
  auto t = NewTrack(20, kC1);
  AddPoint(*t, {100, -100});
  AddPoint(*t, {200, -100});
  t->Name = std::string(300, 'n');
  t->Text = std::string(257, 't');
  p.Objects().push_back(std::move(t));
  p.info.title = std::string(150, 'T');
  p.info.comment = std::string(2000, 'c');
  TProjekt q;
  LayoutReadResult res = ReadLayoutBytes(LayoutToBytes(p, false), q, ReadMode::kOpen);
  ASSERT_TRUE(res.ok) << Tr(res.error, kLangEn);
  // The 40 x's plus trailing space are cut to the 30-character limit.
  EXPECT_EQ(q.boards[0].Name(), std::string(30, 'x'));
  EXPECT_EQ(q.Objects()[0]->Name, std::string(256, 'n'));
  EXPECT_EQ(q.Objects()[0]->Text, std::string(256, 't'));
  EXPECT_EQ(q.info.title, std::string(100, 'T'));
  // Name and text stop at 256 characters, the title at 100 and the comment at 1900.
  EXPECT_EQ(q.info.comment.size(), 1900u);
}

TEST(LayoutV5, VersionCheck) {
  struct Case {
    uint32_t dword;
    bool ok;
    const char* id;
    std::vector<std::string> args;
  };
  // Words 0xFFAA3300..0xFFAA3306 are accepted, 07..0B report a newer version with its number, 0C
  // and any other prefix are not layout files; messages name the file without its folder.
  const Case cases[] = {
      {0xFFAA3305u, true, "", {}},
      {0xFFAA3300u, true, "", {}},
      {0xFFAA3306u, true, "", {}},  // components
      {0xFFAA3307u, false, "NewerVersion", {"b.tfl", "7"}},
      {0xFFAA330Bu, false, "NewerVersion", {"b.tfl", "11"}},
      {0xFFAA330Cu, false, "NotLayoutFile", {"b.tfl"}},
      {0xFFAA32FFu, false, "NotLayoutFile", {"b.tfl"}},
      {0x00000005u, false, "NotLayoutFile", {"b.tfl"}},
  };
  for (const Case& c : cases) {
    Bytes b;
    b.u32(c.dword);
    LayoutCheck check = CheckLayoutHeader(b.data.data(), b.size(), "/some/folder/b.tfl");
    EXPECT_EQ(check.ok, c.ok) << std::hex << c.dword;
    EXPECT_EQ(check.message.id, c.id) << std::hex << c.dword;
    EXPECT_EQ(check.message.args, c.args) << std::hex << c.dword;
  }
  EXPECT_EQ(Tr({"NewerVersion", {"b.tfl", "6"}}, kLangEn),
            "\"b.tfl\" was created with a newer version of Traceforge (Version 6).\rYour version of Traceforge is not "
            "able to open this file.");
  // No data at all fails the check.
  EXPECT_FALSE(CheckLayoutHeader(nullptr, 0, "x").ok);
  EXPECT_EQ(CheckLayoutFile("/nonexistent/file.tfl").message.id, "FileNotReadable");
}

// Each damaged file stops with its message and byte offset and leaves the open project as it was.
TEST(LayoutV5, ReadErrorsNameTheFileAndOffsetAndKeepTheProject) {
  const std::vector<uint8_t> good = HandMadeFile();
  // Header and board count take 8 bytes; the board name (31), record (499) and object count (4)
  // come before the first object.
  const size_t boardStart = 8, objectsStart = boardStart + 31 + 499 + 4;
  // The pad's 77-byte record is followed by its text length.
  const size_t padText = objectsStart + 77;       // the pad's text length
  // The backward scan returns the last match of the pattern 1, 1, 2; 0 means not found and is
  // asserted next.
  const size_t connections = [&] {
    // The connection section starts after the six object blocks; find it by reading the good file.
    for (size_t at = good.size() - 4; at > 0; --at)
      if (GetI32(&good[at]) == 1 && GetI32(&good[at + 4]) == 1 && GetI32(&good[at + 8]) == 2) return at;
    return size_t(0);
  }();
  ASSERT_NE(connections, 0u);
  // Counting from the end: 12 comment bytes, the 4-byte comment length, three 101-byte strings,
  // then the 4-byte shown index.
  const size_t tail = good.size() - 4 - 12 - 3 * 101 - 4;  // the shown index
  const size_t comment = good.size() - 12 - 4;
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> value;  // bytes put at `at`; empty: cut the file there
    const char* id;
    size_t offset;
  };
  auto le = [](int32_t v) {
    std::vector<uint8_t> b(4);
    PutI32(b.data(), v);
    return b;
  };
  // Errors report where the failing read began: a cut two bytes into a 4-byte value reports its
  // start, and a comment length of 13 over 12 bytes reports where the text starts. Index 6 lies
  // past the six objects, index 2 is the track, and shown board 2 lies past two boards.
  const Case cases[] = {
      {"cut in the last block", connections - 2, {}, "ReadTruncated", connections - 4},
      {"object count beyond the data", objectsStart - 4, le(1000000), "ReadBadCount", objectsStart - 4},
      {"board count beyond the data", 4, le(1000), "ReadBadCount", 4},
      {"no boards", 4, le(0), "ReadBadCount", 4},
      {"negative object count", objectsStart - 4, le(-1), "ReadBadCount", objectsStart - 4},
      {"text over 256 bytes", padText, le(257), "ReadStringTooLong", padText},
      {"connection outside the list", connections + 4, le(6), "ReadBadPosition", connections + 4},
      {"connection to a track", connections + 4, le(2), "ReadBadLink", connections + 4},
      {"shown board outside", tail, le(2), "ReadBadShownBoard", tail},
      {"comment over 1900", comment, le(1901), "ReadCommentTooLong", comment},
      {"comment beyond the end", comment, le(13), "ReadTruncated", comment + 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    if (c.value.empty()) bad.resize(c.at);
    else std::copy(c.value.begin(), c.value.end(), bad.begin() + long(c.at));
    TProjekt p;
    // Each case reads into a filled, modified project, so any change made by the failed read would
    // show.
    FillProject(p);
    p.modified = true;
    std::vector<uint8_t> before = SerializeLayout(p);
    LayoutReadResult res = ReadLayoutBytes(bad, p, ReadMode::kOpen, "bad.tfl");
    EXPECT_FALSE(res.ok) << c.what;
    EXPECT_EQ(res.error.id, c.id) << c.what;
    EXPECT_EQ(res.error.args, (std::vector<std::string>{"bad.tfl", std::to_string(c.offset)})) << c.what;
    EXPECT_EQ(SerializeLayout(p), before) << c.what;
    EXPECT_TRUE(p.modified) << c.what;
  }
  EXPECT_EQ(Tr({"ReadTruncated", {"bad.tfl", "42"}}, kLangEn), "The file \"bad.tfl\" ends too early (byte 42).");
}

TEST(LayoutV5, ImportAppendsBoardsAndKeepsTheProjectInformation) {
  TProjekt p;
  FillProject(p);
  p.info.title = "Mine";
  TProjekt other;
  NewProject(other, nullptr);
  other.info.title = "Theirs";
  auto pad = NewPad({500, -500}, kC2, kShapeRound, 60, 20);
  other.Objects().push_back(std::move(pad));
  // Import appends the other file's board as a third one, shows it and keeps this project's
  // information.
  ASSERT_TRUE(ReadLayoutBytes(LayoutToBytes(other, false), p, ReadMode::kImport).ok);
  ASSERT_EQ(p.boards.size(), 3u);
  EXPECT_EQ(p.shown, 2);
  EXPECT_EQ(p.boards[2].Name(), "Board 1");
  EXPECT_EQ(p.Objects().size(), 1u);
  EXPECT_EQ(p.info.title, "Mine");
  // An import changes the project, so it is marked modified.
  EXPECT_TRUE(p.modified);
  EXPECT_EQ(p.boards[0].rec.Objects.size(), 6u);
}

TEST(LayoutV5, AFailedSaveKeepsThePreviousFile) {
  auto dir = std::filesystem::temp_directory_path() / "tf_layout_v5_failed";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string path = (dir / "keep.tfl").string();
  TProjekt small;
  NewProject(small, nullptr);
  ASSERT_TRUE(WriteLayout(small, path, false).ok);
  std::vector<uint8_t> before;
  ASSERT_TRUE(ReadWholeFile(path, before));

  TProjekt big;
  FillProject(big);
  big.modified = true;
  // A file-size limit below the new file makes the write fail part way, even for root.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // With SIGXFSZ ignored, going over the limit makes the write fail instead of ending the process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit low = old;
  // 900 bytes lie below the filled project's file, which holds two boards of more than 530 bytes
  // each.
  low.rlim_cur = 900;
  setrlimit(RLIMIT_FSIZE, &low);
  WriteResult res = WriteLayout(big, path, false);
  // The limit and handler are restored right after the write, before any assertion can return
  // early.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(res.ok);
  EXPECT_EQ(res.error.id, "FileNotWritable");
  EXPECT_EQ(res.error.args, (std::vector<std::string>{path}));
  EXPECT_TRUE(big.modified);
  std::vector<uint8_t> after;
  ASSERT_TRUE(ReadWholeFile(path, after));
  // The previous file is left byte for byte as it was.
  EXPECT_EQ(after, before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
  // A path in a folder that does not exist fails as well.
  EXPECT_FALSE(WriteLayout(big, (dir / "missing" / "x.tfl").string(), false).ok);
  std::filesystem::remove_all(dir);
}

TEST(LayoutV5, RecentFilesRule) {
  RecentFiles r{"a.tfl", "b.tfl", "c.tfl", "d.tfl"};
  EnterRecentFile(r, "/x/auto.BAK");  // backups never
  EXPECT_EQ(r, (RecentFiles{"a.tfl", "b.tfl", "c.tfl", "d.tfl"}));
  // The match ignores case.
  EnterRecentFile(r, "C.TFL");  // already there, keeps its place
  EXPECT_EQ(r, (RecentFiles{"a.tfl", "b.tfl", "c.tfl", "d.tfl"}));
  EnterRecentFile(r, "e.tfl");
  // A new name goes to the front and the list keeps four entries, dropping the last.
  EXPECT_EQ(r, (RecentFiles{"e.tfl", "a.tfl", "b.tfl", "c.tfl"}));
}

}  // namespace
}  // namespace tf

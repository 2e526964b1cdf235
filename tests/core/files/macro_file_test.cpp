// Macro files: anchor, writer and reader, the preview options and the drop onto a board.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/file_io.h"
#include "files/macro_file.h"
#include "fixture_bytes.h"
#include "model/geometry.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<TObjekt> Track(uint8_t layer, TFloatPoint a, TFloatPoint b, int32_t width = 20) {
  auto t = NewTrack(width, layer);
  AddPoint(*t, a);
  AddPoint(*t, b);
  return t;
}

struct TempDir {
  fs::path path;
  explicit TempDir(const char* name) : path(fs::temp_directory_path() / name) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const char* f) const { return (path / f).string(); }
};

TEST(MacroFile, SnapToGridGoesThroughTheOrigin) {
  struct Case {
    TFloatPoint p;
    double step;
    IntPoint origin1000;
    IntPoint want;
  };
  const Case cases[] = {
      {{130, -50}, 127, {0, 0}, {127, 0}},
      {{130, -50}, 127, {10000, 0}, {137, 0}},
      {{-70, -200}, 127, {0, 0}, {-127, -254}},
      {{63.5f, 0}, 127, {0, 0}, {0, 0}},  // ties to even
      {{130.6f, -50.4f}, 0, {0, 0}, {131, -50}},  // no grid: rounded only
  };
  for (const Case& c : cases) EXPECT_EQ(SnapToGrid(c.p, {c.step, c.origin1000}), c.want) << c.p.x << "," << c.p.y;
}

TEST(MacroFile, TheFirstPadIsTheAnchor) {
  ObjectList l;
  l.push_back(Track(kS1, {0, 0}, {500, 0}));
  l.push_back(NewPad({1000.5f, -999.5f}, kC1, kShapeRound, 90, 30));
  l.push_back(NewSmdPad({3000, -1000}, 100, kC1, 50));
  EXPECT_EQ(MacroAnchor(l, false, {}), (IntPoint{1000, -1000}));
  MacroContent m;
  ASSERT_TRUE(ReadMacroBytes(MacroToBytes(l, false, "Line one", "Line two"), m).ok);
  ASSERT_EQ(m.objects.size(), 3u);
  EXPECT_EQ(m.objects[0]->Points, (std::vector<TFloatPoint>{{-1000, 1000}, {-500, 1000}}));
  EXPECT_EQ(PadCentre(*m.objects[1]), (TFloatPoint{0.5f, 0.5f}));  // anchor rounded half to even
  EXPECT_EQ(PadCentre(*m.objects[2]), (TFloatPoint{2000, 0}));
  EXPECT_EQ(m.line1, "Line one");
  EXPECT_EQ(m.line2, "Line two");
  // The source list is untouched.
  EXPECT_EQ(l[1]->Pos, (TFloatPoint{1000.5f, -999.5f}));
}

TEST(MacroFile, WithoutPadsTheSnappedUpperLeftCornerIsTheAnchor) {
  ObjectList l;
  l.push_back(Track(kS1, {130, -50}, {400, -300}, 0));
  l.push_back(Track(kS1, {0, 0}, {10, 0}, 0));  // not selected: ignored
  l[0]->Selected = 1;
  IntRect r = BoundingRect(*l[0]);
  NormalizeRect(r);
  IntPoint want = SnapToGrid(ToFloatPoint({r.Left, r.Bottom}), {127, {}});
  EXPECT_EQ(MacroAnchor(l, true, {127, {}}), want);
  MacroContent m;
  ASSERT_TRUE(ReadMacroBytes(MacroToBytes(l, true, "", "", {127, {}}), m).ok);
  ASSERT_EQ(m.objects.size(), 1u);
  EXPECT_EQ(m.objects[0]->Points[0], (TFloatPoint{float(130 - want.x), float(-50 - want.y)}));
  EXPECT_EQ(m.objects[0]->Selected, 0);
}

TEST(MacroFile, TheFileLayoutHasNoLinksAndClearedFlags) {
  ObjectList l;
  auto a = NewPad({0, 0}, kC1, kShapeRound, 90, 30);
  auto b = NewPad({500, 0}, kC1, kShapeRound, 90, 30);
  a->ConnectionList = {b.get()};
  b->ConnectionList = {a.get()};
  auto t = Track(kC1, {0, 0}, {500, 0});
  t->Autorouted = 1;
  t->FromPad = a.get();
  l.push_back(std::move(a));
  l.push_back(std::move(b));
  l.push_back(std::move(t));
  for (auto& o : l) o->Selected = 1;
  std::vector<uint8_t> bytes = MacroToBytes(l, true, "x", std::string(60, 'y'));
  // Header, count, three blocks, two zero connection counts, two 51-byte lines; nothing else.
  size_t blocks = 3 * (77 + 12) + 2 * (4 + 16) + (4 + 16);
  ASSERT_EQ(bytes.size(), 4 + 4 + blocks + 8 + 102);
  EXPECT_EQ(GetI32(&bytes[8 + blocks]), 0);
  EXPECT_EQ(GetI32(&bytes[8 + blocks + 4]), 0);
  EXPECT_EQ(bytes[8 + 21], 0);                // Selected of the first block
  EXPECT_EQ(bytes[8 + 2 * (77 + 12 + 16) + 49], 0);  // Autorouted of the track
  EXPECT_EQ(bytes[8 + blocks + 8 + 51], 50);  // line 2 cut to 50 characters
}

// A version-4 macro (75-byte records) with layers 5 and 6, and a version-2 macro with a legacy
// font text on C1.
TEST(MacroFile, OldVersionsAreConverted) {
  test::Bytes v4;
  v4.header(4).i32(2);
  for (uint8_t layer : {uint8_t(kI1), uint8_t(kI2)}) {
    v4.u8(kTrack).i32(0).i32(0).i32(0).i32(0).i32(20).u8(0).u8(layer).u8(0).zeros(4).i16(0).u8(0).i32(0);
    v4.zeros(4).u8(0).u8(0).i32(40).zeros(8).u8(0).u8(0).u8(0).u8(0).zeros(18);
    v4.i32(0).i32(0).i32(2).i32(0).i32(0).i32(100).i32(0);
  }
  v4.shortStr("four", 50).shortStr("lines", 50);
  MacroContent m;
  MacroReadResult res = ReadMacroBytes(v4.data, m);
  ASSERT_TRUE(res.ok) << Tr(res.error, kLangEn);
  EXPECT_EQ(res.version, 4);
  ASSERT_EQ(m.objects.size(), 2u);
  EXPECT_EQ(m.objects[0]->Layer, kC2);
  EXPECT_EQ(m.objects[1]->Layer, kS1);
  EXPECT_EQ(m.line1, "four");
  EXPECT_EQ(m.line2, "lines");

  test::Bytes v2;
  v2.header(2).i16(1);
  v2.u8(kLegacyText).i16(0).i16(0).i16(300).i16(-100).i16(12).u8(0).u8(kC1).u8(0).shortStr("AB", 15);
  v2.zeros(4).i16(0).u8(0).i16(0).zeros(4).u8(0).zeros(5).i16(0);
  MacroContent old;
  ASSERT_TRUE(ReadMacroBytes(v2.data, old).ok);
  ASSERT_EQ(old.objects.size(), 1u);
  EXPECT_EQ(old.objects[0]->Kind, kText);  // converted without asking
  EXPECT_EQ(old.objects[0]->Layer, kC2);   // C1 and C2 exchanged
  EXPECT_FALSE(old.objects[0]->Strokes.empty());
  EXPECT_TRUE(old.line1.empty());
}

// A bottom-side macro: pads and a track on C2, silkscreen on S2.
void WriteBottomMacro(const std::string& path, bool via = false) {
  ObjectList l;
  l.push_back(NewPad({0, 0}, kC2, kShapeRound, 90, 30));
  l.push_back(NewPad({254, 0}, kC2, kShapeSquare, 90, 30));
  l.back()->Via = via;
  l.push_back(Track(kS2, {-100, 100}, {400, 100}));
  ASSERT_TRUE(WriteMacro(path, l, false, "bottom", "").ok);
}

TEST(MacroFile, PreviewOptionsAndAutomaticMirroring) {
  TempDir dir("tf_macro_preview");
  WriteBottomMacro(dir / "b.tfm");
  MacroPreview pv;
  MacroPreviewSettings s;
  s.activeLayer = kC1;  // top side active, macro on the bottom: mirrored and moved to the top
  ASSERT_TRUE(LoadMacroPreview(pv, dir / "b.tfm", s));
  EXPECT_TRUE(pv.mirror);
  EXPECT_TRUE(pv.changeSide);
  EXPECT_EQ(pv.objects[0]->Layer, kC1);
  EXPECT_EQ(pv.objects[2]->Layer, kS1);
  EXPECT_EQ(pv.objects[1]->Pos, (TFloatPoint{-254, 0}));
  EXPECT_EQ(pv.line1, "bottom");

  s.activeLayer = kC2;  // same side: nothing
  pv = {};
  ASSERT_TRUE(LoadMacroPreview(pv, dir / "b.tfm", s));
  EXPECT_FALSE(pv.mirror);
  EXPECT_EQ(pv.objects[0]->Layer, kC2);

  // Without automatic mirroring the pressed buttons apply to the next macro as they are.
  s.autoMirror = false;
  ToggleMacroChangeSide(pv);
  EXPECT_EQ(pv.objects[0]->Layer, kC1);
  ASSERT_TRUE(LoadMacroPreview(pv, dir / "b.tfm", s));
  EXPECT_TRUE(pv.changeSide);
  EXPECT_FALSE(pv.mirror);
  EXPECT_EQ(pv.objects[0]->Layer, kC1);
  EXPECT_EQ(pv.objects[1]->Pos, (TFloatPoint{254, 0}));

  // Not a macro: the preview stays.
  EXPECT_FALSE(LoadMacroPreview(pv, dir / "missing.tfm", s));
  EXPECT_FALSE(LoadMacroPreview(pv, dir.path.string(), s));
  EXPECT_EQ(pv.currentFile, dir / "b.tfm");
  EXPECT_EQ(pv.objects.size(), 3u);
}

TEST(MacroFile, ThroughPlatingOffClearsEveryVia) {
  TempDir dir("tf_macro_via");
  WriteBottomMacro(dir / "v.tfm", true);
  MacroPreview pv;
  MacroPreviewSettings s;
  ASSERT_TRUE(LoadMacroPreview(pv, dir / "v.tfm", s));
  EXPECT_EQ(pv.objects[1]->Via, 1);
  SetMacroThroughPlate(pv, true);
  EXPECT_EQ(pv.objects[0]->Via, 1);
  SetMacroThroughPlate(pv, false);
  EXPECT_EQ(pv.objects[0]->Via, 0);
  EXPECT_EQ(pv.objects[1]->Via, 0);  // also the one through-plated in the file
}

TEST(MacroFile, EditedDescriptionLinesAreWrittenBackWhenAnotherMacroIsChosen) {
  TempDir dir("tf_macro_edit");
  WriteBottomMacro(dir / "a.tfm");
  WriteBottomMacro(dir / "b.tfm");
  std::vector<uint8_t> original;
  ASSERT_TRUE(ReadWholeFile(dir / "a.tfm", original));
  MacroPreview pv;
  MacroPreviewSettings s;
  s.activeLayer = kC1;  // mirrored and side-changed in the preview
  ASSERT_TRUE(LoadMacroPreview(pv, dir / "a.tfm", s));
  pv.line1 = "new text";
  pv.edited = true;
  ASSERT_TRUE(LoadMacroPreview(pv, dir / "b.tfm", s));
  EXPECT_FALSE(pv.edited);
  MacroContent a;
  ASSERT_TRUE(ReadMacroFile(dir / "a.tfm", a).ok);
  EXPECT_EQ(a.line1, "new text");
  // The objects are stored as they were in the file, not as previewed.
  std::vector<uint8_t> rewritten;
  ASSERT_TRUE(ReadWholeFile(dir / "a.tfm", rewritten));
  ASSERT_EQ(rewritten.size(), original.size());
  EXPECT_TRUE(std::equal(original.begin(), original.end() - 102, rewritten.begin()));
}

TEST(MacroFile, DroppingTwiceGivesTwoGroupsAnchoredAtTheDropPoint) {
  TProjekt p;
  NewProject(p, nullptr);
  p.Objects().push_back(Track(kC1, {0, 0}, {100, 0}));
  p.Objects()[0]->Selected = 1;
  MacroPreview pv;
  pv.objects.push_back(NewPad({0, 0}, kC1, kShapeRound, 90, 30));
  pv.objects.push_back(NewPad({254, 0}, kC1, kShapeRound, 90, 30));
  pv.objects[0]->ConnectionList = {pv.objects[1].get()};
  ASSERT_TRUE(DropMacro(p, pv, {1000, -1000}));
  ASSERT_TRUE(DropMacro(p, pv, {3000, -1000}));
  const ObjectList& l = p.Objects();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0]->Selected, 0);
  EXPECT_EQ(l[1]->Pos, (TFloatPoint{1000, -1000}));
  EXPECT_EQ(l[3]->Pos, (TFloatPoint{3000, -1000}));
  EXPECT_EQ(l[1]->Selected, 0);  // the first drop was deselected by the second
  EXPECT_EQ(l[3]->Selected, 1);
  ASSERT_FALSE(l[1]->Groups.empty());
  ASSERT_FALSE(l[3]->Groups.empty());
  EXPECT_EQ(l[1]->Groups.back(), l[2]->Groups.back());
  EXPECT_EQ(l[3]->Groups.back(), l[4]->Groups.back());
  EXPECT_NE(l[1]->Groups.back(), l[3]->Groups.back());
  // Links inside the macro join the placed copies.
  EXPECT_EQ(l[3]->ConnectionList, (std::vector<TObjekt*>{l[4].get()}));
  EXPECT_EQ(p.ShownBoard().undo.size(), 2u);  // one step per drop
}

}  // namespace
}  // namespace tf

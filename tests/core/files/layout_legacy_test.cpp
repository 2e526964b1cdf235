// Files of versions 0..4 assembled field by field from their byte tables, and their conversion.
#include <gtest/gtest.h>

#include <random>

#include "files/layout_file.h"
#include "files/layout_legacy.h"
#include "model/selection.h"
#include "fixture_bytes.h"

namespace tf {
namespace {

using test::Bytes;

// The 49-byte object record of versions 0..2.
struct RecV012 {
  // Fields mirror the version-0..2 record in write order; coordinates, sizes and width are 16-bit,
  // so values outside the int16_t range cannot be expressed here.
  uint8_t kind = 0;
  int16_t x = 0, y = 0, size1 = 0, size2 = 0, width = 0;
  uint8_t layer = 0, shape = 0;
  std::string text;
  int16_t group = 0, spokes = 0;
  uint8_t reserved = 0;
  // The record is written as two chained runs; the constant bytes between fields are fixed by this
  // struct and cannot be set per record, so every object written through it carries the same
  // values there.
  void write(Bytes& b) const {
    b.u8(kind).i16(x).i16(y).i16(size1).i16(size2).i16(width).u8(1).u8(layer).u8(shape).shortStr(text, 15);
    b.u32(0xDEADBEEF).i16(group).u8(9).i16(spokes).u32(0xDEADBEEF).u8(reserved).zeros(5);
  }
};

// The 74-byte (version 3) and 75-byte (version 4) object records.
struct RecV34 {
  // Same fields as RecV012 but with 32-bit coordinates, sizes, width and spokes, plus the filled,
  // clearance and flag fields the later records add.
  uint8_t kind = 0;
  int32_t x = 0, y = 0, size1 = 0, size2 = 0, width = 0;
  uint8_t layer = 0, shape = 0;
  std::string text;  // version 3 only
  int16_t group = 0;
  int32_t spokes = 0;
  uint8_t filled = 0;
  int32_t clearance = 0;
  uint8_t autorouted = 0, option1 = 0, option2 = 0, keepOut = 0;  // version 4 only
  // Version-3 layout: the text still sits inside the record as a short string of at most 15
  // characters, followed by filled and clearance.
  void write3(Bytes& b) const {
    b.u8(kind).i32(x).i32(y).i32(size1).i32(size2).i32(width).u8(1).u8(layer).u8(shape).shortStr(text, 15);
    b.u32(0xDEADBEEF).i16(group).u8(9).i32(spokes).u32(0xDEADBEEF).u8(0).u8(filled).i32(clearance);
    b.zeros(4).u32(0xDEADBEEF).zeros(5);
  }
  // Version-4 layout: no inline text field; the four one-byte flags come after the clearance, then
  // zero padding. A version-4 text's string follows the record as its own length-prefixed block,
  // as the version-4 test shows.
  void write4(Bytes& b) const {
    b.u8(kind).i32(x).i32(y).i32(size1).i32(size2).i32(width).u8(1).u8(layer).u8(shape).u32(0xDEADBEEF);
    b.i16(group).u8(9).i32(spokes).u32(0xDEADBEEF).u8(0).u8(filled).i32(clearance).zeros(4).u32(0xDEADBEEF);
    b.u8(autorouted).u8(option1).u8(option2).u8(keepOut).zeros(18);
  }
};

// Sets only kind, geometry, layer and shape; every other field keeps its zero default, so callers
// assign spokes, clearance or flags on the returned copy before writing it.
RecV34 R(uint8_t kind, int32_t x, int32_t y, int32_t size1, int32_t size2, int32_t width, uint8_t layer,
         uint8_t shape = 0) {
  RecV34 r;
  r.kind = kind;
  r.x = x;
  r.y = y;
  r.size1 = size1;
  r.size2 = size2;
  r.width = width;
  r.layer = layer;
  r.shape = shape;
  return r;
}

// Board record of version 3 (482 bytes) or 4 (490 bytes).
void WriteBoardRecordV34(Bytes& b, int version, uint8_t gp1, uint8_t gp3, std::array<uint8_t, 4> visible,
                         IntPoint origin) {
  // gp1 and gp3 fill the two ground-plane bytes. The same gp1=1 reads back at index 2 of
  // GroundPlaneLayers for version 3 but at index 0 for version 4.
  b.u32(0).i32(12000).i32(8000).u8(gp1).u8(gp3).f64(50.8).f64(0.2).i32(11).i32(22).i32(1);
  // Only four visibility bytes exist in these versions; the reader fills the remaining three
  // layers as visible.
  for (uint8_t v : visible) b.u8(v);
  b.u8(1).u8(1).shortStr("t1.bmp", 200).shortStr("t2.bmp", 200);
  b.i32(100).i32(200).i32(1).i32(2).i32(3).i32(4).i32(0x111111).i32(0x222222);
  // Only version 4 stores an origin; a version-3 record ends after the template colours, so its
  // board reads OriginX 0.
  if (version == 4) b.i32(origin.x).i32(origin.y);
}

LayoutReadResult Read(const Bytes& b, TProjekt& p) {
  // Reading failure is recorded with the English message, but the result is still returned so the
  // caller can inspect version and notices.
  LayoutReadResult res = ReadLayoutBytes(b.data, p, ReadMode::kOpen, "old.tfl");
  EXPECT_TRUE(res.ok) << Tr(res.error, kLangEn);
  return res;
}

TEST(LegacyLayout, Version2ExchangesCopperAndConvertsEveryKind) {
  Bytes b;
  // Board size 8000 x 5000 as 32-bit values, then a 16-bit object count of 6.
  b.header(2).i32(8000).i32(5000).i16(6);
  // Each record is followed by its own blocks: for this track, its group ids and then its points.
  RecV012 track{6, 0, 0, 0, 0, 25, kC1, 0, "", 0, 0, 0};
  track.write(b);
  b.i16(1).i16(-4);          // group ids
  // Point count 2 and the points (100,-100) and (200,-200) as 16-bit pairs.
  b.i16(2).i16(100).i16(-100).i16(200).i16(-200);
  RecV012 line{1, 10, -10, 500, -10, 30, kC2, 0, "", 3, 0, 5};
  line.write(b);
  // Zero group ids for the line; the pad and circle below do the same.
  b.i16(0);
  RecV012 pad{2, 1000, -1000, 60, 20, 0, kC1, kShapeOctagon, "", 0, 0, 0};
  pad.write(b);
  b.i16(0);
  RecV012 circle{5, 2000, -2000, 80, 60, 90, kS1, 0, "", 0, 45, 0};
  circle.write(b);
  b.i16(0);
  RecV012 zone{4, 0, 0, 0, 0, 15, kC2, 0, "", 0, 0, 0};
  zone.write(b);
  // Zone: zero group ids, then three points (0,0), (100,0) and (100,-100).
  b.i16(0).i16(3).i16(0).i16(0).i16(100).i16(0).i16(100).i16(-100);
  RecV012 text{3, 300, -300, 400, -350, 12, kS1, 0, "Hi", 0, 0, 0};
  text.write(b);
  b.i16(0);

  TProjekt p;
  LayoutReadResult res = Read(b, p);
  EXPECT_EQ(res.version, 2);
  // Below version 4 the two copper layers are swapped on reading, so C1 written reads as C2 and C2
  // as C1; the reader reports this once in copperNotice.
  EXPECT_EQ(res.copperNotice.id, "CopperLayersExchanged");
  EXPECT_EQ(res.legacyFontTexts, 1);
  ASSERT_EQ(p.boards.size(), 1u);
  EXPECT_EQ(p.boards[0].Name(), "Board 1");
  EXPECT_EQ(p.working.SizeX, 8000);
  EXPECT_EQ(p.working.SizeY, 5000);
  const ObjectList& l = p.Objects();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0]->Kind, kTrack);
  EXPECT_EQ(l[0]->Layer, kC2);
  EXPECT_EQ(l[0]->Groups, (std::vector<int32_t>{1}));  // -4, renumbered after reading
  EXPECT_EQ(l[0]->Points, (std::vector<TFloatPoint>{{100, -100}, {200, -200}}));
  // The version-2 record has no clearance field, yet both the track and the converted line come
  // back with clearance 40.
  EXPECT_EQ(l[0]->Clearance, 40);
  // The legacy line became a two-point track at its place.
  EXPECT_EQ(l[1]->Kind, kTrack);
  EXPECT_EQ(l[1]->Layer, kC1);
  EXPECT_EQ(l[1]->Width, 30);
  EXPECT_EQ(l[1]->Clearance, 40);
  // The record's group number 3 is kept as LegacyGroup.
  EXPECT_EQ(l[1]->LegacyGroup, 3);
  EXPECT_EQ(l[1]->Points, (std::vector<TFloatPoint>{{10, -10}, {500, -10}}));
  EXPECT_EQ(l[2]->Kind, kPad);
  EXPECT_EQ(l[2]->Layer, kC2);
  EXPECT_EQ(l[2]->Points.size(), 8u);  // octagon outline built
  // The pad's thermal fields come back as Param 100, Spokes 85 and the thermal tag, the same
  // values the version-5 reader puts into an SMD pad that lacks its tag.
  EXPECT_EQ(l[2]->Param, 100);
  EXPECT_EQ(l[2]->Spokes, 85);
  EXPECT_EQ(l[2]->ThermalTag, kThermalTag);
  EXPECT_EQ(l[2]->SolderMask, 1);
  EXPECT_EQ(l[3]->Kind, kCircle);  // a full ring
  // Written with spokes 45 and width 90, both read as 0.
  EXPECT_EQ(l[3]->Spokes, 0);
  EXPECT_EQ(l[3]->Width, 0);
  EXPECT_EQ(l[3]->Filled, 0);
  EXPECT_EQ(l[3]->SolderMask, 0);
  EXPECT_EQ(l[4]->Kind, kZone);
  EXPECT_EQ(l[4]->Layer, kC1);
  EXPECT_EQ(l[4]->Option2, 1);
  EXPECT_EQ(l[4]->Param, 60);
  // Legacy texts keep their string and width and are counted in legacyFontTexts.
  EXPECT_EQ(l[5]->Kind, kLegacyText);
  EXPECT_EQ(l[5]->Text, "Hi");
  EXPECT_EQ(l[5]->Width, 12);
}

TEST(LegacyLayout, Version1GroupNumbersBecomeGroups) {
  Bytes b;
  b.header(1).i32(8000).i32(5000).i16(4);
  // Numbers 7, 0, 7, 7: the three 7s must share one group and the 0 must stay ungrouped.
  for (int16_t g : {7, 0, 7, 7}) {
    RecV012 t{6, 0, 0, 0, 0, 25, kC2, 0, "", g, 0, 0};
    t.write(b);  // version 1 has no group ids
    b.i16(2).i16(100).i16(-100).i16(200).i16(-200);
  }
  TProjekt p;
  Read(b, p);
  const ObjectList& l = p.Objects();
  ASSERT_EQ(l.size(), 4u);
  ASSERT_EQ(l[0]->Groups.size(), 1u);
  EXPECT_EQ(l[2]->Groups, l[0]->Groups);
  EXPECT_EQ(l[3]->Groups, l[0]->Groups);
  EXPECT_TRUE(l[1]->Groups.empty());
  // Visited objects have their LegacyGroup cleared once converted.
  EXPECT_EQ(l[0]->LegacyGroup, 0);
  EXPECT_EQ(l[2]->LegacyGroup, 0);
  EXPECT_EQ(l[3]->LegacyGroup, 7);  // the last object is not visited
}

// The rule as it reads, one selection per number: deselect, select the number's members from the
// object on, group the selection. Quadratic, so kept here as the reference only.
void ReferenceLegacyGroups(ObjectList& list) {
  // The loop stops before the last element, so the final object keeps its number even when it
  // already joined a group.
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const int16_t g = list[i]->LegacyGroup;
    if (!g) continue;
    bool first = true;
    for (size_t k = 0; k < i; ++k) first = first && list[k]->LegacyGroup != g;
    if (first) {
      // DeselectAll acts on the whole list, so the caller's selection flags are lost whenever a
      // grouping step runs; the random test therefore compares Selected too.
      DeselectAll(list);
      size_t selected = 0;
      // Members are collected from position i onward only.
      for (size_t j = i; j < list.size(); ++j)
        if (list[j]->LegacyGroup == g) list[j]->Selected = 1, ++selected;
      // A number held by a single object forms no group.
      if (selected > 1) GroupSelection(list);
      DeselectAll(list);
    }
    list[i]->LegacyGroup = 0;
  }
}

TEST(LegacyLayout, Version1GroupConversionMatchesTheRuleOnRandomLists) {
  // A fixed seed makes every round reproducible from the printed round and index.
  std::mt19937 rng(36);
  for (int round = 0; round < 200; ++round) {
    ObjectList a, b;
    // Lists hold 1 to 40 objects.
    const int n = 1 + int(rng() % 40);
    for (int i = 0; i < n; ++i) {
      auto o = NewTrack(10, kC1);
      // About one object in three gets number 0, the rest 1..6, so numbers repeat within most
      // lists.
      o->LegacyGroup = int16_t(rng() % 3 == 0 ? 0 : 1 + rng() % 6);
      // Existing group ids check that conversion adds to groups without disturbing the ones
      // already present.
      if (rng() % 4 == 0) AddGroup(*o, int32_t(1 + rng() % 3));  // ids a version-2 reader may give
      o->Selected = uint8_t(rng() % 2);
      // b gets a copy taken before conversion, so both functions start from identical lists.
      b.push_back(CopyObject(*o));
      a.push_back(std::move(o));
    }
    ConvertLegacyGroups(a);
    ReferenceLegacyGroups(b);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(a[size_t(i)]->Groups, b[size_t(i)]->Groups) << round << " " << i;
      EXPECT_EQ(a[size_t(i)]->LegacyGroup, b[size_t(i)]->LegacyGroup) << round << " " << i;
      EXPECT_EQ(a[size_t(i)]->Selected, b[size_t(i)]->Selected) << round << " " << i;
    }
  }
}

TEST(LegacyLayout, Version0ReadsRecordsWithoutGroupIds) {
  Bytes b;
  // Board 3000 x 2000 with a single object.
  b.header(0).i32(3000).i32(2000).i16(1);
  RecV012 t{6, 0, 0, 0, 0, 25, kC2, 0, "", 0, 0, 0};
  t.write(b);
  // Negative values check that version-0 coordinates are read as signed 16-bit.
  b.i16(2).i16(-5).i16(-6).i16(7).i16(8);
  TProjekt p;
  LayoutReadResult res = Read(b, p);
  EXPECT_EQ(res.copperNotice.id, "CopperLayersExchanged");
  ASSERT_EQ(p.Objects().size(), 1u);
  EXPECT_EQ(p.Objects()[0]->Layer, kC1);
  EXPECT_EQ(p.Objects()[0]->Points, (std::vector<TFloatPoint>{{-5, -6}, {7, 8}}));
}

// A version-3 track on C1 with clearance 33, followed by a zero count and the two 32-bit points
// (0,0) and (100,0).
void TrackV3(Bytes& b) {
  RecV34 t = R(6, 0, 0, 0, 0, 25, kC1);
  t.clearance = 33;
  t.write3(b);
  b.i32(0).i32(2).i32(0).i32(0).i32(100).i32(0);
}

void PadV3(Bytes& b, uint8_t layer, int32_t partner, int32_t x) {
  // partner is the list index of the other half of a pad pair; -1 marks no partner.
  RecV34 pad = R(2, x, -1000, 60, 20, 0, layer, kShapeRound);
  pad.write3(b);
  b.i32(0).i32(partner);
}

TEST(LegacyLayout, Version3PadPairsBecomeThroughPlatedPads) {
  Bytes b;
  // Version 3 starts with a board count and the board's name.
  b.header(3).i32(1).shortStr("Old", 30);
  WriteBoardRecordV34(b, 3, 1, 0, {0, 0, 0, 0}, {});
  // Ten object blocks; after reading, Q merges into P and nine objects remain.
  b.i32(10);
  TrackV3(b);               // 0
  PadV3(b, kC1, -1, 100);   // 1: A
  TrackV3(b);               // 2
  PadV3(b, kC2, -1, 200);   // 3: B
  PadV3(b, kC1, 9, 400);    // 4: P, pair with 9
  TrackV3(b);               // 5
  PadV3(b, kC2, 42, 600);   // 6: C, partner outside the list: a plain pad
  RecV34 line = R(1, 10, -10, 500, -10, 30, kC2);
  line.write3(b);           // 7
  b.i32(0);
  RecV34 smd = R(8, 800, -800, 100, 50, 0, kC1);
  smd.write3(b);            // 8: no connection section in version 3
  b.i32(0);
  PadV3(b, kC2, 4, 400);    // 9: Q, the other half of P
  // Connections of the pads 1, 3, 4, 6, 9.
  b.i32(1).i32(9);
  b.i32(1).i32(4);
  b.i32(1).i32(3);
  b.i32(0);
  b.i32(2).i32(1).i32(6);
  b.i32(0).i32(5).i32(6);  // shown board, unused origin

  TProjekt p;
  LayoutReadResult res = Read(b, p);
  EXPECT_EQ(res.copperNotice.id, "CopperLayersExchanged");
  const ObjectList& l = p.Objects();
  ASSERT_EQ(l.size(), 9u);
  TObjekt* a = l[1].get();
  TObjekt* bb = l[3].get();
  TObjekt* pp = l[4].get();
  TObjekt* c = l[6].get();
  EXPECT_EQ(pp->Kind, kPad);
  // P, merged with its partner, is a through-plated pad.
  EXPECT_EQ(pp->Via, 1);
  EXPECT_EQ(pp->Layer, kC2);  // C1 exchanged
  // C's partner 42 lies outside the list, so C stays a single-layer pad.
  EXPECT_EQ(c->Via, 0);
  EXPECT_EQ(a->ConnectionList, (std::vector<TObjekt*>{pp}));  // named the removed half
  EXPECT_EQ(bb->ConnectionList, (std::vector<TObjekt*>{pp}));
  // P keeps its own link first, then Q's links in Q's order.
  EXPECT_EQ(pp->ConnectionList, (std::vector<TObjekt*>{bb, a, c}));
  EXPECT_EQ(l[7]->Kind, kTrack);  // the line
  EXPECT_EQ(l[8]->Kind, kSmdPad);
  // The SMD pad gets a four-point outline built on reading.
  EXPECT_EQ(l[8]->Points.size(), 4u);
  EXPECT_EQ(l[0]->Layer, kC2);
  EXPECT_EQ(l[0]->Clearance, 33);
  const TPlatine& r = p.boards[0].rec;
  EXPECT_EQ(r.GroundPlaneLayers, (std::array<uint8_t, 7>{0, 0, 1, 0, 0, 0, 0}));  // exchanged
  // All four visibility bytes were 0, yet every layer reads visible.
  EXPECT_EQ(r.LayerVisible, (std::array<uint8_t, 7>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(r.SizeX, 12000);
  EXPECT_EQ(r.GridStep, 50.8);
  EXPECT_EQ(r.Template2File, "t2.bmp");
  EXPECT_EQ(r.Template1Dpi, 100);
  EXPECT_EQ(r.Template2Color, 0x222222);
  EXPECT_EQ(r.OriginX, 0);
  // Version 3 has no project-information tail, so the title stays empty.
  EXPECT_TRUE(p.info.title.empty());
}

TEST(LegacyLayout, Version4TextAnglesLinksOriginAndTail) {
  Bytes b;
  b.header(4).i32(1).shortStr("Four", 30);
  WriteBoardRecordV34(b, 4, 1, 0, {1, 0, 1, 1}, {100, -200});
  // Four objects: text, pad, SMD pad, track.
  b.i32(4);
  RecV34 text = R(7, 500, -500, 200, 1, 1, kS1);
  text.spokes = 2;  // angle code: 180 degrees
  text.option1 = 1;
  text.keepOut = 1;
  text.write4(b);
  // Text length 2 and "Ab", then a zero count.
  b.i32(2).str("Ab").i32(0);
  b.i32(1);  // one stroke
  RecV34 stroke = R(6, 0, 0, 0, 0, 20, kS1);
  stroke.option1 = 1;
  stroke.write4(b);
  // The stroke's two points (500,-500) and (600,-400).
  b.i32(2).i32(500).i32(-500).i32(600).i32(-400);
  RecV34 pad = R(2, 1000, -1000, 60, 20, 0, kC1, kShapeSquare);
  // Spokes 3 is replaced by 85 on reading, as for the legacy pad.
  pad.spokes = 3;
  pad.write4(b);
  b.i32(0).i32(0).i32(-1);
  RecV34 smd = R(8, 2000, -2000, 100, 50, 0, kC1);
  smd.write4(b);
  b.i32(0).i32(0);
  RecV34 track = R(6, 0, 0, 0, 0, 25, kC1);
  track.autorouted = 1;
  track.option1 = 1;
  track.write4(b);
  // The track's two points (1000,-1000) and (2000,-2000).
  b.i32(0).i32(0).i32(2).i32(1000).i32(-1000).i32(2000).i32(-2000);
  b.i32(1).i32(2);   // pad -> SMD
  b.i32(1).i32(1);   // SMD -> pad
  b.i32(1).i32(2);   // autorouter link of the track
  // Tail: shown board 0, title, empty author and company, then a comment of length 2.
  b.i32(0).shortStr("T4", 100).shortStr("", 100).shortStr("", 100).i32(2).str("c!");

  TProjekt p;
  LayoutReadResult res = Read(b, p);
  // From version 4 on there is no copper exchange and so no notice.
  EXPECT_TRUE(res.copperNotice.empty());
  const ObjectList& l = p.Objects();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0]->Param, 180);
  EXPECT_EQ(l[0]->Option1, 1);
  EXPECT_EQ(l[0]->KeepOut, 1);
  EXPECT_EQ(l[0]->Text, "Ab");
  ASSERT_EQ(l[0]->Strokes.size(), 1u);
  // Option1 survives on the text but is cleared on its stroke and on the autorouted track.
  EXPECT_EQ(l[0]->Strokes[0]->Option1, 0);
  EXPECT_EQ(l[1]->Layer, kC1);  // no exchange from version 4 on
  EXPECT_EQ(l[1]->Spokes, 85);
  EXPECT_EQ(l[1]->Points.size(), 4u);
  EXPECT_EQ(l[1]->ConnectionList, (std::vector<TObjekt*>{l[2].get()}));
  EXPECT_EQ(l[2]->ConnectionList, (std::vector<TObjekt*>{l[1].get()}));
  EXPECT_EQ(l[3]->FromPad, l[1].get());
  EXPECT_EQ(l[3]->ToPad, l[2].get());
  EXPECT_EQ(l[3]->Option1, 0);
  const TPlatine& r = p.boards[0].rec;
  // The version-4 origin is scaled by 1000 on reading: 100 becomes 100000, -200 becomes -200000.
  EXPECT_EQ(r.OriginX, 100000);
  EXPECT_EQ(r.OriginY, -200000);
  // The four stored bytes fill the first four layers; the other three default to visible.
  EXPECT_EQ(r.LayerVisible, (std::array<uint8_t, 7>{1, 0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(r.GroundPlaneLayers, (std::array<uint8_t, 7>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(p.info.title, "T4");
  EXPECT_EQ(p.info.comment, "c!");
  // Written again as version 5, it reads back the same.
  std::vector<uint8_t> v5 = LayoutToBytes(p, false);
  TProjekt q;
  ASSERT_TRUE(ReadLayoutBytes(v5, q, ReadMode::kOpen).ok);
  EXPECT_EQ(LayoutToBytes(q, false), v5);
}

// Angle codes outside 0..3 become 0.
TEST(LegacyLayout, Version4AngleCodes) {
  // Codes 0..3 map to code times 90 degrees.
  for (auto [code, angle] : {std::pair{0, 0}, {1, 90}, {3, 270}, {4, 0}, {-1, 0}}) {
    Bytes b;
    b.header(4).i32(1).shortStr("", 30);
    WriteBoardRecordV34(b, 4, 0, 0, {1, 1, 1, 1}, {});
    b.i32(1);
    RecV34 text = R(7, 500, -500, 200, 1, 1, kS1);
    text.spokes = code;
    text.write4(b);
    // Text length 1 and "A", a zero count, then one stroke.
    b.i32(1).str("A").i32(0).i32(1);
    RecV34 stroke = R(6, 0, 0, 0, 0, 20, kS1);
    stroke.write4(b);
    // The stroke's two points (0,0) and (1,1).
    b.i32(2).i32(0).i32(0).i32(1).i32(1);
    // Tail with empty strings and a comment of length 0.
    b.i32(0).shortStr("", 100).shortStr("", 100).shortStr("", 100).i32(0);
    TProjekt p;
    Read(b, p);
    ASSERT_EQ(p.Objects().size(), 1u);
    EXPECT_EQ(p.Objects()[0]->Param, angle) << code;
  }
}

}  // namespace
}  // namespace tf

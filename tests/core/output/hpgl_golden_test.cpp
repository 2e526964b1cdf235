// Whole HPGL files of small boards against reviewed files in tests/data/expected/hpgl/, which were
// worked out by hand from the coordinate, mirroring and ordering rules.
#include <gtest/gtest.h>

#include "core/output/gerber_test_util.h"
#include "output/hpgl.h"

namespace tf {
namespace {

using namespace tf::testing;

void AddStroke(TObjekt& text, std::initializer_list<TFloatPoint> pts) {
  text.Strokes.push_back(NewTrack(10, text.Layer));
  for (TFloatPoint p : pts) AddPoint(*text.Strokes.back(), p);
}

TObjekt& AddText(TPlatine& b, uint8_t layer, bool selected) {
  b.Objects.push_back(NewText({0, 0}, "T", false, false, layer, 1, 1, 100, 0));
  b.Objects.back()->Selected = selected;
  return *b.Objects.back();
}

// 60 x 50 mm. Drilled: P1, P2 (0.8 mm, C1), P3 (1.2 mm, C2), the via P5 (0.2 mm) and P6 (0.26 mm,
// C2); not drilled: a pad without a hole and a silkscreen pad. Texts: a single-line one on C1 (one
// stroke of a single point), one on C2 and a selected, outlined one on C1.
TPlatine MillingBoard() {
  TPlatine b;
  b.SizeX = 6000;
  b.SizeY = 5000;
  AddPad(b, {1000, -1000}, kC1, kShapeRound, 80, 40);
  AddPad(b, {3200, -1000}, kC1, kShapeRound, 80, 40);
  AddPad(b, {2000, -2000}, kC2, kShapeRound, 100, 60);
  AddPad(b, {4000, -4000}, kC1, kShapeRound, 60, 0);
  AddPad(b, {4000, -3000}, kC2, kShapeRound, 30, 10).Via = 1;
  AddPad(b, {5000, -1000}, kC2, kShapeRound, 40, 13);
  AddPad(b, {500, -500}, kS1, kShapeRound, 80, 40);
  TObjekt& t1 = AddText(b, kC1, false);
  AddStroke(t1, {{103.5f, -4000}, {100, -3500}, {300, -3500}});  // 103.5 -> 104 -> 41.6 -> 42
  AddStroke(t1, {{500, -4000}});
  AddStroke(t1, {{400, -3600}, {600, -3600}});
  AddStroke(AddText(b, kC2, false), {{1000, -4000}, {1200, -4000}});
  AddStroke(AddText(b, kC1, true), {{2000, -4000}, {2200, -4000}});
  return b;
}

MillingResult HandContours() {
  MillingResult c;
  c.contours = {{{500, -500}, {1500, -500}, {1500, -1500}, {500, -1500}},
                {{2001, -3001}, {2999, -3001}, {2500, -2125}}};
  c.millingBox = {200, -4600, 4800, -400};
  return c;
}

HpglContourOptions ContourOptions() {
  HpglContourOptions o;
  o.milling.layer = kC1;
  o.milling.textSingleLine = true;
  o.milling.selectedTextSingleLine = false;
  return o;
}

struct Expect {
  std::string name;
  std::string golden;
};

void ExpectFiles(const std::vector<HpglFile>& files, const std::vector<Expect>& expected) {
  ASSERT_EQ(files.size(), expected.size() + 1);  // the contour file comes first
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(files[i + 1].name, expected[i].name);
    EXPECT_EQ(files[i + 1].text, Expected("hpgl/" + expected[i].golden)) << expected[i].golden;
  }
}

}  // namespace

TEST(HpglGolden, ContourFileWithTextsAndPilotHoles) {
  TPlatine b = MillingBoard();
  HpglContourOptions o = ContourOptions();
  o.pilotHoles = true;
  o.hpgl.refHoles = {false, true, true, false};  // Top/Right and Bottom/Left
  for (auto [mirror, golden] : {std::pair{HpglMirror::None, "contour_c1.plt"},
                                std::pair{HpglMirror::Horizontal, "contour_c1_mirror_h.plt"}}) {
    o.hpgl.mirror = mirror;
    auto files = MakeContourFiles(b, HandContours(), o, kLangEn);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "");
    EXPECT_EQ(files[0].text, Expected(std::string("hpgl/") + golden)) << golden;
  }
}

TEST(HpglGolden, DrillFiles) {
  TPlatine b = MillingBoard();
  HpglContourOptions o = ContourOptions();

  o.drills = HpglDrills::OneFile;
  ExpectFiles(MakeContourFiles(b, HandContours(), o, kLangFr), {{"PERCAGES.PLT", "drill_all.plt"}});
  o.drillsOwnLayers = true;
  ExpectFiles(MakeContourFiles(b, HandContours(), o, kLangEn), {{"DRILLING.PLT", "drill_own_layers.plt"}});

  o.drills = HpglDrills::EachDiameter;
  ExpectFiles(MakeContourFiles(b, HandContours(), o, kLangZh), {{"BOHR_20.PLT", "drill_20.plt"},
                                                                {"BOHR_26.PLT", "drill_26.plt"},
                                                                {"BOHR_80.PLT", "drill_80.plt"},
                                                                {"BOHR_120.PLT", "drill_120.plt"}});

  // A 0.25 mm tool: the two smallest holes are plunged, one of them because its radius in
  // plotter units rounds to 0.
  o.drills = HpglDrills::Milled;
  o.millDrillWidthMm = 0.25;
  o.millOnLayer2 = true;
  o.hpgl.mirror = HpglMirror::Vertical;
  o.hpgl.refHoles = {true, true, true, true};
  ExpectFiles(MakeContourFiles(b, HandContours(), o, kLangEn), {{"DRIL_MIL.PLT", "drill_milled.plt"}});
}

namespace {

// 100 x 50 mm, outlined by one track; a full circle and an arc from 270 to 45 degrees on O; a
// one-point track and a zone on O and objects of other layers, none of which are milled.
TPlatine OutlineBoard() {
  TPlatine b;
  b.SizeX = 10000;
  b.SizeY = 5000;
  AddTrack(b, kO, 20, {{0, 0}, {10000, 0}, {10000, -5000}, {0, -5000}, {0, 0}});
  AddTrack(b, kC1, 20, {{100, -100}, {200, -100}});
  AddCircle(b, {2000, -2000}, 1010, 990, kO, 0, 0);
  AddTrack(b, kO, 20, {{5000, -2500}});
  AddCircle(b, {7000, -2500}, 510, 490, kO, 270, 45);
  AddCircle(b, {4000, -2500}, 300, 200, kS1, 0, 0);
  AddZone(b, kO, 0, {{3000, -3000}, {3500, -3000}, {3500, -3500}});
  return b;
}

}  // namespace

TEST(HpglGolden, OutlineFiles) {
  TPlatine b = OutlineBoard();
  ASSERT_EQ(MillingBoxOf(b.Objects), (IntRect{-10, -5010, 10010, 10}));  // the track's half width

  HpglOutlineOptions o;
  EXPECT_EQ(MakeOutlineFile(b, o), Expected("hpgl/outline.plt"));

  // 0.3937 scaling: the 100 mm board is 3937 plotter units wide.
  o.hpgl.scale03937 = true;
  o.hpgl.mirror = HpglMirror::Vertical;
  o.hpgl.refHoles = {false, true, false, false};
  EXPECT_EQ(MakeOutlineFile(b, o), Expected("hpgl/outline_mirror_v_03937.plt"));

  o = {};
  o.selectedOnly = true;
  o.hpgl.mirror = HpglMirror::Horizontal;
  o.hpgl.refHoles = {false, false, false, false};
  b.Objects[4]->Selected = 1;
  b.Objects[1]->Selected = 1;  // not an outline element
  EXPECT_EQ(MakeOutlineFile(b, o), Expected("hpgl/outline_selected_mirror_h.plt"));
}

}  // namespace tf

// The single checks of the design rule check: each finds its fault and stays quiet at the near
// miss; limits compare strictly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connect/drc.h"
#include "connect_fixtures.h"
#include "util/messages.h"
#include "util/rounding.h"

namespace tf {
namespace {

using test::AddPad;
using test::AddTrack;

// Only the named switch on.
DrcLimits Only(bool DrcLimits::*on) {
  DrcLimits l;
  for (bool DrcLimits::*f : {&DrcLimits::Kupfer, &DrcLimits::Bohrungen, &DrcLimits::BohrMin, &DrcLimits::BohrMax,
                             &DrcLimits::TrackMin, &DrcLimits::RingMin, &DrcLimits::BestMin, &DrcLimits::SilkOnPad,
                             &DrcLimits::HoleOnSMD, &DrcLimits::PadOhneLS, &DrcLimits::LSFremd})
    l.*f = false;
  l.*on = true;
  return l;
}

std::vector<std::string> Texts(const DrcResult& r) {
  std::vector<std::string> out;
  for (const DrcFinding& f : r.findings) out.push_back(Tr(f.text, kLangEn));
  return out;
}

DrcResult Check(ObjectList& list, const DrcLimits& l, const BoardSettings& b = test::Board()) {
  return RunDrc(list, b, l, DrcCompleteArea(b));
}

TEST(DrcCopper, DistanceBetweenNetsIsStrict) {
  // Two 0.4 mm tracks; the edge gap against D = 0.16 mm. (With an odd D, even widths grow by
  // (D - 1) / 2 per side, as the grown width is halved in whole units.)
  struct Case {
    int gap;
    size_t findings;
  } cases[] = {{5, 1}, {15, 1}, {16, 0}, {40, 0}};
  for (const Case& c : cases) {
    ObjectList list;
    AddTrack(list, kC1, {{1000, -1000}, {3000, -1000}});
    float y = float(-1000 - 40 - c.gap);
    AddTrack(list, kC1, {{1000, y}, {3000, y}});
    DrcLimits l = Only(&DrcLimits::Kupfer);
    l.WKupfer = 16;
    DrcResult r = Check(list, l);
    ASSERT_EQ(r.findings.size(), c.findings) << "gap " << c.gap;
    if (c.findings) {
      const DrcFinding& f = r.findings[0];
      EXPECT_EQ(Tr(f.text, kLangEn), "Distance");
      EXPECT_EQ(f.kind, kDrcDistance);
      EXPECT_EQ(f.layer, kC1);
      EXPECT_EQ(f.object, 0);
      EXPECT_EQ(f.other, 1);
      // The marker holds the overlap between the tracks, at least 2·D high.
      EXPECT_LE(f.marker.Top, y + 20);
      EXPECT_GE(f.marker.Bottom, -1000 - 20);
      EXPECT_GE(f.marker.Bottom - f.marker.Top, 31);
    }
  }
}

TEST(DrcCopper, SameNetOtherLayerAndBareHolesAreNotReported) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {3000, -1000}});
  AddTrack(list, kC1, {{1000, -1050}, {3000, -1050}});  // 10 apart
  AddTrack(list, kC1, {{2000, -900}, {2000, -1150}});   // joins both: one net
  AddTrack(list, kC2, {{1000, -1100}, {3000, -1100}});  // other layer, close to the second
  auto hole = NewPad({3075, -1000}, kC1, kShapeRound, 50, 50);  // a bare hole 5 off the track end
  list.push_back(std::move(hole));
  DrcResult r = Check(list, Only(&DrcLimits::Kupfer));
  EXPECT_TRUE(r.findings.empty()) << testing::PrintToString(Texts(r));

  // Drilled, the same pad is copper of its own net.
  list[4]->Size2 = 30;
  r = Check(list, Only(&DrcLimits::Kupfer));
  ASSERT_EQ(r.findings.size(), 1u);
  EXPECT_EQ(r.findings[0].other, 4);
}

TEST(DrcCopper, ViaJoinsLayersIntoOneNet) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {3000, -1000}});
  AddPad(list, kC1, {3000, -1000}, 80, /*via=*/true);
  AddTrack(list, kC2, {{3000, -1000}, {3000, -3000}});
  AddTrack(list, kC2, {{3100, -1000}, {3100, -3000}});  // different net, 60 apart edge to edge: fine
  AddTrack(list, kC2, {{2990, -1100}, {2990, -3000}});  // overlaps the via's net on C2: same net
  DrcResult r = Check(list, Only(&DrcLimits::Kupfer));
  // Only the fourth track against the via (edge gap 100 - 20 - 80 = 0) is a finding.
  ASSERT_EQ(r.findings.size(), 1u) << testing::PrintToString(Texts(r));
  EXPECT_EQ(r.findings[0].object, 1);
  EXPECT_EQ(r.findings[0].other, 3);
  EXPECT_EQ(r.findings[0].layer, kC2);  // the track's layer, not the via's
}

TEST(DrcCopper, ThermalViaSpokesCountOnTheOtherObjectsLayer) {
  // A thermal via; a C1 track just above the end of its upper spoke, clear of the pad itself.
  // The active layer is C2, so the spokes count only through the layer of the track.
  for (bool planeOnC1 : {true, false}) {
    ObjectList list;
    TObjekt& via = AddPad(list, kC2, {2000, -2000}, 80, /*via=*/true);
    via.Option1 = 1;
    AddTrack(list, kC1, {{1900, -1829}, {2100, -1829}});
    BoardSettings b = test::Board(planeOnC1 ? std::vector<int>{kC1} : std::vector<int>{});
    b.ActiveLayer = kC2;
    DrcResult r = Check(list, Only(&DrcLimits::Kupfer), b);
    EXPECT_EQ(r.findings.size(), planeOnC1 ? 1u : 0u) << "plane on C1: " << planeOnC1;
  }
}

TEST(DrcCopper, GroundPlaneClearance) {
  struct Case {
    std::vector<int> planes;
    int clearance;
    bool found;
  } cases[] = {{{kC1}, 10, true}, {{kC1}, 0, false}, {{kC1}, 15, false}, {{kC2}, 10, false}};
  for (const Case& c : cases) {
    ObjectList list;
    AddTrack(list, kC1, {{1000, -1000}, {3000, -1000}}, 40, c.clearance);
    DrcResult r = Check(list, Only(&DrcLimits::Kupfer), test::Board(c.planes));
    ASSERT_EQ(r.findings.size(), c.found ? 1u : 0u) << "clearance " << c.clearance;
    if (c.found) {
      EXPECT_EQ(Tr(r.findings[0].text, kLangFr), "Distance depuis plan de masse");
    }
  }
}

TEST(DrcDrill, DistanceBetweenHoles) {
  // Drill radius 40 each; centre distance 80 + gap.
  struct Case {
    float gap;
    size_t findings;
  } cases[] = {{0, 1}, {49, 1}, {49.6f, 0}, {50, 0}};
  for (const Case& c : cases) {
    ObjectList list;
    list.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 40));
    list.push_back(NewPad({1000 + 80 + c.gap, -1000}, kC2, kShapeRound, 80, 40));
    list.push_back(NewPad({1000 + 80 + c.gap, -1000}, kS1, kShapeRound, 80, 40));  // not copper
    DrcResult r = Check(list, Only(&DrcLimits::Bohrungen));
    ASSERT_EQ(r.findings.size(), c.findings) << "gap " << c.gap;
    if (c.findings) {
      EXPECT_EQ(r.findings[0].kind, kDrcDrillDistance);
      EXPECT_EQ(r.findings[0].layer, kC1);
      EXPECT_EQ(r.findings[0].marker, (IntRect{960, -1040, RoundI(1000 + 120 + c.gap), -960}));
    }
  }
}

TEST(DrcDrill, SizesAndRings) {
  struct Case {
    float outer, drill;
    std::vector<std::string> texts;
  } cases[] = {
      {80, 14.5f, {"Drilling too small"}},  // d = 29 < 30
      {80, 15, {}},                         // d = 30: strict
      {420, 400.5f, {"Drilling too big"}},  // d = 801; ring 19/20 rounds to 20 -> fine
      {420, 400, {}},
      {60, 41, {"Annular ring too small"}},  // ring 19
      {60, 40, {}},                          // ring 20
      {40, 40, {}},                          // bare hole: ring 0 is not checked
  };
  for (const Case& c : cases) {
    ObjectList list;
    list.push_back(NewPad({1000, -1000}, kC2, kShapeRound, c.outer, c.drill));
    DrcLimits l = Only(&DrcLimits::BohrMin);
    l.BohrMax = l.RingMin = true;
    EXPECT_EQ(Texts(Check(list, l)), c.texts) << c.outer << "/" << c.drill;
  }
  // A small hole's marker grows to about 50.
  ObjectList list;
  list.push_back(NewPad({1000, -1000}, kC2, kShapeRound, 80, 10));
  DrcResult r = Check(list, Only(&DrcLimits::BohrMin));
  ASSERT_EQ(r.findings.size(), 1u);
  EXPECT_EQ(r.findings[0].marker, (IntRect{1000 - 30, -1000 - 30, 1000 + 30, -1000 + 30}));
}

TEST(DrcWidth, TracksCirclesTextsAndSilkscreen) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {2000, -1000}, {2000, -2000}}, 20);  // exactly the minimum
  AddTrack(list, kC1, {{1000, -3000}, {2000, -3000}, {2000, -4000}}, 19);
  list.push_back(NewCircle({5000, -5000}, 110, 100, kC2));  // ring width 10
  list.back()->Filled = 1;                                  // filled circles are not tracks
  list.push_back(NewCircle({6000, -5000}, 110, 100, kS1));  // but they are silkscreen
  list.back()->Filled = 1;
  AddTrack(list, kS2, {{1000, -6000}, {2000, -6000}}, 15);  // silkscreen minimum 15: fine
  AddTrack(list, kC1, {{1000, -7000}, {2000, -7000}}, 5).KeepOut = 1;
  DrcLimits l = Only(&DrcLimits::TrackMin);
  l.BestMin = true;
  DrcResult r = Check(list, l);
  ASSERT_EQ(Texts(r), (std::vector<std::string>{"Track too thin", "Silkscreen too thin"}));
  EXPECT_EQ(r.findings[0].object, 1);
  EXPECT_EQ(r.findings[0].kind, kDrcTrackThin);
  EXPECT_EQ(r.findings[0].outlines.size(), 2u);  // one per segment
  EXPECT_EQ(r.findings[1].object, 3);
  EXPECT_EQ(r.findings[1].kind, kDrcSilkThin);
  EXPECT_TRUE(r.findings[1].outlines.empty());
}

TEST(DrcSilk, SilkscreenOnPadsOfItsSide) {
  ObjectList list;
  list.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 30));
  AddTrack(list, kS1, {{900, -1000}, {1100, -1000}}, 20);   // over the C1 pad
  AddTrack(list, kS2, {{900, -1000}, {1100, -1000}}, 20);   // other side: fine
  AddTrack(list, kS1, {{900, -1100}, {1100, -1100}}, 20);   // 10 clear of the pad edge
  list.push_back(NewPad({3000, -1000}, kC2, kShapeRound, 80, 30));
  list.back()->Via = 1;                                      // a via lies on both sides
  AddTrack(list, kS2, {{3000, -900}, {3000, -1100}}, 20);
  DrcResult r = Check(list, Only(&DrcLimits::SilkOnPad));
  ASSERT_EQ(r.findings.size(), 2u) << testing::PrintToString(Texts(r));
  EXPECT_EQ(r.findings[0].other, 1);
  EXPECT_EQ(r.findings[0].layer, kS1);
  EXPECT_EQ(r.findings[1].other, 5);
  EXPECT_EQ(r.findings[1].layer, kS2);
  EXPECT_EQ(Tr(r.findings[0].text, kLangZh), "丝印内容位于焊盘上");
}

TEST(DrcDrill, HoleOnSmdPad) {
  ObjectList list;
  list.push_back(NewSmdPad({1000, -1000}, 100, kC1, 200));
  list.push_back(NewPad({1000, -1080}, kC1, kShapeRound, 60, 20));  // hole inside the SMD
  list.push_back(NewPad({1000, -1130}, kC1, kShapeRound, 60, 20));  // hole 10 below the SMD
  DrcResult r = Check(list, Only(&DrcLimits::HoleOnSMD));
  ASSERT_EQ(r.findings.size(), 1u);
  EXPECT_EQ(r.findings[0].other, 1);
  EXPECT_EQ(Tr(r.findings[0].text, kLangEn), "Drilling on SMD pad");
  EXPECT_GE(r.findings[0].marker.Right - r.findings[0].marker.Left, 50);
}

TEST(DrcMask, PadsWithoutAndNonPadsWithOpenings) {
  ObjectList list;
  list.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 80, 30));
  list.push_back(NewPad({2000, -1000}, kC1, kShapeRound, 80, 30));
  list.back()->SolderMask = 0;
  list.push_back(NewPad({3000, -1000}, kC1, kShapeRound, 40, 40));  // bare hole
  list.back()->SolderMask = 0;
  AddTrack(list, kC2, {{1000, -2000}, {2000, -2000}}).SolderMask = 1;
  AddTrack(list, kC2, {{1000, -3000}, {2000, -3000}});
  DrcResult r = Check(list, Only(&DrcLimits::PadOhneLS));
  ASSERT_EQ(r.findings.size(), 1u);
  EXPECT_EQ(r.findings[0].object, 1);
  r = Check(list, Only(&DrcLimits::LSFremd));
  ASSERT_EQ(Texts(r), std::vector<std::string>{"Non-pad with soldermask"});
  EXPECT_EQ(r.findings[0].object, 3);
  EXPECT_EQ(r.findings[0].outlines.size(), 1u);
}

TEST(DrcRun, OrderWindowCaptionCancelAndBoardUntouched) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {3000, -1000}}, 10);  // too thin
  AddTrack(list, kC1, {{1000, -1030}, {3000, -1030}});      // too close to it
  AddTrack(list, kC1, {{7000, -7000}, {9000, -7000}});
  AddTrack(list, kC1, {{7000, -7050}, {9000, -7050}});  // close, far away from the first pair
  std::vector<uint8_t> before(kHeadSize * list.size());
  for (size_t i = 0; i < list.size(); ++i) WriteHead(*list[i], &before[i * kHeadSize]);

  BoardSettings b = test::Board();
  DrcResult r = RunDrc(list, b, DrcLimits{}, DrcCompleteArea(b));
  // Track width runs before the copper distance.
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"Track too thin", "Distance", "Distance"}));
  EXPECT_EQ(Tr(r.caption, kLangEn), "3 Entries");
  std::vector<uint8_t> after(before.size());
  for (size_t i = 0; i < list.size(); ++i) WriteHead(*list[i], &after[i * kHeadSize]);
  EXPECT_EQ(before, after);

  // A window over the second pair only: 60 x 60 mm at the lower right.
  r = RunDrc(list, b, DrcLimits{}, IntRect{6000, -9000, 10000, -6000});
  ASSERT_EQ(r.findings.size(), 1u);
  EXPECT_EQ(r.findings[0].object, 2);
  // The window of a zoomed view: 1 pixel per 10 units, scrolled 600 px right and 600 down.
  EXPECT_EQ(DrcWindowArea(0.1, 600, 600, 400, 300), (IntRect{6000, -9000, 10000, -6000}));

  // Cancelled at once: nothing checked, nothing found.
  DrcOptions cancel;
  int polls = 0;
  cancel.cancel = [&] { return ++polls > 2; };
  r = RunDrc(list, b, DrcLimits{}, DrcCompleteArea(b), cancel);
  EXPECT_TRUE(r.aborted);
  EXPECT_TRUE(r.findings.empty());

  ObjectList empty;
  r = RunDrc(empty, b, DrcLimits{}, DrcCompleteArea(b));
  EXPECT_EQ(Tr(r.caption, kLangEn), "0 Entries");
  EXPECT_EQ(Tr(r.caption, kLangZh), "0 个错误");
}

TEST(DrcRun, WidenRectAndZoom) {
  EXPECT_EQ(WidenRect({10, 0, 0, 10}, 50), (IntRect{-20, -20, 30, 30}));
  EXPECT_EQ(WidenRect({0, 0, 60, 51}, 50), (IntRect{0, 0, 60, 51}));
  BoardSettings b = test::Board();
  DrcFinding f;
  f.marker = {1000, -1100, 1100, -1000};
  IntRect z;
  ASSERT_TRUE(DrcZoomRect(f, b, z));
  EXPECT_EQ(z, (IntRect{800, -1300, 1300, -800}));
  f.marker = {0, -10, 10, 0};  // clamped to the board corner: 30 x 30
  EXPECT_FALSE(DrcZoomRect(f, b, z));
}

}  // namespace
}  // namespace tf

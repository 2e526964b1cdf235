// The continuity walk: common layers, vias, spokes by the layer where objects meet, ground planes.
#include <gtest/gtest.h>

#include <random>

#include "connect/continuity.h"
#include "connect_fixtures.h"
#include "model/geometry.h"

namespace tf {
namespace {

using test::AddPad;
using test::AddTrack;
using test::Board;
using test::SelectedIndexes;
using Idx = std::vector<size_t>;

// Runs MarkConnected twice from start, once as given and once with plain set, clearing the
// selection before each run. It expects both runs to select the same objects, so every test below
// checks both walks. Returns the indices from the first run.
Idx Net(ObjectList& list, const BoardSettings& board, size_t start, WalkOptions options = {}) {
  for (auto& o : list) o->Selected = 0;
  MarkConnected(list, board, start, options);
  Idx indexed = SelectedIndexes(list);
  for (auto& o : list) o->Selected = 0;
  options.plain = true;
  MarkConnected(list, board, start, options);
  EXPECT_EQ(SelectedIndexes(list), indexed) << "indexed and plain walks differ";
  return indexed;
}

// Tracks 0 and 1 overlap in place but lie on different layers; only 1 and 2 touch. The via at
// (2000,-1000) sits on both tracks and joins the layers. As a plain C1 pad it joins track 0 alone.
TEST(MarkConnected, CopperLayersMeetOnlyThroughPlatedPads) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {3000, -1000}});
  AddTrack(list, kC2, {{1000, -1000}, {3000, -1000}});  // same place, other side
  AddTrack(list, kC2, {{3000, -1000}, {3000, -3000}});  // touches the C2 track
  AddTrack(list, kS1, {{1000, -1000}, {3000, -1000}});  // silkscreen never conducts to copper
  EXPECT_EQ(Net(list, Board(), 0), (Idx{0}));
  EXPECT_EQ(Net(list, Board(), 1), (Idx{1, 2}));
  AddPad(list, kC1, {2000, -1000}, 80, /*via=*/true);
  EXPECT_EQ(Net(list, Board(), 0), (Idx{0, 1, 2, 4}));
  list[4]->Via = 0;  // a plain pad on C1 joins only C1
  EXPECT_EQ(Net(list, Board(), 0), (Idx{0, 4}));
}

// Only objects with zero clearance or thermal spokes reach the C1 plane. Track 0, track 1 and
// thermal pad 3 join through it, while track 2 and pad 4 keep their clearance 40 and stay alone.
// Track 5 is on C2, whose plane is off.
TEST(MarkConnected, GroundPlaneJoinsObjectsWithoutClearance) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {2000, -1000}}, 40, 0);
  AddTrack(list, kC1, {{6000, -6000}, {7000, -6000}}, 40, 0);
  AddTrack(list, kC1, {{6000, -3000}, {7000, -3000}}, 40, 40);  // isolated by its clearance
  TObjekt& thermal = AddPad(list, kC1, {3000, -8000});           // clearance 40 ...
  thermal.Option1 = 1;                                           // ... but tied in by spokes
  AddPad(list, kC1, {5000, -8000});                              // clearance 40, no relief
  AddTrack(list, kC2, {{1000, -5000}, {2000, -5000}}, 40, 0);    // other layer's plane is off

  EXPECT_EQ(Net(list, Board(), 0), (Idx{0}));
  EXPECT_EQ(Net(list, Board({kC1}), 0), (Idx{0, 1, 3}));
  EXPECT_EQ(Net(list, Board({kC1}), 2), (Idx{2})) << "a 40-unit clearance isolates the track";
  EXPECT_EQ(Net(list, Board({kC1}), 3), (Idx{0, 1, 3}));
  EXPECT_EQ(Net(list, Board({kC1}), 4), (Idx{4}));
}

// The keep-out ring cuts track 1's piece of the C1 plane off, so track 0 reaches nothing. On C2 a
// walk from track 3 does not enter the keep-out track 4, but a walk starting on 4 reaches 3 and
// also track 5 at x 900, which lies under its 200-wide body.
TEST(MarkConnected, PlanePiecesCutApartByAKeepOutStaySeparate) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {1500, -1000}}, 40, 0);
  AddTrack(list, kC1, {{5000, -5000}, {5200, -5000}}, 40, 0);
  // A keep-out ring around the second track cuts its piece of plane off.
  auto ring = NewCircle({5100, -5000}, 1050, 950, kC1);
  ring->KeepOut = 1;
  list.push_back(std::move(ring));
  // A keep-out track across both tracks' ends joins nothing.
  AddTrack(list, kC2, {{1000, -2000}, {1500, -2000}}, 40, 0);
  TObjekt& keepOut = AddTrack(list, kC2, {{1000, -1500}, {1000, -2500}}, 200, 0);
  keepOut.KeepOut = 1;
  AddTrack(list, kC2, {{900, -2500}, {900, -2600}}, 40, 0);

  EXPECT_EQ(Net(list, Board({kC1}), 0), (Idx{0}));
  EXPECT_EQ(Net(list, Board(), 3), (Idx{3}));
  EXPECT_EQ(Net(list, Board(), 4), (Idx{3, 4, 5})) << "a walk starting on a keep-out still spreads";
}

// Track 1 is centred 110 units above the pad, and its width of 20 puts it 100 to 120 from the
// pad's centre. That is outside the pad's radius of 80 but within the 120-unit spoke reach, so
// only the C1 plane makes the spoke count.
TEST(MarkConnected, SpokesCountOnlyWithThePlaneOfTheLayerWhereObjectsMeet) {
  ObjectList list;
  TObjekt& pad = AddPad(list, kC1, {5000, -5000}, 80, false, 40);
  pad.Option1 = 1;                                              // spokes reach 120 units out
  AddTrack(list, kC1, {{5000, -4890}, {5600, -4890}}, 20, 40);  // crosses the upward spoke only
  EXPECT_EQ(Net(list, Board(), 0), (Idx{0}));
  EXPECT_EQ(Net(list, Board({kC2}), 0), (Idx{0}));
  EXPECT_EQ(Net(list, Board({kC1}), 0), (Idx{0, 1}));
  EXPECT_EQ(Net(list, Board({kC1}), 1), (Idx{0, 1}));

  // A through-plated pad meets a C2 track on C2: the C2 plane decides.
  list[0]->Via = 1;
  list[1]->Layer = kC2;
  EXPECT_EQ(Net(list, Board({kC1}), 0), (Idx{0}));
  EXPECT_EQ(Net(list, Board({kC2}), 0), (Idx{0, 1}));
  EXPECT_EQ(Net(list, Board({kC2}), 1), (Idx{0, 1}));
  pad.Spokes = 0;
  EXPECT_EQ(Net(list, Board({kC2}), 0), (Idx{0}));
}

TEST(MarkConnected, ExclusionAndPreselectedObjectsStopTheWalk) {
  ObjectList list;
  // Each track is 600 long and starts 500 after the last, so neighbours overlap by 100 and form a
  // chain. Excluding track 2 cuts the chain after track 1.
  for (int i = 0; i < 4; ++i) AddTrack(list, kC1, {{1000.f + 500 * i, -1000}, {1600.f + 500 * i, -1000}});
  EXPECT_EQ(Net(list, Board(), 0), (Idx{0, 1, 2, 3}));
  WalkOptions options;
  TObjekt* blocked = list[2].get();
  options.exclude = [blocked](const TObjekt& o) { return &o == blocked; };
  EXPECT_EQ(Net(list, Board(), 0, options), (Idx{0, 1}));
}

// TestProbe first clears the old selection (track 2 here), then walks from the hit and returns how
// many objects it selected. A negative or out-of-range index, silkscreen and keep-out all give 0
// and leave nothing selected.
TEST(TestProbe, OnlyCopperObjectsThatAreNotKeepOutAreasStartAWalk) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {3000, -1000}});
  AddTrack(list, kC1, {{3000, -1000}, {3000, -3000}});
  AddTrack(list, kS1, {{1000, -1000}, {3000, -1000}});
  // Keep-out track 3 touches track 0 at (1000,-1000) but is still not reached.
  TObjekt& ko = AddTrack(list, kC1, {{1000, -1000}, {1000, -3000}});
  ko.KeepOut = 1;
  list[2]->Selected = 1;
  EXPECT_EQ(TestProbe(list, Board(), 0), 2u);
  EXPECT_EQ(SelectedIndexes(list), (Idx{0, 1}));
  for (int hit : {-1, 2, 3, 99}) {
    EXPECT_EQ(TestProbe(list, Board(), hit), 0u) << hit;
    EXPECT_TRUE(SelectedIndexes(list).empty()) << hit;
  }
}

// Random boards: the spatial index must select exactly what the all-pairs walk selects.
TEST(MarkConnected, IndexedWalkMatchesPlainWalkOnRandomBoards) {
  // A fixed seed builds the same boards on every run, so a failing board and start can be
  // repeated.
  std::mt19937 rng(20240613);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const uint8_t layers[] = {kC1, kC2, kI1, kI2, kS1};
  size_t nontrivial = 0;
  for (int board = 0; board < 25; ++board) {
    ObjectList list;
    BoardSettings settings = Board();
    settings.SizeX = settings.SizeY = 4000;
    // Each copper layer's plane is on with probability one in three.
    for (int l : {kC1, kC2, kI1, kI2}) settings.GroundPlaneLayers[size_t(l - 1)] = uni(0, 2) == 0;
    int n = uni(20, 70);
    for (int i = 0; i < n; ++i) {
      uint8_t layer = layers[uni(0, 4)];
      float x = float(uni(0, 4000)), y = float(-uni(0, 4000));
      std::unique_ptr<TObjekt> o;
      // Cases 0 and 1 make tracks of two or three points, so tracks are twice as likely as each
      // other kind. Case 2 makes rotated pads, 3 SMD pads, 4 circles with random inner size,
      // spokes, width and fill, and the default zones.
      switch (uni(0, 5)) {
        case 0:
        case 1: {
          o = NewTrack(uni(0, 60), layer);
          AddPoint(*o, {x, y});
          AddPoint(*o, {x + uni(-600, 600), y + uni(-600, 600)});
          if (uni(0, 1)) AddPoint(*o, {x + uni(-600, 600), y + uni(-600, 600)});
          break;
        }
        case 2:
          o = NewPad({x, y}, layer, uint8_t(uni(1, 9)), float(uni(20, 120)), 20);
          o->Via = IsCopperLayer(layer) && uni(0, 1);
          RotateObject(*o, {x, y}, uni(0, 7) * 45.0);
          break;
        case 3:
          o = NewSmdPad({int(x), int(y)}, uni(30, 200), layer, uni(30, 200));
          break;
        case 4: {
          o = NewCircle({int(x), int(y)}, uni(50, 300), 0, layer);
          o->Size2 = float(uni(0, int(o->Size1)));
          o->Spokes = uni(0, 359);
          o->Width = uni(0, 359);
          o->Filled = uni(0, 3) == 0;
          break;
        }
        default: {
          o = NewZone(uni(0, 30), layer);
          for (int k = 0; k < uni(2, 5); ++k) AddPoint(*o, {x + uni(-400, 400), y + uni(-400, 400)});
          break;
        }
      }
      // One object in three has zero clearance, so plane joins occur often.
      o->Clearance = uni(0, 2) == 0 ? 0 : 40;
      if (o->IsPadLike()) {
        o->Option1 = uni(0, 1);
        o->Spokes = uni(0, 255);
      } else if (IsCopperLayer(layer) && o->Kind != kCircle && uni(0, 9) == 0) {
        o->KeepOut = 1;
      }
      list.push_back(std::move(o));
    }
    // Every third object is a start, so walks begin from each kind of object without repeating all
    // n.
    for (size_t start = 0; start < list.size(); start += 3) {
      for (auto& o : list) o->Selected = 0;
      MarkConnected(list, settings, start);
      Idx indexed = SelectedIndexes(list);
      for (auto& o : list) o->Selected = 0;
      MarkConnected(list, settings, start, {.exclude = {}, .plain = true});
      ASSERT_EQ(SelectedIndexes(list), indexed) << "board " << board << " start " << start;
      // Walks reaching more than two objects count as real nets. Requiring over 50 of them keeps
      // the comparison from passing only on isolated objects.
      nontrivial += indexed.size() > 2;
    }
  }
  EXPECT_GT(nontrivial, 50u);  // the boards are dense enough to form real nets
}

}  // namespace
}  // namespace tf

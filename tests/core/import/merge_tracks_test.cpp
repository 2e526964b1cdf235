#include <gtest/gtest.h>

#include "import/merge_tracks.h"
#include "import_test_util.h"

namespace tf {
namespace {

std::unique_ptr<TObjekt> Segment(TFloatPoint a, TFloatPoint b, int32_t width = 20, uint8_t layer = kC1) {
  auto t = NewTrack(width, layer);
  AddPoint(*t, a);
  AddPoint(*t, b);
  return t;
}

std::unique_ptr<TObjekt> Arc(int32_t start, int32_t stop, uint8_t layer = kC1) {
  auto c = NewCircle({0, 0}, 110, 90, layer);
  c->Spokes = start;
  c->Width = stop;
  return c;
}

TEST(MergeImportedTracks, JoinsSegmentsInEveryPairing) {
  ObjectList list;
  list.push_back(Segment({100, 0}, {200, 0}));
  list.push_back(Segment({300, 0}, {200.3f, 0}));   // last to last: appended reversed
  list.push_back(Segment({100, 0}, {0, 0}));        // first to first: put in front reversed
  list.push_back(Segment({-100, 0}, {0, 0}));       // first to last: put in front
  list.push_back(Segment({300, 0}, {400, 0}, 30));  // other width
  list.push_back(Segment({300, 0}, {300, 100}, 20, kC2));
  list.push_back(Segment({300, 0}, {300, 100}));    // last to first: appended
  EXPECT_EQ(MergeImportedTracks(list), 4u);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Points,
            (std::vector<TFloatPoint>{{-100, 0}, {0, 0}, {100, 0}, {200, 0}, {300, 0}, {300, 100}}));
  EXPECT_EQ(list[1]->Width, 30);
  EXPECT_EQ(list[2]->Layer, kC2);
  for (const auto& o : list) EXPECT_EQ(o->Selected, 0);
}

TEST(MergeImportedTracks, JoinsArcPiecesOnOneCircleAndLayer) {
  ObjectList list;
  list.push_back(Arc(0, 90));
  list.push_back(Arc(92, 180));  // continues at the stop angle
  list.push_back(Arc(270, 358)); // ends where the first starts
  list.push_back(Arc(180, 270, kC2));
  auto other = Arc(180, 270);
  other->Size1 = 150;
  list.push_back(std::move(other));
  EXPECT_EQ(MergeImportedTracks(list), 2u);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Spokes, 270);
  EXPECT_EQ(list[0]->Width, 180);

  // Two halves close into a full ring; a full ring swallows an arc on it and stays full.
  ObjectList halves;
  halves.push_back(Arc(0, 180));
  halves.push_back(Arc(180, 0));
  halves.push_back(Arc(30, 60));
  EXPECT_EQ(MergeImportedTracks(halves), 2u);
  ASSERT_EQ(halves.size(), 1u);
  EXPECT_EQ(halves[0]->Spokes, halves[0]->Width);
}

TEST(MergeImportedTracks, LongChainsInAnyOrder) {
  // A 2000-segment path listed backwards merges into one track with its points in path order.
  ObjectList list;
  for (int i = 1999; i >= 0; --i) list.push_back(Segment({float(i * 10), 0}, {float(i * 10 + 10), 0}));
  MergeImportedTracks(list);
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0]->Points.size(), 2001u);
  for (size_t i = 0; i < 2001; ++i) ASSERT_FLOAT_EQ(list[0]->Points[i].x, float(i * 10));
}

}  // namespace
}  // namespace tf

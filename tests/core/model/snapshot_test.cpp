// Packed snapshots hold exactly what deep copies of the board would, links included.
#include <gtest/gtest.h>

#include <cstring>

#include "model/objekt.h"
#include "model/snapshot.h"

using namespace tf;

namespace {

void ExpectSameObjects(const ObjectList& got, const ObjectList& want) {
  ASSERT_EQ(got.size(), want.size());
  auto position = [](const ObjectList& list, const TObjekt* p) { return p ? IndexOf(list, p) : -2; };
  for (size_t i = 0; i < want.size(); ++i) {
    const TObjekt& g = *got[i];
    const TObjekt& w = *want[i];
    uint8_t a[kHeadSize], b[kHeadSize];
    WriteHead(g, a);
    WriteHead(w, b);
    EXPECT_EQ(0, std::memcmp(a, b, kHeadSize)) << i;
    EXPECT_EQ(g.Points, w.Points) << i;
    EXPECT_EQ(g.Groups, w.Groups) << i;
    EXPECT_EQ(g.Name, w.Name) << i;
    EXPECT_EQ(g.Text, w.Text) << i;
    ASSERT_EQ(g.ConnectionList.size(), w.ConnectionList.size()) << i;
    for (size_t k = 0; k < w.ConnectionList.size(); ++k)
      EXPECT_EQ(position(got, g.ConnectionList[k]), position(want, w.ConnectionList[k])) << i;
    EXPECT_EQ(position(got, g.FromPad), position(want, w.FromPad)) << i;
    EXPECT_EQ(position(got, g.ToPad), position(want, w.ToPad)) << i;
    EXPECT_EQ(g.Ghost, 0) << i;
    EXPECT_EQ(g.Closed, 1) << i;
    ASSERT_EQ(g.Strokes.size(), w.Strokes.size()) << i;
    for (size_t k = 0; k < w.Strokes.size(); ++k) {
      EXPECT_EQ(g.Strokes[k]->Kind, w.Strokes[k]->Kind);
      EXPECT_EQ(g.Strokes[k]->Points, w.Strokes[k]->Points);
    }
  }
}

// A text with strokes, a zone off the unit grid, two linked pads, an autorouted track between
// them and a link to a pad of another list (dropped, as a copy drops it).
ObjectList MixedBoard(TObjekt& outsider) {
  ObjectList b;
  auto text = NewText({1, 2}, "AB", false, true, kS1, 1, 1, 100, 30);
  for (int i = 0; i < 2; ++i) {
    auto s = NewTrack(12, kS1);
    AddPoint(*s, {float(i) + 0.25f, 0});
    AddPoint(*s, {float(i), 9});
    text->Strokes.push_back(std::move(s));
  }
  text->Selected = 1;
  b.push_back(std::move(text));
  auto zone = NewZone(10, kC1);
  AddPoint(*zone, {0.4f, 0.6f});
  AddPoint(*zone, {10.5f, -3.5f});
  zone->Groups = {3, 7};
  zone->Name = "zone";
  b.push_back(std::move(zone));
  b.push_back(NewPad({0, 0}, kC1, kShapeRound, 30, 10));
  b.push_back(NewSmdPad({100, 0}, 20, kC1, 30));
  b[2]->ConnectionList = {b[3].get(), &outsider, b[3].get()};
  b[3]->ConnectionList = {b[2].get()};
  auto track = NewTrack(20, kC1);
  AddPoint(*track, {0, 0});
  AddPoint(*track, {100, 0});
  track->Autorouted = 1;
  track->FromPad = b[3].get();
  track->ToPad = &outsider;
  b.push_back(std::move(track));
  return b;
}

TEST(Snapshot, RestoresWhatDeepCopiesHoldIntoFreshOrReusedRecords) {
  auto outsider = NewPad({5, 5}, kC1, kShapeRound, 30, 10);
  ObjectList source = MixedBoard(*outsider);
  ObjectList fresh;
  AppendCopies(source, fresh);
  Snapshot s;
  s.Take(source);
  ASSERT_EQ(s.size(), source.size());

  ExpectSameObjects(s.Objects(), fresh);

  // Records that held other things before, more of them than the snapshot needs.
  ObjectList target;
  auto oldPad = NewPad({9, 9}, kC2, kShapeOctagon, 40, 10);
  oldPad->Name = "old";
  oldPad->Groups = {4};
  oldPad->Ghost = 1;
  oldPad->ConnectionList = {oldPad.get()};
  target.push_back(std::move(oldPad));  // becomes the text
  auto oldText = NewText({0, 0}, "XYZ", false, false, kS1, 1, 1, 100, 0);
  for (int i = 0; i < 5; ++i) oldText->Strokes.push_back(NewTrack(1, kS1));
  target.push_back(std::move(oldText));  // becomes the zone
  for (int i = 0; i < 5; ++i) target.push_back(NewTrack(1, kC1));
  s.RestoreInto(target);
  ExpectSameObjects(target, fresh);

  // Fewer records than needed, and a snapshot taken again reuses its arrays.
  target.resize(2);
  s.Take(source);
  s.RestoreInto(target);
  ExpectSameObjects(target, fresh);
}

TEST(Snapshot, EmptyBoard) {
  Snapshot s;
  s.Take({});
  EXPECT_TRUE(s.empty());
  ObjectList target;
  target.push_back(NewTrack(1, kC1));
  s.RestoreInto(target);
  EXPECT_TRUE(target.empty());
}

}  // namespace

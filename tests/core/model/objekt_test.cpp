// Constructors, deep copy with link remapping, deletion, validation and the layer predicates.
#include <gtest/gtest.h>

#include <cstring>

#include "model/geometry.h"
#include "model/objekt.h"

using namespace tf;

namespace {

// Fields that every constructor leaves at zero, empty or null; each constructor test runs it
// first, so a new default that leaks into one kind shows up there.
void ExpectCommonDefaults(const TObjekt& o) {
  EXPECT_EQ(o.Selected, 0);
  EXPECT_EQ(o.LegacyGroup, 0);
  EXPECT_EQ(o.KeepOut, 0);
  EXPECT_EQ(o.Autorouted, 0);
  EXPECT_EQ(o.Ghost, 0);
  EXPECT_EQ(o.Clearance, 0);
  EXPECT_TRUE(o.Name.empty());
  EXPECT_TRUE(o.Groups.empty());
  EXPECT_TRUE(o.ConnectionList.empty());
  EXPECT_EQ(o.FromPad, nullptr);
  EXPECT_EQ(o.ToPad, nullptr);
}

// The size argument lands in Width for a track but in Param for a zone, the value the hatch
// spacing is later taken from; a zone starts closed and with Option2 set.
TEST(Constructors, TrackAndZone) {
  auto t = NewTrack(25, kC1);
  ExpectCommonDefaults(*t);
  EXPECT_EQ(t->Kind, kTrack);
  EXPECT_EQ(t->Width, 25);
  EXPECT_EQ(t->Layer, kC1);
  EXPECT_TRUE(t->Points.empty());
  EXPECT_EQ(t->SolderMask, 0);

  auto z = NewZone(30, kC2);
  ExpectCommonDefaults(*z);
  EXPECT_EQ(z->Kind, kZone);
  EXPECT_EQ(z->Closed, 1);
  EXPECT_EQ(z->Option1, 0);
  EXPECT_EQ(z->Option2, 1);
  EXPECT_EQ(z->Param, 30);
  EXPECT_EQ(z->SolderMask, 0);
}

TEST(Constructors, PadsCarryThermalDefaults) {
  auto p = NewPad({100, -200}, kC2, kShapeSquare, 50, 20);
  ExpectCommonDefaults(*p);
  EXPECT_EQ(p->Kind, kPad);
  EXPECT_EQ(p->Shape, kShapeSquare);
  EXPECT_EQ(p->Size1, 50);
  EXPECT_EQ(p->Size2, 20);
  // The outline is the square around Pos with half-extent Size1: centre (100, -200) and Size1 50
  // give x from 50 to 150 and y from -150 to -250.
  EXPECT_EQ(p->Points, (std::vector<TFloatPoint>{{50, -150}, {150, -150}, {150, -250}, {50, -250}}));
  EXPECT_EQ(p->SolderMask, 1);
  EXPECT_EQ(p->Spokes, 85);
  EXPECT_EQ(p->Param, 100);
  EXPECT_EQ(p->ThermalTag, 123456789u);
  EXPECT_EQ(p->Option1, 0);

  // The arguments run position, Size1, layer, Size2, so 90 is the width and 181 the height.
  auto s = NewSmdPad({0, 0}, 90, kC1, 181);
  ExpectCommonDefaults(*s);
  EXPECT_EQ(s->Kind, kSmdPad);
  EXPECT_EQ(s->Size1, 90);
  EXPECT_EQ(s->Size2, 181);
  // Half sizes are not truncated.
  EXPECT_EQ(s->Points, (std::vector<TFloatPoint>{{-45, 90.5f}, {45, 90.5f}, {45, -90.5f}, {-45, -90.5f}}));
  EXPECT_EQ(s->SolderMask, 1);
  EXPECT_EQ(s->Spokes, 85);
  EXPECT_EQ(s->ThermalTag, kThermalTag);
}

TEST(Constructors, CircleAndText) {
  auto c = NewCircle({10, -10}, 100, 80, kS1);
  ExpectCommonDefaults(*c);
  EXPECT_EQ(c->Kind, kCircle);
  EXPECT_EQ(c->Spokes, 0);
  EXPECT_EQ(c->Width, 0);
  EXPECT_EQ(c->Filled, 0);
  EXPECT_TRUE(c->Points.empty());
  EXPECT_EQ(c->SolderMask, 0);

  // The positional arguments map as checked below: the first flag to Option2, then Width 2, Size2
  // 1, Size1 150 and Param 90; no strokes exist yet.
  auto t = NewText({5, 6}, "R1", true, false, kS2, 2, 1, 150, 90);
  ExpectCommonDefaults(*t);
  EXPECT_EQ(t->Kind, kText);
  EXPECT_EQ(t->Text, "R1");
  EXPECT_EQ(t->Option2, 1);
  EXPECT_EQ(t->Option1, 0);
  EXPECT_EQ(t->Width, 2);
  EXPECT_EQ(t->Size2, 1);
  EXPECT_EQ(t->Size1, 150);
  EXPECT_EQ(t->Param, 90);
  EXPECT_TRUE(t->Strokes.empty());
}

// A zone copy rounds each coordinate to a whole unit with ties to even, so 1.4 gives 1, 2.5 gives
// 2, 3.5 gives 4 and -0.6 gives -1, while a track copy keeps 1.4 and 2.5 as they are.
TEST(CopyObject, ZonesSnapToWholeUnitsTracksKeepFractions) {
  auto z = NewZone(10, kC1);
  AddPoint(*z, {1.4f, 2.5f});
  AddPoint(*z, {3.5f, -0.6f});
  auto t = NewTrack(10, kC1);
  AddPoint(*t, {1.4f, 2.5f});
  AddPoint(*t, {3.5f, -0.6f});
  z->Name = "zone";
  AddGroup(*z, 3);
  AddGroup(*z, 7);

  auto zc = CopyObject(*z);
  EXPECT_EQ(zc->Points, (std::vector<TFloatPoint>{{1, 2}, {4, -1}}));  // ties to even
  EXPECT_EQ(zc->Name, "zone");
  EXPECT_EQ(zc->Groups, (std::vector<int32_t>{3, 7}));
  // Copying also marks the source; the link tests clear these marks before a fresh round of copies
  // and remap afterwards, in that order.
  EXPECT_EQ(z->CopyMark, 1);
  auto tc = CopyObject(*t);
  EXPECT_EQ(tc->Points, t->Points);
}

TEST(CopyObject, TextStrokesAreDeepCopies) {
  auto t = NewText({0, 0}, "A", false, false, kS1, 1, 1, 100, 0);
  auto stroke = NewTrack(12, kS1);
  AddPoint(*stroke, {0, 0});
  AddPoint(*stroke, {0, 100});
  t->Strokes.push_back(std::move(stroke));
  auto c = CopyObject(*t);
  ASSERT_EQ(c->Strokes.size(), 1u);
  EXPECT_NE(c->Strokes[0].get(), t->Strokes[0].get());
  EXPECT_EQ(c->Strokes[0]->Points, t->Strokes[0]->Points);
  c->Strokes[0]->Points[0].x = 50;
  EXPECT_EQ(t->Strokes[0]->Points[0].x, 0);
}

// Three pads a-b-c connected in a chain plus an autorouted track a->c.
struct Chain {
  // Owns all four objects; the raw pointers below point into it and stay valid while the list
  // lives, since moving a unique_ptr into the vector does not move the object.
  ObjectList list;
  TObjekt* a;
  TObjekt* b;
  TObjekt* c;
  TObjekt* track;
  Chain() {
    for (int i = 0; i < 3; ++i) list.push_back(NewPad({float(i * 100), 0}, kC1, kShapeRound, 30, 10));
    a = list[0].get();
    b = list[1].get();
    c = list[2].get();
    a->ConnectionList = {b};
    b->ConnectionList = {a, c};
    c->ConnectionList = {b};
    auto t = NewTrack(20, kC1);
    AddPoint(*t, {0, 0});
    AddPoint(*t, {200, 0});
    t->Autorouted = 1;
    t->FromPad = a;
    t->ToPad = c;
    // Taken before the move, because t is null once its object has moved into the list.
    track = t.get();
    list.push_back(std::move(t));
  }
};

// Every link target is copied too, so each link is redirected to the copy at the same index
// instead of the original.
TEST(RemapLinks, WholeListCopyLinksOnlyCopies) {
  Chain ch;
  ObjectList copy;
  AppendCopies(ch.list, copy);
  ASSERT_EQ(copy.size(), 4u);
  EXPECT_EQ(copy[0]->ConnectionList, (std::vector<TObjekt*>{copy[1].get()}));
  EXPECT_EQ(copy[1]->ConnectionList, (std::vector<TObjekt*>{copy[0].get(), copy[2].get()}));
  EXPECT_EQ(copy[3]->FromPad, copy[0].get());
  EXPECT_EQ(copy[3]->ToPad, copy[2].get());
}

// Here b's partners a and c and the track's two pads stay behind, so every one of those links is
// dropped rather than left pointing into the original list.
TEST(RemapLinks, PartialCopyDropsLinksToUncopiedObjects) {
  Chain ch;
  ObjectList clip;
  ClearCopyMarks(ch.list);
  clip.push_back(CopyObject(*ch.b));      // b alone: both partners stay behind
  clip.push_back(CopyObject(*ch.track));  // its pads were not copied
  RemapLinks(ch.list, clip, 0);
  EXPECT_TRUE(clip[0]->ConnectionList.empty());
  EXPECT_EQ(clip[1]->FromPad, nullptr);
  EXPECT_EQ(clip[1]->ToPad, nullptr);

  // Copies appended after existing objects are numbered from `first`.
  ObjectList target;
  target.push_back(NewTrack(1, kC1));
  ClearCopyMarks(ch.list);
  target.push_back(CopyObject(*ch.a));
  target.push_back(CopyObject(*ch.b));
  // The copies start at index 1 because index 0 holds an unrelated track; a and b find each other,
  // and b's link to c, which was not copied, is dropped.
  RemapLinks(ch.list, target, 1);
  EXPECT_EQ(target[1]->ConnectionList, (std::vector<TObjekt*>{target[2].get()}));
  EXPECT_EQ(target[2]->ConnectionList, (std::vector<TObjekt*>{target[1].get()}));
}

// The duplicates check that deleting a removes every occurrence from b's list, not just the first;
// the track keeps its link to c and loses only the one to a.
TEST(DeleteObject, UnlinksPartnersDuplicatesAndTracks) {
  Chain ch;
  ch.a->ConnectionList = {ch.b, ch.b};
  ch.b->ConnectionList = {ch.a, ch.c, ch.a};
  DeleteObject(ch.list, 0);  // a
  ASSERT_EQ(ch.list.size(), 3u);
  EXPECT_EQ(ch.list[0].get(), ch.b);
  EXPECT_EQ(ch.b->ConnectionList, (std::vector<TObjekt*>{ch.c}));
  EXPECT_EQ(ch.track->FromPad, nullptr);  // no dangling link to the deleted pad
  EXPECT_EQ(ch.track->ToPad, ch.c);
  DeleteObject(ch.list, 99);  // out of range: nothing
  EXPECT_EQ(ch.list.size(), 3u);
}

// Both of b's entries for c go, and c's own duplicate list does not stop the unlinking.
TEST(UnlinkPad, RemovesEveryOccurrenceFromPartners) {
  Chain ch;
  ch.c->ConnectionList = {ch.b, ch.b};
  ch.b->ConnectionList = {ch.c, ch.a, ch.c};
  UnlinkPad(*ch.c);
  EXPECT_EQ(ch.b->ConnectionList, (std::vector<TObjekt*>{ch.a}));
}

// Seven objects go in: the one-point track, the stroke-less text, the layer-0 circle and the
// three-point SMD pad are dropped; the silkscreen via loses its via flag and the circle with Size2
// above Size1 gets the sizes checked below. The result is true because objects were removed, and a
// second pass over the now sound list reports false.
TEST(ValidateObjects, DropsAndRepairsMalformedObjects) {
  ObjectList list;
  auto shortTrack = NewTrack(10, kC1);
  AddPoint(*shortTrack, {0, 0});
  list.push_back(std::move(shortTrack));
  auto good = NewTrack(10, kC1);
  AddPoint(*good, {0, 0});
  AddPoint(*good, {1, 1});
  TObjekt* goodPtr = good.get();
  list.push_back(std::move(good));
  list.push_back(NewText({0, 0}, "x", false, false, kS1, 1, 1, 100, 0));  // no strokes
  list.push_back(NewCircle({0, 0}, 10, 5, 0));                            // layer 0
  auto silkVia = NewPad({0, 0}, kS2, kShapeRound, 30, 10);
  silkVia->Via = 1;
  TObjekt* viaPtr = silkVia.get();
  list.push_back(std::move(silkVia));
  auto inverted = NewCircle({0, 0}, 40, 60, kS1);
  TObjekt* circlePtr = inverted.get();
  list.push_back(std::move(inverted));
  auto smd = NewSmdPad({0, 0}, 10, kC1, 10);
  smd->Points.pop_back();
  list.push_back(std::move(smd));

  EXPECT_TRUE(ValidateObjects(list));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].get(), goodPtr);
  EXPECT_EQ(list[1].get(), viaPtr);
  EXPECT_EQ(viaPtr->Via, 0);
  EXPECT_EQ(circlePtr->Size1, 51);
  EXPECT_EQ(circlePtr->Size2, 49);
  EXPECT_FALSE(ValidateObjects(list));
}

// Unlike the SMD pad above, a pad with a damaged outline is rebuilt from its shape, here eight
// octagon corners, and a repair alone makes the result false.
TEST(ValidateObjects, RebuildsADamagedPadOutline) {
  ObjectList list;
  auto pad = NewPad({0, 0}, kC1, kShapeOctagon, 50, 10);
  pad->Points.resize(3);
  list.push_back(std::move(pad));
  EXPECT_FALSE(ValidateObjects(list));  // repaired, not removed
  EXPECT_EQ(list[0]->Points.size(), 8u);
}

// A through via counts as on every copper layer, inner ones included, so it shares a layer with a
// via on I2 and with a track on C2 but never with silkscreen.
TEST(LayerPredicates, ViasAndVisibility) {
  auto via = NewPad({0, 0}, kC1, kShapeRound, 30, 10);
  via->Via = 1;
  auto viaI2 = NewPad({0, 0}, kI2, kShapeRound, 30, 10);
  viaI2->Via = 1;
  auto silk = NewCircle({0, 0}, 10, 0, kS1);
  auto copperTrack = NewTrack(10, kC2);

  EXPECT_TRUE(SharesLayer(*via, *viaI2));
  EXPECT_FALSE(SharesLayer(*via, *silk));
  EXPECT_TRUE(SharesLayer(*via, *copperTrack));
  EXPECT_FALSE(SharesLayer(*silk, *copperTrack));

  EXPECT_TRUE(OnLayer(*via, kC2));
  EXPECT_TRUE(OnLayer(*via, kI1));
  EXPECT_FALSE(OnLayer(*via, kS1));
  EXPECT_FALSE(OnLayer(*copperTrack, kC1));

  // Only C2's entry is set; layer 0 still counts as shown although its own entry is 0.
  LayerContext onlyC2;
  onlyC2.visible = {0, 0, 1, 0, 0, 0, 0};
  EXPECT_TRUE(ObjectShown(onlyC2, *via));  // through-plated: shown through C2
  EXPECT_FALSE(ObjectShown(onlyC2, *silk));
  EXPECT_FALSE(OnShownLayer(onlyC2, *via, kC1));
  EXPECT_TRUE(OnShownLayer(onlyC2, *via, kC2));
  EXPECT_TRUE(LayerShown(onlyC2, 0));
  EXPECT_FALSE(LayerShown(onlyC2, kC1));

  via->Layer = kS1;  // a via flag on silkscreen is not a through via
  EXPECT_FALSE(IsThroughVia(*via));
  EXPECT_FALSE(ObjectShown(onlyC2, *via));
}

// A keep-out zone is shown only when its own layer is the active one and that layer's ground plane
// is on; both conditions are flipped here in turn.
TEST(LayerPredicates, KeepOutShownOnlyOnActiveGroundPlane) {
  auto keepOut = NewZone(10, kC1);
  keepOut->KeepOut = 1;
  LayerContext ctx;
  ctx.activeLayer = kC1;
  EXPECT_FALSE(ObjectShown(ctx, *keepOut));
  ctx.groundPlane[0] = 1;
  EXPECT_TRUE(ObjectShown(ctx, *keepOut));
  ctx.activeLayer = kC2;
  EXPECT_FALSE(ObjectShown(ctx, *keepOut));
}

// A hole as large as the pad, Size2 equal to Size1, makes a bare hole, which gets no mask opening.
TEST(LayerPredicates, MaskOpeningBareHoleAndThermal) {
  auto pad = NewPad({0, 0}, kC1, kShapeRound, 30, 10);
  EXPECT_FALSE(IsBareHole(*pad));
  EXPECT_TRUE(HasMaskOpening(*pad));
  pad->Size2 = 30;
  EXPECT_TRUE(IsBareHole(*pad));
  EXPECT_FALSE(HasMaskOpening(*pad));
  pad->Size2 = 10;
  pad->Layer = kI1;
  EXPECT_FALSE(HasMaskOpening(*pad));  // inner layers get no mask unless through-plated
  pad->Via = 1;
  EXPECT_TRUE(HasMaskOpening(*pad));

  // An SMD pad's thermal shows only while its own layer is active and has its ground plane on; the
  // through pad checked last needs only the active layer's plane.
  auto smd = NewSmdPad({0, 0}, 50, kC2, 50);
  smd->Option1 = 1;
  LayerContext ctx;
  ctx.activeLayer = kC2;
  EXPECT_FALSE(ShowsThermal(ctx, *smd));  // ground plane off
  ctx.groundPlane[kC2 - 1] = 1;
  EXPECT_TRUE(ShowsThermal(ctx, *smd));
  ctx.activeLayer = kC1;
  ctx.groundPlane[kC1 - 1] = 1;
  EXPECT_FALSE(ShowsThermal(ctx, *smd));  // other layer
  pad->Option1 = 1;                       // through-plated pad on I1 shows on any active layer
  EXPECT_TRUE(ShowsThermal(ctx, *pad));
}

}  // namespace

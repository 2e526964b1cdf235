// Pad outlines and angles, SMD sizes, bounding rectangles and the whole-object transforms.
#include <gtest/gtest.h>

#include "model/geometry.h"

using namespace tf;

namespace {

using Pts = std::vector<TFloatPoint>;

// If the sizes differ, this stops before comparing any coordinates.
void ExpectNearPoints(const Pts& got, const Pts& want, double tol = 1e-3) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
  }
}

// Size 50 is a half-size. The square spans ±50, RectV is 50 half-wide and 100 half-high, and
// OblongV is two centre-line points 50 above and below.
TEST(PadOutline, ShapesAboutTheOrigin) {
  EXPECT_EQ(PadOutline({0, 0}, 50, kShapeSquare), (Pts{{-50, 50}, {50, 50}, {50, -50}, {-50, -50}}));
  // The cut corners sit at 50 - 29 = 21.
  Pts oct = PadOutline({0, 0}, 50, kShapeOctagon);  // k = round(29.25) = 29
  EXPECT_EQ(oct, (Pts{{-50, 21}, {-21, 50}, {21, 50}, {50, 21}, {50, -21}, {21, -50}, {-21, -50}, {-50, -21}}));
  EXPECT_EQ(PadOutline({0, 0}, 50, kShapeRectV), (Pts{{-50, 100}, {50, 100}, {50, -100}, {-50, -100}}));
  EXPECT_EQ(PadOutline({10, 0}, 50, kShapeOblongV), (Pts{{10, 50}, {10, -50}}));
  // The corner cut depends on the radius only, also for oblongs.
  Pts octH = PadOutline({0, 0}, 50, kShapeOctOblongH);
  // The horizontal octagonal oblong spans ±100, and its cut corner is at -100 + 29 = -71, the same
  // 29 as the octagon.
  EXPECT_EQ(octH.front(), (TFloatPoint{-100, 21}));
  EXPECT_EQ(octH[1], (TFloatPoint{-71, 50}));
  // Shape numbers outside the known range give an empty outline.
  EXPECT_TRUE(PadOutline({0, 0}, 50, 0).empty());
  EXPECT_TRUE(PadOutline({0, 0}, 50, 10).empty());
}

TEST(PadAngle, UnrotatedIsZeroAndGrowsClockwise) {
  for (int shape = 1; shape <= 9; ++shape) {
    auto pad = NewPad({100, -100}, kC1, uint8_t(shape), 40, 10);
    EXPECT_DOUBLE_EQ(PadAngle(*pad), 0) << "shape " << shape;
    // Rotating by -10 about Pos turns the pad 10 degrees clockwise, and PadAngle reports it as
    // +10.
    for (auto& p : pad->Points) p = RotatePoint(p, pad->Pos, -10);  // 10 degrees clockwise
    EXPECT_DOUBLE_EQ(PadAngle(*pad), 10) << "shape " << shape;
  }
  EXPECT_EQ(PadAngle(*NewTrack(1, kC1)), 0);
}

TEST(RebuildPadOutline, KeepsRotationWhenChangingShape) {
  auto pad = NewPad({0, 0}, kC1, kShapeSquare, 50, 10);
  RotateObject(*pad, {0, 0}, 30);
  RebuildPadOutline(*pad, kShapeRectH);
  EXPECT_EQ(pad->Shape, kShapeRectH);
  EXPECT_NEAR(PadAngle(*pad), 30, 0.011);
  // The long side of RectH is 200, which is four times the 50 half-size.
  EXPECT_NEAR(PointDistance(pad->Points[0], pad->Points[1]), 200, 1e-3);
}

TEST(SmdPad, GrowKeepsCentreAndAngle) {
  auto smd = NewSmdPad({100, -50}, 90, kC1, 180);
  RotateObject(*smd, {0, 0}, 30);
  TFloatPoint c = PadCentre(*smd);
  double a = SmdAngle(*smd);
  // Growing by 20 adds 20 to each dimension, so 90 by 180 becomes 110 by 200, with the centre and
  // angle kept.
  GrowObject(*smd, 20);
  EXPECT_FLOAT_EQ(smd->Size1, 110);
  EXPECT_FLOAT_EQ(smd->Size2, 200);
  EXPECT_NEAR(PointDistance(smd->Points[0], smd->Points[1]), 110, 1e-3);
  EXPECT_NEAR(PointDistance(smd->Points[1], smd->Points[2]), 200, 1e-3);
  EXPECT_NEAR(PadCentre(*smd).x, c.x, 1e-3);
  EXPECT_NEAR(PadCentre(*smd).y, c.y, 1e-3);
  EXPECT_NEAR(SmdAngle(*smd), a, 1e-3);
  // -1 keeps a dimension from the corners.
  SetSmdSize(*smd, -1, 60);
  EXPECT_FLOAT_EQ(smd->Size1, 60);
  EXPECT_NEAR(smd->Size2, 200, 1e-3);
}

TEST(ObjectAnchor, PerKind) {
  auto c = NewCircle({0, 0}, 100, 50, kS1);
  c->Spokes = 90;
  TFloatPoint a = ObjectAnchor(*c);
  EXPECT_NEAR(a.x, 0, 1e-4);
  // The centre-line radius is (100 + 50) / 2 = 75.
  EXPECT_NEAR(a.y, 75, 1e-4);  // centre-line radius, counter-clockwise from +x
  auto smd = NewSmdPad({10, 20}, 10, kC1, 30);
  EXPECT_EQ(ObjectAnchor(*smd), (TFloatPoint{10, 20}));
  auto t = NewTrack(1, kC1);
  AddPoint(*t, {3, 4});
  AddPoint(*t, {5, 6});
  EXPECT_EQ(ObjectAnchor(*t), (TFloatPoint{3, 4}));
}

TEST(BoundingRect, TracksCirclesAndPads) {
  auto t = NewTrack(0, kC1);
  AddPoint(*t, {0, 0});
  AddPoint(*t, {100, -50});
  t->Clearance = 40;
  // The track's points span x 0..100 and y -50..0. Each side widens by 20 + 40 = 60.
  EXPECT_EQ(BoundingRect(*t), (IntRect{-60, -110, 160, 60}));  // width 0 widens by 20 + clearance
  // With width 31, each side widens by 15 + 40 = 55.
  t->Width = 31;  // 31 div 2 = 15
  EXPECT_EQ(BoundingRect(*t), (IntRect{-55, -105, 155, 55}));

  // Radius 100 plus clearance 10 gives 110.
  auto ring = NewCircle({0, 0}, 100, 50, kS1);
  ring->Clearance = 10;
  EXPECT_EQ(BoundingRect(*ring), (IntRect{-110, -110, 110, 110}));

  // Quarter arc 0..90: the left and lower edges are pulled in to the arc ends, widened by w = 50.
  auto arc = NewCircle({0, 0}, 100, 50, kS1);
  arc->Width = 90;
  EXPECT_EQ(BoundingRect(*arc), (IntRect{-50, -50, 150, 100}));

  auto round = NewPad({0, 0}, kC1, kShapeRound, 50, 10);
  round->Clearance = 10;
  EXPECT_EQ(BoundingRect(*round), (IntRect{-60, -60, 60, 60}));
  auto square = NewPad({0, 0}, kC1, kShapeSquare, 50, 10);
  // Clearance 10 on the round pad gives 50 + 10 = 60.
  EXPECT_EQ(BoundingRect(*square), (IntRect{-70, -70, 70, 70}));  // no clearance: 20
  auto oblong = NewPad({0, 0}, kC1, kShapeOblongH, 50, 10);
  oblong->Clearance = 10;  // round(15 + 50) = 65 about the centre line
  EXPECT_EQ(BoundingRect(*oblong), (IntRect{-115, -65, 115, 65}));

  // Thermal widening by round(Size1 / 1.5) when the pad shows spokes.
  square->Option1 = 1;
  // Thermal widening here is round(50 / 1.5) = 33, so the square pad's 70 becomes 103. This
  // applies when the active layer has a ground plane, or when the second argument is true.
  LayerContext layers;
  layers.activeLayer = kC1;
  layers.groundPlane[0] = 1;
  EXPECT_EQ(BoundingRect(*square, {&layers, false}), (IntRect{-103, -103, 103, 103}));
  layers.groundPlane[0] = 0;
  EXPECT_EQ(BoundingRect(*square, {&layers, false}), (IntRect{-70, -70, 70, 70}));
  EXPECT_EQ(BoundingRect(*square, {&layers, true}), (IntRect{-103, -103, 103, 103}));
}

TEST(BoundingRect, TextIsTheUnionOfItsStrokes) {
  auto text = NewText({0, 0}, "I", false, false, kS1, 1, 1, 100, 0);
  for (float x : {0.f, 300.f}) {
    auto s = NewTrack(10, kS1);
    AddPoint(*s, {x, 0});
    AddPoint(*s, {x, 100});
    text->Strokes.push_back(std::move(s));
  }
  // Each stroke widens by half of its width 10, giving 5 on every side.
  EXPECT_EQ(BoundingRect(*text), (IntRect{-5, -5, 305, 105}));
}

TEST(RotateObject, RectanglePadSwitchesOrientationAtNinetyDegrees) {
  auto pad = NewPad({0, 0}, kC1, kShapeRectH, 50, 10);
  pad->Spokes = 0x01;  // spoke up
  // At 45 degrees the shape and the spoke mask stay unchanged. Only the second turn, reaching 90
  // degrees in total, switches RectH to RectV.
  RotateObject(*pad, {0, 0}, 45);
  EXPECT_EQ(pad->Shape, kShapeRectH);
  EXPECT_EQ(pad->Spokes, 0x01);
  RotateObject(*pad, {0, 0}, 45);
  EXPECT_EQ(pad->Shape, kShapeRectV);
  // The outline is the same rectangle, now standing: 100 wide, 200 high.
  IntRect r = PointsRect(*pad);
  EXPECT_EQ(r, (IntRect{-50, 100, 50, -100}));
  // Consistent with the new shape: rebuilding the outline from shape and angle changes nothing.
  auto rebuilt = CopyObject(*pad);
  RebuildPadOutline(*rebuilt, -1);
  ExpectNearPoints(pad->Points, rebuilt->Points);
  EXPECT_NE(pad->Spokes, 0x01);
  EXPECT_TRUE(pad->Spokes == 0x04 || pad->Spokes == 0x40);  // turned by 90 degrees
}

// A left-right mirror turns the 0..90 arc into 90..180.
TEST(MirrorObject, CircleArcAngles) {
  auto arc = NewCircle({10, 0}, 100, 50, kS1);
  arc->Width = 90;
  MirrorObjectLR(*arc, {0, 0});
  EXPECT_EQ(arc->Pos, (TFloatPoint{-10, 0}));
  EXPECT_EQ(arc->Spokes, 90);
  EXPECT_EQ(arc->Width, 180);

  auto arc2 = NewCircle({0, 10}, 100, 50, kS1);
  arc2->Width = 90;
  MirrorObjectUD(*arc2, {0, 0});
  EXPECT_EQ(arc2->Pos, (TFloatPoint{0, -10}));
  // An up-down mirror turns 0..90 into 270..360.
  EXPECT_EQ(arc2->Spokes, 270);
  EXPECT_EQ(arc2->Width, 360);
}

TEST(MirrorObject, TextTwiceIsUnchangedAndPadMasksFollow) {
  auto text = NewText({10, 0}, "A", false, false, kS1, 1, 1, 100, 30);
  MirrorObjectLR(*text, {0, 0});
  EXPECT_EQ(text->Option1, 1);
  // A left-right mirror turns the text angle 30 into 360 - 30 = 330 and toggles Option1. Mirroring
  // twice restores both.
  EXPECT_EQ(text->Param, 330);
  EXPECT_EQ(text->Pos.x, -10);
  MirrorObjectLR(*text, {0, 0});
  EXPECT_EQ(text->Option1, 0);
  EXPECT_EQ(text->Param, 30);
  text->Param = 0;
  MirrorObjectUD(*text, {0, 0});
  EXPECT_EQ(text->Param, 0);  // 360 wraps to 0
  EXPECT_EQ(text->Option2, 1);

  auto pad = NewPad({0, 0}, kC1, kShapeSquare, 50, 10);
  pad->Spokes = 0x01;
  MirrorObjectLR(*pad, {100, 0});
  // A left-right mirror about x 100 moves the pad from 0 to 200.
  EXPECT_EQ(pad->Spokes, 0x10);  // own frame turned: up becomes down
  EXPECT_EQ(pad->Pos.x, 200);
  auto vertical = NewPad({0, 0}, kC1, kShapeOblongV, 50, 10);
  vertical->Spokes = 0x02;
  MirrorObjectUD(*vertical, {0, 0});
  // An up-down mirror of a vertical oblong turns spoke mask 0x02 into 0x80.
  EXPECT_EQ(vertical->Spokes, 0x80);
}

TEST(RotateObject, CircleAndTextAngles) {
  auto arc = NewCircle({100, 0}, 100, 50, kS1);
  arc->Spokes = 10;
  arc->Width = 100;
  RotateObject(*arc, {0, 0}, 45);
  // Rotating clockwise by 45 gives start 10 - 45 + 360 = 325 and stop 100 - 45 = 55.
  EXPECT_EQ(arc->Spokes, 325);
  EXPECT_EQ(arc->Width, 55);
  EXPECT_NEAR(arc->Pos.x, 70.7107, 1e-3);
  EXPECT_NEAR(arc->Pos.y, -70.7107, 1e-3);  // clockwise

  auto text = NewText({0, 0}, "A", false, false, kS1, 1, 1, 100, 350);
  RotateObject(*text, {0, 0}, 45);
  // 350 + 45 = 395 wraps to 35.
  EXPECT_EQ(text->Param, 35);
}

TEST(MoveAndGrow, PerKind) {
  auto smd = NewSmdPad({0, 0}, 10, kC1, 10);
  MoveObject(*smd, 5, 5);
  EXPECT_EQ(smd->Pos, (TFloatPoint{0, 0}));  // SMD pads keep their creation centre
  EXPECT_EQ(PadCentre(*smd), (TFloatPoint{5, 5}));

  auto ring = NewCircle({0, 0}, 100, 80, kS1);
  GrowObject(*ring, 10);
  // Growing a ring by 10 moves each radius by 5, so 100 becomes 105 and 80 becomes 75. Shrinking
  // reverses this.
  EXPECT_EQ(ring->Size1, 105);
  EXPECT_EQ(ring->Size2, 75);
  ShrinkObject(*ring, 10);
  EXPECT_EQ(ring->Size1, 100);

  auto pad = NewPad({0, 0}, kC1, kShapeSquare, 50, 10);
  GrowObject(*pad, 21);
  // Growing the square pad by 21 adds 10.5 to its half-size: 50 becomes 60.5, and the corners move
  // with it.
  EXPECT_FLOAT_EQ(pad->Size1, 60.5f);
  EXPECT_NEAR(pad->Points[0].x, -60.5, 1e-4);
}

}  // namespace

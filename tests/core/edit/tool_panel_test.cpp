/*
 * Tests the functions behind the tool panel. ApplyPanelValue writes one panel value into the
 * selected objects on visible layers and returns the objects it changed, and SelectionTakes says
 * whether any such object would take that value. ReadSelectionValues gathers, per size, whether
 * the selection agrees, and SyncPanel turns that into the shown and remembered sizes.
 * PanelUndoGate decides when a panel change opens an undo step of its own. Every ApplyPanelValue
 * test starts from the same Fixture, with all objects selected, and varies only the selection, the
 * visibility or the values.
 */
#include "edit/tool_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/geometry.h"
#include "model/units.h"

using namespace tf;

namespace {

// A board with one object of each kind that takes panel values, all selected.
struct Fixture {
  // Owns the objects, and the raw pointers below point into it; the objects stay put when the list
  // grows because only the unique_ptrs move.
  ObjectList list;
  // Layer visibility passed to every Apply; a test hides a layer by clearing its entry.
  LayerContext layers;
  TObjekt* track;
  TObjekt* zone;
  TObjekt* ring;
  TObjekt* pad;
  TObjekt* silkPad;
  TObjekt* smd;
  Fixture() {
    track = Add(NewTrack(80, kC1));
    AddPoint(*track, {0, 0});
    AddPoint(*track, {1000, 0});
    zone = Add(NewZone(40, kC2));
    ring = Add(NewCircle({5000, -5000}, 300, 200, kC1));  // middle radius 250
    pad = Add(NewPad({2000, -2000}, kC2, kShapeRound, 90, 30));
    silkPad = Add(NewPad({3000, -2000}, kS1, kShapeSquare, 90, 30));
    smd = Add(NewSmdPad({4000, -1000}, 90, kC1, 180));
    // Everything starts selected, so a test only has to unselect what it wants left out.
    for (auto& o : list) o->Selected = 1;
  }
  // Moves the object into the list and hands back a pointer the tests keep using after the move.
  TObjekt* Add(std::unique_ptr<TObjekt> o) {
    list.push_back(std::move(o));
    return list.back().get();
  }
  std::vector<TObjekt*> Apply(PanelValue what, const ToolValues& v) { return ApplyPanelValue(list, layers, what, v); }
};


}  // namespace

// The ring keeps its middle radius of 250 and spreads the new width of 60 around it: 250 + 30 =
// 280 outside and 250 - 30 = 220 inside.
TEST(ApplyPanelValue, TrackWidthGoesToTracksZonesAndRingsKeepingTheMiddleRadius) {
  Fixture b;
  ToolValues v;
  v.trackWidth = 60;
  const auto changed = b.Apply(PanelValue::TrackWidth, v);
  EXPECT_EQ(changed, (std::vector<TObjekt*>{b.track, b.zone, b.ring}));
  EXPECT_EQ(b.track->Width, 60);
  EXPECT_EQ(b.zone->Width, 60);
  EXPECT_FLOAT_EQ(b.ring->Size1, 280);
  EXPECT_FLOAT_EQ(b.ring->Size2, 220);
  EXPECT_FLOAT_EQ(b.pad->Size1, 90) << "pads do not take a width";
  // Nothing differs from the value already set, so no object counts as changed.
  EXPECT_TRUE(b.Apply(PanelValue::TrackWidth, v).empty()) << "the same value again changes nothing";
}

// With the zone unselected and C1 hidden, no object is left to take a width, while the pads on C2
// and S1 still take PadOuter.
TEST(ApplyPanelValue, OnlySelectedObjectsOnVisibleLayers) {
  Fixture b;
  b.zone->Selected = 0;
  // visible is indexed by layer number minus one.
  b.layers.visible[kC1 - 1] = 0;  // hides the track and the ring
  ToolValues v;
  v.trackWidth = 60;
  EXPECT_TRUE(b.Apply(PanelValue::TrackWidth, v).empty());
  EXPECT_FALSE(SelectionTakes(b.list, b.layers, PanelValue::TrackWidth));
  EXPECT_TRUE(SelectionTakes(b.list, b.layers, PanelValue::PadOuter));
  EXPECT_FALSE(SelectionTakes(b.list, b.layers, PanelValue::SmdWidth)) << "the SMD pad lies on hidden C1";
  EXPECT_EQ(b.track->Width, 80);
  EXPECT_EQ(b.zone->Width, 40);
}

// An outer radius of 25 is below the drill of 30, so the drill is cut to 25, and each pad's
// outline is rebuilt for the new size in its own shape.
TEST(ApplyPanelValue, PadRadiiCutTheDrillAndRebuildTheOutline) {
  Fixture b;
  ToolValues v;
  v.padOuterRadius = 25;  // below the drill of 30
  const auto changed = b.Apply(PanelValue::PadOuter, v);
  EXPECT_EQ(changed, (std::vector<TObjekt*>{b.pad, b.silkPad}));
  EXPECT_FLOAT_EQ(b.pad->Size1, 25);
  EXPECT_FLOAT_EQ(b.pad->Size2, 25) << "the drill is cut to the outer radius";
  EXPECT_EQ(b.pad->Points, PadOutline(b.pad->Pos, 25, kShapeRound));
  EXPECT_EQ(b.silkPad->Points, PadOutline(b.silkPad->Pos, 25, kShapeSquare));

  // The drill is clamped to the outer radius in the other direction as well: 40 asked, 25 kept.
  v.padDrillRadius = 40;  // above the outer radius: cut as well
  b.Apply(PanelValue::PadDrill, v);
  EXPECT_FLOAT_EQ(b.pad->Size2, 25);
  v.padOuterRadius = 100;
  v.padDrillRadius = 35;
  // Growing the outer radius to 100 does not restore the drill, which moves only when PadDrill
  // itself is applied.
  b.Apply(PanelValue::PadOuter, v);
  EXPECT_FLOAT_EQ(b.pad->Size2, 25) << "a bigger outer radius leaves the drill";
  b.Apply(PanelValue::PadDrill, v);
  EXPECT_FLOAT_EQ(b.pad->Size2, 35);
  EXPECT_FLOAT_EQ(b.smd->Size1, 90) << "SMD pads keep their sides";
}

// The shape goes to both pads, but not to the SMD pad, so two objects change.
TEST(ApplyPanelValue, ShapeAndThroughPlatingGoToPads) {
  Fixture b;
  RotateObject(*b.silkPad, b.silkPad->Pos, 30);
  // The angle is taken before the shape changes, so the rebuilt outline can be checked for keeping
  // the turn.
  const double angle = PadAngle(*b.silkPad);
  ToolValues v;
  v.padShape = kShapeOctOblongV;
  EXPECT_EQ(b.Apply(PanelValue::PadShape, v).size(), 2u);
  EXPECT_EQ(b.pad->Shape, kShapeOctOblongV);
  EXPECT_EQ(b.pad->Points, PadOutline(b.pad->Pos, 90, kShapeOctOblongV));
  EXPECT_NEAR(PadAngle(*b.silkPad), angle, 0.01) << "a turned pad stays turned";

  v.throughPlated = true;
  EXPECT_EQ(b.Apply(PanelValue::ThroughPlating, v), (std::vector<TObjekt*>{b.pad}));
  EXPECT_EQ(b.pad->Via, 1);
  EXPECT_EQ(b.silkPad->Via, 0) << "only pads on copper layers are plated";
  // Once set, Via is cleared on a pad off copper, so that pad counts as changed along with the
  // copper pad.
  b.silkPad->Via = 1;  // as a file may hold it
  v.throughPlated = false;
  EXPECT_EQ(b.Apply(PanelValue::ThroughPlating, v), (std::vector<TObjekt*>{b.pad, b.silkPad}));
  EXPECT_EQ(b.pad->Via, 0);
  EXPECT_EQ(b.silkPad->Via, 0);
}

// The SMD pad is turned by 90 degrees about its centre first, so the resize has to follow the
// turned sides: the width is measured between corners 0 and 1, and the height between corners 1
// and 2.
TEST(ApplyPanelValue, SmdSidesResizeAboutTheCentre) {
  Fixture b;
  RotateObject(*b.smd, PadCentre(*b.smd), 90);
  const TFloatPoint centre = PadCentre(*b.smd);
  ToolValues v;
  v.smdWidth = 150;
  v.smdHeight = 40;
  EXPECT_EQ(b.Apply(PanelValue::SmdWidth, v), (std::vector<TObjekt*>{b.smd}));
  EXPECT_EQ(b.Apply(PanelValue::SmdHeight, v), (std::vector<TObjekt*>{b.smd}));
  EXPECT_NEAR(PointDistance(b.smd->Points[0], b.smd->Points[1]), 150, 0.01);
  EXPECT_NEAR(PointDistance(b.smd->Points[1], b.smd->Points[2]), 40, 0.01);
  EXPECT_NEAR(PadCentre(*b.smd).x, centre.x, 0.01);
  EXPECT_NEAR(PadCentre(*b.smd).y, centre.y, 0.01);
  EXPECT_NEAR(b.smd->Points[0].x, b.smd->Points[1].x, 0.01) << "still turned by 90 degrees";
}

// sizes holds, in order, the width, the pad outer and drill diameters, and the SMD width and
// height. The pad radii 90 and 30 show as 180 and 60. The zone and the ring both have a width of
// 100, and the round and square pads make the shape Mixed.
TEST(ReadSelectionValues, AgreementPerSizeAndTheClearanceOfAll) {
  Fixture b;
  b.track->Clearance = b.zone->Clearance = b.ring->Clearance = b.pad->Clearance = b.silkPad->Clearance =
      b.smd->Clearance = 25;
  b.zone->Width = 100;  // the ring's width is 100 as well (300 - 200)
  b.track->Selected = 0;
  SelectionValues s = ReadSelectionValues(b.list);
  EXPECT_EQ(s.sizes[0].state, Agreement::Same);
  EXPECT_EQ(s.sizes[0].value, 100);
  EXPECT_EQ(s.sizes[1].state, Agreement::Same);
  EXPECT_EQ(s.sizes[1].value, 180) << "diameters, as the panel shows them";
  EXPECT_EQ(s.sizes[2].value, 60);
  EXPECT_EQ(s.padShape.state, Agreement::Mixed);
  EXPECT_EQ(s.sizes[3].value, 90);
  EXPECT_EQ(s.sizes[4].value, 180);
  EXPECT_EQ(s.clearance.state, Agreement::Same);
  EXPECT_EQ(s.clearance.value, 25);

  // Selecting the track brings in a width of 80 against 100, and with no SMD pad selected its size
  // has no values at all.
  b.track->Selected = 1;  // width 80 disagrees
  b.smd->Selected = 0;
  s = ReadSelectionValues(b.list);
  EXPECT_EQ(s.sizes[0].state, Agreement::Mixed);
  EXPECT_EQ(s.sizes[3].state, Agreement::None);
}

// The width of 25 and the outer diameter of 200 agree and are shown. The mixed drill keeps the
// shown 60, and the SMD sizes, with nothing selected, fall back to the remembered 100 and 200. The
// remembered sizes take the agreed values unless ctrlToCapture is set, and then only when ctrl is
// held; the drill always keeps its remembered 50.
TEST(SyncPanel, SameShowsNoneFallsBackMixedStaysAndCtrlDecidesWhatIsRemembered) {
  const PanelState before{{80, 180, 60, 90, 180}, {70, 160, 50, 100, 200}};
  SelectionValues sel;
  sel.sizes[0].Add(25);  // one track of 0.25 mm
  sel.sizes[1].Add(200);  // pads agree on the outer diameter, disagree on the drill
  sel.sizes[2].Add(80);
  sel.sizes[2].Add(90);
  struct Case {
    bool ctrlToCapture, ctrl;
    ToolSizes remembered;
  };
  const Case cases[] = {
      {false, false, {25, 200, 50, 100, 200}},
      {true, false, {70, 160, 50, 100, 200}},
      {true, true, {25, 200, 50, 100, 200}},
  };
  for (const Case& c : cases) {
    const PanelState after = SyncPanel(before, sel, c.ctrlToCapture, c.ctrl);
    EXPECT_EQ(after.shown, (ToolSizes{25, 200, 60, 100, 200})) << c.ctrlToCapture << c.ctrl;
    EXPECT_EQ(after.remembered, c.remembered) << c.ctrlToCapture << c.ctrl;
  }
}

// The drill would stay at 80 because the selection disagrees on it, but an outer diameter of 50
// cannot hold an 80 drill, so the drill drops to 50.
TEST(SyncPanel, AnOuterDiameterBelowTheShownDrillPullsItDown) {
  const PanelState before{{80, 180, 80, 90, 180}, {80, 180, 80, 90, 180}};
  SelectionValues sel;
  sel.sizes[1].Add(50);
  sel.sizes[2].Add(30);
  sel.sizes[2].Add(40);  // mixed: the drill would stay at 0.80 mm
  EXPECT_EQ(SyncPanel(before, sel, false, false).shown.padDrill, 50);
}

// Only the focused field groups its changes: the first snapshot after FocusIn is taken and the
// later ones are not. Unfocused fields, changes made after FocusOut and the menus (field -1) take
// a snapshot every time.
TEST(PanelUndoGate, OneStepPerFocusedEditing) {
  PanelUndoGate gate;
  gate.FocusIn(0);
  EXPECT_TRUE(gate.TakeSnapshot(0));
  EXPECT_FALSE(gate.TakeSnapshot(0)) << "further changes of the same editing";
  EXPECT_TRUE(gate.TakeSnapshot(1)) << "another field without the focus is a change of its own";
  EXPECT_TRUE(gate.TakeSnapshot(1));
  gate.FocusOut(0);
  EXPECT_TRUE(gate.TakeSnapshot(0)) << "after leaving, a programmatic change takes its own";
  gate.FocusIn(0);
  EXPECT_TRUE(gate.TakeSnapshot(0)) << "entering again starts a new editing";
  EXPECT_TRUE(gate.TakeSnapshot(-1)) << "the menus always take their own";
  EXPECT_TRUE(gate.TakeSnapshot(-1));
}

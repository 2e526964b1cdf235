// The ground-plane shape, its pieces, and the editor operations on planes and the solder mask.
#include <gtest/gtest.h>

#include "connect/ground_plane.h"
#include "connect/ground_plane_commands.h"
#include "connect_fixtures.h"

namespace tf {
namespace {

using test::AddPad;
using test::AddTrack;

TEST(GroundPlane, BoardMinusClearancesPlusSpokesAndCopper) {
  ObjectList list;
  // With no objects the plane is the whole 1000 × 500 board rectangle.
  EXPECT_NEAR(GroundPlane(list, 1000, 500, kC1).Area(), 1000.0 * 500, 1e-6);

  AddTrack(list, kC1, {{100, -100}, {300, -100}}, 20, 40);  // copper y -110..-90, gap to 50 off
  AddPad(list, kC1, {600, -250}, 50, false, 0);               // no clearance: cuts nothing
  TObjekt& thermal = AddPad(list, kC1, {800, -250}, 50, false, 40);
  thermal.Option1 = 1;
  TObjekt& ko = AddTrack(list, kC1, {{100, -400}, {300, -400}}, 20, 40);
  ko.KeepOut = 1;
  AddTrack(list, kC2, {{500, -100}, {700, -100}}, 20, 40);  // other layer: no effect
  Region plane = GroundPlane(list, 1000, 500, kC1);

  EXPECT_TRUE(plane.Contains({200, -100})) << "own copper";
  EXPECT_FALSE(plane.Contains({200, -130})) << "clearance gap";
  // This point is 55 below the centre line, 5 beyond the clearance edge at -150, so it is plane
  // again.
  EXPECT_TRUE(plane.Contains({200, -155}));
  EXPECT_TRUE(plane.Contains({600, -305})) << "a pad without clearance leaves no ring";
  EXPECT_FALSE(plane.Contains({850, -200})) << "diagonal gap of the thermal pad";
  EXPECT_TRUE(plane.Contains({870, -180})) << "beyond its clearance";
  EXPECT_TRUE(plane.Contains({800, -170})) << "upward spoke bridges the gap";
  EXPECT_TRUE(plane.Contains({870, -250})) << "right spoke";
  // A keep-out track removes only its own copper, half its width on each side (y -410..-390), so y
  // -415 stays plane although it lies within the track's 40 clearance.
  EXPECT_FALSE(plane.Contains({200, -400})) << "keep-out area is no copper";
  EXPECT_TRUE(plane.Contains({200, -415})) << "keep-out area cuts only its own size";
  EXPECT_TRUE(plane.Contains({600, -100}));
  EXPECT_FALSE(plane.Contains({1001, -100})) << "cut to the board";
}

TEST(GroundPlane, PiecesAndReferencePoints) {
  ObjectList list;
  AddTrack(list, kC1, {{1000, -1000}, {1200, -1000}}, 40, 0);
  AddTrack(list, kC1, {{5000, -5000}, {5100, -5000}}, 40, 0);
  AddTrack(list, kC1, {{3000, -3000}, {3100, -3000}}, 40, 0);
  // A keep-out ring of radii 500 to 600 around the second track encloses it, so the plane splits
  // into the outer piece and an island inside the ring.
  auto ring = NewCircle({5050, -5000}, 600, 500, kC1);
  ring->KeepOut = 1;
  list.push_back(std::move(ring));
  GroundPlanePieces pieces(list, 10000, 10000, kC1);
  EXPECT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(SameGroundPlanePiece(pieces, 0, 2));
  EXPECT_FALSE(SameGroundPlanePiece(pieces, 0, 1));
  EXPECT_FALSE(SameGroundPlanePiece(pieces, 1, 0));
  EXPECT_EQ(pieces.PieceOf(3), -1) << "a keep-out area joins no plane";
  // (5050, -5550) lies 550 from the ring centre, between the two radii, so under the keep-out;
  // (-5, -5) is off the board; the ring centre is in the island, numbered 1 after the outer piece
  // 0.
  const IntPoint probes[] = {{1000, -1000}, {5050, -5550}, {-5, -5}, {5050, -5000}};
  EXPECT_EQ(GroundPlanePieceNumbers(list, 10000, 10000, kC1, probes), (std::vector<int>{0, -1, -1, 1}))
      << "under the keep-out ring and off the board nothing";
  // 5600 is the centre x of 5050 plus 550, the mean of the radii 500 and 600.
  EXPECT_EQ(GroundPlaneReference(*list[3]), (IntPoint{5600, -5000})) << "circle: centre line at the start angle";
}

TEST(GroundPlaneCommands, FlagOfTheActiveCopperLayerOnly) {
  TProjekt p;
  NewProject(p, nullptr);
  AddTrack(p.Objects(), kC1, {{0, 0}, {10, 0}}).KeepOut = 1;
  p.Objects()[0]->Selected = 1;
  // On a silkscreen layer the plane commands are off: setting fails and the project stays
  // unmodified.
  p.working.ActiveLayer = kS1;
  p.modified = false;
  EXPECT_FALSE(GroundPlaneControlsEnabled(kS1));
  EXPECT_FALSE(SetActiveGroundPlane(p, true));
  EXPECT_FALSE(p.modified);
  p.working.ActiveLayer = kI1;
  EXPECT_TRUE(SetActiveGroundPlane(p, true));
  // The flag of kI1 sits at index kI1 - 1 of the per-layer array.
  EXPECT_EQ(p.working.GroundPlaneLayers, (std::array<uint8_t, kLayerCount>{0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(p.Objects()[0]->Selected, 0) << "keep-out areas are deselected";
  EXPECT_TRUE(p.modified);
  // The toggle returns the new state, so false here means the plane on I1 was switched off.
  EXPECT_FALSE(ToggleActiveGroundPlane(p));
  EXPECT_EQ(p.working.GroundPlaneLayers[kI1 - 1], 0);
}

TEST(GroundPlaneCommands, KeepOutZonesGoOnTheCopperLayerOfTheirSide) {
  // Silkscreen sides map to the copper layer of the same side; an inner layer maps to itself.
  EXPECT_EQ(KeepOutLayer(kS2), kC2);
  EXPECT_EQ(KeepOutLayer(kS1), kC1);
  EXPECT_EQ(KeepOutLayer(kI2), kI2);
  auto zone = NewZone(10, kS2);
  MakeKeepOutZone(*zone, kS2);
  EXPECT_EQ(zone->Layer, kC2);
  EXPECT_EQ(zone->KeepOut, 1);
  EXPECT_TRUE(CanBeKeepOut(*zone));
  EXPECT_FALSE(CanBeKeepOut(*NewPad({0, 0}, kC1, kShapeRound, 50, 20)));
  EXPECT_FALSE(CanBeKeepOut(*NewTrack(10, kS1)));
}

TEST(SolderMask, ToolTargetsAndReset) {
  ObjectList list;
  TObjekt& track = AddTrack(list, kC1, {{0, 0}, {10, 0}});
  TObjekt& pad = AddPad(list, kC1, {0, 0});
  TObjekt& inner = AddPad(list, kI1, {0, 0});
  TObjekt& silk = AddPad(list, kS1, {0, 0});
  track.SolderMask = 1;
  pad.SolderMask = 0;
  silk.SolderMask = 1;
  EXPECT_TRUE(SolderMaskEditable(&track));
  EXPECT_FALSE(SolderMaskEditable(&inner));
  inner.Via = 1;
  EXPECT_TRUE(SolderMaskEditable(&inner)) << "a through-plated pad lies on C1 and C2";
  EXPECT_FALSE(SolderMaskEditable(nullptr));
  // Of these four objects, the reset gives the C1 pad and the via on I1 an opening (1) and clears
  // the track and the pad on S1 (0).
  Message done = ResetSolderMask(list);
  EXPECT_EQ(Tr(done, kLangEn), "The soldermask is resetted.");
  EXPECT_EQ(track.SolderMask, 0);
  EXPECT_EQ(pad.SolderMask, 1);
  EXPECT_EQ(inner.SolderMask, 1);
  EXPECT_EQ(silk.SolderMask, 0);

  TProjekt p;
  NewProject(p, nullptr);
  TObjekt& t = AddTrack(p.Objects(), kC1, {{0, 0}, {10, 0}});
  size_t undo = p.ShownBoard().undo.size();
  // Toggling sets the new track's mask to 1 and records exactly one undo step on the shown board.
  ToggleSolderMask(p, t);
  EXPECT_EQ(t.SolderMask, 1);
  EXPECT_EQ(p.ShownBoard().undo.size(), undo + 1);
}

}  // namespace
}  // namespace tf

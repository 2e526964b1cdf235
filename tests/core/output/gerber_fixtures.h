#pragma once
// The boards of the Gerber golden files.
#include "gerber_test_util.h"

namespace tf::testing {

// 50 x 30 mm, every object kind on C1, plus a C2 track and a C2 via.
inline void CopperBoard(TPlatine& b) {
  b.SizeX = 5000;
  b.SizeY = 3000;
  AddPad(b, {1000, -1000}, kC1, kShapeRound, 80, 40, 40);
  AddPad(b, {2000, -1000}, kC1, kShapeRound, 80, 50);  // same size, other drill: own aperture
  AddTrack(b, kC1, 30, {{1000, -1000}, {2000, -1000}, {2000, -2000}});
  AddPad(b, {3000, -1500}, kC1, kShapeSquare, 50, 20);
  AddPad(b, {4000, -1500}, kC1, kShapeOblongH, 50, 20);
  AddSmd(b, {1500, -2500}, 100, 60, kC1);
  AddZone(b, kC1, 10, {{500, -2000}, {900, -2000}, {900, -2800}, {500, -2800}});
  AddZone(b, kC1, 10, {{3500, -2000}, {4500, -2000}, {4000, -2800}, {3500.3f, -2000.2f}});  // closed already
  AddCircle(b, {2500, -2000}, 110, 90, kC1, 0, 90);
  AddTrack(b, kC2, 20, {{100, -100}, {200, -100}});
  AddPad(b, {4500, -2500}, kC2, kShapeRound, 60, 30).Via = 1;
  AddPad(b, {4500, -500}, kC1, kShapeRound, 40, 40);  // bare hole
  AddCircle(b, {500, -500}, 120, 0, kC1, 0, 0, true);  // disc
}

// 10 x 10 mm: a track from the left edge, a quarter arc and a pad.
inline void SmallBoard(TPlatine& b) {
  b.SizeX = 1000;
  b.SizeY = 1000;
  AddTrack(b, kC1, 20, {{0, -100}, {300, -100}});
  AddCircle(b, {500, -500}, 110, 90, kC1, 0, 90);
  AddPad(b, {200, -700}, kC1, kShapeRound, 50, 20);
}

// 30 x 20 mm with the ground plane on C2: a thermal pad, a track, a keep-out area, a thermal SMD.
inline void GroundPlaneBoard(TPlatine& b) {
  b.SizeX = 3000;
  b.SizeY = 2000;
  b.GroundPlaneLayers[kC2 - 1] = 1;
  AddPad(b, {1000, -1000}, kC2, kShapeRound, 60, 30, 40).Option1 = 1;
  AddTrack(b, kC2, 20, {{1000, -1000}, {2000, -1000}}, 40);
  AddZone(b, kC2, 10, {{2200, -300}, {2800, -300}, {2800, -700}, {2200, -700}}).KeepOut = 1;
  TObjekt& smd = AddSmd(b, {2000, -1500}, 80, 40, kC2, 30);
  smd.Option1 = 1;
  smd.Spokes = 0x05;  // up and right
  AddTrack(b, kC1, 20, {{100, -100}, {200, -100}});
}

// 40 x 20 mm: a pad, a bare hole, a pad without a hole and a square via from C2.
inline void PunchBoard(TPlatine& b) {
  b.SizeX = 4000;
  b.SizeY = 2000;
  AddPad(b, {1000, -1000}, kC1, kShapeRound, 80, 40);
  AddPad(b, {2000, -1000}, kC1, kShapeRound, 40, 40);
  AddPad(b, {3000, -1000}, kC1, kShapeRound, 50, 0);
  AddPad(b, {3000, -1500}, kC2, kShapeSquare, 50, 25).Via = 1;
}

// 30 x 20 mm on C1: a pad, a narrow SMD pad, a track with and one without a mask opening, a bare hole.
inline void MaskBoard(TPlatine& b) {
  b.SizeX = 3000;
  b.SizeY = 2000;
  AddPad(b, {1000, -1000}, kC1, kShapeRound, 80, 40);
  AddSmd(b, {2000, -1000}, 41, 100, kC1);
  AddTrack(b, kC1, 30, {{500, -1500}, {1500, -1500}}).SolderMask = 1;
  AddTrack(b, kC1, 30, {{500, -1800}, {1500, -1800}});
  AddPad(b, {2500, -500}, kC1, kShapeRound, 40, 40);
}

// 10 x 10 mm on S1: a hatched zone, a text of two strokes and a full ring.
inline void SilkBoard(TPlatine& b) {
  b.SizeX = 1000;
  b.SizeY = 1000;
  TObjekt& z = AddZone(b, kS1, 10, {{110, -110}, {330, -110}, {330, -290}, {110, -290}});
  z.Option1 = 1;
  z.Option2 = 0;
  z.Param = 100;
  b.Objects.push_back(NewText({100, -600}, "L", false, false, kS1, 1, 1, 200, 0));
  TObjekt& text = *b.Objects.back();
  for (auto pts : {std::pair<TFloatPoint, TFloatPoint>{{100, -400}, {100, -600}}, {{100, -600}, {200, -600}}}) {
    text.Strokes.push_back(NewTrack(15, kS1));
    AddPoint(*text.Strokes.back(), pts.first);
    AddPoint(*text.Strokes.back(), pts.second);
  }
  AddCircle(b, {600, -600}, 60, 40, kS1, 0, 0);
}

}  // namespace tf::testing

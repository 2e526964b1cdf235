// Makes the demonstration project data/demo/demo.tfl (and its JSON form demo.json, which
// `traceforge-cli build demo.json demo.tfl` turns back into the same file).
// Built on request only: cmake --build <dir> --target traceforge-make-demo
#include <cstdio>
#include <fstream>
#include <string>

#include "files/json_project.h"
#include "files/layout_file.h"
#include "model/objekt.h"
#include "model/projekt.h"
#include "text/stroke_text.h"

using namespace tf;

namespace {

TObjekt* Add(TProjekt& p, std::unique_ptr<TObjekt> o) {
  o->Clearance = kDefaultClearance;
  p.Objects().push_back(std::move(o));
  return p.Objects().back().get();
}

TObjekt* Pad(TProjekt& p, float x, float y, uint8_t shape, float outer = 90, float drill = 40, bool thermal = false) {
  auto pad = NewPad({x, y}, kC2, shape, outer, drill);
  pad->Via = 1;
  pad->Option1 = thermal ? 1 : 0;
  return Add(p, std::move(pad));
}

void Track(TProjekt& p, uint8_t layer, int32_t width, std::initializer_list<TFloatPoint> points) {
  auto t = NewTrack(width, layer);
  for (TFloatPoint q : points) AddPoint(*t, q);
  Add(p, std::move(t));
}

void Connect(TObjekt* a, TObjekt* b) {
  a->ConnectionList.push_back(b);
  b->ConnectionList.push_back(a);
}

void Text(TProjekt& p, float x, float y, const std::string& s, uint8_t layer, int32_t height, bool mirror) {
  auto t = NewText({x, y}, s, false, mirror, layer, 0, 1, height, 0);
  BuildTextStrokes(*t);
  Add(p, std::move(t));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "demo.tfl";
  TProjekt p;
  AddBoard(p, "Amplifier");
  BoardSettings& w = p.working;
  w.SizeX = 8000;
  w.SizeY = 5000;
  w.GroundPlaneLayers[kC2 - 1] = 1;  // ground plane on the bottom copper
  w.ActiveLayer = kC2;
  w.Zoom = 0.125;

  // Board outline.
  Track(p, kO, 20, {{0, 0}, {8000, 0}, {8000, -5000}, {0, -5000}, {0, 0}});

  // A row of through-plated pads in several shapes, a connector and a pair with thermal spokes.
  TObjekt* in1 = Pad(p, 600, -1000, kShapeSquare, 100, 45);
  TObjekt* in2 = Pad(p, 600, -1500, kShapeRound, 100, 45);
  TObjekt* gnd = Pad(p, 600, -2000, kShapeRound, 100, 45, true);
  TObjekt* r1a = Pad(p, 2000, -1000, kShapeOctagon);
  TObjekt* r1b = Pad(p, 3000, -1000, kShapeOctagon);
  TObjekt* c1a = Pad(p, 2000, -2000, kShapeOblongV, 80, 40);
  TObjekt* c1b = Pad(p, 2000, -2500, kShapeOblongV, 80, 40, true);
  TObjekt* ic[8];
  for (int i = 0; i < 4; ++i) {
    ic[i] = Pad(p, 4200.f + 254.f * float(i), -1800, i == 0 ? kShapeRectV : kShapeOblongV, 75, 40);
    ic[7 - i] = Pad(p, 4200.f + 254.f * float(i), -2562, kShapeOblongV, 75, 40, i == 3);
  }
  TObjekt* out1 = Pad(p, 7400, -1500, kShapeOctOblongH, 100, 50);
  TObjekt* out2 = Pad(p, 7400, -2000, kShapeRectH, 100, 50, true);

  // Tracks on the bottom copper.
  Track(p, kC2, 80, {{600, -1000}, {2000, -1000}});
  Track(p, kC2, 60, {{3000, -1000}, {3800, -1000}, {4200, -1400}, {4200, -1800}});
  Track(p, kC2, 60, {{4962, -1800}, {4962, -1300}, {6900, -1300}, {7400, -1500}});
  Track(p, kC2, 80, {{600, -1500}, {1500, -1500}, {2000, -2000}});

  // SMD parts on the top copper, joined to the pads above by a top-side track.
  auto smd = [&](int x, int y) { return Add(p, NewSmdPad({x, y}, 90, kC1, 120)); };
  TObjekt* s1 = smd(5800, -3500);
  TObjekt* s2 = smd(6000, -3500);
  smd(6300, -3500);
  smd(6500, -3500);
  Track(p, kC1, 50, {{6000, -3500}, {6000, -3000}, {7400, -3000}, {7400, -2000}});

  // Zones: a hatched one on the top copper, a filled one on the bottom copper.
  auto hatched = NewZone(25, kC1);
  for (TFloatPoint q : std::initializer_list<TFloatPoint>{{500, -3300}, {2600, -3300}, {2600, -4600}, {500, -4600}})
    AddPoint(*hatched, q);
  hatched->Option1 = 1;
  hatched->Option2 = 0;
  hatched->Param = 100;
  Add(p, std::move(hatched));
  auto filled = NewZone(30, kC2);
  for (TFloatPoint q : std::initializer_list<TFloatPoint>{{3200, -3300}, {4600, -3300}, {4600, -4300}, {3900, -4700}, {3200, -4300}})
    AddPoint(*filled, q);
  Add(p, std::move(filled));

  // A ring and an arc on the silkscreen, marking the round pad and the electrolytic capacitor.
  Add(p, NewCircle({2000, -2250}, 520, 500, kS1));
  auto arc = NewCircle({3000, -1000}, 260, 240, kS1);
  arc->Spokes = 45;   // start angle
  arc->Width = 315;   // stop angle
  Add(p, std::move(arc));

  // Texts: on the silkscreen, and mirrored on the bottom copper.
  Text(p, 500, -700, "TRACEFORGE DEMO", kS1, 220, false);
  Text(p, 7600, -4700, "GND", kC2, 200, true);
  Text(p, 4150, -2850, "IC1", kS1, 150, false);

  // Connections still to be routed.
  Connect(r1b, ic[0]);
  Connect(c1a, in2);
  Connect(c1b, gnd);
  Connect(ic[7], out2);
  Connect(ic[5], c1b);
  Connect(s1, s2);
  Connect(r1a, in1);
  (void)out1;

  p.info.title = "Traceforge demo";
  p.info.author = "Traceforge";
  p.info.comment = "A small two-layer board: pads of several shapes, SMD pads, tracks,\r\n"
                   "zones, an arc, texts, a ground plane with thermal pads and unrouted connections.";
  p.modified = true;
  const WriteResult r = WriteLayout(p, out, false);
  if (!r.ok) {
    std::fprintf(stderr, "make_demo: %s\n", Tr(r.error, kLangEn).c_str());
    return 1;
  }
  if (argc > 2) {
    std::ofstream json(argv[2], std::ios::binary);
    json << ProjectToJson(p, kLayoutVersion);
  }
  return 0;
}

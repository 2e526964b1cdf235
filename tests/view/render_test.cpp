/*
 * Checks that the board renderer paints pads, vias, tracks, ground planes, zones, selections and
 * overlays in the expected colours. Each test renders a small scene into an image and reads pixels
 * back at board coordinates through At and the view mapping. Fixture builds on BoardScene, hides
 * the grid and adds Track and Render helpers; a test adds objects, changes board or job options,
 * renders and compares. Later tests check that partial repaints and canvas scrolling reproduce a
 * full paint, and that painted clearance and spoke silhouettes differ from their Region outlines
 * only on the outlines' edges.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "edit/view_state.h"
#include "model/geometry.h"
#include "model/object_region.h"
#include "model/projekt.h"
#include "text/stroke_text.h"
#include "view/board_canvas.h"
#include "view/renderer.h"
#include "render_helpers.h"

namespace tf {
namespace {

// Black in any channel order; the tests expect it wherever the board shows nothing, including pad
// holes.
constexpr uint32_t kBlackBg = 0x000000;

// A 20 x 15 mm board at zoom 0.5 (one pixel = 2 units), drawn into a 1100 x 800 image.
struct Fixture : BoardScene {
  Fixture() : BoardScene(kC2) {
    board.GridStep = 127;
    // The grid is hidden so that no grid dot lands on a sampled pixel;
    // PartialRepaintMatchesTheFullPicture turns it back on on purpose.
    job.grid.visible = false;
  }
  // Builds a track of the given width on the layer, adds the points in order, and returns the
  // scene's reference so a test can set flags such as Selected or KeepOut after adding it.
  TObjekt& Track(int layer, std::vector<TFloatPoint> pts, int32_t width) {
    auto t = NewTrack(width, uint8_t(layer));
    for (auto p : pts) AddPoint(*t, p);
    return Add(std::move(t));
  }
  // Renders the current view and job afresh; the image is a snapshot, so render again after
  // changing any option.
  QImage Render() { return RenderView(view, job); }
};

TEST(Render, PadsHolesAndViaColours) {
  Fixture f;
  f.Add(NewPad({300, -300}, kC2, kShapeRound, 60, 20));
  TObjekt& via = f.Add(NewPad({700, -300}, kC1, kShapeOctagon, 60, 20));
  via.Via = 1;
  TObjekt& square = f.Add(NewPad({1100, -300}, kC1, kShapeSquare, 60, 0));
  (void)square;
  // Across these tests, index 2 of the scheme is the C1 colour and index 4 the C2 colour.
  const QImage img = f.Render();
  const ColorScheme s = DefaultColorScheme();
  EXPECT_EQ(At(img, {340, -300}, f.view), s[4]);  // ring of the C2 pad
  EXPECT_EQ(At(img, {300, -300}, f.view), kBlackBg);  // its hole: background colour
  // A via is not painted in its layer's colour but in its own via colour, pinned to a fixed value
  // on the next line.
  EXPECT_EQ(At(img, {745, -300}, f.view), ViaColor(s));
  EXPECT_EQ(ViaColor(s), Bgr(18, 127, 150));
  EXPECT_EQ(At(img, {700, -300}, f.view), kBlackBg);
  EXPECT_EQ(At(img, {1150, -350}, f.view), s[2]);  // square corner on C1
  EXPECT_EQ(At(img, {1000, -800}, f.view), kBlackBg);  // empty board
  // Outside the board (beyond the margin) the drawing area is white.
  EXPECT_EQ(FromQColor(img.pixelColor(1090, 790)), 0xFFFFFFu);
  // The board is 20 mm, which is 2000 units or 1000 pixels at zoom 0.5; the margin of round(2 /
  // 0.5) = 4 units is 2 pixels, so pixel 1001 is still background while (1090, 790) lies well
  // outside.
  EXPECT_EQ(FromQColor(img.pixelColor(1001, 100)), kBlackBg);  // the margin of round(2 / zoom) units
}

TEST(Render, HolesWhiteOptionAndHiddenPlatedLayer) {
  Fixture f;
  TObjekt& via = f.Add(NewPad({700, -300}, kC1, kShapeRound, 80, 40));
  via.Via = 1;
  // The via sits on C1, yet with C1 hidden it must still be drawn in via colour, because C2 is
  // still shown.
  f.board.LayerVisible[kC1 - 1] = 0;  // C1 hidden, C2 still shown
  f.job.options.drillHolesWhite = true;
  const QImage img = f.Render();
  EXPECT_EQ(At(img, {765, -300}, f.view), ViaColor(f.job.scheme));
  EXPECT_EQ(At(img, {700, -300}, f.view), 0xFFFFFFu);
  // The hole's outline is red somewhere on its circle.
  bool red = false;
  const IntPoint c = BoardToClient(f.view, {700, -300});
  // Every pixel in a 45 x 45 square around the hole centre is scanned, so the check does not
  // depend on which exact pixel the circle's outline falls on.
  for (int dx = -22; dx <= 22 && !red; ++dx)
    for (int dy = -22; dy <= 22 && !red; ++dy) red = FromQColor(img.pixelColor(c.x + dx, c.y + dy)) == Bgr(255, 0, 0);
  EXPECT_TRUE(red);
}

// Each case is active layer, selected track's layer and expected colour. Full magenta marks a
// track on the active side (C1 with S1, C2 with S2), dim magenta one on the other side; with I1
// active, I2 is full and S1 dim.
TEST(Render, SelectionColoursBySide) {
  struct Case {
    int active, layer;
    uint32_t expected;
  };
  const Case cases[] = {
      {kC2, kC2, 0xFF00FF}, {kC2, kS2, 0xFF00FF}, {kC2, kC1, 0xA000A0}, {kC2, kS1, 0xA000A0},
      {kC1, kS2, 0xA000A0}, {kC1, kC2, 0xA000A0}, {kC1, kS1, 0xFF00FF}, {kS1, kC1, 0xFF00FF},
      {kI1, kS1, 0xA000A0}, {kI1, kI2, 0xFF00FF},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.board.ActiveLayer = c.active;
    f.Track(c.layer, {{200, -1000}, {1800, -1000}}, 40).Selected = 1;
    // An unselected C2 track beside the selected one must keep the plain C2 colour in every case.
    f.Track(kC2, {{200, -1200}, {1800, -1200}}, 40);
    const QImage img = f.Render();
    EXPECT_EQ(At(img, {1000, -1000}, f.view), c.expected) << c.active << " " << c.layer;
    EXPECT_EQ(At(img, {1000, -1200}, f.view), f.job.scheme[4]);
  }
}

// The two tracks cross at (1000, -500); the crossing must show the active layer's colour, so the
// active side is painted last.
TEST(Render, LayerOrderPutsTheActiveSideOnTop) {
  for (int active : {kC1, kC2}) {
    Fixture f;
    f.board.ActiveLayer = active;
    f.Track(kC1, {{200, -500}, {1800, -500}}, 100);
    f.Track(kC2, {{1000, -100}, {1000, -900}}, 100);
    const QImage img = f.Render();
    EXPECT_EQ(At(img, {1000, -500}, f.view), LayerColor(f.job.scheme, active));
  }
}

TEST(Render, GroundPlaneClearanceAndSpokes) {
  Fixture f;
  // A ground plane on C2 fills the whole layer in the C2 colour, leaving clearance rings around
  // pads that have a clearance.
  f.board.GroundPlaneLayers[kC2 - 1] = 1;
  TObjekt& thermal = f.Add(NewPad({1000, -700}, kC2, kShapeRound, 60, 20));
  thermal.Clearance = 40;
  thermal.Option1 = 1;
  // The test's own samples show that this mask gives the four spokes up, right, down and left, and
  // leaves both diagonals open.
  thermal.Spokes = 0x55;
  TObjekt& plain = f.Add(NewPad({400, -700}, kC2, kShapeRound, 60, 20));
  plain.Clearance = 0;
  const QImage img = f.Render();
  const uint32_t plane = f.job.scheme[4];
  EXPECT_EQ(At(img, {1500, -1200}, f.view), plane);  // open plane
  // Spokes up, right, down, left cross the 40-unit gap in the plane's colour...
  for (TFloatPoint p : {TFloatPoint{1080, -700}, TFloatPoint{920, -700}, TFloatPoint{1000, -620}, TFloatPoint{1000, -780}})
    EXPECT_EQ(At(img, p, f.view), plane) << p.x << "," << p.y;
  // ...while the diagonals are left open in the background colour.
  for (TFloatPoint p : {TFloatPoint{1056, -644}, TFloatPoint{944, -756}})
    EXPECT_EQ(At(img, p, f.view), kBlackBg) << p.x << "," << p.y;
  // A pad without clearance cuts no ring into the fill.
  EXPECT_EQ(At(img, {468, -700}, f.view), plane);
  // A point 68 units below the plain pad is checked as well, so no part of a ring is cut around a
  // pad whose clearance is 0.
  EXPECT_EQ(At(img, {468, -768}, f.view), plane);

  f.job.options.darkGroundPlane = true;
  const QImage dark = f.Render();
  // The dark option lowers the green of C2 (0, 186, 0) by 80, both on the open plane and on the
  // spokes.
  EXPECT_EQ(At(dark, {1500, -1200}, f.view), Bgr(0, 186 - 80, 0));
  EXPECT_EQ(At(dark, {1080, -700}, f.view), Bgr(0, 186 - 80, 0));
}

TEST(Render, TransparentModeMixesWithTheBackground) {
  for (uint32_t bg : {0x000000u, 0xFFFFFFu}) {
    Fixture f;
    // The background is set before rendering, because in transparent mode the mixing rule follows
    // from it.
    f.job.scheme[kColBackground] = bg;
    f.job.options.transparent = true;
    f.Track(kC1, {{200, -500}, {1800, -500}}, 100);
    f.Track(kC2, {{1000, -100}, {1000, -900}}, 100);
    const QImage img = f.Render();
    // c1 and c2 are sampled where only one track lies; they must come out unchanged, and only the
    // overlap is mixed.
    const uint32_t c1 = f.job.scheme[2], c2 = f.job.scheme[4];
    EXPECT_EQ(At(img, {400, -500}, f.view), c1) << bg;
    EXPECT_EQ(At(img, {1000, -200}, f.view), c2) << bg;
    // Black: the colours add (or); white: each masks out what the other lacks (and).
    EXPECT_EQ(At(img, {1000, -500}, f.view), bg == 0 ? (c1 | c2) : (c1 & c2)) << bg;
  }
}

TEST(Render, AutoroutedTrackGetsAContrastingCentreLine) {
  Fixture f;
  TObjekt& t = f.Track(kC2, {{200, -500}, {1800, -500}}, 60);  // 30 pixels wide
  t.Autorouted = 1;
  const QImage img = f.Render();
  // C2 (0, 186, 0): channel sum below 383, so each channel +150.
  EXPECT_EQ(At(img, {1000, -500}, f.view), Bgr(150, 255, 150));
  // 24 units (12 pixels) from the centre, still inside the 30-unit half width, the plain C2 colour
  // shows, so the centre line is narrower than the track.
  EXPECT_EQ(At(img, {1000, -524}, f.view), f.job.scheme[4]);
}

TEST(Render, KeepOutObjectsShowOnlyWhenSelected) {
  Fixture f;
  TObjekt& k = f.Track(kC2, {{200, -500}, {1800, -500}}, 60);
  k.KeepOut = 1;
  // An unselected keep-out track leaves the board in background colour.
  EXPECT_EQ(At(f.Render(), {1000, -500}, f.view), kBlackBg);
  // With the plane on, the selected keep-out must show its selection colour over a filled layer,
  // not only on empty board.
  f.board.GroundPlaneLayers[kC2 - 1] = 1;
  k.Selected = 1;
  EXPECT_EQ(At(f.Render(), {1000, -500}, f.view), 0xFF00FFu);
}

TEST(Render, HatchedZoneLeavesGapsBetweenLines) {
  Fixture f;
  auto z = NewZone(10, kC2);
  for (TFloatPoint p : {TFloatPoint{200, -200}, TFloatPoint{1800, -200}, TFloatPoint{1800, -1300}, TFloatPoint{200, -1300}})
    AddPoint(*z, p);
  z->Option1 = 1;
  z->Option2 = 0;
  // Option1 turns hatching on; the samples show a vertical line at x = 1000 and a gap at x = 1050.
  z->Param = 100;  // lines 50 wide every 100 units
  f.Add(std::move(z));
  const QImage img = f.Render();
  EXPECT_EQ(At(img, {1000, -700}, f.view), f.job.scheme[4]);  // on a vertical line
  EXPECT_EQ(At(img, {1050, -750}, f.view), kBlackBg);         // between lines
  // The outline along the zone's top edge is drawn even where it runs between hatch lines.
  EXPECT_EQ(At(img, {1050, -200}, f.view), f.job.scheme[4]);  // outline
}

TEST(Render, PartialRepaintMatchesTheFullPicture) {
  Fixture f;
  for (int i = 0; i < 12; ++i) {
    // Tracks alternate between C1 and C2 and grow wider; the pads cycle through shape codes 1 to
    // 9, so many kinds of object cross the repaint rectangles.
    f.Track(i % 2 ? kC1 : kC2, {{float(100 + 150 * i), -100}, {float(200 + 130 * i), -1400}}, 30 + 5 * i);
    f.Add(NewPad({float(150 + 150 * i), -750}, kC2, uint8_t(1 + i % 9), 40, 15));
  }
  f.objects[3]->Selected = 1;
  f.job.grid.visible = true;
  const QImage full = f.Render();
  // The rectangles have odd offsets and sizes, so their clip edges cut through objects; any
  // mismatch with the full paint shows up as a seam.
  for (QRect r : {QRect(0, 0, 200, 200), QRect(333, 111, 77, 301), QRect(900, 600, 100, 150)}) {
    EXPECT_EQ(Repainted(full, f.view, f.job, r), full) << r.x() << "," << r.y();
  }
}

TEST(Render, CanvasScrollAndOverlayNeverRepaintTheBoard) {
  Fixture f;
  f.Track(kC2, {{100, -100}, {1900, -1400}}, 80);
  f.Add(NewPad({1000, -300}, kC1, kShapeOctagon, 70, 25));
  f.view.clientWidth = 400;
  f.view.clientHeight = 300;
  BoardCanvas canvas;
  canvas.Resize(QSize(400, 300));
  // Counts calls of the paint callback, to tell a cached board image from a real repaint.
  int paints = 0;
  auto paint = [&](QPainter& p, const QRect& r) {
    ++paints;
    PaintBoard(p, ViewDeviceMap(f.view), f.job, r);
  };
  canvas.Update(paint);
  EXPECT_EQ(paints, 1);
  const QImage before = canvas.Board();
  // Compose draws the crosshair on a frame made from the board image; (200, 10) lies on its
  // horizontal line.
  const QImage& frame = canvas.Compose([](QPainter& p) { DrawCrosshair(p, QPoint(10, 10), QSize(400, 300)); });
  EXPECT_EQ(FromQColor(frame.pixelColor(200, 10)), Bgr(255, 255, 0));
  canvas.Update(paint);
  EXPECT_EQ(paints, 1);  // the overlay did not invalidate anything
  // The cached board image must be unchanged by the overlay, pixel for pixel.
  EXPECT_EQ(canvas.Board(), before);

  // The view is moved by the same amounts as the canvas scroll, so a full paint of the new view
  // can serve as the reference for the shifted image plus the repainted strips.
  f.view.hpos += 37;
  f.view.vpos += 21;
  canvas.Scroll(37, 21);
  canvas.Update(paint);
  QImage fresh(400, 300, QImage::Format_RGB32);
  {
    QPainter p(&fresh);
    PaintBoard(p, ViewDeviceMap(f.view), f.job, fresh.rect());
  }
  EXPECT_EQ(canvas.Board(), fresh);
}

TEST(Render, ConnectionsHandlesAndSolderMaskView) {
  Fixture f;
  TObjekt& a = f.Add(NewPad({300, -1000}, kC2, kShapeRound, 40, 0));
  TObjekt& b = f.Add(NewPad({1700, -1000}, kC2, kShapeRound, 40, 0));
  // The connection is entered on both pads, and its line passes through (1000, -1000) halfway
  // between them.
  a.ConnectionList.push_back(&b);
  b.ConnectionList.push_back(&a);
  TObjekt& t = f.Track(kC2, {{300, -300}, {1700, -300}}, 20);
  t.Selected = 1;
  f.job.options.virtualNodes = true;
  QImage img = f.Render();
  EXPECT_EQ(At(img, {1000, -1000}, f.view), f.job.scheme[kColConnections]);
  // The selected track shows a handle at its first point.
  EXPECT_EQ(At(img, {300, -300}, f.view), Bgr(0, 0, 255));  // a handle: blue disc
  EXPECT_EQ(At(img, {1000, -300}, f.view), 0xFF00FFu);     // hollow virtual node: track shows through
  // With the track tool, a connection between two selected pads is magenta.
  a.Selected = b.Selected = 1;
  f.job.options.routingTool = true;
  img = f.Render();
  EXPECT_EQ(At(img, {1000, -1000}, f.view), 0xFF00FFu);
  // The solder-mask view shows mask openings white and no handles.
  a.Selected = b.Selected = 0;
  t.Selected = 0;
  f.job.options.routingTool = false;
  f.job.options.solderMaskView = true;
  img = f.Render();
  // A point 25 units below pad a's centre lies inside its mask opening.
  EXPECT_EQ(At(img, {300, -1025}, f.view), 0xFFFFFFu);
  EXPECT_EQ(At(img, {1000, -300}, f.view), f.job.scheme[4]);  // a track has no opening
}

// The painted clearance silhouettes and spokes against a painting of the regions the ground
// plane is built from: every pixel that differs must lie on the region's edge.
struct SilhouetteCase {
  const char* name;
  std::function<std::unique_ptr<TObjekt>()> make;
  // When true, the comparison uses SpokeRegion and DrawThermalSpokes instead of ClearanceRegion
  // and DrawClearance.
  bool spokes = false;  // compare the thermal spokes instead of the clearance
};

// Sets the clearance and hands ownership back, so the case lambdas can nest it inside Turned.
std::unique_ptr<TObjekt> WithClearance(std::unique_ptr<TObjekt> o, int32_t c) {
  o->Clearance = c;
  return o;
}

// Rotates about the pad's own centre, so the object stays where the other cases' objects are.
std::unique_ptr<TObjekt> Turned(std::unique_ptr<TObjekt> o, double degrees) {
  RotateObject(*o, PadCentre(*o), degrees);
  return o;
}

std::unique_ptr<TObjekt> Line(int kind, std::vector<TFloatPoint> pts, int32_t width, int32_t clearance) {
  auto o = kind == kZone ? NewZone(width, kC2) : NewTrack(width, kC2);
  for (TFloatPoint p : pts) AddPoint(*o, p);
  o->Clearance = clearance;
  return o;
}

// Builds a circle on C2 at (300, -200) with clearance 30 and stores the start and stop values in
// Spokes and Width; the cases named ring and disc pass equal values.
std::unique_ptr<TObjekt> Arc(int32_t outer, int32_t inner, int start, int stop, bool filled) {
  auto c = NewCircle({300, -200}, outer, inner, kC2);
  c->Spokes = start;
  c->Width = stop;
  c->Filled = filled;
  c->Clearance = 30;
  return c;
}

// Makes the object a thermal pad: clearance 35, Option1 set, the given spoke mask, and Param 60.
std::unique_ptr<TObjekt> Thermal(std::unique_ptr<TObjekt> o, uint8_t mask) {
  o->Clearance = 35;
  o->Option1 = 1;
  o->Spokes = mask;
  o->Param = 60;
  return o;
}

const std::vector<SilhouetteCase>& SilhouetteCases() {
  // The static list is built once and reused for each of the three views in
  // ClearanceSilhouettesAreTheirRegions.
  static const std::vector<SilhouetteCase> cases = {
      {"round pad", [] { return WithClearance(NewPad({300, -200}, kC2, kShapeRound, 61, 20), 40); }},
      {"oblong pad turned", [] { return Turned(WithClearance(NewPad({300, -200}, kC2, kShapeOblongH, 45, 15), 40), 30); }},
      {"vertical oblong pad", [] { return WithClearance(NewPad({300, -200}, kC2, kShapeOblongV, 40, 15), 25); }},
      {"octagon turned", [] { return Turned(WithClearance(NewPad({300, -200}, kC2, kShapeOctagon, 50, 15), 33), 45); }},
      {"square pad", [] { return WithClearance(NewPad({300, -200}, kC2, kShapeSquare, 50, 15), 40); }},
      {"rectangle pad turned", [] { return Turned(WithClearance(NewPad({300, -200}, kC2, kShapeRectH, 40, 15), 40), 15); }},
      {"octagonal oblong pad", [] { return WithClearance(NewPad({300, -200}, kC2, kShapeOctOblongV, 40, 15), 40); }},
      {"SMD pad turned", [] { return Turned(WithClearance(NewSmdPad({300, -200}, 120, kC2, 60), 40), 30); }},
      {"track with a zero-length segment", [] { return Line(kTrack, {{100, -100}, {300, -150}, {300, -150}, {450, -300}}, 25, 40); }},
      {"track of width 0", [] { return Line(kTrack, {{100, -100}, {400, -260}}, 0, 0); }},
      {"text",
       [] {
         auto t = NewText({100, -300}, "R7", false, false, kC2, 1, 1, 150, 0);
         // The strokes are built here, since each case's object goes straight to region building
         // and painting with no further setup.
         BuildTextStrokes(*t);
         t->Clearance = 20;
         return t;
       }},
      {"concave zone", [] { return Line(kZone, {{100, -100}, {500, -100}, {500, -350}, {350, -350}, {350, -200}, {100, -200}}, 10, 40); }},
      {"open zone", [] {
         auto z = Line(kZone, {{100, -100}, {450, -150}, {200, -350}}, 20, 30);
         // The zone is left open, so its outline is a polyline and not a closed polygon.
         z->Closed = 0;
         return z;
       }},
      {"zone of two points", [] { return Line(kZone, {{100, -100}, {450, -300}}, 10, 40); }},
      {"ring", [] { return Arc(110, 80, 0, 0, false); }},
      {"arc", [] { return Arc(110, 80, 30, 250, false); }},
      {"filled arc over half a turn", [] { return Arc(120, 90, 300, 200, true); }},
      {"filled arc under half a turn", [] { return Arc(120, 90, 45, 170, true); }},
      {"disc", [] { return Arc(100, 100, 90, 90, true); }},
      {"keep-out track", [] {
         auto t = Line(kTrack, {{100, -100}, {450, -300}}, 60, 40);
         t->KeepOut = 1;
         return t;
       }},
      {"keep-out zone", [] {
         auto z = Line(kZone, {{100, -100}, {450, -120}, {300, -350}}, 10, 40);
         z->KeepOut = 1;
         return z;
       }},
      {"legacy text", [] {
         // Built field by field, with no constructor helper, to cover the legacy text kind.
         auto o = std::make_unique<TObjekt>();
         o->Kind = kLegacyText;
         o->Layer = kC2;
         o->Pos = {120, -310};
         o->Size1 = 420;
         o->Size2 = -150;
         o->Clearance = 25;
         return o;
       }},
      {"spokes of a round pad", [] { return Thermal(NewPad({300, -200}, kC2, kShapeRound, 50, 15), 0xFF); }, true},
      {"spokes of a turned oblong pad", [] { return Thermal(Turned(NewPad({300, -200}, kC2, kShapeOblongH, 40, 15), 30), 0x55); }, true},
      {"spokes of a turned SMD pad", [] { return Thermal(Turned(NewSmdPad({300, -200}, 120, kC2, 60), 20), 0xAA); }, true},
  };
  return cases;
}

struct Comparison {
  int silhouette = 0;  // pixels of the region's painting
  int differ = 0;      // pixels painted differently
  int offEdge = 0;     // of those, pixels more than one pixel away from the region's edge
};

// Paints the case's clearance, or its spokes, in black on white through a device map, fills the
// Region's outlines into a second image, and counts the pixels where the two images disagree.
Comparison CompareSilhouette(const SilhouetteCase& c, double scale, bool mirrored) {
  std::unique_ptr<TObjekt> o = c.make();
  const Region region = c.spokes ? SpokeRegion(*o) : ClearanceRegion(*o);
  const IntRect b = region.Bounds();
  // The images cover the region's bounds at the given scale plus a 6-pixel margin on each side;
  // for example, bounds 200 units wide at scale 0.6 give ceil(120) + 12 = 132 pixels.
  const int w = int(std::ceil((b.Right - b.Left) * scale)) + 12, h = int(std::ceil((b.Bottom - b.Top) * scale)) + 12;
  DeviceMap map;
  map.sx = mirrored ? -scale : scale;
  // The y scale is negative because board y grows upward while image rows grow downward.
  map.sy = -scale;
  // A mirrored map negates x, so the offset is taken from the right bound to keep the region
  // inside the margin.
  map.ox = mirrored ? 6 + b.Right * scale : 6 - b.Left * scale;
  map.oy = 6 + b.Bottom * scale;
  RenderJob job;
  BoardSettings board;
  job.board = &board;
  job.options.groundPlaneMask = true;  // clearances black
  QImage painted(w, h, QImage::Format_RGB32), expected(w, h, QImage::Format_RGB32);
  painted.fill(Qt::white);
  expected.fill(Qt::white);
  {
    QPainter p(&painted);
    if (c.spokes)
      DrawThermalSpokes(p, map, job, *o, 0x000000);
    else
      DrawClearance(p, map, job, *o);
  }
  {
    QPainter p(&expected);
    QPainterPath path;
    // The winding rule fills overlapping outlines as one area instead of cancelling where they
    // cross.
    path.setFillRule(Qt::WindingFill);
    for (const std::vector<DPoint>& outline : region.Outlines()) {
      QPolygonF poly;
      for (const DPoint& q : outline) poly << map.Map(q.x, q.y);
      path.addPolygon(poly);
      path.closeSubpath();
    }
    p.fillPath(path, Qt::black);
  }
  // Only the colour bits count; the alpha byte of pixel() is masked off.
  auto dark = [](const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; };
  Comparison r;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool want = dark(expected, x, y);
      r.silhouette += want;
      if (dark(painted, x, y) == want) continue;
      ++r.differ;
      bool edge = false;
      // A differing pixel counts as on the edge when one of its eight neighbours in the expected
      // image has the opposite value, which allows for rounding where the boundary falls.
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx)
          edge = x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h && dark(expected, x + dx, y + dy) != want;
      r.offEdge += !edge;
    }
  return r;
}

TEST(Render, ClearanceSilhouettesAreTheirRegions) {
  struct View {
    double scale;
    bool mirrored;
  };
  // Three views: a small and a large scale, plus a mirrored one.
  for (const View v : {View{0.6, false}, View{2.5, false}, View{1.3, true}})
    for (const SilhouetteCase& c : SilhouetteCases()) {
      const Comparison r = CompareSilhouette(c, v.scale, v.mirrored);
      SCOPED_TRACE(testing::Message() << c.name << " at " << v.scale << (v.mirrored ? " mirrored" : ""));
      // Each silhouette must cover more than 200 pixels, so that no case passes by being empty.
      EXPECT_GT(r.silhouette, 200);
      EXPECT_EQ(r.offEdge, 0) << r.differ << " of " << r.silhouette << " differ";
      // A hairline is all edge; for areas the edge is a small share.
      if (r.silhouette > 1000) {
        // Areas may differ on at most one pixel in a hundred; for example, 5000 silhouette pixels
        // allow 50.
        EXPECT_LE(r.differ, r.silhouette / 100) << r.differ << " of " << r.silhouette << " differ";
      }
    }
}

TEST(Render, MacroPreview) {
  const ColorScheme s = DefaultColorScheme();
  QImage img(120, 90, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    // An empty macro must still fill the whole image with the background colour s[0].
    DrawMacroPreview(p, img.size(), {}, s, false);
  }
  for (QPoint q : {QPoint(0, 0), QPoint(60, 45), QPoint(119, 89)}) EXPECT_EQ(FromQColor(img.pixelColor(q)), s[0]);

  ObjectList macro;
  auto pad = NewPad({0, 0}, kC1, kShapeSquare, 50, 20);
  pad->Selected = 1;  // selection is ignored in the preview
  macro.push_back(std::move(pad));
  macro.push_back(NewPad({500, 0}, kC1, kShapeSquare, 50, 0));
  {
    QPainter p(&img);
    DrawMacroPreview(p, img.size(), macro, s, false);
  }
  // The map is rebuilt from the image size and the macro, so the test can sample the preview at
  // board coordinates.
  const DeviceMap m = MacroPreviewMap(img.size(), macro);
  auto at = [&](double x, double y) { return FromQColor(img.pixelColor(m.Map(x, y).toPoint())); };
  EXPECT_EQ(at(35, 35), s[2]);
  EXPECT_EQ(at(0, 0), s[0]);  // hole
  EXPECT_EQ(at(535, -35), s[2]);
  // Between the two pads lies only background.
  EXPECT_EQ(at(250, 0), s[0]);
}

}  // namespace
}  // namespace tf

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "edit/view_state.h"
#include "model/projekt.h"
#include "view/photo_view.h"
#include "view/renderer.h"
#include "render_helpers.h"

namespace tf {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// A 20 x 15 mm board at zoom 0.5 (one pixel = 2 units) in an 1100 x 800 view; the photo view is
// drawn through the paint sequence as the drawing area does.
struct Photo : BoardScene {
  Photo() : BoardScene(kC1) {}
  TObjekt& Track(int layer, TFloatPoint a, TFloatPoint b, int32_t width = 40) {
    auto t = NewTrack(width, uint8_t(layer));
    AddPoint(*t, a);
    AddPoint(*t, b);
    return Add(std::move(t));
  }
  QImage Render(const PhotoViewOptions& o) {
    view.mirrored = o.side == 2;  // the window mirrors the mapping for side 2
    RenderJob j = job;
    UsePhotoView(j, o);
    return RenderView(view, j);
  }
  uint32_t Pixel(const QImage& img, TFloatPoint p) const { return At(img, p, view); }
};

// One object of each kind of interest on its own spot, and where each shows.
struct Spot {
  const char* what;
  TFloatPoint at;
};

TEST(PhotoView, SideOneColoursLayersAndOptions) {
  Photo f;
  f.Track(kC1, {100, -200}, {600, -200});                      // copper under the resist
  f.Add(NewPad({300, -500}, kC1, kShapeRound, 60, 20));         // mask opening by default
  f.Track(kC2, {100, -800}, {600, -800});                      // far side
  f.Track(kI1, {100, -1000}, {600, -1000});                    // inner layer
  f.Track(kS1, {100, -1200}, {600, -1200});                    // silkscreen
  f.Track(kS2, {1000, -1200}, {1500, -1200});                  // far silkscreen
  f.Track(kO, {1000, -200}, {1500, -200});                     // outline
  const TFloatPoint track{350, -200}, padRing{345, -500}, hole{300, -500}, far{350, -800}, inner{350, -1000},
      silk{350, -1200}, farSilk{1250, -1200}, outline{1250, -200}, empty{1250, -800};

  struct Case {
    PhotoViewOptions options;
    uint32_t far, inner, silk, farSilk;
  };
  const Case cases[] = {
      {{1, false, true}, photo::kBoard, photo::kBoard, photo::kSilk, photo::kBoard},
      {{1, true, true}, photo::kXray, photo::kXray, photo::kSilk, photo::kXray},
      {{1, true, false}, photo::kXray, photo::kXray, photo::kBoard, photo::kBoard},
      {{1, false, false}, photo::kBoard, photo::kBoard, photo::kBoard, photo::kBoard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "xray " << c.options.xray << " silk " << c.options.silkscreen);
    const QImage img = f.Render(c.options);
    EXPECT_EQ(f.Pixel(img, empty), photo::kBoard);
    EXPECT_EQ(f.Pixel(img, track), photo::kCopper);
    EXPECT_EQ(f.Pixel(img, padRing), photo::kOpening);
    EXPECT_EQ(f.Pixel(img, hole), kWhite);
    EXPECT_EQ(f.Pixel(img, outline), photo::kOutline);
    EXPECT_EQ(f.Pixel(img, far), c.far);
    EXPECT_EQ(f.Pixel(img, inner), c.inner);
    EXPECT_EQ(f.Pixel(img, silk), c.silk);
    EXPECT_EQ(f.Pixel(img, farSilk), c.farSilk);
  }
}

TEST(PhotoView, HoleHasBlackEdgeAndPlatedPadIsOnBothSides) {
  Photo f;
  TObjekt& via = f.Add(NewPad({1000, -700}, kC2, kShapeRound, 100, 50));
  via.Via = 1;
  via.SolderMask = 0;
  for (int side : {1, 2}) {
    const QImage img = f.Render({side, false, true});
    EXPECT_EQ(f.Pixel(img, {1080, -700}), photo::kCopper) << side;  // ring, in the viewed side's pass
    EXPECT_EQ(f.Pixel(img, {1000, -700}), kWhite) << side;
    // The hole's one-pixel black edge on the hole's circle.
    const IntPoint c = BoardToClient(f.view, {1000, -700});
    const IntPoint e = BoardToClient(f.view, {1000, -750});
    bool black = false;
    for (int y = std::min(c.y, e.y) - 2; y <= std::max(c.y, e.y) + 2; ++y)
      black = black || FromQColor(img.pixelColor(c.x, y)) == 0;
    EXPECT_TRUE(black) << side;
  }
}

TEST(PhotoView, GroundPlaneOfViewedSide) {
  Photo f;
  f.board.GroundPlaneLayers[kC1 - 1] = 1;
  TObjekt& t = f.Track(kC1, {500, -700}, {1500, -700}, 40);
  t.Clearance = 60;
  TObjekt& pad = f.Add(NewPad({300, -300}, kC1, kShapeRound, 50, 20));
  pad.Clearance = 60;
  pad.Option1 = 1;      // thermal relief
  pad.Spokes = 0x01;    // one spoke straight up
  pad.Param = 100;

  const QImage top = f.Render({1, false, true});
  EXPECT_EQ(f.Pixel(top, {1000, -1200}), photo::kCopper);  // the plane covers the board
  EXPECT_EQ(f.Pixel(top, {1000, -700}), photo::kCopper);   // the track
  EXPECT_EQ(f.Pixel(top, {1000, -760}), photo::kBoard);    // inside its clearance
  EXPECT_EQ(f.Pixel(top, {1000, -800}), photo::kCopper);   // beyond it
  EXPECT_EQ(f.Pixel(top, {300, -210}), photo::kCopper);    // the spoke bridges the pad's clearance upwards
  EXPECT_EQ(f.Pixel(top, {300, -390}), photo::kBoard);     // no spoke downwards

  // From side 2 the plane of C1 is the far side: no plane, the C1 objects only in X-ray.
  const QImage bottom = f.Render({2, false, true});
  EXPECT_EQ(f.Pixel(bottom, {1000, -1200}), photo::kBoard);
  EXPECT_EQ(f.Pixel(bottom, {1000, -700}), photo::kBoard);
}

TEST(PhotoView, SideTwoIsMirroredWithItsArcsWithoutChangingThem) {
  Photo f;
  f.Track(kC2, {100, -300}, {400, -300});
  TObjekt& arc = f.Add(NewCircle({1000, -800}, 220, 180, kC2));
  arc.Spokes = 0;   // start angle
  arc.Width = 90;   // stop angle: the quarter from +x to +y
  const QImage img = f.Render({2, false, true});

  // The track near the left edge shows near the right edge of the mirrored picture.
  const IntPoint left = BoardToClient(f.view, {250, -300});
  EXPECT_GT(left.x, BoardToClient(f.view, {1750, -300}).x);
  EXPECT_EQ(f.Pixel(img, {250, -300}), photo::kCopper);

  // Seen from below the quarter arc lies up and to the left of its centre on the screen.
  const IntPoint c = BoardToClient(f.view, {1000, -800});
  const int r = int(200 * f.view.zoom);
  auto screen = [&](int dx, int dy) { return FromQColor(img.pixelColor(c.x + dx, c.y + dy)); };
  EXPECT_EQ(screen(-r, 0), photo::kCopper);   // its start, left on the screen
  EXPECT_EQ(screen(0, -r), photo::kCopper);   // its end, at the top
  EXPECT_EQ(screen(-r * 7 / 10, -r * 7 / 10), photo::kCopper);
  EXPECT_EQ(screen(r, 0), photo::kBoard);
  EXPECT_EQ(screen(0, r), photo::kBoard);
  EXPECT_EQ(screen(r * 7 / 10, -r * 7 / 10), photo::kBoard);
  // The model keeps its angles.
  EXPECT_EQ(arc.Spokes, 0);
  EXPECT_EQ(arc.Width, 90);
}

TEST(PhotoView, KeepOutObjectsNeverInTheCopperPasses) {
  Photo f;
  TObjekt& near = f.Track(kC1, {100, -300}, {600, -300});
  near.KeepOut = 1;
  near.Selected = 1;  // a selected keep-out object is drawn in the edit view, never here
  TObjekt& far = f.Track(kC2, {100, -800}, {600, -800});
  far.KeepOut = 1;
  TObjekt& zone = f.Add(NewZone(20, kC1));
  for (TFloatPoint p : {TFloatPoint{1000, -300}, {1500, -300}, {1500, -800}, {1000, -800}}) AddPoint(zone, p);
  zone.Closed = 1;
  zone.KeepOut = 1;
  zone.Selected = 1;
  const QImage img = f.Render({1, true, true});
  EXPECT_EQ(f.Pixel(img, {350, -300}), photo::kBoard);
  EXPECT_EQ(f.Pixel(img, {350, -800}), photo::kBoard);
  EXPECT_EQ(f.Pixel(img, {1250, -550}), photo::kBoard);
  EXPECT_EQ(f.Pixel(img, {1000, -550}), photo::kBoard);
}

TEST(PhotoView, SelectionAndTransparencyDoNotColourThePhoto) {
  Photo f;
  TObjekt& t = f.Track(kC1, {100, -300}, {600, -300});
  t.Selected = 1;
  f.job.options.transparent = true;
  f.job.scheme[kColBackground] = 0xFFFFFF;  // a light scheme would switch the transparent mode
  const QImage img = f.Render({1, false, true});
  EXPECT_EQ(f.Pixel(img, {350, -300}), photo::kCopper);
}

}  // namespace
}  // namespace tf

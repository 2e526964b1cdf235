/*
 * Checks that painting a board through a PlanePicture gives exactly the pixels of a direct paint,
 * and that the picture repaints only the parts whose plane changed. PlaneBoard builds a board
 * whose C2 plane is cut by tracks, pads, an SMD pad, a ring, a zone, a keep-out track and a text.
 * Direct and Pictured render the same view and job, without and with the picture attached.
 * AreaPainter paints through a BoardCanvas the way a scrolled drawing area does. After each render
 * the tests read PaintedPixels and Bytes to count repainted pixels and held memory, and the last
 * test checks which object fields PlaneDigestBuilder depends on.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QImage>
#include <QPainter>

#include "edit/view_state.h"
#include "model/projekt.h"
#include "text/stroke_text.h"
#include "view/board_canvas.h"
#include "view/plane_digest.h"
#include "view/plane_picture.h"
#include "view/renderer.h"
#include "view/view_mapping.h"
#include "render_helpers.h"

namespace tf {
namespace {

// A 20 x 15 mm board with the plane of C2 shown: every kind cuts into it, thermal pads join it.
struct PlaneBoard : BoardScene {
  // Active layer C2 in a view of 900 x 700 pixels, so the view holds 630,000 pixels in all.
  PlaneBoard() : BoardScene(kC2, 900, 700) {
    // Layer arrays are indexed by layer number minus one; a nonzero entry turns on the plane of
    // that layer.
    board.GroundPlaneLayers[kC2 - 1] = 1;
    board.GridStep = 127;
    job.grid.visible = true;
    // Tracks and pads alternate: track i sits at index 2i and pad i at 2i + 1. Tracks with odd i
    // lie on C2 and the others on C1. The tests rely on this: index 2 is a C2 track, 4 a C1 track,
    // 5 the pad of i = 2 with Option1 0, and 7 the via of i = 3.
    for (int i = 0; i < 6; ++i) {
      // Widths grow by 10 from 25, so track 2 is 45 wide; the clearance set below grows by 5 from
      // 15.
      auto t = NewTrack(25 + 10 * i, i % 2 ? kC2 : kC1);
      AddPoint(*t, {float(120 + 300 * i), -100});
      AddPoint(*t, {float(260 + 280 * i), -1300});
      t->Clearance = 15 + 5 * i;
      objects.push_back(std::move(t));
      auto pad = NewPad({float(200 + 300 * i), -700}, kC2, uint8_t(1 + i % 9), 50, 20);
      pad->Clearance = 30;
      pad->Option1 = uint8_t(i % 2);
      pad->Spokes = 0x55;
      pad->Param = 100;
      // Only the pad of i = 3 is a via.
      pad->Via = uint8_t(i == 3);
      objects.push_back(std::move(pad));
    }
    auto smd = NewSmdPad({1700, -300}, 120, kC2, 60);
    smd->Clearance = 25;
    smd->Option1 = 1;
    smd->Spokes = 0xAA;
    smd->Param = 150;
    objects.push_back(std::move(smd));
    auto ring = NewCircle({500, -1150}, 140, 90, kC2);
    ring->Clearance = 20;
    objects.push_back(std::move(ring));
    auto zone = NewZone(10, kC2);
    for (TFloatPoint p : {TFloatPoint{1300, -900}, {1800, -950}, {1700, -1400}, {1250, -1300}}) AddPoint(*zone, p);
    zone->Clearance = 35;
    objects.push_back(std::move(zone));
    auto keepOut = NewTrack(60, kC2);
    AddPoint(*keepOut, {900, -1450});
    AddPoint(*keepOut, {1500, -1450});
    keepOut->KeepOut = 1;
    objects.push_back(std::move(keepOut));
    auto text = NewText({900, -1000}, "GND", false, false, kC2, 1, 1, 150, 0);
    // Fills the text's Strokes, which the digest test shows the plane cutout depends on.
    BuildTextStrokes(*text);
    text->Clearance = 20;
    objects.push_back(std::move(text));
  }

  QImage Direct() {
    // A null picture makes PaintBoard draw the plane itself, which gives the reference image.
    job.planePicture = nullptr;
    return RenderView(view, job);
  }
  QImage Pictured(PlanePicture& picture) {
    job.planePicture = &picture;
    QImage img = RenderView(view, job);
    // Detached again so the job never keeps pointing at a picture that a test owns.
    job.planePicture = nullptr;
    return img;
  }
};

// The drawing area's way: content pixels, a picture of the visible part, the painter shifted.
struct AreaPainter {
  // Held by reference; origin is the scroll offset in content pixels.
  PlaneBoard& b;
  QPoint origin;
  void operator()(QPainter& p, const QRect& r) const {
    // The painter is shifted back by the offset, and the widget rectangle is moved forward by it,
    // so both the painting and the clip work in content pixels.
    p.translate(-origin);
    PaintBoard(p, ContentDeviceMap(b.view), b.job, r.translated(origin));
  }
};

TEST(PlanePicture, RepaintIsThePictureOfADirectPaintAtEachZoomAndAfterEdits) {
  PlaneBoard b;
  PlanePicture picture;
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"first paint", [] {}},
      {"clearance of a pad", [&] { b.objects[1]->Clearance = 55; }},
      {"a track moved", [&] { b.objects[2]->Points[1].x += 90; }},
      {"spokes switched on", [&] { b.objects[5]->Option1 = 1; }},
      {"a via deleted", [&] { b.objects.erase(b.objects.begin() + 7); }},
      {"zoom 1.5, scrolled to the middle", [&] {
         SetZoom(b.view, 1.5);
         b.view.hpos = ContentWidth(b.view) / 3;
         b.view.vpos = ContentHeight(b.view) / 3;
       }},
      {"text clearance at zoom 1.5", [&] { b.objects.back()->Clearance = 45; }},
      {"zoom 0.25", [&] { SetZoom(b.view, 0.25); }},
      {"dark plane", [&] { b.job.options.darkGroundPlane = true; }},
  };
  // Starts as a null image, so the first paint always counts as different.
  QImage previous;
  for (const auto& [name, change] : steps) {
    change();
    const QImage direct = b.Direct();
    // Guards each step: a change that left the direct image alone would prove nothing about the
    // picture.
    EXPECT_NE(direct, previous) << name << " shows";
    previous = direct;
    // The first pictured render after a change updates the picture; the second, with nothing
    // changed, is drawn from what the picture already holds.
    EXPECT_EQ(b.Pictured(picture), direct) << name;
    EXPECT_EQ(b.Pictured(picture), direct) << name << ", from the picture";
  }
}

TEST(PlanePicture, RebuiltOnlyWhenThePlaneChanges) {
  PlaneBoard b;
  PlanePicture picture;
  b.Pictured(picture);
  const qint64 full = qint64(b.view.clientWidth) * b.view.clientHeight;
  // The first paint builds the whole view once: 900 x 700 = 630,000 pixels.
  EXPECT_EQ(picture.PaintedPixels(), full);
  // At most four bytes per view pixel, 2,520,000 bytes here.
  EXPECT_LE(picture.Bytes(), full * 4);

  // Selection, grid and other layers lie over the plane: it is copied, not painted again.
  b.objects[1]->Selected = 1;
  // Hiding C1 and the grid changes only what lies over the plane, so the count below must stay at
  // one full view.
  b.board.LayerVisible[kC1 - 1] = 0;
  b.job.grid.visible = false;
  EXPECT_EQ(b.Pictured(picture), b.Direct());
  EXPECT_EQ(picture.PaintedPixels(), full);

  // Objects on other layers do not touch this plane; one on its layer does.
  b.objects[4]->Points[0].x += 40;
  EXPECT_EQ(b.Pictured(picture), b.Direct());
  EXPECT_EQ(picture.PaintedPixels(), full);
  // Only the cells around the moved track are painted again.
  b.objects[2]->Points[0].x += 40;
  EXPECT_EQ(b.Pictured(picture), b.Direct());
  EXPECT_GT(picture.PaintedPixels(), full);
  EXPECT_LT(picture.PaintedPixels() - full, full / 2);
  // A pad's clearance changed: a few cells.
  const qint64 before = picture.PaintedPixels();
  b.objects[3]->Clearance += 20;
  EXPECT_EQ(b.Pictured(picture), b.Direct());
  EXPECT_GT(picture.PaintedPixels(), before);
  EXPECT_LT(picture.PaintedPixels() - before, full / 4);

  // Switching the plane off frees the picture.
  b.board.GroundPlaneLayers[kC2 - 1] = 0;
  EXPECT_EQ(b.Pictured(picture), b.Direct());
  // With the plane off, the picture must hold no memory at all.
  EXPECT_EQ(picture.Bytes(), 0);
}

TEST(PlanePicture, FollowsTheScrolledDrawingAreaAndPaintsOnlyWhatCameIntoView) {
  PlaneBoard b;
  SetZoom(b.view, 1.0);
  BoardCanvas canvas;
  // A 500 x 400 area scrolled to (300, 200) in content pixels.
  canvas.Resize(QSize(500, 400));
  QPoint origin(300, 200);
  b.job.planePicture = &canvas.Plane();
  canvas.Update(AreaPainter{b, origin});
  const qint64 first = canvas.Plane().PaintedPixels();
  // One full build of the area: 200,000 pixels.
  EXPECT_EQ(first, 500 * 400);

  origin += QPoint(37, 21);
  canvas.Scroll(37, 21);
  canvas.Update(AreaPainter{b, origin});
  // A scroll of (37, 21) keeps 463 x 379 = 175,477 pixels, so exactly 24,523 new pixels must be
  // painted.
  EXPECT_EQ(canvas.Plane().PaintedPixels() - first, 500 * 400 - (500 - 37) * (400 - 21));

  // A later full repaint (a selection changed) takes the whole plane from the shifted picture.
  const qint64 scrolled = canvas.Plane().PaintedPixels();
  b.objects[2]->Selected = 1;
  canvas.Invalidate();
  canvas.Update(AreaPainter{b, origin});
  // A selection lies over the plane, so invalidating the whole area adds no plane pixels.
  EXPECT_EQ(canvas.Plane().PaintedPixels(), scrolled);

  // The reference is painted without any picture into a fresh image of the area's size, at the
  // same scroll origin.
  b.job.planePicture = nullptr;
  QImage fresh(500, 400, QImage::Format_RGB32);
  {
    QPainter p(&fresh);
    AreaPainter{b, origin}(p, QRect(QPoint(0, 0), fresh.size()));
  }
  EXPECT_EQ(canvas.Board(), fresh);
}

// Jobs whose plane is not the screen's (masks, print colours, a template between fill and plane)
// and surfaces that cannot be pictured are drawn directly, exactly as without a picture.
TEST(PlanePicture, OtherJobsAndSurfacesAreDrawnDirectly) {
  PlaneBoard b;
  PlanePicture picture;
  // The mask option draws the plane differently from the screen, so the picture must be bypassed.
  b.job.options.groundPlaneMask = true;
  EXPECT_EQ(b.Pictured(picture), b.Direct());
  b.job.options.groundPlaneMask = false;
  // Yellow square of 50 x 50 pixels at board point (100, -100), painted between the fill and the
  // plane.
  b.job.drawTemplate = [](QPainter& p, const DeviceMap& map) { p.fillRect(QRectF(map.Map(100, -100), QSizeF(50, 50)), Qt::yellow); };
  EXPECT_EQ(b.Pictured(picture), b.Direct());
  b.job.drawTemplate = nullptr;
  // Zero painted pixels shows that neither job used the picture.
  EXPECT_EQ(picture.PaintedPixels(), 0);

  QImage scaled(400, 300, QImage::Format_RGB32);
  QPainter p(&scaled);
  p.scale(2, 2);
  // A painter scaled by 2 is not taken as a surface the picture can cover.
  EXPECT_FALSE(PlanePicture::SurfaceArea(p));
}

// Every field the silhouettes and spokes are drawn from changes the digest; marks do not.
TEST(PlaneDigest, FollowsTheFieldsThePlaneIsDrawnFrom) {
  auto pad = NewPad({100, -100}, kC2, kShapeOctagon, 50, 20);
  auto text = NewText({100, -300}, "R7", false, false, kC2, 1, 1, 150, 0);
  BuildTextStrokes(*text);
  ASSERT_FALSE(text->Strokes.empty());
  // A fresh builder for each object, so each digest depends on that object alone.
  auto digest = [](const TObjekt& o) {
    PlaneDigestBuilder d;
    d.Add(o);
    return d.Value();
  };
  const uint64_t padBefore = digest(*pad), textBefore = digest(*text);
  const std::vector<std::pair<const char*, std::function<void(TObjekt&)>>> changes = {
      {"Clearance", [](TObjekt& o) { o.Clearance += 1; }},      {"Pos", [](TObjekt& o) { o.Pos.y += 0.5f; }},
      {"Points", [](TObjekt& o) { o.Points[2].x += 1; }},       {"Size1", [](TObjekt& o) { o.Size1 += 1; }},
      {"Size2", [](TObjekt& o) { o.Size2 += 1; }},              {"Width", [](TObjekt& o) { o.Width += 1; }},
      {"Shape", [](TObjekt& o) { o.Shape = kShapeSquare; }},    {"Spokes", [](TObjekt& o) { o.Spokes ^= 4; }},
      {"Option1", [](TObjekt& o) { o.Option1 ^= 1; }},          {"Param", [](TObjekt& o) { o.Param += 10; }},
      {"KeepOut", [](TObjekt& o) { o.KeepOut ^= 1; }},          {"Layer", [](TObjekt& o) { o.Layer = kC1; }},
      {"Via", [](TObjekt& o) { o.Via ^= 1; }},                  {"Ghost", [](TObjekt& o) { o.Ghost ^= 1; }},
      {"Filled", [](TObjekt& o) { o.Filled ^= 1; }},            {"Kind", [](TObjekt& o) { o.Kind = kSmdPad; }},
  };
  // Every change is applied to its own copy of the pad, so each field is tested on its own against
  // the unchanged digest.
  for (const auto& [field, change] : changes) {
    auto copy = CopyObject(*pad);
    change(*copy);
    EXPECT_NE(digest(*copy), padBefore) << field;
  }
  auto stroke = CopyObject(*text);
  // Changes to a text's stroke points and stroke widths must reach the digest as well.
  stroke->Strokes[0]->Points[0].x += 1;
  EXPECT_NE(digest(*stroke), textBefore);
  stroke = CopyObject(*text);
  stroke->Strokes.back()->Width += 1;
  EXPECT_NE(digest(*stroke), textBefore);

  // Selection, flood mark and name are not part of the plane, so the digest stays equal.
  pad->Selected = 1;
  pad->FloodMark = 1;
  pad->Name = "GND";
  EXPECT_EQ(digest(*pad), padBefore);
}

}  // namespace
}  // namespace tf

// A big board's objects are drawn in bands of rows on several threads; the picture must be the one
// a single painter makes, also where the drawing area shifts the painter to its content pixels.
#include <gtest/gtest.h>

#include <random>

#include <QImage>
#include <QPainter>

#include "model/geometry.h"
#include "text/stroke_text.h"
#include "util/parallel.h"
#include "view/plane_picture.h"
#include "view/renderer.h"
#include "render_helpers.h"

namespace tf {
namespace {

// 3,000 objects of every kind (and texts of old files) on a 200 x 140 mm board zoomed out so most are a few pixels: thin
// tracks at every angle are one-pixel lines crossing the bands' seams.
struct BigScene : BoardScene {
  BigScene() : BoardScene(kC2, 1000, 700) {
    board.SizeX = 20000;
    board.SizeY = 14000;
    view.zoom = 0.045;
    view.boardWidth = board.SizeX;
    view.boardHeight = board.SizeY;
    board.GridStep = 1000;
    board.GroundPlaneLayers[kC2 - 1] = 1;
    job.grid.visible = true;
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const uint8_t layers[] = {kC1, kS1, kC2, kS2, kO};
    const int reach = 3000;
    for (int i = 0; i < 3000; ++i) {
      const float x = float(pick(0, 20000)), y = -float(pick(0, 14000));
      const uint8_t layer = layers[pick(0, 4)];
      switch (pick(0, 6)) {
        case 0:
        case 1: {
          auto t = NewTrack(pick(0, 3) == 0 ? pick(80, 400) : pick(1, 30), layer);
          AddPoint(*t, {x, y});
          AddPoint(*t, {x + float(pick(-reach, reach)), y + float(pick(-reach, reach))});
          if (pick(0, 1)) AddPoint(*t, {x + float(pick(-reach, reach)), y + float(pick(-reach, reach))});
          t->Clearance = pick(0, 1) * 40;
          Add(std::move(t));
          break;
        }
        case 2: {
          auto pad = NewPad({x, y}, layer, uint8_t(pick(1, 9)), float(pick(20, 120)), float(pick(5, 15)));
          pad->Clearance = 40;
          pad->Option1 = uint8_t(pick(0, 1));
          pad->Spokes = 0x55;
          pad->Param = 60;
          Add(std::move(pad));
          break;
        }
        case 3: {
          auto smd = NewSmdPad({int32_t(x), int32_t(y)}, pick(40, 200), layer, pick(30, 150));
          smd->Clearance = 30;
          Add(std::move(smd));
          break;
        }
        case 4: {
          const int32_t outer = pick(50, 600);
          auto c = NewCircle({int32_t(x), int32_t(y)}, outer, outer - pick(5, 40), layer);
          c->Filled = uint8_t(pick(0, 3) == 0);
          c->Clearance = 25;
          Add(std::move(c));
          break;
        }
        case 5: {
          auto z = NewZone(pick(1, 20), layer);
          for (int k = 0; k < 4; ++k) AddPoint(*z, {x + float(pick(0, 1500)), y - float(pick(0, 1500))});
          z->Clearance = 30;
          Add(std::move(z));
          break;
        }
        default: {
          auto text = NewText({x, y}, "R" + std::to_string(i), false, false, layer, 1, 1, pick(60, 600), pick(0, 359));
          BuildTextStrokes(*text);
          Add(std::move(text));
        }
      }
      if (pick(0, 40) == 0) objects.back()->Selected = 1;
    }
    // Texts of old files, drawn in a system font (by each band's thread).
    for (int i = 0; i < 20; ++i) {
      auto t = std::make_unique<TObjekt>();
      t->Kind = kLegacyText;
      t->Layer = layers[pick(0, 4)];
      t->Pos = {float(pick(0, 20000)), -float(pick(0, 14000))};
      t->Text = "OLD" + std::to_string(i);
      t->Width = pick(200, 900);
      t->Spokes = pick(0, 3) * 90;
      Add(std::move(t));
    }
  }

  // Painted into a fresh image with the given number of threads, the painter shifted by `shift`
  // (the drawing area draws in its content pixels), within `clip` (painter coordinates); the plane
  // drawn with the objects or through a picture of it made on the way.
  QImage Paint(size_t threads, QPoint shift, QRect clip, bool pictured) {
    PlanePicture picture;
    job.planePicture = pictured ? &picture : nullptr;
    ScopedWorkerThreads use(threads);
    QImage img(view.clientWidth, view.clientHeight, QImage::Format_RGB32);
    img.fill(Qt::gray);
    {
      QPainter p(&img);
      p.translate(-shift);
      PaintBoard(p, ViewDeviceMap(view), job, clip);
    }
    job.planePicture = nullptr;
    return img;
  }
};

TEST(RenderBands, SamePictureAsOnePainter) {
  BigScene s;
  ASSERT_GE(s.objects.size(), 2000u);  // below that the bands are not used
  struct Case {
    QPoint shift;
    QRect clip;
    bool pictured;
  };
  for (const Case& c : {Case{{0, 0}, {0, 0, 1000, 700}, false}, Case{{37, 53}, {37, 53, 1000, 700}, false},
                        Case{{0, 0}, {-50, 130, 1200, 451}, false}, Case{{0, 0}, {0, 0, 1000, 700}, true},
                        Case{{37, 53}, {37, 53, 1000, 700}, true}}) {
    SCOPED_TRACE(testing::Message() << c.shift.x() << "," << c.shift.y() << (c.pictured ? " pictured" : ""));
    const QImage one = s.Paint(1, c.shift, c.clip, c.pictured);
    for (size_t threads : {2, 3, 5})
      EXPECT_EQ(s.Paint(threads, c.shift, c.clip, c.pictured), one) << threads << " threads";
  }
}

// The drawing area shifts its painter by the scroll offset; pixels written directly land where the
// unshifted painter puts them, also on thin lines crossing the picture's edge, which are not cut
// there. (Shapes Qt draws itself may differ by a pixel where Qt cuts them at the edge, so the scene
// has thin tracks and small pads only.)
TEST(RenderBands, ShiftedPainterGivesTheShiftedPicture) {
  BigScene s;
  std::mt19937 rng(9);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  s.objects.clear();
  for (int i = 0; i < 2500; ++i) {
    const float x = float(pick(-5000, 25000)), y = -float(pick(-5000, 19000));
    if (i % 2) {
      auto t = NewTrack(pick(1, 30), kC2);
      AddPoint(*t, {x, y});
      AddPoint(*t, {x + float(pick(-20000, 20000)), y + float(pick(-20000, 20000))});
      s.Add(std::move(t));
    } else {
      s.Add(NewPad({x, y}, kC1, uint8_t(pick(1, 9)), float(pick(20, 120)), 10));
    }
  }
  const QImage plain = s.Paint(1, {0, 0}, {0, 0, 1000, 700}, false);
  const QImage shifted = s.Paint(1, {37, 53}, {37, 53, 1000, 700}, false);
  EXPECT_EQ(shifted.copy(0, 0, 1000 - 37, 700 - 53), plain.copy(37, 53, 1000 - 37, 700 - 53));
}

// Objects left with the preview flag: their silhouettes show it, drawing them clears it; with
// threads as with one painter.
TEST(RenderBands, PreviewFlagReadAndClearedAsByOnePainter) {
  BigScene s;
  auto flagAll = [&] {
    for (const auto& o : s.objects) o->Ghost = 1;
  };
  auto anyFlagged = [&] {
    for (const auto& o : s.objects)
      if (o->Ghost) return true;
    return false;
  };
  flagAll();
  const QImage one = s.Paint(1, {0, 0}, {0, 0, 1000, 700}, false);
  EXPECT_FALSE(anyFlagged()) << "the whole board is in view";
  flagAll();
  EXPECT_EQ(s.Paint(3, {0, 0}, {0, 0, 1000, 700}, false), one);
  EXPECT_FALSE(anyFlagged());
  EXPECT_NE(s.Paint(3, {0, 0}, {0, 0, 1000, 700}, false), one) << "the silhouettes no longer show the flag";
}

// Thin lines take the same pixels whatever part of the picture is repainted.
TEST(RenderBands, PartialRepaintOfThinLinesMatchesTheFullPicture) {
  BigScene s;
  const QImage full = s.Paint(1, {0, 0}, {0, 0, 1000, 700}, false);
  for (QRect r : {QRect(0, 0, 200, 200), QRect(333, 111, 77, 301), QRect(500, 250, 400, 400)}) {
    EXPECT_EQ(Repainted(full, s.view, s.job, r), full) << r.x() << "," << r.y();
  }
}

}  // namespace
}  // namespace tf

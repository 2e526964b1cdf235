#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include "model/objekt.h"
#include "view/emf_export.h"
#include "view/emf_paint_engine.h"
#include "emf_records.h"

namespace tf {
namespace {

using testing::EmfDraw;
using testing::EmfFile;
using testing::ReadEmf;

// Engine tests draw on a metafile of 16 logical units per pixel.
constexpr int kSub = 16;
EmfMapping Fine(QSize size) { return {0, 0, size.width() * kSub, size.height() * kSub, size.width(), size.height()}; }

// A 20 x 15 mm board at zoom 0.5 (one pixel = 2 units): the picture is 1001 x 751 pixels.
struct Board {
  BoardSettings settings;
  ObjectList objects;
  EmfExportOptions options;
  ColorScheme scheme = DefaultColorScheme();

  Board() {
    settings.SizeX = 2000;
    settings.SizeY = 1500;
    settings.ActiveLayer = kC2;
    options.zoom = 0.5;
  }
  TObjekt& Add(std::unique_ptr<TObjekt> o) {
    objects.push_back(std::move(o));
    return *objects.back();
  }
  TObjekt& Track(int layer, std::vector<TFloatPoint> pts, int32_t width) {
    auto t = NewTrack(width, uint8_t(layer));
    for (auto p : pts) AddPoint(*t, p);
    return Add(std::move(t));
  }
  std::string Bytes() const { return BoardEmfBytes(settings, objects, scheme, options); }
  EmfFile Read() const { return ReadEmf(Bytes()); }
};

bool Contains(const EmfRect& r, EmfPoint p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Board pictures hold board units.
EmfPoint At(int32_t x, int32_t y) { return {x, y}; }

// The figures filled with `brush` that cover `p`.
std::vector<const EmfDraw*> FilledAt(const EmfFile& f, uint32_t brush, EmfPoint p) {
  std::vector<const EmfDraw*> out;
  for (const EmfDraw& d : f.draws)
    if (d.brush == brush && Contains(d.bounds, p)) out.push_back(&d);
  return out;
}

// Records what a painter draws onto a metafile of `size` pixels.
template <class Paint>
EmfFile Record(QSize size, Paint paint, std::string* bytes = nullptr) {
  EmfPaintDevice device(size, Fine(size), u"test");
  {
    QPainter p(&device);
    paint(p);
  }
  if (bytes) *bytes = device.Bytes();
  return ReadEmf(device.Bytes());
}

TEST(EmfCanvas, SizeAndMappingFollowTheZoom) {
  struct Case {
    const char* name;
    std::optional<double> zoom;
    bool mirrored;
    QSize size;
    double sx, ox;
  };
  const Case cases[] = {
      {"view zoom", 0.5, false, {1001, 751}, 0.5, 0},
      {"board's stored zoom", std::nullopt, false, {201, 151}, 0.1, 0},
      {"seen from below", 0.5, true, {1001, 751}, -0.5, 1000},
      // 2000 units at zoom 100 would be 200,000 pixels; the zoom is lowered to fit 64,000.
      {"huge zoom", 100.0, false, {63999, 48000}, 31.999, 0},
      {"zoom below the smallest extent", 1e-9, false, {3, 3}, 0.001, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    b.settings.Zoom = 0.1;
    b.options.zoom = c.zoom;
    b.options.mirrored = c.mirrored;
    const EmfCanvas canvas = BoardEmfCanvas(b.settings, b.options);
    EXPECT_EQ(canvas.size, c.size);
    EXPECT_DOUBLE_EQ(canvas.map.sx, c.sx);
    EXPECT_DOUBLE_EQ(canvas.map.sy, -std::abs(c.sx));
    EXPECT_DOUBLE_EQ(canvas.map.ox, c.ox);
    EXPECT_DOUBLE_EQ(canvas.map.oy, 0);
  }
}

// Boards exercising every kind of drawing the board painting does; each file must be sound
// record by record.
TEST(EmfFile, EveryRecordFollowsTheFormat) {
  struct Case {
    const char* name;
    void (*fill)(Board&);
  };
  const Case cases[] = {
      {"empty board", [](Board&) {}},
      {"objects of every kind",
       [](Board& b) {
         b.Add(NewPad({300, -300}, kC2, kShapeRound, 60, 20));
         b.Add(NewPad({600, -300}, kC1, kShapeOctagon, 40, 15)).Via = 1;
         b.Add(NewPad({800, -300}, kC1, kShapeRound, 3, 0));  // a dot at this zoom
         b.Add(NewSmdPad({1000, -300}, 80, kC1, 40));
         b.Add(NewCircle({1300, -700}, 120, 100, kS1));
         b.Track(kC2, {{100, -900}, {900, -900}, {900, -1200}}, 30);
         b.Track(kC1, {{100, -1000}, {900, -1000}}, 1);  // a hairline
         auto z = NewZone(10, kC1);
         for (TFloatPoint p : {TFloatPoint{1200, -900}, {1800, -900}, {1200, -1400}, {1800, -1400}}) AddPoint(*z, p);
         z->Closed = 1;  // a bow tie: the crossing leaves two triangles
         b.Add(std::move(z));
       }},
      {"transparent layers",
       [](Board& b) {
         b.options.render.transparent = true;
         b.Add(NewPad({300, -300}, kC2, kShapeRound, 60, 20));
         b.Track(kC1, {{100, -300}, {900, -300}}, 40);
       }},
      {"ground plane with clearances",
       [](Board& b) {
         b.settings.GroundPlaneLayers[kC2 - 1] = 1;
         b.Add(NewPad({300, -300}, kC2, kShapeRound, 60, 20)).Clearance = 40;
         b.Track(kC2, {{100, -900}, {900, -900}}, 30).Clearance = 20;
       }},
      {"mirrored view", [](Board& b) {
         b.options.mirrored = true;
         b.Add(NewCircle({1300, -700}, 120, 100, kS1)).Spokes = 45;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    c.fill(b);
    const std::string bytes = b.Bytes();
    const EmfFile f = ReadEmf(bytes);
    EXPECT_EQ(f.error, "");
    ASSERT_FALSE(f.records.empty());
    const testing::EmfRecord& h = f.records.front();
    // Bounds in pixels, frame in 0.01 mm at 96 pixels per inch.
    EXPECT_EQ(h.I32(8), 0);
    EXPECT_EQ(h.I32(16), 1000);
    EXPECT_EQ(h.I32(20), 750);
    EXPECT_EQ(h.I32(32), 26484);  // round(1001 * 2540 / 96) - 1
    EXPECT_EQ(h.I32(36), 19869);
    EXPECT_GE(h.U32(4), 108u);
    // Index 0 and at most three objects: an old pen or brush gives its slot to the next one.
    EXPECT_GE(f.handles, 2u);
    EXPECT_LE(f.handles, 4u);
    // 1000 board units are 500 pixels, y up; seen from below, x runs from the board's right edge.
    const auto org = f.OfType(emr::kSetWindowOrgEx), ext = f.OfType(emr::kSetWindowExtEx),
               view = f.OfType(emr::kSetViewportExtEx);
    ASSERT_EQ(ext.size(), 1u);
    ASSERT_EQ(view.size(), 1u);
    ASSERT_EQ(org.size(), 1u);
    EXPECT_EQ(ext[0]->I32(8), b.options.mirrored ? -1000 : 1000);
    EXPECT_EQ(ext[0]->I32(12), -1000);
    EXPECT_EQ(org[0]->I32(8), b.options.mirrored ? 2000 : 0);
    EXPECT_EQ(view[0]->I32(8), 500);
    EXPECT_EQ(view[0]->I32(12), 500);
    EXPECT_EQ(f.OfType(emr::kSetMapMode).at(0)->U32(8), emr::kMmIsotropic);
  }
}

TEST(EmfFile, DescriptionNamesProgramAndBoard) {
  Board b;
  b.options.title = "Platine 1";
  const std::string bytes = b.Bytes();
  const EmfFile f = ReadEmf(bytes);
  ASSERT_EQ(f.error, "");
  const testing::EmfRecord& h = f.records.front();
  std::u16string desc;
  for (uint32_t i = 0; i < h.U32(60); ++i) desc.push_back(char16_t(GetU16(h.at + h.U32(64) + 2 * i)));
  EXPECT_EQ(desc, std::u16string(u"Traceforge\0Platine 1\0\0", 22));
}

TEST(EmfFile, BackgroundBoardAndObjectsInTheirColours) {
  Board b;
  b.Add(NewPad({300, -300}, kC2, kShapeRound, 60, 20));
  b.Track(kC1, {{100, -1000}, {900, -1000}}, 40);
  const EmfFile f = b.Read();
  ASSERT_EQ(f.error, "");
  ASSERT_FALSE(f.draws.empty());
  // White around the board first, then the board in the background colour, margin included.
  const EmfDraw& outside = f.draws.front();
  EXPECT_EQ(outside.brush, 0xFFFFFFu);
  EXPECT_TRUE(Contains(outside.bounds, At(2000, -1500)));
  const auto board = FilledAt(f, b.scheme[kColBackground], At(1000, -750));
  ASSERT_FALSE(board.empty());
  EXPECT_TRUE(Contains(board.front()->bounds, At(2002, -1502)));
  EXPECT_FALSE(Contains(board.front()->bounds, At(2010, -1510)));
  // The pad in the C2 colour as one polygon around its centre, its hole in the background colour.
  const auto pad = FilledAt(f, LayerColor(b.scheme, kC2), At(300, -300));
  ASSERT_EQ(pad.size(), 1u);
  EXPECT_EQ(pad[0]->type, emr::kPolygon16);
  EXPECT_NEAR(pad[0]->bounds.right - pad[0]->bounds.left, 120, 2);
  EXPECT_GE(FilledAt(f, b.scheme[kColBackground], At(300, -300)).size(), 2u);
  // The track's middle in the C1 colour.
  EXPECT_FALSE(FilledAt(f, LayerColor(b.scheme, kC1), At(500, -1000)).empty());
}

TEST(EmfFile, SelectedObjectsAppearUnselectedAndStaySelected) {
  Board b;
  TObjekt& pad = b.Add(NewPad({300, -300}, kC2, kShapeRound, 60, 20));
  TObjekt& track = b.Track(kC1, {{100, -1000}, {900, -1000}}, 40);
  TObjekt& keepOut = b.Track(kC2, {{100, -1200}, {900, -1200}}, 40);
  keepOut.KeepOut = 1;  // drawn only while selected
  pad.Selected = track.Selected = keepOut.Selected = 1;
  const EmfFile f = b.Read();
  ASSERT_EQ(f.error, "");
  for (uint32_t magenta : {0xFF00FFu, 0xA000A0u}) {
    EXPECT_FALSE(f.HasBrush(magenta));
    EXPECT_FALSE(f.HasPen(magenta));
  }
  EXPECT_EQ(FilledAt(f, LayerColor(b.scheme, kC2), At(300, -300)).size(), 1u);
  EXPECT_FALSE(FilledAt(f, LayerColor(b.scheme, kC1), At(500, -1000)).empty());
  EXPECT_TRUE(FilledAt(f, LayerColor(b.scheme, kC2), At(500, -1200)).empty());
  EXPECT_TRUE(f.OfType(emr::kEllipse).empty());  // no handles
  EXPECT_TRUE(pad.Selected && track.Selected && keepOut.Selected);
}

TEST(EmfFile, TransparentLayersMergeThroughRasterOperations) {
  Board b;
  b.options.render.transparent = true;
  b.Add(NewPad({300, -300}, kC2, kShapeRound, 60, 20));
  const EmfFile dark = b.Read();
  ASSERT_EQ(dark.error, "");
  const auto pad = FilledAt(dark, LayerColor(b.scheme, kC2), At(300, -300));
  ASSERT_EQ(pad.size(), 1u);
  EXPECT_EQ(pad[0]->rop, emr::kR2MergePen);  // on a dark background: colour or destination
  // On a light background the colour is xor-ed with it and masked in.
  b.scheme[kColBackground] = 0xFFFFFF;
  const EmfFile light = b.Read();
  const auto masked = FilledAt(light, LayerColor(b.scheme, kC2) ^ 0xFFFFFF, At(300, -300));
  ASSERT_EQ(masked.size(), 1u);
  EXPECT_EQ(masked[0]->rop, emr::kR2MaskNotPen);
  // Holes are drawn opaque again.
  EXPECT_EQ(FilledAt(light, 0xFFFFFF, At(300, -300)).back()->rop, emr::kR2CopyPen);
}

TEST(EmfFile, WriteReportsAnUnwritableTarget) {
  QTemporaryDir dir;
  Board b;
  const std::string good = (dir.path() + "/board.emf").toStdString();
  EXPECT_TRUE(WriteBoardEmf(good, b.settings, b.objects, b.scheme, b.options).ok);
  QFile written(QString::fromStdString(good));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), b.Bytes());
  const ExportResult r =
      WriteBoardEmf((dir.path() + "/missing/board.emf").toStdString(), b.settings, b.objects, b.scheme, b.options);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message.id, "FileNotWritable");
}

TEST(EmfPaintEngine, PathWithHoleStaysOneFigureWithItsFillRule) {
  // The hole runs the other way round, as the region outlines do.
  QPainterPath path;
  path.addRect(10, 10, 80, 80);
  path.moveTo(30, 30);
  path.lineTo(30, 70);
  path.lineTo(70, 70);
  path.lineTo(70, 30);
  path.closeSubpath();
  for (Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
    SCOPED_TRACE(rule);
    path.setFillRule(rule);
    const EmfFile f = Record(QSize(100, 100), [&](QPainter& p) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(10, 20, 30));
      p.drawPath(path);
    });
    ASSERT_EQ(f.error, "");
    ASSERT_EQ(f.draws.size(), 1u);
    const EmfDraw& d = f.draws[0];
    EXPECT_EQ(d.type, emr::kPolyPolygon16);
    ASSERT_EQ(d.polys.size(), 2u);
    EXPECT_EQ(d.fillMode, rule == Qt::WindingFill ? emr::kWinding : emr::kAlternate);
    EXPECT_EQ(d.brush, Bgr(10, 20, 30));
    EXPECT_EQ(d.pen, std::nullopt);
    // The rings keep their corners at 1/16 pixel.
    EXPECT_EQ(d.bounds.left, 10 * kSub);
    EXPECT_EQ(d.bounds.right, 90 * kSub);
    {
      auto area = [](const std::vector<EmfPoint>& poly) {
        double a = 0;
        for (size_t i = 0; i < poly.size(); ++i) {
          const EmfPoint& p = poly[i];
          const EmfPoint& q = poly[(i + 1) % poly.size()];
          a += double(p.x) * q.y - double(q.x) * p.y;
        }
        return a;
      };
      EXPECT_LT(area(d.polys[0]) * area(d.polys[1]), 0);  // the hole turns the other way
    }
  }
}

TEST(EmfPaintEngine, PensBecomeCosmeticOrGeometricPens) {
  std::string bytes;
  const EmfFile f = Record(QSize(100, 100), [](QPainter& p) {
    p.setPen(QPen(QColor(255, 0, 0), 0));
    p.drawLine(QPointF(0, 0), QPointF(50, 50));
    QPen wide(QColor(0, 0, 255), 2.5);
    wide.setCapStyle(Qt::FlatCap);
    wide.setJoinStyle(Qt::MiterJoin);
    p.setPen(wide);
    p.drawLine(QPointF(0, 50), QPointF(50, 50));
    p.scale(2, 2);  // widths follow the transformation
    p.drawLine(QPointF(0, 10), QPointF(20, 10));
  }, &bytes);
  ASSERT_EQ(f.error, "");
  const auto cosmetic = f.OfType(emr::kCreatePen);
  ASSERT_EQ(cosmetic.size(), 1u);
  EXPECT_EQ(cosmetic[0]->U32(16), 0u);  // one device pixel
  EXPECT_EQ(cosmetic[0]->U32(24), 0x0000FFu);
  const auto geometric = f.OfType(emr::kExtCreatePen);
  ASSERT_EQ(geometric.size(), 2u);
  EXPECT_EQ(geometric[0]->U32(28), emr::kPsGeometric | emr::kPsEndcapFlat | emr::kPsJoinMiter);
  EXPECT_EQ(geometric[0]->U32(32), uint32_t(2.5 * kSub));
  EXPECT_EQ(geometric[0]->U32(40), 0xFF0000u);
  EXPECT_EQ(geometric[1]->U32(32), uint32_t(5 * kSub));
  ASSERT_EQ(f.draws.size(), 3u);
  EXPECT_EQ(f.draws[2].polys[0], (std::vector<EmfPoint>{{0, 20 * kSub}, {40 * kSub, 20 * kSub}}));
}

// Figures beyond 16-bit coordinates take the 32-bit records, with every point kept.
TEST(EmfPaintEngine, FarPointsUseTheLongRecordForms) {
  const EmfFile f = Record(QSize(4000, 100), [](QPainter& p) {
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::red);
    const QPointF tri[] = {{10, 10}, {3000, 10}, {10, 90}};
    p.drawPolygon(tri, 3);
    const QLineF lines[] = {{0, 0, 3500, 50}, {1, 1, 2, 2}};
    p.drawLines(lines, 2);
    const QPointF near[] = {{10, 10}, {20, 10}, {10, 20}};
    p.drawPolygon(near, 3);
  });
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.draws.size(), 3u);
  EXPECT_EQ(f.draws[0].type, emr::kPolygon);
  EXPECT_EQ(f.draws[0].polys[0], (std::vector<EmfPoint>{{160, 160}, {48000, 160}, {160, 1440}}));
  EXPECT_EQ(f.draws[1].type, emr::kPolyPolyline);
  EXPECT_EQ(f.draws[1].polys[0], (std::vector<EmfPoint>{{0, 0}, {56000, 800}}));
  EXPECT_EQ(f.draws[1].polys[1], (std::vector<EmfPoint>{{16, 16}, {32, 32}}));
  EXPECT_EQ(f.draws[2].type, emr::kPolygon16);
  EXPECT_EQ(f.draws[2].polys[0], (std::vector<EmfPoint>{{160, 160}, {320, 160}, {160, 320}}));
}

TEST(EmfPaintEngine, ClipRectanglesAndShapes) {
  const EmfFile f = Record(QSize(100, 100), [](QPainter& p) {
    p.setClipRect(QRect(10, 20, 30, 40));
    p.fillRect(QRect(0, 0, 100, 100), Qt::red);
    QPainterPath disc;
    disc.addEllipse(QPointF(50, 50), 20, 20);
    p.setClipPath(disc);
    p.fillRect(QRect(0, 0, 100, 100), Qt::blue);
    p.setClipping(false);
    p.fillRect(QRect(0, 0, 100, 100), Qt::green);
  });
  ASSERT_EQ(f.error, "");
  const auto rects = f.OfType(emr::kIntersectClipRect);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0]->I32(8), 10 * kSub);
  EXPECT_EQ(rects[0]->I32(12), 20 * kSub);
  EXPECT_EQ(rects[0]->I32(16), 40 * kSub);
  EXPECT_EQ(rects[0]->I32(20), 60 * kSub);
  ASSERT_EQ(f.OfType(emr::kSelectClipPath).size(), 1u);
  EXPECT_EQ(f.OfType(emr::kSelectClipPath)[0]->U32(8), emr::kRgnCopy);
  // Each change starts from no clip: before the rectangle, the disc and the unclipped fill.
  EXPECT_EQ(f.OfType(emr::kExtSelectClipRgn).size(), 3u);
  // The clip path comes before the fill it clips.
  size_t clipAt = 0, blueAt = 0;
  for (size_t i = 0; i < f.records.size(); ++i) {
    if (f.records[i].type == emr::kSelectClipPath) clipAt = i;
    if (f.records[i].type == emr::kCreateBrushIndirect && f.records[i].U32(16) == 0xFF0000) blueAt = i;
  }
  EXPECT_LT(clipAt, blueAt);
}

TEST(EmfPaintEngine, TextArrivesAsOutlines) {
  const EmfFile f = Record(QSize(200, 60), [](QPainter& p) {
    QFont font;
    font.setPixelSize(30);
    p.setFont(font);
    p.setPen(QColor(0, 128, 0));
    p.drawText(QPointF(5, 40), "Hi");
  });
  ASSERT_EQ(f.error, "");
  EXPECT_TRUE(f.OfType(84).empty());  // no EMR_EXTTEXTOUTW: the font need not exist where it is read
  ASSERT_FALSE(f.draws.empty());
  for (const EmfDraw& d : f.draws) {
    EXPECT_EQ(d.brush, Bgr(0, 128, 0));
    EXPECT_EQ(d.pen, std::nullopt);
    EXPECT_GT(d.bounds.left, 4 * kSub);
    EXPECT_LT(d.bounds.bottom, 41 * kSub);
  }
}

TEST(EmfPaintEngine, ImagesBecomeBottomUpBitmaps) {
  QImage img(2, 2, QImage::Format_ARGB32);
  img.setPixelColor(0, 0, QColor(255, 0, 0));
  img.setPixelColor(1, 0, QColor(0, 255, 0));
  img.setPixelColor(0, 1, QColor(0, 0, 255));
  img.setPixelColor(1, 1, QColor(0, 0, 0, 0));  // transparent shows white
  const EmfFile f = Record(QSize(100, 100), [&](QPainter& p) { p.drawImage(QRectF(10, 10, 20, 20), img); });
  ASSERT_EQ(f.error, "");
  const auto dib = f.OfType(emr::kStretchDIBits);
  ASSERT_EQ(dib.size(), 1u);
  const testing::EmfRecord& r = *dib[0];
  EXPECT_EQ(r.I32(24), 10 * kSub);  // destination
  EXPECT_EQ(r.I32(72), 20 * kSub);
  EXPECT_EQ(r.I32(40), 2);  // source size
  EXPECT_EQ(r.I32(44), 2);
  EXPECT_EQ(r.U32(68), 0x00CC0020u);  // copied as it is
  const uint8_t* info = r.at + r.U32(48);
  EXPECT_EQ(GetU16(info + 14), 24);
  const uint8_t* bits = r.at + r.U32(56);  // rows of 8 bytes, the bottom one first, blue green red
  const std::vector<uint8_t> bottom(bits, bits + 6), top(bits + 8, bits + 14);
  EXPECT_EQ(bottom, (std::vector<uint8_t>{255, 0, 0, 255, 255, 255}));
  EXPECT_EQ(top, (std::vector<uint8_t>{0, 0, 255, 0, 255, 0}));
}

}  // namespace
}  // namespace tf

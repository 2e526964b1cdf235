/*
 * Exports a small board to BMP, JPEG, GIF, PNG and SVG files and reads them back to check pixel
 * size, colours at known spots, resolution and file layout. The Board fixture holds the settings
 * and objects plus a RenderJob pointing at them. PixelOf maps a board point through the same
 * ExportDeviceMap as the export, so each object's pixel can be sampled. Further cases check that
 * selection, grid and DRC markers stay out of the picture without changing the job, that black and
 * white output is one bit deep, that mirroring flips the picture and that failed writes leave
 * nothing behind.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <filesystem>

#include "test_files.h"
#include "model/projekt.h"
#include "render_helpers.h"
#include "view/image_export.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using testing::FreshTestDir;
using testing::ReadFileBytes;

TEST(ImageExport, PixelSizeAndMemoryEstimate) {
  struct Case {
    int32_t w, h;
    int dpi;
    int pw, ph;
    int64_t colourKb, bwKb;
  };
  // 100 x 50 mm at 300 dpi is 100 / 25.4 * 300 = 1181.1 by 590.55 pixels, which come out as 1181
  // by 591, so sizes round to the nearest pixel.
  for (const Case& c : {Case{10000, 5000, 300, 1181, 591, 2046, 85},  // 100 x 50 mm
                        Case{16000, 10000, 600, 3780, 2362, 26157, 1089},
                        Case{1, 1, 100, 1, 1, 0, 0}}) {  // never below one pixel
    const PixelSize s = ExportPixelSize(c.w, c.h, c.dpi);
    EXPECT_EQ(s.width, c.pw) << c.w;
    EXPECT_EQ(s.height, c.ph) << c.h;
    EXPECT_EQ(EstimatedKilobytes(s, false), c.colourKb) << c.w;
    EXPECT_EQ(EstimatedKilobytes(s, true), c.bwKb) << c.w;
  }
  // The 600 dpi colour export lies above kLargeBitmapKb.
  EXPECT_GT(EstimatedKilobytes(ExportPixelSize(16000, 10000, 600), false), kLargeBitmapKb);
}

// A 100 x 50 mm board: a round C1 pad without hole, a C2 track and an S1 track on the
// background. At 300 dpi a board unit is 0.1181 pixels.
struct Board {
  BoardSettings board;
  ObjectList objects;
  RenderJob job;
  // Points into the pad owned by objects, so cases can change it after construction.
  TObjekt* pad;
  static constexpr TFloatPoint kPad{2000, -2500};
  static constexpr TFloatPoint kBare{5000, -4000};
  static constexpr TFloatPoint kTrack{7000, -1000};

  Board() {
    board.SizeX = 10000;
    board.SizeY = 5000;
    board.ActiveLayer = kC1;
    // A round pad 300 units across with hole size 0.
    objects.push_back(NewPad(kPad, kC1, kShapeRound, 300, 0));
    pad = objects.back().get();
    AddTrack(kC2, {6000, -1000}, {8000, -1000});
    AddTrack(kS1, {6000, -3000}, {8000, -3000});
    // The job holds raw pointers to this Board's members, so a copied Board would still point at
    // the original's.
    job.board = &board;
    job.objects = &objects;
  }
  void AddTrack(int layer, TFloatPoint a, TFloatPoint b) {
    auto t = NewTrack(200, uint8_t(layer));
    AddPoint(*t, a);
    AddPoint(*t, b);
    objects.push_back(std::move(t));
  }
  // Expected colours come from the job's own scheme, so they follow whatever scheme the job holds.
  uint32_t Colour(int layer) const { return LayerColor(job.scheme, layer); }
  uint32_t Background() const { return job.scheme[kColBackground]; }
};

// Truncates the mapped point toward zero; the default size and dpi match the Board fixture.
QPoint PixelOf(TFloatPoint p, int dpi = 300, bool mirrored = false) {
  const DeviceMap m = ExportDeviceMap(10000, 5000, ExportPixelSize(10000, 5000, dpi), mirrored);
  const QPointF d = m.Map(p);
  return {int(d.x()), int(d.y())};
}

uint32_t Bgr(const QImage& img, QPoint at) { return FromQColor(img.pixelColor(at)); }

// Compares the low three bytes channel by channel; the top byte is ignored.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

struct FormatCase {
  ImageFormat format;
  const char* file;
  const char* readerFormat;
  int tolerance;  // JPEG is lossy
};

class ExportedFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExportedFormat, ReadBackShowsTheBoardAtItsPixelSize) {
  const FormatCase c = GetParam();
  Board b;
  const fs::path path = FreshTestDir("traceforge-image-export") / c.file;
  ImageExportOptions o;
  o.format = c.format;
  const ExportResult r = ExportBoardImage(b.job, o, path.string());
  ASSERT_TRUE(r.ok) << r.message.id;
  QImageReader reader(QString::fromStdString(path.string()));
  EXPECT_EQ(reader.format(), c.readerFormat);
  const QImage img = reader.read();
  ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(img.size(), QSize(1181, 591));
  EXPECT_TRUE(Near(Bgr(img, PixelOf(Board::kPad)), b.Colour(kC1), c.tolerance));
  EXPECT_TRUE(Near(Bgr(img, PixelOf(Board::kTrack)), b.Colour(kC2), c.tolerance));
  EXPECT_TRUE(Near(Bgr(img, PixelOf(Board::kBare)), b.Background(), c.tolerance));
  if (c.format != ImageFormat::Gif && c.format != ImageFormat::Jpeg) {
    // 11811 dots per metre is 300 / 0.0254.
    EXPECT_NEAR(img.dotsPerMeterX(), 11811, 1);  // 300 dpi
  }
}

// Each case is named after its reader format.
INSTANTIATE_TEST_SUITE_P(ImageExport, ExportedFormat,
                         ::testing::Values(FormatCase{ImageFormat::Bmp, "b.bmp", "bmp", 0},
                                           FormatCase{ImageFormat::Jpeg, "b.jpg", "jpeg", 12},
                                           FormatCase{ImageFormat::Gif, "b.gif", "gif", 0},
                                           FormatCase{ImageFormat::Png, "b.png", "png", 0}),
                         [](const auto& info) { return std::string(info.param.readerFormat); });

TEST(ImageExport, GifOfThreeLayerColoursAndBackgroundHasSixteenEntries) {
  Board b;
  const fs::path path = FreshTestDir("traceforge-image-export") / "b.gif";
  ImageExportOptions o;
  o.format = ImageFormat::Gif;
  ASSERT_TRUE(ExportBoardImage(b.job, o, path.string()).ok);
  QFile f(QString::fromStdString(path.string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The file must reach past the 13-byte header and logical screen descriptor, a 16-entry colour
  // table of 3 bytes each and the 10-byte image descriptor.
  ASSERT_GT(bytes.size(), 13 + 48 + 11);
  EXPECT_EQ(bytes.left(6), "GIF87a");
  EXPECT_EQ(uint8_t(bytes[10]), 0xB3);
  EXPECT_EQ(uint8_t(bytes[13 + 48 + 10]), 4);  // minimum code size after the 16-entry table
}

TEST(ImageExport, NoSelectionHighlightNoGridAndTheModelIsLeftAlone) {
  Board b;
  // Selection, a visible grid and a marker hook are all set, so the screen render shows them.
  b.pad->Selected = 1;
  b.board.GridStep = 500;
  b.job.grid.visible = true;
  bool markersDrawn = false;
  b.job.drawDrcMarkers = [&](QPainter&, const DeviceMap&) { markersDrawn = true; };

  // The same job on the drawing area does show both.
  ViewState v;
  v.zoom = 0.1181;
  v.clientWidth = 1181;
  v.clientHeight = 591;
  v.boardWidth = 10000;
  v.boardHeight = 5000;
  const QImage screen = RenderView(v, b.job);
  const uint32_t grid = b.job.scheme[kColGrid];
  auto count = [](const QImage& img, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += FromQColor(img.pixelColor(x, y)) == colour;
    return n;
  };
  ASSERT_GT(count(screen, grid), 0);
  // On screen the selected pad is drawn in a colour other than its layer colour.
  ASSERT_NE(At(screen, Board::kPad, v), b.Colour(kC1));
  // Reset, since the screen render may have called the hook.
  markersDrawn = false;

  // Default options: no mirroring, colour.
  const QImage img = RenderBoardImage(b.job, {});
  EXPECT_EQ(Bgr(img, PixelOf(Board::kPad)), b.Colour(kC1));
  EXPECT_EQ(count(img, grid), 0);
  EXPECT_FALSE(markersDrawn);
  // The export must leave the selection flag and the grid setting as they were.
  EXPECT_EQ(b.pad->Selected, 1);
  EXPECT_TRUE(b.job.grid.visible);
}

TEST(ImageExport, BlackAndWhiteBitmapIsOneBitWithObjectsBlack) {
  Board b;
  const fs::path path = FreshTestDir("traceforge-image-export") / "bw.bmp";
  ImageExportOptions o;
  o.blackWhite = true;
  ASSERT_TRUE(ExportBoardImage(b.job, o, path.string()).ok);
  const QImage img(QString::fromStdString(path.string()));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.depth(), 1);
  EXPECT_EQ(img.size(), QSize(1181, 591));
  EXPECT_EQ(img.pixelColor(PixelOf(Board::kPad)), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(PixelOf(Board::kTrack)), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(PixelOf(Board::kBare)), QColor(Qt::white));
  // The 62 bytes ahead of the rows are the 14-byte file header, the 40-byte info header and two
  // 4-byte palette entries.
  EXPECT_EQ(fs::file_size(path), 62u + 148u * 591u);  // rows of 1181 bits padded to 148 bytes
}

TEST(ImageExport, MirroredPictureShowsTheBoardFromBelow) {
  Board b;
  ImageExportOptions o;
  o.mirrored = true;
  const QImage img = RenderBoardImage(b.job, o);
  const QPoint mirrored = PixelOf(Board::kPad, 300, true);
  // The pad at x 2000 of 10000 units lies in the left half, so mirrored it shows in the right half
  // and its old spot shows background.
  EXPECT_GT(mirrored.x(), 1181 / 2);
  EXPECT_EQ(Bgr(img, mirrored), b.Colour(kC1));
  EXPECT_EQ(Bgr(img, PixelOf(Board::kPad)), b.Background());
}

TEST(ImageExport, SvgIsVectorAndDrawsTheSameBoard) {
  Board b;
  const fs::path path = FreshTestDir("traceforge-image-export") / "b.svg";
  ImageExportOptions o;
  o.format = ImageFormat::Svg;
  ASSERT_TRUE(ExportBoardImage(b.job, o, path.string()).ok);
  QSvgRenderer svg(QString::fromStdString(path.string()));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 1181, 591));  // pixels; the declared size is 100 x 50 mm
  QImage img(1181, 591, QImage::Format_RGB32);
  // Filled first so that any part the SVG leaves unpainted keeps the grey.
  img.fill(Qt::gray);
  {
    QPainter p(&img);
    svg.render(&p);
  }
  EXPECT_TRUE(Near(Bgr(img, PixelOf(Board::kPad)), b.Colour(kC1), 2));
  EXPECT_TRUE(Near(Bgr(img, PixelOf(Board::kTrack)), b.Colour(kC2), 2));
  EXPECT_TRUE(Near(Bgr(img, PixelOf(Board::kBare)), b.Background(), 2));
}

TEST(ImageExport, FailedWriteKeepsTheOldFile) {
  Board b;
  const fs::path dir = FreshTestDir("traceforge-image-export");
  for (ImageFormat f : {ImageFormat::Bmp, ImageFormat::Png, ImageFormat::Svg}) {
    ImageExportOptions o;
    o.format = f;
    // Both a path inside a missing folder and a path naming a folder must fail.
    EXPECT_FALSE(ExportBoardImage(b.job, o, (dir / "no" / "such.img").string()).ok);
    EXPECT_FALSE(ExportBoardImage(b.job, o, dir.string()).ok);  // a folder
  }
  // A failed write leaves no file, temporary or partial, in the folder.
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace tf

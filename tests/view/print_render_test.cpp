/*
 * Checks the print renderer by painting small images and reading colours back at board points.
 * Fixture sets up a 2000 x 1000 board on which only C1 is printed, in blue, with no info line, and
 * adds objects to it. Render draws one copy at 0.1 pixel per unit, optionally mirrored, and At
 * maps a board point to the same pixel and returns its colour in the Bgr form the options use.
 * Further tests cover the placement of several copies, scanned templates and the clipboard bitmap.
 * The PrintPdf fixture renders PDF output back with pdftoppm, and its tests are skipped when that
 * tool is missing.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/objekt.h"
#include "view/color_scheme.h"
#include "view/print_render.h"

namespace tf {
namespace {

// White reads the same in either byte order.
constexpr uint32_t kWhite = 0xFFFFFF;
// Bgr takes red, green and blue, in the order At passes them from a QColor.
constexpr uint32_t kBlue = Bgr(0, 0, 255);
constexpr uint32_t kRed = Bgr(255, 0, 0);
constexpr uint32_t kMaskGreen = Bgr(0, 160, 0);

// A 2000 x 1000 board (20 x 10 mm) with C1 printed in blue, everything else off.
struct Fixture {
  TPlatine board;
  PrintJob job;
  Fixture() {
    board.SizeX = 2000;
    board.SizeY = 1000;
    job.board = &board;
    job.objects = &board.Objects;
    // Clearing the array turns every layer off before C1 is turned on alone.
    job.options.layers = {};
    job.options.layers[kC1 - 1] = true;
    // K1 is the colour in which C1 is printed; it is stored as a signed value.
    job.options.saved.K1 = int32_t(kBlue);
    job.options.saved.Infozeile = false;
  }
  // The returned reference stays valid after later adds, because the vector moves only the owning
  // pointers and not the objects.
  TObjekt& Add(std::unique_ptr<TObjekt> o) {
    board.Objects.push_back(std::move(o));
    return *board.Objects.back();
  }
  TObjekt& Track(TFloatPoint a, TFloatPoint b, int32_t width, int32_t clearance) {
    TObjekt& t = Add(NewTrack(width, kC1));
    AddPoint(t, a);
    AddPoint(t, b);
    t.Clearance = clearance;
    return t;
  }
};

// 0.1 pixel per board unit, board (0, 0) in the image's top-left corner.
QImage Render(const PrintJob& job, bool mirror = false) {
  // 200 x 100 pixels cover the 2000 x 1000 board exactly at 0.1 pixel per unit.
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  DeviceMap map;
  // Mirrored, x runs from 200 back to 0. With sy = -0.1, negative board y grows downward, for
  // example y = -500 lands on row 50.
  map.sx = mirror ? -0.1 : 0.1;
  map.ox = mirror ? 200 : 0;
  map.sy = -0.1;
  QPainter p(&img);
  RenderPrintCopy(p, job, map, img.rect());
  return img;
}

uint32_t At(const QImage& img, double bx, double by, bool mirror = false) {
  // Same mapping as Render: (560, -560) is pixel (56, 56), and mirrored (300, -500) is pixel (170,
  // 50).
  const int x = int(mirror ? 200 - bx * 0.1 : bx * 0.1), y = int(-by * 0.1);
  const QColor c = img.pixelColor(x, y);
  return Bgr(c.red(), c.green(), c.blue());
}

TEST(PrintRender, BareHoleIsACircleWithACrossAndAPadHasAWhiteHole) {
  Fixture f;
  f.Add(NewPad({500, -500}, kC1, kShapeRound, 200, 200));   // bare hole: outer radius = drill radius
  f.Add(NewPad({1500, -500}, kC1, kShapeRound, 300, 100));  // normal pad
  const QImage img = Render(f.job);
  EXPECT_EQ(At(img, 500, -500), kBlue) << "the cross passes the centre";
  EXPECT_EQ(At(img, 560, -560), kBlue) << "on the cross";
  EXPECT_EQ(At(img, 620, -500), kWhite) << "inside the circle, off the cross";
  EXPECT_EQ(At(img, 630, -630), kWhite) << "the cross ends at half the outer radius";
  // The outline is 205 or 195 units left of the centre, and the line's pixel may round to either
  // side.
  EXPECT_TRUE(At(img, 295, -500) == kBlue || At(img, 305, -500) == kBlue) << "the outline";
  EXPECT_EQ(At(img, 1500, -500), kWhite) << "drill hole";
  EXPECT_EQ(At(img, 1730, -500), kBlue) << "copper ring";
  EXPECT_EQ(At(img, 1000, -500), kWhite) << "paper between";

  // Inverting must swap every colour read above, at the same points.
  f.job.options.invert = true;  // white and the layer colour change places
  const QImage neg = Render(f.job);
  EXPECT_EQ(At(neg, 1000, -500), kBlue) << "the sheet is filled";
  EXPECT_EQ(At(neg, 1730, -500), kWhite);
  EXPECT_EQ(At(neg, 1500, -500), kBlue);
  EXPECT_EQ(At(neg, 620, -500), kBlue);
  EXPECT_EQ(At(neg, 560, -560), kWhite);
}

TEST(PrintRender, GroundPlaneFillsTheBoardWithClearancesCutOut) {
  Fixture f;
  f.board.GroundPlaneLayers[kC1 - 1] = 1;
  f.Track({200, -800}, {1800, -800}, 60, 100);
  TObjekt& pad = f.Add(NewPad({1000, -400}, kC1, kShapeRound, 100, 0));
  pad.Clearance = 100;
  const QImage img = Render(f.job);
  EXPECT_EQ(At(img, 1500, -200), kBlue) << "plane";
  EXPECT_EQ(At(img, 1000, -800), kBlue) << "track";
  // 90 units off the track's centreline: outside the copper, inside the clearance.
  EXPECT_EQ(At(img, 1000, -890), kWhite) << "clearance beside the track";
  EXPECT_EQ(At(img, 1000, -400), kBlue) << "pad";
  // 150 units from the pad's centre lies in the cleared ring around it.
  EXPECT_EQ(At(img, 1150, -400), kWhite) << "clearance around the pad";

  // The same layer inverted: invert and plane cancel out, no fill; the objects are white on paper.
  f.job.options.invert = true;
  const QImage neg = Render(f.job);
  EXPECT_EQ(At(neg, 1000, -200), kWhite);
}

TEST(PrintRender, MirrorPutsTheLeftEdgeOnTheRightAndMasksGrowByTheirOffset) {
  Fixture f;
  TObjekt& pad = f.Add(NewPad({300, -500}, kC1, kShapeRound, 150, 0));
  pad.SolderMask = 1;
  f.job.options.soldermask1 = true;
  f.job.options.saved.LS1 = int32_t(kMaskGreen);
  f.job.options.saved.LS_LA = 100;
  // Both directions must give the same readings, because At mirrors its point the same way Render
  // does.
  for (bool mirror : {false, true}) {
    const QImage img = Render(f.job, mirror);
    EXPECT_EQ(At(img, 300, -500, mirror), kMaskGreen) << "mirror " << mirror;
    // 220 units from the centre is still inside the opening; 290 units is past it.
    EXPECT_EQ(At(img, 300 + 220, -500, mirror), kMaskGreen) << "opening = pad + 100";
    EXPECT_EQ(At(img, 300 + 290, -500, mirror), kWhite);
    EXPECT_EQ(At(img, 1700, -500, mirror), kWhite);
  }
  f.job.options.maskPads = false;
  // Without pads in the mask, the pad shows in C1's blue instead of the mask's green.
  EXPECT_EQ(At(Render(f.job), 300, -500), kBlue) << "pads left out of the mask";
}

TEST(PrintRender, CopiesLandWherePageArithmeticPutsThem) {
  Fixture f;
  f.Add(NewPad({500, -500}, kC1, kShapeRound, 150, 0));
  f.job.options.tilesX = 2;
  f.job.options.spacingMm = 5;
  // 254 dpi: 100 pixels per 10 mm, 0.1 pixel per unit; offset (-100, 100) puts (0, 0) at (10, 10).
  QImage img(450, 150, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    // Both resolutions are 254 dpi, so one millimetre is ten pixels.
    RenderPrintCopies(p, f.job, 254, 254, {}, 1, 1, img.rect());
  }
  auto colour = [&](int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return Bgr(c.red(), c.green(), c.blue());
  };
  EXPECT_EQ(colour(60, 60), kBlue);
  // The board is 200 pixels wide and the spacing 50 pixels, so the pad of the second copy is at 60
  // + 250 = 310.
  EXPECT_EQ(colour(60 + 250, 60), kBlue) << "second copy W + 500 units to the right";
  // Pixel 185 is board x 1750 of the first copy, where nothing is drawn.
  EXPECT_EQ(colour(185, 60), kWhite);

  f.job.options.mirror = true;
  img.fill(Qt::white);
  {
    QPainter p(&img);
    RenderPrintCopies(p, f.job, 254, 254, {}, 1, 1, img.rect());
  }
  // Mirrored, the pad 5 mm from each board's left edge lies 5 mm from its right edge.
  EXPECT_EQ(colour(10 + 200 - 50, 60), kBlue);
  EXPECT_EQ(colour(10 + 250 + 200 - 50, 60), kBlue);
  EXPECT_EQ(colour(60, 60), kWhite);
}

TEST(PrintRender, ScannedCopyTakesTheTemplateRectangleAndTheLayerColour) {
  PrintTemplate t{QImage(1200, 600, QImage::Format_RGB32), 600, 10, 10};
  // 1200 x 600 pixels at 600 dpi are 2 x 1 inches, that is 5080 x 2540 units; offsets of 10 put
  // the corner at (100, -100).
  EXPECT_EQ(TemplateRect(t), QRectF(100, -100, 5080, 2540)) << "true size from the upper-left corner, offsets down";

  // A picture half black (left), half white, 1000 x 500 units at (100, -100).
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
  Fixture f;
  // 200 x 100 pixels at 508 dpi cover 1000 x 500 units, so the black half runs from x = 100 to 600
  // and the picture ends at 1100.
  PrintTemplate side1{picture, 508, 10, 10};  // 200 pixels at 508 dpi = 10 mm
  f.job.templates[0] = &side1;
  // Without the scanned copy option, the template is not drawn at all.
  EXPECT_EQ(At(Render(f.job), 300, -300), kWhite) << "only with \"Scanned copy\"";
  f.job.options.scannedCopy = true;
  QImage img = Render(f.job);
  EXPECT_EQ(At(img, 300, -300), kBlue) << "dark pixels in the layer colour";
  EXPECT_EQ(At(img, 900, -300), kWhite);
  EXPECT_EQ(At(img, 1300, -300), kWhite) << "beyond the picture";
  f.job.options.invert = true;
  img = Render(f.job);
  EXPECT_EQ(At(img, 300, -300), kWhite);
  EXPECT_EQ(At(img, 900, -300), kBlue);
  f.job.options.layers[kC1 - 1] = false;
  f.job.options.layers[kS1 - 1] = true;
  // With invert still on and only S1 printed, the point reads 0 rather than white, because side
  // 1's template is not drawn once C1 is off.
  EXPECT_EQ(At(Render(f.job), 900, -300), 0u) << "C1 not printed: no template of side 1 on the dark sheet";
}

TEST(PrintRender, ClipboardBitmapIs300DpiOfTheBoard) {
  Fixture f;
  // At 300 dpi the 1 x 0.5 inch board gives 300 x 150 pixels. The pad's centre x = 200 maps to 200
  // / 2540 x 300, which is about 23.6, so it is read at column 24 and at 276 when mirrored.
  f.board.SizeX = 2540;  // 1 inch
  f.board.SizeY = 1270;
  f.Add(NewPad({200, -635}, kC1, kShapeRound, 100, 0));
  QImage img = ClipboardBitmap(f.job);
  EXPECT_EQ(img.size(), QSize(300, 150));
  EXPECT_EQ(img.depth(), 24);
  EXPECT_EQ(img.pixelColor(24, 75), QColor(0, 0, 255));
  f.job.options.mirror = true;
  img = ClipboardBitmap(f.job);
  EXPECT_EQ(img.pixelColor(300 - 24, 75), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(24, 75), QColor(Qt::white));
}

// The PDF rendered back by poppler at 254 dpi (ten pixels per millimetre).
class PrintPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    pdftoppm_ = QStandardPaths::findExecutable("pdftoppm");
    // Without the converter the PDF cannot be read back, so every test of the fixture is skipped
    // rather than failed.
    if (pdftoppm_.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed; PDF output not checked";
    ASSERT_TRUE(dir_.isValid());
  }
  // Writes an A4 portrait page with 5 mm margins into the temporary folder, then converts it to a
  // single PNG at 254 dpi.
  QImage PrintAndRead(const PrintJob& job) {
    PrintPdfRequest r;
    r.path = dir_.filePath("out.pdf").toStdString();
    r.layout =
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    r.title = PrintTitle("test.tfl");
    r.info = "test.tfl [Board 1]";
    const PrintResult res = WritePrintPdf(job, r);
    // A failed write is reported, but the page is still read back; a missing PNG gives a null
    // image, which the callers check.
    EXPECT_TRUE(res.ok) << res.error.id;
    QProcess p;
    p.start(pdftoppm_, {"-r", "254", "-png", "-singlefile", QString::fromStdString(r.path), dir_.filePath("page")});
    // Waits for the converter for up to 60 seconds.
    EXPECT_TRUE(p.waitForFinished(60000));
    return QImage(dir_.filePath("page.png"));
  }
  QString pdftoppm_;
  QTemporaryDir dir_;
};

// A pixel counts as dark when its grey level is below 100.
bool Dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 100; }
// Counts the dark runs that start within rows y0 to y1 of column x; row y0 - 1 is read too, so a
// run already going at y0 is not counted.
int DarkRuns(const QImage& img, int x, int y0, int y1) {
  int runs = 0;
  for (int y = y0; y <= y1; ++y)
    if (Dark(img, x, y) && !Dark(img, x, y - 1)) ++runs;
  return runs;
}

TEST_F(PrintPdf, TrueScaleMirrorAndNegative) {
  Fixture f;
  f.board.SizeX = 10000;  // 100 mm
  f.board.SizeY = 5000;
  // Colour 0 prints C1 in black, which Dark can detect.
  f.job.options.saved.K1 = 0;
  f.job.options.outline = true;
  f.job.options.saved.Infozeile = true;
  f.Add(NewPad({1000, -2500}, kC1, kShapeRound, 300, 100));
  const QImage page = PrintAndRead(f.job);
  ASSERT_FALSE(page.isNull());
  // A4 is 210 mm wide, so about 2100 pixels at ten pixels per millimetre.
  EXPECT_NEAR(page.width(), 2100, 2);
  // Board corner: 5 mm margin + 1 mm offset = 60 pixels; 100 mm = 1000 pixels.
  const int y = 60 + 250;
  int left = -1, right = -1;
  for (int x = 40; x < 1200; ++x)
    if (Dark(page, x, y)) {
      if (left < 0) left = x;
      right = x;
    }
  EXPECT_NEAR(left, 60, 2);
  EXPECT_NEAR(right - left, 1000, 3) << "100 mm print 100 mm wide";
  // The pad's centre is 100 pixels into the board, and 20 pixels further lies on its ring.
  EXPECT_TRUE(Dark(page, 60 + 100 + 20, y)) << "pad ring";
  EXPECT_FALSE(Dark(page, 60 + 100, y)) << "white hole";
  // The page is 2970 pixels tall and its printable area ends 50 pixels above that. The frame's top
  // and bottom lines must give two runs between rows 2800 and 2940.
  EXPECT_EQ(DarkRuns(page, 1000, 2800, 2940), 2) << "the info line's frame at the foot of the printable area";

  f.job.options.mirror = true;
  const QImage mirrored = PrintAndRead(f.job);
  // Mirrored, the pad sits 100 pixels from the board's right edge, so its ring is 20 pixels
  // further in.
  EXPECT_TRUE(Dark(mirrored, 60 + 1000 - 100 - 20, y)) << "pad near the right edge";
  EXPECT_FALSE(Dark(mirrored, 60 + 100 + 20, y));

  f.job.options.mirror = false;
  f.job.options.invert = true;
  const QImage negative = PrintAndRead(f.job);
  EXPECT_TRUE(Dark(negative, 60 + 500, y)) << "filled board";
  EXPECT_FALSE(Dark(negative, 60 + 100 + 20, y)) << "white pad";
  EXPECT_TRUE(Dark(negative, 60 + 100, y)) << "hole in the layer colour";
  // Column 30 lies left of the board, where inverting does not fill.
  EXPECT_FALSE(Dark(negative, 30, y)) << "paper outside the board";
}

TEST(PrintPdfFile, UnwritableTargetIsReportedAndKeepsNothing) {
  Fixture f;
  PrintPdfRequest r;
  // A folder that does not exist, so the PDF cannot be written.
  r.path = "/nonexistent-folder/out.pdf";
  r.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5));
  const PrintResult res = WritePrintPdf(f.job, r);
  EXPECT_FALSE(res.ok);
  // A failure must also carry an error to show.
  EXPECT_FALSE(res.error.empty());
}

}  // namespace
}  // namespace tf

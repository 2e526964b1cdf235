#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <filesystem>

#include "edit/view_state.h"
#include "view/color_scheme.h"
#include "view/template_paint.h"

namespace tf {
namespace {

// Writes a BMP and sets the horizontal pixels-per-metre field of its header.
QString WriteBmp(const QString& path, const QImage& img, int32_t ppm) {
  EXPECT_TRUE(img.save(path, "BMP"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(38);
  const char b[4] = {char(ppm & 0xFF), char((ppm >> 8) & 0xFF), char((ppm >> 16) & 0xFF), char((ppm >> 24) & 0xFF)};
  f.write(b, 4);
  return path;
}

// A two-colour picture: the left half black, the right half white.
QImage TwoColour(int w, int h) {
  QImage img(w, h, QImage::Format_Mono);
  img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  img.fill(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) img.setPixel(x, y, 0);
  return img;
}

TEST(TemplatePaint, RectangleFromSizeResolutionAndOffsets) {
  struct Case {
    QSize pixels;
    int dpi, dx, dy;
    TemplateArea expected;
  };
  const Case cases[] = {
      {{1200, 600}, 600, 0, 0, {{0, 0}, {5080, -2540}}},       // true size: 50.8 x 25.4 mm
      {{1200, 600}, 600, 10, 10, {{100, -100}, {5180, -2640}}},  // 1 mm right and down
      {{1200, 600}, 600, -10, -20, {{-100, 200}, {4980, -2340}}},
      {{300, 300}, 300, 0, 0, {{0, 0}, {2540, -2540}}},
      // A resolution the record may hold but the paint cannot use is kept within 20 ... 2400.
      {{20, 20}, 0, 0, 0, {{0, 0}, {2540, -2540}}},
      {{2400, 2400}, 100000, 0, 0, {{0, 0}, {2540, -2540}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels.width() << "x" << c.pixels.height() << " at " << c.dpi);
    EXPECT_EQ(TemplateRect(c.pixels, c.dpi, c.dx, c.dy), c.expected);
  }
}

TEST(TemplatePaint, ActiveLayerChoosesTheTemplate) {
  TemplateState s;
  s.Slot(1).picture = QImage(4, 4, QImage::Format_RGB32);
  s.Slot(2).picture = QImage(4, 4, QImage::Format_RGB32);
  s.Slot(1).shown = true;
  s.Slot(2).shown = false;
  struct Case {
    int layer;
    const TemplateSlot* chosen;
    bool buttons;
  };
  const Case cases[] = {
      {kC1, &s.Slot(1), true}, {kS1, &s.Slot(1), true}, {kC2, nullptr, true}, {kS2, nullptr, true},
      {kI1, nullptr, false},   {kI2, nullptr, false},   {kO, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChosenTemplate(s, c.layer), c.chosen) << c.layer;
    // The buttons ignore the tick: only a picture on the active side counts.
    EXPECT_EQ(TemplateButtonsShown(s, c.layer), c.buttons) << c.layer;
  }
  s.Slot(2).shown = true;
  EXPECT_EQ(ChosenTemplate(s, kC2), &s.Slot(2));
  s.Slot(2).picture = QImage();
  EXPECT_EQ(ChosenTemplate(s, kC2), nullptr);
  EXPECT_FALSE(TemplateButtonsShown(s, kS2));
}

TEST(TemplatePaint, TwoColourPicturesTakeTheTemplateColourOthersTheirOwn) {
  TemplateState s;
  TemplateSlot& t = s.Slot(1);
  t.picture = TwoColour(100, 50);  // at 100 dpi: 2540 x 1270 units
  t.dpi = 100;
  t.shown = true;
  t.color = 0x0000FF;  // red
  const uint32_t background = 0x400000;
  ViewState v;
  v.zoom = 0.1;
  v.clientWidth = 400;
  v.clientHeight = 300;
  v.boardWidth = 4000;
  v.boardHeight = 3000;
  const DeviceMap map = ViewDeviceMap(v);
  const uint32_t kUntouched = 0x808080;
  auto paint = [&](int layer) {
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(ToQColor(kUntouched));
    QPainter p(&img);
    PaintTemplate(p, map, s, layer, background);
    return img;
  };
  auto at = [&](const QImage& img, TFloatPoint b) {
    const IntPoint d = BoardToClient(v, b);
    return FromQColor(img.pixelColor(d.x, d.y));
  };
  QImage img = paint(kC1);
  EXPECT_EQ(at(img, {500, -600}), 0x0000FFu);     // black half: template colour
  EXPECT_EQ(at(img, {2000, -600}), background);   // white half: board background
  EXPECT_EQ(at(img, {3000, -600}), kUntouched);    // right of the picture: untouched
  EXPECT_EQ(at(img, {500, -1500}), kUntouched);    // below it

  img = paint(kC2);  // side 2 has no picture
  EXPECT_EQ(at(img, {500, -600}), kUntouched);

  t.picture = QImage(100, 50, QImage::Format_RGB32);
  t.picture.fill(QColor(10, 20, 30));
  img = paint(kS1);
  EXPECT_EQ(at(img, {500, -600}), Bgr(10, 20, 30));
  EXPECT_EQ(at(img, {2000, -600}), Bgr(10, 20, 30));
}

TEST(TemplatePaint, ResolutionFromTheFileHeader) {
  QTemporaryDir dir;
  struct Case {
    int32_t ppm;
    int dpiAfter;  // the template had 600 before
  };
  const Case cases[] = {
      {11811, 300},   // round(11811 * 2.54 / 100) = 300
      {47244, 1200},
      {0, 600},       // not stated: the resolution stays
      {787, 20},      // the lowest usable
      {200000, 600},  // beyond 2400 dpi: stays
      {-11811, 600},
  };
  for (const Case& c : cases) {
    const QString path = WriteBmp(dir.filePath(QString("t%1.bmp").arg(c.ppm)), TwoColour(8, 4), c.ppm);
    TemplateSlot slot;
    ASSERT_TRUE(LoadTemplateFile(slot, path.toStdString())) << c.ppm;
    EXPECT_EQ(slot.dpi, c.dpiAfter) << c.ppm;
    EXPECT_TRUE(slot.shown);
    EXPECT_EQ(slot.file, path.toStdString());
    EXPECT_EQ(slot.picture.size(), QSize(8, 4));
    EXPECT_EQ(slot.picture.depth(), 1);  // stays two-colour, so it is drawn in the template colour
  }
  // PNG (and JPEG) through Qt's own resolution field.
  QImage png(6, 6, QImage::Format_RGB32);
  png.fill(Qt::blue);
  png.setDotsPerMeterX(11811);
  ASSERT_TRUE(png.save(dir.filePath("t.png")));
  TemplateSlot slot;
  ASSERT_TRUE(LoadTemplateFile(slot, dir.filePath("t.png").toStdString()));
  EXPECT_EQ(slot.dpi, 300);
}

TEST(TemplatePaint, FailedLoadChangesNothing) {
  QTemporaryDir dir;
  QFile bad(dir.filePath("bad.bmp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("BM not a picture at all, just bytes long enough to have a header field");
  bad.close();
  TemplateSlot slot;
  slot.file = "/kept/name.bmp";
  slot.picture = QImage(2, 2, QImage::Format_RGB32);
  slot.dpi = 450;
  for (const std::string& path : {dir.filePath("bad.bmp").toStdString(), dir.filePath("missing.bmp").toStdString(),
                                  std::string()}) {
    EXPECT_FALSE(LoadTemplateFile(slot, path)) << path;
    EXPECT_EQ(slot.file, "/kept/name.bmp");
    EXPECT_EQ(slot.picture.size(), QSize(2, 2));
    EXPECT_EQ(slot.dpi, 450);
  }
}

// A name stored in a layout may point at anything; only regular files of sane size are read,
// and nothing waits (a FIFO without a writer would block an ordinary open forever).
TEST(TemplatePaint, OnlyRegularFilesOfSaneSizeAreRead) {
  QTemporaryDir dir;
  const std::string fifo = dir.filePath("scan.bmp").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = dir.filePath("huge.bmp").toStdString();
  WriteBmp(QString::fromStdString(huge), TwoColour(8, 4), 11811);
  std::filesystem::resize_file(huge, (size_t(256) << 20) + 1);  // beyond the limit; sparse, costs no disk
  for (const std::string& path : {fifo, std::string("/dev/null"), std::string("/dev/zero"), huge,
                                  dir.path().toStdString()}) {
    BoardSettings b;
    b.Template1On = 1;
    b.Template1File = path;
    TemplateState s;
    LoadTemplateState(b, s);
    EXPECT_TRUE(s.Slot(1).picture.isNull()) << path;
    EXPECT_TRUE(s.Slot(1).file.empty()) << path;
    EXPECT_FALSE(s.Slot(1).shown) << path;
  }
}

TEST(TemplatePaint, BoardRecordExchange) {
  QTemporaryDir dir;
  const QString good = WriteBmp(dir.filePath("side1.bmp"), TwoColour(8, 4), 11811);
  BoardSettings b;
  b.Template1On = 1;
  b.Template1File = good.toStdString();
  b.Template1Dpi = 450;  // the board's own values win over the file's resolution
  b.Template1OffsetX = -25;
  b.Template1OffsetY = 30;
  b.Template1Color = 0x123456;
  b.Template2On = 1;
  b.Template2File = dir.filePath("gone.bmp").toStdString();
  b.Template2Dpi = 0;  // as an old file may hold
  TemplateState s;
  LoadTemplateState(b, s);

  const TemplateSlot& t1 = s.Slot(1);
  EXPECT_TRUE(t1.shown);
  EXPECT_EQ(t1.file, good.toStdString());
  EXPECT_EQ(t1.picture.size(), QSize(8, 4));
  EXPECT_EQ(t1.dpi, 450);
  EXPECT_EQ(t1.offsetX, -25);
  EXPECT_EQ(t1.offsetY, 30);
  EXPECT_EQ(t1.color, 0x123456u);
  // The missing picture leaves no name and no tick, in the state and in the board's settings.
  const TemplateSlot& t2 = s.Slot(2);
  EXPECT_FALSE(t2.shown);
  EXPECT_TRUE(t2.file.empty());
  EXPECT_TRUE(t2.picture.isNull());
  EXPECT_EQ(t2.dpi, kTemplateMinDpi);
  EXPECT_EQ(b.Template2On, 0);
  EXPECT_TRUE(b.Template2File.empty());
  EXPECT_EQ(b.Template2Dpi, kTemplateMinDpi);

  // And back: what the dialog changed goes into the record.
  s.Slot(2).offsetX = 7;
  s.Slot(1).shown = false;
  BoardSettings out;
  StoreTemplateState(s, out);
  EXPECT_EQ(out.Template1On, 0);
  EXPECT_EQ(out.Template1File, good.toStdString());
  EXPECT_EQ(out.Template1Dpi, 450);
  EXPECT_EQ(out.Template1Color, 0x123456);
  EXPECT_EQ(out.Template2OffsetX, 7);
}

}  // namespace
}  // namespace tf

#include "view/direct_raster.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf {
namespace {

// Lines from a damaged or far zoomed board reach far beyond the picture: only the part inside is
// stepped, and a line that merely passes by draws nothing.
TEST(DirectRaster, FarReachingLinesDrawOnlyTheirVisiblePart) {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  auto raster = DirectRaster::For(p);
  ASSERT_TRUE(raster);
  raster->Lines({QLineF(-3e23, 10.5, 3e23, 10.5), QLineF(-1e12, -1e12, -1e12 + 1, 1e12),
                 QLineF(std::nan(""), 0, 5, 5)},
                0xFFFFFF, QPainter::CompositionMode_SourceOver);
  p.end();
  for (int x = 0; x < 40; ++x) EXPECT_EQ(img.pixel(x, 10), 0xFFFFFFFFu) << x;
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) lit += img.pixel(x, y) == 0xFFFFFFFFu;
  EXPECT_EQ(lit, 40);
}

}  // namespace
}  // namespace tf

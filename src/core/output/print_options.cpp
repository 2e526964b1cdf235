/*
 * Implements the print-page arithmetic: the scale divisor, the window and viewport mapping of each
 * tiled copy, centring, the background fill, and the label and calibration texts.
 */
#include "output/print_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/geometry.h"

namespace tf {

uint32_t PrintLayerColor(const PrintSettings& s, int layer) {
  switch (layer) {
    case kC1:
      return uint32_t(s.K1);
    case kS1:
      return uint32_t(s.B1);
    case kC2:
      return uint32_t(s.K2);
    case kS2:
      return uint32_t(s.B2);
    case kI1:
      return uint32_t(s.I1);
    case kI2:
      return uint32_t(s.I2);
    case kO:
      return uint32_t(s.U);
    // Any other layer gets 0.
    default:
      return 0;
  }
}

double PrintDivisor(const PrintOptions& o) {
  if (o.oneToOne) return 1.0;
  // Example: position 20 gives a = 1, the same as 1:1; position 40 gives a = 0.5, so the board
  // prints twice as large (label 200%).
  return 20.0 / std::clamp(o.scalePosition, kMinScalePosition, kMaxScalePosition);
}

std::string ScaleLabel(int position) { return std::to_string(position * 5) + "%"; }

void ChangeScale(PrintOptions& o, bool oneToOne, int position) {
  // The divisor is read before the settings change, so f is new a / old a. Example: from 1:1 to
  // position 40, f = 0.5 and an offset of -100 becomes -50.
  const double before = PrintDivisor(o);
  o.oneToOne = oneToOne;
  o.scalePosition = std::clamp(position, kMinScalePosition, kMaxScalePosition);
  const double f = PrintDivisor(o) / before;
  o.offsetX *= f;
  o.offsetY *= f;
}

// Example: 1.5 mm gives 150.
int32_t TileSpacingUnits(const PrintOptions& o) { return int32_t(std::lround(o.spacingMm * 100)); }

PrintCopyMapping CopyMapping(const PrintOptions& o, double dpiX, double dpiY, int32_t boardW, int32_t boardH, int i,
                             int j) {
  PrintCopyMapping m;
  const double a = PrintDivisor(o);
  // Device pixels per 10 mm. Example: 600 dpi gives 236; y is negated so board y grows upward.
  m.viewportExtentX = int(std::lround(dpiX * 10 / 25.4));
  m.viewportExtentY = -int(std::lround(dpiY * 10 / 25.4));
  // At a = 1 and calibration 1, 1000 board units (10 mm) map onto 10 mm. The floor of 1 keeps
  // ScaleX from dividing by zero.
  m.windowExtentX = std::max(1, int(std::lround(1000 * a / o.calibrationX)));
  m.windowExtentY = std::max(1, int(std::lround(1000 * a / o.calibrationY)));
  const double w = boardW, h = boardH, g = TileSpacingUnits(o);
  double x0 = o.offsetX;
  if (o.mirror) {
    m.windowExtentX = -m.windowExtentX;
    // The mirrored copies cover the same part of the sheet as the unmirrored ones.
    x0 = o.tilesX * w + (o.tilesX - 1) * g - o.offsetX;
  }
  // Each later column moves the window origin by one board width plus the gap.
  m.windowOriginX = x0 - (w + g) * (i - 1);
  m.windowOriginY = o.offsetY + (h + g) * (j - 1);
  return m;
}

std::optional<IntRect> PrintContentRect(const ObjectList& objects, const PrintOptions& o, int32_t boardW,
                                        int32_t boardH) {
  // The board rectangle spans y from -boardH to 0.
  if (o.outline || o.targets) return IntRect{0, -boardH, boardW, 0};
  std::optional<IntRect> u;
  for (const auto& up : objects) {
    bool printed = false;
    for (int l = 1; l <= kLayerCount && !printed; ++l) printed = o.Printed(l) && OnLayer(*up, l);
    if (!printed) continue;
    IntRect r = BoundingRect(*up);
    if (r.Left > r.Right) std::swap(r.Left, r.Right);  // legacy texts keep their corners as stored
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    // The first printed object seeds the union; if none is printed the result stays empty.
    if (!u) {
      u = r;
      continue;
    }
    u->Left = std::min(u->Left, r.Left);
    u->Top = std::min(u->Top, r.Top);
    u->Right = std::max(u->Right, r.Right);
    u->Bottom = std::max(u->Bottom, r.Bottom);
  }
  return u;
}

void CentreOn(PrintOptions& o, const IntRect& content, int32_t boardW, int32_t boardH, double printableWmm,
              double printableHmm) {
  const double a = PrintDivisor(o);
  // The printable size in window units. Example: 200 mm at a = 1 and calibration 1 gives 20000.
  const double pw = printableWmm * 100 * a / o.calibrationX, ph = printableHmm * 100 * a / o.calibrationY;
  const double w = boardW, h = boardH, g = TileSpacingUnits(o);
  const double spreadX = (o.tilesX - 1) * (w + g), spreadY = (o.tilesY - 1) * (h + g);
  const double midX = (double(content.Left) + content.Right) / 2;
  if (o.mirror)
    o.offsetX = o.tilesX * w + (o.tilesX - 1) * g - midX - spreadX / 2 - pw / 2;
  else
    o.offsetX = midX + spreadX / 2 - pw / 2;
  o.offsetY = ph / 2 + (double(content.Top) + content.Bottom) / 2 - spreadY / 2;
}

std::optional<uint32_t> PrintBackground(const PrintOptions& o, const LayerContext& layers) {
  bool anyPlane = false;
  std::optional<uint32_t> colour;
  // Layers are visited inner first, so a later qualifying layer overwrites the colour and C1 takes
  // precedence.
  for (int layer : {kI2, kI1, kC2, kC1}) {
    if (!o.Printed(layer)) continue;
    const bool plane = layers.GroundPlaneOn(layer);
    anyPlane = anyPlane || plane;
    if (plane != o.invert) colour = PrintLayerColor(o.saved, layer);
  }
  // No colour is returned when no plane is printed and the print is not inverted, or when planes
  // are printed and it is inverted.
  if (anyPlane == o.invert) return std::nullopt;
  // Inverted with no copper printed: a dark sheet, or the white objects would not show.
  return colour.value_or(0);
}

std::string DrillPlanText(double drillRadius, bool mil) {
  char buf[32];
  if (mil)
    std::snprintf(buf, sizeof buf, "%.1f", 2 * drillRadius / 2.54);
  else
    std::snprintf(buf, sizeof buf, "%.2f", 2 * drillRadius / 100);
  return buf;
}

double CalibrationValue(const std::string& text) {
  std::string t = text;
  // "1,05" reads as 1.05; trailing spaces are skipped, but any other trailing text, or none at
  // all, gives 0.
  std::replace(t.begin(), t.end(), ',', '.');
  const char* s = t.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  while (end && *end == ' ') ++end;
  if (end == s || !end || *end != '\0' || !std::isfinite(v)) return 0;
  return v;
}

bool CalibrationInRange(double x, double y) {
  // Inclusive bounds, so 0 from unreadable text fails.
  auto in = [](double v) { return v >= kMinCalibration && v <= kMaxCalibration; };
  return in(x) && in(y);
}

std::string PrintTitle(const std::string& fileName) { return "Traceforge 5.0 - [" + fileName + "]"; }

std::string PrintInfoText(const std::string& fileName, const std::string& boardTabName) {
  const size_t b = boardTabName.find_first_not_of(' ');
  const size_t e = boardTabName.find_last_not_of(' ');
  // Only spaces are trimmed. Example: "  Top " gives "file [Top]"; an all-space name gives "file
  // []".
  const std::string name = b == std::string::npos ? "" : boardTabName.substr(b, e - b + 1);
  return fileName + " [" + name + "]";
}

}  // namespace tf

#pragma once
// Everything a print run needs besides the board and the printer: the print dialog and
// "traceforge-cli print" fill the same struct. The page arithmetic (scale, where each copy lands,
// centring) lives here so it can be checked without a printer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "files/settings.h"
#include "model/objekt.h"
#include "model/units.h"

namespace tf {

inline constexpr int kMinScalePosition = 2, kMaxScalePosition = 100, kDefaultScalePosition = 20;
inline constexpr int kMaxTiles = 20;
inline constexpr double kMaxTileSpacingMm = 50;
inline constexpr double kMinCalibration = 0.8, kMaxCalibration = 1.2;

struct PrintOptions {
  PrintSettings saved;  // colours, mask offsets, drill-plan text height, grid, info line
  std::array<bool, kLayerCount> layers{true, true, true, true, true, true, true};  // by layer - 1
  bool soldermask1 = false, soldermask2 = false, drillPlan = false;
  bool maskPads = true, maskSmd = true, maskOthers = true;
  bool mirror = false, targets = false, outline = false, scannedCopy = false, invert = false;
  bool oneToOne = true;
  int scalePosition = kDefaultScalePosition;  // 2..100; 20 is 100 %
  int tilesX = 1, tilesY = 1;
  double spacingMm = 0;
  double offsetX = -100, offsetY = 100;  // PrintOffset, in window units
  double calibrationX = 1, calibrationY = 1;

  bool Printed(int layer) const { return layer >= 1 && layer <= kLayerCount && layers[size_t(layer - 1)]; }
};

// Print colour (0x00BBGGRR) of a layer.
uint32_t PrintLayerColor(const PrintSettings& s, int layer);

// a: 1 at 1:1, else 20 / scale position. A board length L prints as L * 0.01 mm * calibration / a.
double PrintDivisor(const PrintOptions& o);
// The scale label: position * 5 followed by "%".
std::string ScaleLabel(int position);
// The scale changes; the offset keeps its place relative to the board (times new a / old a).
void ChangeScale(PrintOptions& o, bool oneToOne, int position);

int32_t TileSpacingUnits(const PrintOptions& o);  // spacing in board units

// Window/viewport mapping of one copy, as device = (board - origin) * viewport / window.
struct PrintCopyMapping {
  double windowOriginX = 0, windowOriginY = 0;
  int windowExtentX = 1000, windowExtentY = 1000;  // x negated with mirror
  int viewportExtentX = 1, viewportExtentY = -1;   // device pixels per 10 mm, y up
  double ScaleX() const { return double(viewportExtentX) / windowExtentX; }
  double ScaleY() const { return double(viewportExtentY) / windowExtentY; }
  // Device position of a board point (relative to the viewport origin).
  double DeviceX(double bx) const { return (bx - windowOriginX) * ScaleX(); }
  double DeviceY(double by) const { return (by - windowOriginY) * ScaleY(); }
};

// Copy (column i, row j), both from 1, of a board W x H on a device of the given resolution.
PrintCopyMapping CopyMapping(const PrintOptions& o, double dpiX, double dpiY, int32_t boardW, int32_t boardH, int i,
                             int j);

// The rectangle to centre: the union of the objects on printed layers, or the board rectangle when
// the outline or the targets are printed. Board coordinates, Top <= Bottom. None for nothing.
std::optional<IntRect> PrintContentRect(const ObjectList& objects, const PrintOptions& o, int32_t boardW,
                                        int32_t boardH);
// "Centre": the offset that puts `content` (of copy 1, spread over all copies) in the middle of a
// printable area of the given size in millimetres.
void CentreOn(PrintOptions& o, const IntRect& content, int32_t boardW, int32_t boardH, double printableWmm,
              double printableHmm);

// Step 2 of the rendering: the colour the board rectangle is filled with first, if any.
std::optional<uint32_t> PrintBackground(const PrintOptions& o, const LayerContext& layers);

// Drill-plan label of a hole of drill radius r: the diameter, mm with two decimals or mil with one.
std::string DrillPlanText(double drillRadius, bool mil);

// Checks calibration input as the dialog does: a text that is no number counts as 0.
double CalibrationValue(const std::string& text);
bool CalibrationInRange(double x, double y);

// Texts of the page: the printer job title and the dialog's info line.
std::string PrintTitle(const std::string& fileName);
std::string PrintInfoText(const std::string& fileName, const std::string& boardTabName);

}  // namespace tf

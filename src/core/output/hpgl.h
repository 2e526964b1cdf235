#pragma once
// HPGL plot files for milling machines: isolation contours with single-line texts and pilot
// holes, the extra drill files, and the board outline.
#include <array>
#include <string>
#include <vector>

#include "model/projekt.h"
#include "output/milling_contours.h"

namespace tf {

enum class HpglMirror { None, Horizontal, Vertical };
enum class HpglDrills { None, OneFile, EachDiameter, Milled };
// Reference-hole corners of the milling box.
enum HpglRef { kRefTopLeft = 0, kRefTopRight, kRefBottomLeft, kRefBottomRight };

struct HpglOptions {
  bool scale03937 = false;  // "HPGL scaling with 0,3937 instead of 0.4"
  HpglMirror mirror = HpglMirror::None;
  std::array<bool, 4> refHoles{false, false, true, false};  // Bottom/Left down by default
};

struct HpglContourOptions {
  HpglOptions hpgl;
  MillingOptions milling;
  bool pilotHoles = false;  // "Mark drill holes for centering"
  HpglDrills drills = HpglDrills::None;
  bool drillsOwnLayers = false;  // "Set to own layers"
  double millDrillWidthMm = 0;   // "Milling width:" of the milled drillings
  bool millOnLayer2 = false;     // "Set on 2. layer"
};

struct HpglFile {
  std::string name;  // file name; empty for the main file
  std::string text;  // CR LF line ends
};

// Plotter coordinates of a board point: rounded, mirrored about the milling box, scaled.
IntPoint HPGLPoint(TFloatPoint p, const HpglOptions& o, const IntRect& box, int32_t boardHeight, bool mirror = true);
std::string ExtraDrillFileName(HpglDrills kind, int32_t diameter, int language);

// The contour file (first) and its extra drill files, from contours in board units (unmirrored).
std::vector<HpglFile> MakeContourFiles(const TPlatine& board, const MillingResult& contours,
                                       const HpglContourOptions& options, int language);

struct HpglOutlineOptions {
  HpglOptions hpgl;
  bool selectedOnly = false;
};
// Tracks and circles of the outline layer; false when there is none.
bool HasOutlineElements(const ObjectList& objects, bool selectedOnly);
std::string MakeOutlineFile(const TPlatine& board, const HpglOutlineOptions& options);

}  // namespace tf

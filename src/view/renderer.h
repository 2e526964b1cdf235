#pragma once
// Draws a board's objects with QPainter: the full paint sequence of the drawing area, any object
// list (macro preview, clipboard picture), single objects, clearance silhouettes and handles.
// All switches are explicit options of one call, never globals.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QPainter>
#include <QRect>

#include "model/objekt.h"
#include "model/projekt.h"
#include "view/color_scheme.h"
#include "view/view_mapping.h"

namespace tf {

class PlanePicture;

// Printing draws tracks, zones and circles 2*g1 wider, SMD pads 2*g2 larger and pads grown by g3
// with their own hole colour.
struct PrintAdjustments {
  int32_t g1 = 0, g2 = 0, g3 = 0;
  uint32_t holeColor = 0xFFFFFF;
};

struct RenderOptions {
  bool transparent = false;        // objects mix with what is beneath
  bool drillHolesWhite = false;    // holes filled white instead of the background colour
  bool virtualNodes = false;       // hollow handles at segment midpoints
  bool darkGroundPlane = false;    // plane fill 80 darker per channel
  bool groundPlaneMask = false;    // plane white, clearances black, objects white, no holes/handles
  bool solderMaskView = false;     // objects with a mask opening white, SMD pads again on top
  bool photoView = false;          // colour rules of the photo view (no via colour, no transparency)
  bool notXorPreview = false;      // objects drawn as a moving preview
  bool testTool = false;           // no handles in the test tool
  bool routingTool = false;        // track or autorouter tool: connections between selected pads magenta
  bool ignoreSelection = false;    // pictures of the board: selected objects look and stack as unselected
  bool exactShapes = false;        // printers and vector pictures: shapes stay shapes, never rows of pixels
  std::optional<uint32_t> overrideColor;  // printing in one colour
  std::optional<PrintAdjustments> print;
};

struct GridOptions {
  bool visible = true;
  int marking = 0;  // 0 or every n-th line thick (2, 4, 5, 10)
};

// One milling contour: a closed polyline in whole board units.
using Contour = std::vector<IntPoint>;

struct RenderJob {
  const BoardSettings* board = nullptr;  // size, layers, ground planes, grid step, origin
  const ObjectList* objects = nullptr;
  ColorScheme scheme = DefaultColorScheme();
  RenderOptions options;
  GridOptions grid;
  bool drawingArea = true;  // margin of the board fill: round(2 / zoom) on the drawing area, else 1
  const std::vector<Contour>* millingContours = nullptr;
  // The drawing area keeps its ground plane as a picture here (optional).
  PlanePicture* planePicture = nullptr;
  // Other parts draw into the sequence through these (each optional).
  std::function<void(QPainter&, const DeviceMap&)> drawPhotoView;  // replaces everything
  std::function<void(QPainter&, const DeviceMap&)> drawTemplate;   // step 3
  std::function<void(QPainter&, const DeviceMap&)> drawDrcMarkers;  // step 9
};

// Colour of the ground-plane fill of the active layer (dark or mask variants); nothing when the
// plane of the active layer is off.
std::optional<uint32_t> GroundPlaneFillColor(const RenderJob& job);

// Full repaint of the part of the drawing surface inside `deviceClip` (device pixels).
void PaintBoard(QPainter& p, const DeviceMap& map, const RenderJob& job, const QRect& deviceClip);

// Steps grid to markers of the paint sequence for any list; with `onlyMarked` only objects whose
// FloodMark is set.
void DrawObjects(QPainter& p, const DeviceMap& map, const RenderJob& job, const ObjectList& list, bool onlyMarked,
                 const QRect& deviceClip);

// One object with its colour rules; `o.Ghost` is cleared.
void DrawObject(QPainter& p, const DeviceMap& map, const RenderJob& job, TObjekt& o);
// One object in a given colour as a preview (Ghost set, Selected cleared for the duration).
void DrawObjectInColor(QPainter& p, const DeviceMap& map, const RenderJob& job, TObjekt& o, uint32_t color);
// The object's clearance silhouette in the background colour (or the mode's colour).
void DrawClearance(QPainter& p, const DeviceMap& map, const RenderJob& job, const TObjekt& o);
void DrawThermalSpokes(QPainter& p, const DeviceMap& map, const RenderJob& job, const TObjekt& o, uint32_t color);
void DrawHandles(QPainter& p, const DeviceMap& map, const RenderJob& job, const TObjekt& o);
// Connection lines while a selection is moved by (dx, dy): lime, in the caller's pen mode.
void DrawMovingConnections(QPainter& p, const DeviceMap& map, const ObjectList& list, double dx, double dy);

// The library panel's preview of a macro into a paint box of `size` pixels.
void DrawMacroPreview(QPainter& p, const QSize& size, const ObjectList& list, const ColorScheme& scheme,
                      bool otherSide);
DeviceMap MacroPreviewMap(const QSize& size, const ObjectList& list);


}  // namespace tf

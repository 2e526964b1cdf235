#pragma once
// The main window's view: zoom, scroll positions and the board <-> pixel mapping, with the zoom
// commands, zoom history, centring, auto-scroll and the board overview. Pure arithmetic, so the
// GUI only forwards its events here and the region code can map into the same pixels.
//
// Pixel spaces: "content" pixels are those of the whole drawing area (the board at the current
// zoom, origin at the board's top-left corner); "client" pixels are those of the visible viewport
// (content minus the scroll positions).
#include <cstdint>
#include <optional>
#include <vector>

#include "model/object_region.h"
#include "model/objekt.h"
#include "model/projekt.h"
#include "model/units.h"

namespace tf {

inline constexpr double kMinZoom = 0.01;
inline constexpr double kZoomStep = 1.4;
inline constexpr double kZoomOutFloor = 0.0105;  // zoom out is refused at or below this
inline constexpr int32_t kCentreCap = 30000;      // view centre cap on normal platforms
inline constexpr int kToolPanelWidth = 93;

struct ViewState {
  double zoom = 0.1;  // pixels per board unit
  int hpos = 0;       // scroll positions in pixels
  int vpos = 0;
  int clientWidth = 0;  // visible part of the drawing area
  int clientHeight = 0;
  int boxWidth = 0;  // outer size of the scroll box (zoom to board/objects use it)
  int boxHeight = 0;
  int32_t boardWidth = 16000;
  int32_t boardHeight = 10000;
  bool largeCoordinates = false;  // drawing windows up to 64000 pixels instead of 32000
  bool mirrored = false;          // photo view seen from below: left and right exchanged
  bool suppressCentring = false;
  int dragScrollX = 0;  // pixels auto-scrolled during the current drag
  int dragScrollY = 0;
};

// Copies the view fields of a board (zoom, scroll, size) in and out of the view.
void LoadView(ViewState& v, const BoardSettings& s);
void StoreView(const ViewState& v, BoardSettings& s);

// --- Mapping --------------------------------------------------------------------------------
// Viewport extent of the isotropic mapping: board units 1000 map to this many pixels.
int32_t ViewportExtent(double zoom);
double EffectiveScale(const ViewState& v);  // ViewportExtent / 1000

// Device -> logical, whole board units (as the mapping's conversion rounds).
IntPoint ContentToBoard(const ViewState& v, IntPoint content);
IntPoint ClientToBoard(const ViewState& v, IntPoint client);
// Logical -> device, whole pixels.
IntPoint BoardToContent(const ViewState& v, TFloatPoint p);
IntPoint BoardToClient(const ViewState& v, TFloatPoint p);
// Same without rounding, for drawing.
double BoardToContentX(const ViewState& v, double x);
double BoardToContentY(const ViewState& v, double y);

// Mouse position (client pixels) to a board point, optionally snapped to the grid.
TFloatPoint ScreenToBoard(const ViewState& v, IntPoint client, bool snap, double gridStep, IntPoint origin);
// Snaps both axes to the grid lattice through the origin (origin in 1/1000 board unit).
TFloatPoint SnapToGrid(TFloatPoint p, double gridStep, IntPoint origin);

// The same mapping for regions built in client pixels (hit tests and repaint areas in view mode).
ViewMapping RegionMapping(const ViewState& v);

// Visible board rectangle (whole units, Top <= Bottom) of a client-pixel rectangle.
IntRect ClientRectToBoard(const ViewState& v, int left, int top, int right, int bottom);

// --- Zoom -----------------------------------------------------------------------------------
double MaxZoom(int32_t boardWidth, int32_t boardHeight, bool largeCoordinates);
double MaxZoom(const ViewState& v);
int ContentWidth(const ViewState& v);  // round(W * zoom + 1)
int ContentHeight(const ViewState& v);
int MaxHpos(const ViewState& v);
int MaxVpos(const ViewState& v);
int HorizontalIncrement(const ViewState& v);  // clientWidth / 16
int VerticalIncrement(const ViewState& v);

// Sets the zoom (rounded to 1/1000, clamped) keeping the view centre unless centring is suppressed.
void SetZoom(ViewState& v, double z);
// Scrolls so that (x, y) is in the middle; y counts downwards from the board's top edge.
void CentreOn(ViewState& v, double x, double y);
void ClampScroll(ViewState& v);

struct ZoomResult {
  bool done = false;
  IntPoint cursor;  // where the mouse cursor goes (client pixels)
};
// Zoom in around the cursor (client pixels): the board point under it ends in the middle.
ZoomResult ZoomIn(ViewState& v, IntPoint cursor, bool cursorInside);
// Zoom out keeping the view centre; the cursor follows the board point that was under it.
ZoomResult ZoomOut(ViewState& v, IntPoint cursor, bool cursorInside);

// Zoom in or out by one step keeping the board point under the cursor where it is; where the
// scroll range does not allow that (near the board's edges), `cursor` tells where the point went,
// for the mouse cursor to follow it.
ZoomResult ZoomAtCursor(ViewState& v, IntPoint cursor, bool zoomIn);

void PushZoomHistory(const ViewState& v, std::vector<ZoomHistoryEntry>& history);
void ZoomToBoard(ViewState& v, std::vector<ZoomHistoryEntry>& history);
// Zoom to a rectangle of whole board units (Top <= Bottom); returns false (history still pushed)
// when it is narrower or lower than 0.5 mm.
bool ZoomToRect(ViewState& v, std::vector<ZoomHistoryEntry>& history, const IntRect& r);
// Bounding rectangle of all objects or of the selected ones; nothing when there are none.
std::optional<IntRect> ObjectsRect(const ObjectList& list, bool selectedOnly, const LayerContext& layers);
bool ZoomToObjects(ViewState& v, std::vector<ZoomHistoryEntry>& history, const ObjectList& list,
                   const LayerContext& layers);
bool ZoomToSelection(ViewState& v, std::vector<ZoomHistoryEntry>& history, const ObjectList& list,
                     const LayerContext& layers);
bool PreviousZoom(ViewState& v, std::vector<ZoomHistoryEntry>& history);

// --- Auto-scroll ----------------------------------------------------------------------------
// One auto-scroll step for a drag at `content` pixels; true when it scrolled (the caller then
// erases overlays, repaints, re-sends the mouse position and waits 30 ms).
bool AutoScrollNear(ViewState& v, IntPoint content);

// --- Board overview -------------------------------------------------------------------------
struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
double OverviewScale(const ViewState& v);  // board units per overview pixel
// `SH_Platine` inside the tool panel (its left centres it; top is 0) and the frame around it.
PixelRect OverviewBoardRect(const ViewState& v, int panelWidth = kToolPanelWidth);
PixelRect OverviewFrameRect(const ViewState& v, int panelWidth = kToolPanelWidth);
// `SH_Zoom` relative to `SH_Platine`; empty while zoom is 0.
PixelRect OverviewZoomRect(const ViewState& v);
// Dragging `SH_Zoom` to (left, top): keeps it inside the panel and scrolls the view; returns the
// rectangle's kept position.
PixelRect OverviewDragTo(ViewState& v, int left, int top);
// A click without drag: left zooms in by 1.4, right zooms out, each after pushing the history.
void OverviewClick(ViewState& v, std::vector<ZoomHistoryEntry>& history, bool rightButton);

// --- Scroll-box messages taken as zoom requests ---------------------------------------------
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, Thumb, EndScroll, Other };
enum class ScrollAction { Scroll, None, ZoomIn, ZoomOut };
class ScrollZoomFilter {
 public:
  // With zoom-by-scroll on and the left button up, arrows and pages mark a direction and the end of
  // the scroll fires the zoom; otherwise the message scrolls normally.
  ScrollAction Feed(ScrollCode code, bool zoomByScroll, bool leftButtonDown);

 private:
  int pending_ = 0;  // +1 up, -1 down
};

}  // namespace tf

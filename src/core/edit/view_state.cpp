/*
 * Implements the view arithmetic. It converts between board units and content or client pixels
 * through a mapping whose scale is the zoom rounded to thousandths. It also changes the zoom while
 * keeping or moving the view centre, limits scrolling, and computes the overview panel's
 * rectangles. Each zoom change runs through SetZoom, which rounds and clamps the zoom, re-clamps
 * the scroll and recentres; ZoomIn, ZoomOut, ZoomAtCursor and the zoom-to commands then adjust the
 * scroll around it. The commands push zoom and scroll onto a caller-owned history that
 * PreviousZoom pops.
 */
#include "edit/view_state.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "util/rounding.h"

namespace tf {

void LoadView(ViewState& v, const BoardSettings& s) {
  v.zoom = s.Zoom;
  v.hpos = s.ScrollX;
  v.vpos = s.ScrollY;
  v.boardWidth = s.SizeX;
  v.boardHeight = s.SizeY;
}

void StoreView(const ViewState& v, BoardSettings& s) {
  s.Zoom = v.zoom;
  s.ScrollX = v.hpos;
  s.ScrollY = v.vpos;
}

// The scale is held in whole thousandths with a floor of 1, so zoom 0.1234 gives extent 123, and a
// zoom of 0 still maps 1000 units to 1 pixel.
int32_t ViewportExtent(double zoom) { return std::max<int32_t>(1, RoundI(zoom * 1000)); }

double EffectiveScale(const ViewState& v) { return ViewportExtent(v.zoom) / 1000.0; }

IntPoint ContentToBoard(const ViewState& v, IntPoint c) {
  // Uses the rounded extent, not the raw zoom, so this direction matches BoardToContent's scale.
  // Content y counts downwards, so points on the board come out with zero or negative board y.
  const double k = 1000.0 / ViewportExtent(v.zoom);
  double x = c.x * k;
  // Mirroring reflects x about the board width after scaling; e.g. width 16000 and x 4000 give
  // 12000.
  if (v.mirrored) x = v.boardWidth - x;
  return {RoundI(x), RoundI(-c.y * k)};
}

IntPoint ClientToBoard(const ViewState& v, IntPoint c) { return ContentToBoard(v, {c.x + v.hpos, c.y + v.vpos}); }

double BoardToContentX(const ViewState& v, double x) {
  const double s = EffectiveScale(v);
  return v.mirrored ? (v.boardWidth - x) * s : x * s;
}

double BoardToContentY(const ViewState& v, double y) { return -y * EffectiveScale(v); }

IntPoint BoardToContent(const ViewState& v, TFloatPoint p) {
  return {RoundI(BoardToContentX(v, p.x)), RoundI(BoardToContentY(v, p.y))};
}

IntPoint BoardToClient(const ViewState& v, TFloatPoint p) {
  IntPoint c = BoardToContent(v, p);
  return {c.x - v.hpos, c.y - v.vpos};
}

TFloatPoint SnapToGrid(TFloatPoint p, double s, IntPoint origin) {
  // A zero, negative or NaN step leaves the point unsnapped.
  if (!(s > 0)) return p;
  auto axis = [s](double value, int32_t originMilli) {
    double o = originMilli / 1000.0;
    // phase is the origin reduced to within one step, keeping its sign, so the lattice is phase +
    // k*s. For example, origin 2500 (2.5 units) with step 1 gives phase 0.5, so 3.2 becomes 0.5 +
    // round(2.7) = 3.5.
    double phase = o - std::trunc(o / s) * s;
    return phase + RoundEven((value - phase) / s) * s;
  };
  return {float(axis(p.x, origin.x)), float(axis(p.y, origin.y))};
}

TFloatPoint ScreenToBoard(const ViewState& v, IntPoint client, bool snap, double gridStep, IntPoint origin) {
  TFloatPoint p = ToFloatPoint(ClientToBoard(v, client));
  return snap ? SnapToGrid(p, gridStep, origin) : p;
}

ViewMapping RegionMapping(const ViewState& v) {
  ViewMapping m;
  m.zoom = v.zoom;
  m.originX = -v.hpos;
  m.originY = -v.vpos;
  m.mirrored = v.mirrored;
  m.boardWidth = v.boardWidth;
  return m;
}

IntRect ClientRectToBoard(const ViewState& v, int left, int top, int right, int bottom) {
  IntPoint a = ClientToBoard(v, {left, top});
  IntPoint b = ClientToBoard(v, {right, bottom});
  IntRect r{a.x, a.y, b.x, b.y};
  // Mirroring and the negative board y can leave the corners in either order, so they are swapped
  // to keep Left <= Right and Top <= Bottom.
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

double MaxZoom(int32_t w, int32_t h, bool large) {
  double m = std::max(w, h);
  // A zero or negative board size falls back to the plain cap.
  if (!(m > 0)) return large ? 5.0 : 2.0;
  // The limit keeps the content within 32000 pixels (64000 with large coordinates) and never above
  // 2 (5). For example, a 20000-unit board allows 32000 / 20000 = 1.6; the result is rounded to
  // thousandths.
  double a = large ? std::min(5.0, 64000.0 / m) : std::min(2.0, 32000.0 / m);
  return RoundEven(a * 1000) / 1000;
}

double MaxZoom(const ViewState& v) { return MaxZoom(v.boardWidth, v.boardHeight, v.largeCoordinates); }

// The +1 counts the pixel at the far edge, so a 16000-unit board at zoom 0.1 is 1601 pixels wide.
int ContentWidth(const ViewState& v) { return RoundI(v.boardWidth * v.zoom + 1); }
int ContentHeight(const ViewState& v) { return RoundI(v.boardHeight * v.zoom + 1); }
// Scrolling stops where the content's far edge meets the client edge; content smaller than the
// client gives 0.
int MaxHpos(const ViewState& v) { return std::max(0, ContentWidth(v) - v.clientWidth); }
int MaxVpos(const ViewState& v) { return std::max(0, ContentHeight(v) - v.clientHeight); }
int HorizontalIncrement(const ViewState& v) { return v.clientWidth / 16; }
int VerticalIncrement(const ViewState& v) { return v.clientHeight / 16; }

void ClampScroll(ViewState& v) {
  v.hpos = std::clamp(v.hpos, 0, MaxHpos(v));
  v.vpos = std::clamp(v.vpos, 0, MaxVpos(v));
}

void CentreOn(ViewState& v, double x, double y) {
  // While suppressCentring is set the scroll is left as it is; ZoomIn sets the flag around SetZoom
  // so it can centre on its own point afterwards.
  if (v.suppressCentring) return;
  // Half the client size is converted to board units and rounded before scaling back. For example,
  // zoom 0.1, client width 800 and x 5000 give 0.1 * (5000 - 4000) = 100, which is then clamped.
  v.hpos = RoundI(v.zoom * (x - RoundEven((v.clientWidth / 2.0) / v.zoom)));
  v.vpos = RoundI(v.zoom * (y - RoundEven((v.clientHeight / 2.0) / v.zoom)));
  ClampScroll(v);
}

void SetZoom(ViewState& v, double z) {
  // A zero or negative old zoom falls back to kMinZoom, so the centre divisions below stay finite.
  const double old = v.zoom > 0 ? v.zoom : kMinZoom;
  // The current view centre in board units is read before the zoom changes; e.g. hpos 100 and
  // client width 800 at zoom 0.1 give (100 + 400) / 0.1 = 5000.
  double cx = RoundEven((v.hpos + v.clientWidth / 2.0) / old);
  double cy = RoundEven((v.vpos + v.clientHeight / 2.0) / old);
  if (!v.largeCoordinates) {
    cx = std::min<double>(cx, kCentreCap);
    cy = std::min<double>(cy, kCentreCap);
  }
  double zoom = RoundEven(z * 1000) / 1000;
  if (!(zoom >= kMinZoom)) zoom = kMinZoom;  // also catches NaN
  zoom = std::min(zoom, MaxZoom(v));
  v.zoom = zoom;
  ClampScroll(v);  // the drawing area got its new size
  CentreOn(v, cx, cy);
}

ZoomResult ZoomIn(ViewState& v, IntPoint cursor, bool inside) {
  // Refused when the cursor is outside the client area or the zoom is already at its limit; the
  // result then has done false and the view is untouched.
  if (!inside || !(MaxZoom(v) > v.zoom)) return {};
  IntPoint p = ClientToBoard(v, cursor);
  // The point is clamped onto the board, so a cursor beyond an edge centres on the nearest edge
  // point.
  p.x = std::clamp(p.x, 0, v.boardWidth);
  p.y = std::clamp(p.y, -v.boardHeight, 0);
  const bool wasSuppressed = v.suppressCentring;
  // Centring in SetZoom is switched off so the old centre is not applied. The previous flag is
  // restored afterwards, so a caller's suppression also holds for the CentreOn below.
  v.suppressCentring = true;
  SetZoom(v, v.zoom * kZoomStep);
  v.suppressCentring = wasSuppressed;
  // ClientToBoard already mirrored x, so it is mirrored back into content order; y is negated into
  // CentreOn's downward count.
  double cx = v.mirrored ? v.boardWidth - p.x : p.x;
  CentreOn(v, cx, -double(p.y));
  return {true, BoardToClient(v, ToFloatPoint(p))};
}

ZoomResult ZoomOut(ViewState& v, IntPoint cursor, bool inside) {
  if (!inside || v.zoom <= kZoomOutFloor) return {};
  // The board point under the cursor is read before zooming. SetZoom then keeps the view centre,
  // and the returned cursor follows that point.
  IntPoint p = ClientToBoard(v, cursor);
  SetZoom(v, v.zoom / kZoomStep);
  return {true, BoardToClient(v, ToFloatPoint(p))};
}

ZoomResult ZoomAtCursor(ViewState& v, IntPoint cursor, bool zoomIn) {
  if (zoomIn ? !(MaxZoom(v) > v.zoom) : v.zoom <= kZoomOutFloor) return {};
  const TFloatPoint p = ToFloatPoint(ClientToBoard(v, cursor));
  SetZoom(v, zoomIn ? v.zoom * kZoomStep : v.zoom / kZoomStep);
  // SetZoom kept the centre, so the scroll is then shifted by how far the point moved from the
  // cursor; if it now lies 40 pixels right of the cursor, hpos grows by 40. Clamping near the
  // edges can leave a gap, which the returned cursor reports.
  const IntPoint now = BoardToClient(v, p);
  v.hpos += now.x - cursor.x;
  v.vpos += now.y - cursor.y;
  ClampScroll(v);
  return {true, BoardToClient(v, p)};
}

void PushZoomHistory(const ViewState& v, std::vector<ZoomHistoryEntry>& history) {
  history.push_back({v.zoom, v.hpos, v.vpos});
}

void ZoomToBoard(ViewState& v, std::vector<ZoomHistoryEntry>& history) {
  PushZoomHistory(v, history);
  // The history entry is pushed even when the board is empty and nothing else changes.
  if (v.boardWidth <= 0 || v.boardHeight <= 0) return;
  // A 10-pixel margin fits the whole board in the scroll box; the smaller of the two ratios wins
  // so both axes fit.
  SetZoom(v, std::min((v.boxWidth - 10.0) / v.boardWidth, (v.boxHeight - 10.0) / v.boardHeight));
}

bool ZoomToRect(ViewState& v, std::vector<ZoomHistoryEntry>& history, const IntRect& r) {
  PushZoomHistory(v, history);
  // Sides are computed in 64 bits, so corners far apart cannot overflow int32.
  const int64_t w = int64_t(r.Right) - r.Left, h = int64_t(r.Bottom) - r.Top;
  if (w < 50 || h < 50) return false;
  SetZoom(v, std::min((v.boxWidth - 20.0) / double(w), (v.boxHeight - 20.0) / double(h)));
  // The centre is taken in board units, and llabs makes the negative y mean positive; e.g. Top
  // -3000 and Bottom -1000 give 2000.
  int64_t cx = std::llabs(int64_t(r.Left) + r.Right) / 2;
  int64_t cy = std::llabs(int64_t(r.Top) + r.Bottom) / 2;
  if (!v.largeCoordinates) {
    cx = std::min<int64_t>(cx, kCentreCap);
    cy = std::min<int64_t>(cy, kCentreCap);
  }
  if (v.mirrored) cx = v.boardWidth - cx;
  CentreOn(v, double(cx - 10), double(cy - 10));
  return true;
}

std::optional<IntRect> ObjectsRect(const ObjectList& list, bool selectedOnly, const LayerContext& layers) {
  std::optional<IntRect> out;
  const BoundsContext ctx{&layers, false};
  for (const auto& o : list) {
    if (selectedOnly && !o->Selected) continue;
    // Legacy lines, invalid kinds, kinds above kSmdPad and texts without strokes are skipped, so
    // they never widen the rectangle.
    if (o->Kind == kLegacyLine || o->Kind == kKindInvalid || o->Kind > kSmdPad) continue;
    if (o->Kind == kText && o->Strokes.empty()) continue;
    IntRect r = BoundingRect(*o, ctx);
    // The first kept object seeds the rectangle and later ones only widen it, so an empty or fully
    // skipped list gives nothing.
    if (!out) {
      out = r;
    } else {
      out->Left = std::min(out->Left, r.Left);
      out->Top = std::min(out->Top, r.Top);
      out->Right = std::max(out->Right, r.Right);
      out->Bottom = std::max(out->Bottom, r.Bottom);
    }
  }
  return out;
}

bool ZoomToObjects(ViewState& v, std::vector<ZoomHistoryEntry>& history, const ObjectList& list,
                   const LayerContext& layers) {
  auto r = ObjectsRect(list, false, layers);
  // With nothing to frame the history is still pushed, as ZoomToRect does, and false reports that
  // no zoom took place.
  if (!r) {
    PushZoomHistory(v, history);
    return false;
  }
  return ZoomToRect(v, history, *r);
}

bool ZoomToSelection(ViewState& v, std::vector<ZoomHistoryEntry>& history, const ObjectList& list,
                     const LayerContext& layers) {
  auto r = ObjectsRect(list, true, layers);
  if (!r) {
    PushZoomHistory(v, history);
    return false;
  }
  return ZoomToRect(v, history, *r);
}

bool PreviousZoom(ViewState& v, std::vector<ZoomHistoryEntry>& history) {
  if (history.empty()) return false;
  ZoomHistoryEntry e = history.back();
  history.pop_back();
  // The zoom goes through SetZoom, so it is rounded and clamped to the current board. The saved
  // scroll then replaces the recentred one and is clamped to the new limits.
  SetZoom(v, e.Zoom);
  v.hpos = e.ScrollX;
  v.vpos = e.ScrollY;
  ClampScroll(v);
  return true;
}

bool AutoScrollNear(ViewState& v, IntPoint p) {
  bool scrolled = false;
  auto step = [&](int& pos, int delta, int maxPos, int& offset) {
    int old = pos;
    pos = std::clamp(pos + delta, 0, maxPos);
    // The drag offset follows what really scrolled, so a clamped last step cannot shift the drag.
    offset += pos - old;
    scrolled |= pos != old;
  };
  const int hinc = HorizontalIncrement(v), vinc = VerticalIncrement(v);
  // Scrolls right when the point is within 8 pixels of the right edge and the view's right edge,
  // in board units, is still short of the board width. Scrolling left only needs hpos above 0, and
  // the vertical cases work the same way.
  if (p.x > v.clientWidth + v.hpos - 8 && RoundEven((v.clientWidth + v.hpos) / v.zoom) < v.boardWidth)
    step(v.hpos, hinc, MaxHpos(v), v.dragScrollX);
  if (p.x < v.hpos + 8 && v.hpos > 0) step(v.hpos, -hinc, MaxHpos(v), v.dragScrollX);
  if (p.y > v.clientHeight + v.vpos - 8 && RoundEven((v.clientHeight + v.vpos) / v.zoom) < v.boardHeight)
    step(v.vpos, vinc, MaxVpos(v), v.dragScrollY);
  if (p.y < v.vpos + 8 && v.vpos > 0) step(v.vpos, -vinc, MaxVpos(v), v.dragScrollY);
  return scrolled;
}

// The longer board side is fitted into 80 overview pixels; e.g. a 16000 x 10000 board gives 200,
// so its rectangle is 80 by 50. The max with 1 keeps an empty board from giving a zero scale.
double OverviewScale(const ViewState& v) { return std::max(1, std::max(v.boardWidth, v.boardHeight)) / 80.0; }

PixelRect OverviewBoardRect(const ViewState& v, int panelWidth) {
  const double q = OverviewScale(v);
  int w = RoundI(v.boardWidth / q), h = RoundI(v.boardHeight / q);
  // The rectangle is centred in the panel; e.g. (93 - 80) / 2 = 6.
  return {(panelWidth - w) / 2, 0, w, h};
}

PixelRect OverviewFrameRect(const ViewState& v, int panelWidth) {
  PixelRect r = OverviewBoardRect(v, panelWidth);
  // One pixel larger on every side, so the frame encloses the board rectangle.
  return {r.left - 1, r.top - 1, r.width + 2, r.height + 2};
}

PixelRect OverviewZoomRect(const ViewState& v) {
  if (!(v.zoom > 0)) return {};
  const double q = OverviewScale(v);
  // Scroll positions and the client size go into board units through the zoom, then into overview
  // pixels through the scale.
  return {RoundI(v.hpos / v.zoom / q), RoundI(v.vpos / v.zoom / q), RoundI(v.clientWidth / v.zoom / q),
          RoundI(v.clientHeight / v.zoom / q)};
}

PixelRect OverviewDragTo(ViewState& v, int left, int top) {
  const PixelRect board = OverviewBoardRect(v);
  PixelRect z = OverviewZoomRect(v);
  // The zoom rectangle is kept inside the board rectangle, and is pinned at 0 when it is larger
  // than the board.
  z.left = std::clamp(left, 0, std::max(0, board.width - z.width));
  z.top = std::clamp(top, 0, std::max(0, board.height - z.height));
  const double q = OverviewScale(v);
  // The kept position maps back through the same scale and zoom; e.g. left 10 at scale 200 and
  // zoom 0.1 gives hpos 200.
  v.hpos = RoundI(v.zoom * z.left * q);
  v.vpos = RoundI(v.zoom * z.top * q);
  ClampScroll(v);
  return z;
}

void OverviewClick(ViewState& v, std::vector<ZoomHistoryEntry>& history, bool rightButton) {
  PushZoomHistory(v, history);
  SetZoom(v, rightButton ? v.zoom / kZoomStep : v.zoom * kZoomStep);
}

ScrollAction ScrollZoomFilter::Feed(ScrollCode code, bool zoomByScroll, bool leftButtonDown) {
  // Normal scrolling, or a drag with the left button down, clears any pending direction, so a
  // later EndScroll cannot fire a stale zoom.
  if (!zoomByScroll || leftButtonDown) {
    pending_ = 0;
    return ScrollAction::Scroll;
  }
  switch (code) {
    case ScrollCode::LineUp:
    case ScrollCode::PageUp: pending_ = 1; return ScrollAction::None;
    case ScrollCode::LineDown:
    case ScrollCode::PageDown: pending_ = -1; return ScrollAction::None;
    // Only the last direction before EndScroll counts, and an EndScroll with none pending does
    // nothing.
    case ScrollCode::EndScroll: {
      int p = pending_;
      pending_ = 0;
      return p > 0 ? ScrollAction::ZoomIn : p < 0 ? ScrollAction::ZoomOut : ScrollAction::None;
    }
    default: return ScrollAction::Scroll;
  }
}

}  // namespace tf

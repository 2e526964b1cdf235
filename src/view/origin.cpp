/*
 * Works out coordinate-origin positions in thousandths of a board unit: the two fixed corners, an
 * origin taken from a click, the pending origin while the marker is dragged, and the client pixel
 * of the marker. Click and drag results are whole units, snapped to the grid step unless Ctrl is
 * held. SetOrigin stores a result and reports whether it changed anything.
 */
#include "view/origin.h"

#include <algorithm>
#include <cmath>

#include "util/rounding.h"

namespace tf {

IntPoint OriginTopLeft() { return {0, 0}; }

// The corner lies at minus the board height, scaled by 1000: a height of 80 gives (0, -80000).
IntPoint OriginBottomLeft(int32_t h) { return {0, RoundI(-double(h) * 1000)}; }

std::optional<IntPoint> OriginAtClick(const ViewState& v, IntPoint click, double s, bool ctrl, IntPoint current) {
  const IntPoint p = ClientToBoard(v, click);
  double x = p.x, y = p.y;
  if (!ctrl && s > 0) {
    // Snapping to multiples of the step through 0: x = 12 with s = 5 gives 12/5 = 2.4, which
    // rounds to 2, so x becomes 10.
    x = RoundEven(x / s) * s;
    y = RoundEven(y / s) * s;
  }
  const IntPoint o{RoundI(x * 1000), RoundI(y * 1000)};
  // An unchanged origin yields nothing, so the caller can skip the command.
  if (o == current) return std::nullopt;
  return o;
}

IntPoint DragOrigin(const ViewState& v, IntPoint content, double s, IntPoint current, bool ctrl) {
  const double k = 1000.0 / ViewportExtent(v.zoom);
  // Whole units under the mouse; without Ctrl the nearest point of the lattice through the origin.
  double x = RoundEven(content.x * k), y = RoundEven(-content.y * k);
  if (!ctrl && s > 0) {
    auto snap = [s](double value, int32_t originMilli) {
      const double o = originMilli / 1000.0;
      // The phase is the origin's offset from the lattice through 0. With o = 2.5 and s = 1 the
      // phase is 0.5, so a value of 3.8 snaps to 0.5 + 3 = 3.5.
      const double phase = o - std::trunc(o / s) * s;
      return phase + RoundEven((value - phase) / s) * s;
    };
    x = snap(x, current.x);
    y = snap(y, current.y);
  }
  // The caps keep the pending origin from passing the board's far corner.
  x = std::min<double>(x, v.boardWidth);
  y = std::max<double>(y, -double(v.boardHeight));
  return {RoundI(x * 1000), RoundI(y * 1000)};
}

IntPoint OriginMarkerCentre(const ViewState& v, IntPoint o) {
  return BoardToClient(v, {float(o.x / 1000.0), float(o.y / 1000.0)});
}

bool SetOrigin(BoardSettings& s, IntPoint o) {
  if (s.OriginX == o.x && s.OriginY == o.y) return false;
  s.OriginX = o.x;
  s.OriginY = o.y;
  return true;
}

}  // namespace tf

/*
 * Computes where mouse points and moved selections land. Snap points of objects feed both the
 * Shift catch of single points and the catch of a moved selection. ShiftAlign lines a point up
 * with its neighbours. BendPoint gives the corner of a track segment. GridMove and KeepOnBoard
 * turn a raw move into grid steps that keep a bounding rectangle on the board, whose y axis runs
 * from -height to 0.
 */
#include "edit/tools/snap.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"

namespace tf {

void SnapPointsOf(const TObjekt& o, std::vector<TFloatPoint>& out) {
  switch (o.Kind) {
    case kTrack:
    case kZone: out.insert(out.end(), o.Points.begin(), o.Points.end()); break;
    case kCircle: {
      out.push_back(o.Pos);
      // The two points on the middle radius are added only when Spokes and Width differ. For
      // example, Size1 100 and Size2 140 give a radius of 120.
      if (o.Spokes != o.Width) {
        const double middle = (o.Size1 + o.Size2) / 2.0;
        out.push_back(PointOnCircle(o, o.Spokes, middle));
        out.push_back(PointOnCircle(o, o.Width, middle));
      }
      break;
    }
    case kPad:
    case kSmdPad: out.push_back(PadCentre(o)); break;
    default: break;
  }
}

static bool Within(TFloatPoint a, TFloatPoint b, double range) {
  // A square, inclusive test: 50 units in x and 50 units in y both still count.
  return std::abs(double(a.x) - b.x) <= range && std::abs(double(a.y) - b.y) <= range;
}

std::optional<TFloatPoint> ShiftSnap(const ObjectList& list, const LayerContext& layers, PickIndex& index,
                                     TFloatPoint p, SnapFilter filter) {
  const IntPoint c = RoundPoint(p);
  // The rectangle reaches one unit beyond the range on each side to cover the rounding of p.
  const IntRect probe{c.x - kShiftSnapRange - 1, c.y - kShiftSnapRange - 1, c.x + kShiftSnapRange + 1,
                      c.y + kShiftSnapRange + 1};
  std::vector<size_t> near = index.Candidates(list, probe);
  // Sorting makes the earliest object in the list win rather than the nearest one, so results do
  // not depend on the index's order.
  std::sort(near.begin(), near.end());  // list order
  std::vector<TFloatPoint> points;
  for (size_t i : near) {
    const TObjekt& o = *list[i];
    if (&o == filter.exclude || (filter.onlyUnselected && o.Selected) || !ObjectShown(layers, o)) continue;
    points.clear();
    SnapPointsOf(o, points);
    for (TFloatPoint q : points)
      if (Within(q, p, kShiftSnapRange)) return q;
  }
  return std::nullopt;
}

namespace {

enum class Align { None, Vertical, Horizontal, Diagonal };
struct Alignment {
  Align kind = Align::None;
  TFloatPoint n;      // the neighbour
  TFloatPoint point;  // the point aligned against this neighbour alone
  double slope = 1;   // diagonal: +1 or -1
};

Alignment AlignAgainst(TFloatPoint p, std::optional<TFloatPoint> n) {
  Alignment a;
  // A negative x marks an absent neighbour.
  if (!n || n->x < 0) return a;
  const double dx = double(p.x) - n->x, dy = double(p.y) - n->y;
  const double d = std::hypot(dx, dy);
  // Within 100 units there is nothing to align to, which keeps short segments free.
  if (d < 100) return a;
  a.n = *n;
  // Checks run in order: vertical, then horizontal, then diagonal.
  if (std::abs(dx) < 50) {
    a.kind = Align::Vertical;
    a.point = {n->x, p.y};
  } else if (std::abs(dy) < 50) {
    a.kind = Align::Horizontal;
    a.point = {p.x, n->y};
  } else if (std::abs(std::abs(dx) - std::abs(dy)) < 100) {
    const double sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    a.kind = Align::Diagonal;
    a.slope = sx * sy;
    // 0.707 stands for 1/√2, placing the point at the cursor's distance along 45°. For example
    // n=(0,0) and p=(400,-350) give d ≈ 531.5 and the point ≈ (375.8,-375.8).
    a.point = {float(n->x + sx * d * 0.707), float(n->y + sy * d * 0.707)};
  }
  return a;
}

// The crossing of a diagonal alignment with a straight one.
TFloatPoint Cross(const Alignment& diag, const Alignment& straight) {
  if (straight.kind == Align::Vertical) {
    const double x = straight.n.x;
    // On the diagonal y = n.y + slope·(x − n.x). slope is ±1, so the division below is also safe.
    return {float(x), float(diag.n.y + diag.slope * (x - diag.n.x))};
  }
  const double y = straight.n.y;
  return {float(diag.n.x + (y - diag.n.y) / diag.slope), float(y)};
}

}  // namespace

TFloatPoint ShiftAlign(TFloatPoint p, std::optional<TFloatPoint> previous, std::optional<TFloatPoint> next) {
  const Alignment a = AlignAgainst(p, previous), b = AlignAgainst(p, next);
  // Each alignment is used alone when the other is absent.
  if (a.kind == Align::None) return b.kind == Align::None ? p : b.point;
  if (b.kind == Align::None) return a.point;
  // Vertical against one neighbour and horizontal against the other gives the corner point.
  if (a.kind == Align::Vertical && b.kind == Align::Horizontal) return {a.n.x, b.n.y};
  if (a.kind == Align::Horizontal && b.kind == Align::Vertical) return {b.n.x, a.n.y};
  if (a.kind == Align::Diagonal && b.kind != Align::Diagonal) return Cross(a, b);
  if (b.kind == Align::Diagonal && a.kind != Align::Diagonal) return Cross(b, a);
  // Two alignments of the same kind, or two diagonals, fall back to the previous neighbour's.
  return a.point;
}

std::optional<TFloatPoint> BendPoint(TFloatPoint a, TFloatPoint b, int mode) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double m = std::min(std::abs(dx), std::abs(dy));
  const double sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  switch (mode) {
    // Mode 0 runs straight from a and then at 45° into b. Mode 1 runs at 45° first. Mode 2 runs
    // vertical first and mode 3 horizontal first. Any other mode gives none.
    case 0: return TFloatPoint{float(b.x - m * sx), float(b.y - m * sy)};
    case 1: return TFloatPoint{float(a.x + m * sx), float(a.y + m * sy)};
    case 2: return TFloatPoint{a.x, b.y};
    case 3: return TFloatPoint{b.x, a.y};
    default: return std::nullopt;
  }
}

TFloatPoint GridMove(TFloatPoint v, double gridStep, bool ctrl) {
  if (ctrl || gridStep <= 0) return v;
  // Each component goes to the nearest step. With a step of 25, 37 becomes 25 and 38 becomes 50; a
  // step of 0 or less turns this off.
  return {float(std::round(v.x / gridStep) * gridStep), float(std::round(v.y / gridStep) * gridStep)};
}

namespace {

// The largest move within `limit` (towards zero) in grid steps, unless ctrl.
double Limit(double limit, double gridStep, bool ctrl) {
  if (ctrl || gridStep <= 0) return limit;
  // Truncation keeps the limit on the board side. A limit of −30 with a step of 25 gives −25.
  return std::trunc(limit / gridStep) * gridStep;
}

}  // namespace

TFloatPoint KeepOnBoard(TFloatPoint v, const IntRect& bounds, int32_t boardWidth, int32_t boardHeight,
                        double gridStep, bool ctrl) {
  double x = v.x, y = v.y;
  // Example: Left 30 and v.x −100 limits x to −25 with a step of 25, leaving Left at 5.
  if (bounds.Left + x < 0) x = Limit(-double(bounds.Left), gridStep, ctrl);
  // When the bounds are wider than the board, both x tests hold and this right-edge limit is the
  // one kept; the same goes for y and the bottom edge.
  if (bounds.Right + x > boardWidth) x = Limit(double(boardWidth) - bounds.Right, gridStep, ctrl);
  if (bounds.Top + y < -boardHeight) y = Limit(-double(boardHeight) - bounds.Top, gridStep, ctrl);
  if (bounds.Bottom + y > 0) y = Limit(-double(bounds.Bottom), gridStep, ctrl);
  return {float(x), float(y)};
}

TFloatPoint ClampToBoard(TFloatPoint p, int32_t boardWidth, int32_t boardHeight) {
  // The y range runs from −height up to 0.
  return {std::clamp(p.x, 0.0f, float(boardWidth)), std::clamp(p.y, -float(boardHeight), 0.0f)};
}

std::vector<TFloatPoint> SelectionSnapPoints(const ObjectList& list) {
  std::vector<TFloatPoint> all, distinct;
  for (const auto& o : list)
    if (o->Selected) SnapPointsOf(*o, all);
  for (TFloatPoint p : all)
    if (std::none_of(distinct.begin(), distinct.end(), [&](TFloatPoint q) { return Within(p, q, 4.999); }))
      distinct.push_back(p);
  return distinct;
}

MoveSnap SnapMovedSelection(const ObjectList& list, const LayerContext& layers, PickIndex& index,
                            const std::vector<TFloatPoint>& points, TFloatPoint v) {
  MoveSnap r;
  r.v = v;
  // Selected objects are filtered out, so a moved selection never catches on itself.
  const SnapFilter filter{nullptr, true};
  for (TFloatPoint p : points) {
    const TFloatPoint moved{p.x + v.x, p.y + v.y};
    if (auto caught = ShiftSnap(list, layers, index, moved, filter)) {
      r.caught = true;
      // The correction takes the first caught point exactly onto its catch.
      r.v = {caught->x - p.x, caught->y - p.y};
      break;
    }
  }
  if (!r.caught) return r;
  for (TFloatPoint p : points) {
    const TFloatPoint moved{p.x + r.v.x, p.y + r.v.y};
    // The second pass tests every point with the corrected vector, so each coincidence is marked,
    // not only the first.
    if (auto caught = ShiftSnap(list, layers, index, moved, filter); caught && Within(*caught, moved, 4))
      r.markers.push_back(*caught);
  }
  return r;
}

}  // namespace tf

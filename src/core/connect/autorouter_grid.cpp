/*
 * Runs the grid search behind the autorouter. Classify marks a window's cells free or blocked
 * against the obstacle region, testing blocks of 10, 5, 2 and 1 cells from coarse to fine. Search
 * spreads the wave from the source ring by ring: CollectRing lists each ring and RunRing gives its
 * free cells their least cost from neighbours that already hold one. TracePath walks from the
 * target down these costs to a polyline, and RepairClearance slides its inner segments sideways
 * off obstacles.
 */
#include "connect/autorouter_grid.h"

#include <algorithm>
#include <queue>

#include "util/rounding.h"

namespace tf::router {

namespace {

constexpr int32_t kNoValue = 99999;
constexpr int32_t kLast = kRouterGridSize - 1;

// Directions of the trace: 0 up (row - 1), then clockwise.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Even directions are orthogonal and cost 1; odd ones are diagonal and cost 2.
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// The trace tries left, up-left and up, then continues clockwise; on equal values the earliest of
// these wins.
constexpr int kTraceOrder[8] = {6, 7, 0, 1, 2, 3, 4, 5};

bool Overlap(const IntRect& a, const IntRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

// Example: cell (5, 5) at pitch 80 is centred at (440, -440); rows lie below board y 0.
IntPoint CellCentre(Cell c, int32_t pitch) { return {c.x * pitch + pitch / 2, -c.y * pitch - pitch / 2}; }

Grid::Grid(int32_t pitch, int32_t maxCol, int32_t maxRow, const Region& obstacles)
    : pitch_(pitch),
      maxCol_(maxCol),
      maxRow_(maxRow),
      obstacles_(obstacles),
      obstacleBox_(obstacles.Bounds()),
      cells_(size_t(kRouterGridSize) * kRouterGridSize, kUnclassified),
      ringStamp_(cells_.size(), 0),
      ringIndex_(cells_.size(), 0) {}

void Grid::Classify(const Window& w) {
  const int32_t r = RoundI(pitch_ * 0.2);
  const bool anyObstacle = !obstacles_.Empty();
  // A block clear of obstacles becomes free in a single test. A block that touches one is set
  // coarse and re-tested at the next smaller size, so only single cells ever become blocked.
  for (int32_t s : {10, 5, 2, 1}) {
    const int32_t x0 = w.left / s * s, y0 = w.top / s * s;
    for (int32_t by = y0; by <= w.bottom && by <= kLast; by += s) {
      for (int32_t bx = x0; bx <= w.right && bx <= kLast; bx += s) {
        int32_t v = At(bx, by);
        // Only the block's first cell decides whether the block is tested again. Cells that are
        // free, blocked or already hold a cost from an earlier window are kept.
        if (v != kUnclassified && v != kCoarse) continue;
        IntRect px{bx * r, by * r, bx * r + s * r, by * r + s * r};
        bool touches = anyObstacle && Overlap(px, obstacleBox_) && obstacles_.TouchesRect(px);
        int32_t value = touches ? (s == 1 ? kBlocked : kCoarse) : kFree;
        for (int32_t y = by; y < by + s && y <= kLast; ++y)
          for (int32_t x = bx; x < bx + s && x <= kLast; ++x) At(x, y) = value;
      }
    }
    if (s == 10) {
      // The box covers the whole 10-cell blocks touched, including their part past the window, so
      // Search's reach includes every classified cell.
      Window box{x0, y0, std::min((w.right / 10 + 1) * 10 - 1, kLast), std::min((w.bottom / 10 + 1) * 10 - 1, kLast)};
      if (!anyClassified_) {
        classified_ = box;
        anyClassified_ = true;
      } else {
        classified_ = {std::min(classified_.left, box.left), std::min(classified_.top, box.top),
                       std::max(classified_.right, box.right), std::max(classified_.bottom, box.bottom)};
      }
    }
  }
}

void Grid::CollectRing(Cell a, int32_t f) {
  ring_.clear();
  ++stamp_;
  auto take = [&](int32_t x, int32_t y) {
    // Cells on the board's first or last row or column never join a ring, which also keeps every
    // neighbour read at ±1 inside the array.
    if (x <= 0 || x >= maxCol_ || y <= 0 || y >= maxRow_) return;
    size_t k = size_t(y) * kRouterGridSize + size_t(x);
    ringStamp_[k] = stamp_;
    ringIndex_[k] = int32_t(ring_.size());
    ring_.push_back({x, y});
  };
  for (int32_t x = a.x - f; x <= a.x + f; ++x) take(x, a.y - f);
  for (int32_t y = a.y - f + 1; y <= a.y + f; ++y) take(a.x + f, y);
  for (int32_t x = a.x + f - 1; x >= a.x - f; --x) take(x, a.y + f);
  for (int32_t y = a.y + f - 1; y >= a.y - f + 1; --y) take(a.x - f, y);
}

// Each repetition stores the smallest cost of the ring (first in ring order on a tie); a priority
// queue keyed by (cost, ring position) picks the same cells in the same order.
bool Grid::RunRing(Cell) {
  using Key = std::pair<int32_t, int32_t>;
  std::priority_queue<Key, std::vector<Key>, std::greater<Key>> queue;
  std::vector<int32_t> best(ring_.size(), kNoValue);
  for (size_t i = 0; i < ring_.size(); ++i) {
    const Cell c = ring_[i];
    // Each free ring cell is seeded from any neighbour that already holds a cost, whether in the
    // ring or not; class values are negative and never count.
    if (At(c.x, c.y) != kFree) continue;
    int32_t cost = kNoValue;
    for (int d = 0; d < 8; ++d) {
      int32_t v = At(c.x + kDx[d], c.y + kDy[d]);
      if (v >= 0) cost = std::min(cost, v + (d % 2 == 0 ? 1 : 2));
    }
    if (cost < kNoValue) {
      best[i] = cost;
      queue.push({cost, int32_t(i)});
    }
  }
  bool any = false;
  while (!queue.empty()) {
    auto [cost, i] = queue.top();
    queue.pop();
    const Cell c = ring_[size_t(i)];
    if (At(c.x, c.y) != kFree || best[size_t(i)] != cost) continue;
    At(c.x, c.y) = cost;
    any = true;
    for (int d = 0; d < 8; ++d) {
      int32_t nx = c.x + kDx[d], ny = c.y + kDy[d];
      size_t k = size_t(ny) * kRouterGridSize + size_t(nx);
      // Relaxation stays inside the current ring; neighbours in other rings are reached when their
      // own ring runs.
      if (ringStamp_[k] != stamp_ || cells_[k] != kFree) continue;
      int32_t j = ringIndex_[k];
      int32_t next = cost + (d % 2 == 0 ? 1 : 2);
      if (next < best[size_t(j)]) {
        best[size_t(j)] = next;
        queue.push({next, j});
      }
    }
  }
  return any;
}

bool Grid::Search(const Window& w, Cell source, Cell target) {
  Classify(w);
  // The target is forced free so it can be reached even if it was classified as blocked. The
  // source is set after it, so when both are the same cell the source's 0 makes the check below
  // true.
  At(target.x, target.y) = kFree;
  At(source.x, source.y) = 0;
  if (At(target.x, target.y) != kFree) return true;  // one cell
  const int32_t rMax = std::max({maxCol_ - source.x, source.x, maxRow_ - source.y, source.y});
  // Rings beyond every classified cell hold no free cell and change nothing.
  const int32_t reach = std::max({source.x - classified_.left, classified_.right - source.x,
                                  source.y - classified_.top, classified_.bottom - source.y});
  const int32_t fMax = std::min(rMax, reach);
  // A cell keeps the first cost it gets, so ring sweeps are repeated to reach cells that one
  // outward sweep misses. A sweep that sets no cell ends the search, and at most 80 sweeps are
  // made.
  for (int pass = 0; pass < 80; ++pass) {
    bool any = false;
    for (int32_t f = 1; f <= fMax; ++f) {
      CollectRing(source, f);
      if (RunRing(target)) any = true;
      if (At(target.x, target.y) != kFree) return true;
    }
    if (!any) break;
  }
  return false;
}

std::vector<IntPoint> TracePath(const std::vector<int32_t>& grid, Cell source, Cell target, IntPoint s, IntPoint e,
                                int32_t pitch) {
  auto at = [&](int32_t x, int32_t y) { return grid[size_t(y) * kRouterGridSize + size_t(x)]; };
  // Points run from E to S: E, then a corner at each cell where the walk changes direction, then
  // the last cell's centre, then S.
  std::vector<IntPoint> pts{e};
  Cell cur = target;
  int prev = -1;
  size_t steps = 0;
  // Each step goes to the neighbour with the smallest cost. The step limit of one per grid cell
  // ends a cycling walk with an empty result.
  while (!(cur == source) && at(cur.x, cur.y) != 0) {
    if (++steps > size_t(kRouterGridSize) * kRouterGridSize) return {};
    int dir = -1;
    int32_t bestValue = kNoValue;
    for (int d : kTraceOrder) {
      int32_t nx = cur.x + kDx[d], ny = cur.y + kDy[d];
      if (nx < 0 || ny < 0 || nx > kLast || ny > kLast) continue;
      int32_t v = at(nx, ny);
      if (v >= 0 && v <= kNoValue - 1 && (dir < 0 || v < bestValue)) {
        dir = d;
        bestValue = v;
      }
    }
    if (dir < 0) return {};
    if (dir != prev) {
      IntPoint c = CellCentre(cur, pitch);
      if (prev < 0) {
        // The first segment, from E, must not run backwards.
        if (kDx[dir] > 0 && c.x < e.x) c.x = e.x;
        if (kDx[dir] < 0 && c.x > e.x) c.x = e.x;
        if (kDy[dir] < 0 && c.y < e.y) c.y = e.y;  // up on the board
        if (kDy[dir] > 0 && c.y > e.y) c.y = e.y;
      }
      pts.push_back(c);
    }
    prev = dir;
    cur = {cur.x + kDx[dir], cur.y + kDy[dir]};
  }
  if (prev >= 0) {
    IntPoint c = CellCentre(cur, pitch);
    // The final corner is likewise kept from overshooting S in the last direction.
    if (kDx[prev] > 0 && c.x > s.x) c.x = s.x;
    if (kDx[prev] < 0 && c.x < s.x) c.x = s.x;
    if (kDy[prev] < 0 && c.y > s.y) c.y = s.y;
    if (kDy[prev] > 0 && c.y < s.y) c.y = s.y;
    pts.push_back(c);
  }
  pts.push_back(s);
  return pts;
}

namespace {

int PairClass(IntPoint u, IntPoint v) {
  // Class 1 is horizontal, 2 vertical, 3 a diagonal where x and y grow together, and 4 the other
  // diagonal; equal points count as horizontal.
  if (u.y == v.y) return 1;
  if (u.x == v.x) return 2;
  return ((v.x > u.x) == (v.y > u.y)) ? 3 : 4;
}

// One sideways step of the segment a-b by d, keeping p-a and b-q at their angles.
void Shift(IntPoint p, IntPoint& a, IntPoint& b, IntPoint q, int32_t d) {
  const int cab = PairClass(a, b), cpa = PairClass(p, a), cbq = PairClass(b, q);
  // Moves an endpoint so its neighbouring segment keeps its angle. Example: when horizontal a-b
  // moves by d in y and p-a is of class 3, a.x also moves by d, so p-a stays at 45°.
  auto extra = [&](IntPoint& pt, int cls) {
    switch (cab) {
      case 1:
        if (cls == 3) pt.x += d;
        if (cls == 4) pt.x -= d;
        break;
      case 2:
        if (cls == 3) pt.y += d;
        if (cls == 4) pt.y -= d;
        break;
      case 3:
        if (cls == 1) pt.x -= d;
        if (cls == 2) pt.y += d;
        break;
      default:
        if (cls == 1) pt.x += d;
        if (cls == 2) pt.y += d;
        break;
    }
  };
  if (cab == 1) {
    a.y += d;
    b.y += d;
  } else if (cab == 2) {
    a.x += d;
    b.x += d;
  }
  extra(a, cpa);
  extra(b, cbq);
}

}  // namespace

bool RepairClearance(std::vector<IntPoint>& points, const Region& obstacles, int32_t testWidth, int32_t clearance,
                     uint8_t layer, const ViewMapping& view) {
  RegionContext ctx;
  ctx.view = &view;
  auto test = NewTrack(testWidth, layer);
  test->Points.resize(2);
  auto touches = [&](IntPoint a, IntPoint b) {
    test->Points[0] = ToFloatPoint(a);
    test->Points[1] = ToFloatPoint(b);
    return ObjectRegion(*test, ctx).Intersects(obstacles);
  };
  const size_t n = points.size();
  bool ok = true;
  // Only inner segments are tested; the first segment, from E, is not. A touching last segment,
  // into S, cannot be moved and counts as a failure.
  for (size_t i = 1; i + 2 <= n; ++i) {
    if (!touches(points[i], points[i + 1])) continue;
    if (i == n - 2) {
      ok = false;
      continue;
    }
    const IntPoint p = points[i - 1], q = points[i + 2];
    auto firstClear = [&](int32_t d) {
      IntPoint a = points[i], b = points[i + 1];
      for (int k = 1; k <= 10; ++k) {
        Shift(p, a, b, q, d);
        if (!touches(a, b)) return k;
      }
      return 0;
    };
    // Shifts of C/2 are tried up to ten times in each direction, and a negative shift that clears
    // replaces a positive one. Example: with C 20, clearing at +3 and at -5 steps gives shift -5,
    // applied as one Shift by -50.
    int shift = firstClear(clearance / 2);
    if (int negative = firstClear((-clearance) / 2)) shift = -negative;
    if (shift == 0) {
      ok = false;
      continue;
    }
    IntPoint a = points[i], b = points[i + 1];
    Shift(p, a, b, q, (clearance / 2) * shift);
    points[i] = a;
    points[i + 1] = b;
  }
  return ok;
}

}  // namespace tf::router

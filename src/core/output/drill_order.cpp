#include "output/drill_order.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tf {

namespace {

// The pads not yet placed, bucketed by position; each pad knows its current place in the order.
class BucketGrid {
 public:
  explicit BucketGrid(const std::vector<const TObjekt*>& pads) {
    // The grid spans the finite positions; damaged ones (NaN, infinite) go to a border bucket.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const TObjekt* p : pads) {
      if (!std::isfinite(p->Pos.x) || !std::isfinite(p->Pos.y)) continue;
      if (first) {
        minX = maxX = p->Pos.x;
        minY = maxY = p->Pos.y;
        first = false;
      }
      minX = std::min(minX, p->Pos.x);
      maxX = std::max(maxX, p->Pos.x);
      minY = std::min(minY, p->Pos.y);
      maxY = std::max(maxY, p->Pos.y);
    }
    // About two pads per bucket on an even spread.
    const double w = std::max(double(maxX) - minX, 1.0), h = std::max(double(maxY) - minY, 1.0);
    // A bucket must never span more than one cell, or the search could stop too early.
    cell_ = std::max({std::sqrt(w * h * 2.0 / double(pads.size())), w / 4096.0, h / 4096.0, 1.0});
    x0_ = minX;
    y0_ = minY;
    cols_ = int(w / cell_) + 1;
    rows_ = int(h / cell_) + 1;
    buckets_.resize(size_t(cols_) * size_t(rows_));
    for (size_t i = 0; i < pads.size(); ++i) buckets_[Bucket(pads[i]->Pos)].push_back(int(i));
  }

  void Remove(int place, TFloatPoint at) {
    std::vector<int>& b = buckets_[Bucket(at)];
    b.erase(std::find(b.begin(), b.end(), place));
  }
  void Move(int from, int to, TFloatPoint at) {
    std::vector<int>& b = buckets_[Bucket(at)];
    *std::find(b.begin(), b.end(), from) = to;
  }

  // The place of the remaining pad nearest to `from` (ties: the lowest place).
  int Nearest(const std::vector<const TObjekt*>& pads, TFloatPoint from) const {
    const int cx = Col(from.x), cy = Row(from.y);
    int best = -1;
    double bestDist = std::numeric_limits<double>::infinity();
    const int maxRing = std::max({cx, cols_ - 1 - cx, cy, rows_ - 1 - cy});
    for (int ring = 0; ring <= maxRing; ++ring) {
      // Every pad outside the rings searched so far is at least this far away.
      if (best >= 0 && RingDistance(from, ring) > bestDist) break;
      VisitRing(cx, cy, ring, [&](const std::vector<int>& bucket) {
        for (int place : bucket) {
          const double d = PointDistance(pads[size_t(place)]->Pos, from);
          if (d < bestDist || (d == bestDist && place < best)) {
            bestDist = d;
            best = place;
          }
        }
      });
    }
    // A damaged position has no distance to anything: the lowest remaining place comes next.
    if (best < 0)
      for (const std::vector<int>& bucket : buckets_)
        for (int place : bucket)
          if (best < 0 || place < best) best = place;
    return best;
  }

 private:
  int Col(float x) const { return Cell((double(x) - x0_) / cell_, cols_); }
  int Row(float y) const { return Cell((double(y) - y0_) / cell_, rows_); }
  // Clamped before the conversion, so NaN and far values never reach int.
  static int Cell(double v, int count) { return v >= 0 ? int(std::min(v, double(count - 1))) : 0; }
  size_t Bucket(TFloatPoint p) const { return size_t(Row(p.y)) * size_t(cols_) + size_t(Col(p.x)); }

  // A lower bound of the distance from `p` to any bucket `ring` steps away from its own.
  double RingDistance(TFloatPoint p, int ring) const {
    const double fx = (double(p.x) - x0_) / cell_ - Col(p.x), fy = (double(p.y) - y0_) / cell_ - Row(p.y);
    const double edge = std::min({fx, 1 - fx, fy, 1 - fy});
    // Points outside the grid's span were clamped into the border buckets.
    return std::max(0.0, (ring - 1 + std::clamp(edge, 0.0, 1.0)) * cell_);
  }

  template <class F>
  void VisitRing(int cx, int cy, int ring, F&& visit) const {
    for (int y = cy - ring; y <= cy + ring; ++y) {
      if (y < 0 || y >= rows_) continue;
      const bool edgeRow = y == cy - ring || y == cy + ring;
      for (int x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * ring) {
        if (x >= 0 && x < cols_) visit(buckets_[size_t(y) * size_t(cols_) + size_t(x)]);
        if (ring == 0) break;
      }
    }
  }

  double cell_ = 1, x0_ = 0, y0_ = 0;
  int cols_ = 1, rows_ = 1;
  std::vector<std::vector<int>> buckets_;
};

}  // namespace

void NearestNeighbourOrder(std::vector<const TObjekt*>& pads, TFloatPoint start) {
  if (pads.size() < 2) return;
  BucketGrid grid(pads);
  // Takes the chosen pad out of the search and exchanges it into `place`; the pad it displaces
  // keeps its bucket under its new place.
  auto fill = [&](size_t place, int best) {
    grid.Remove(best, pads[size_t(best)]->Pos);
    if (size_t(best) == place) return;
    grid.Move(int(place), best, pads[place]->Pos);
    std::swap(pads[place], pads[size_t(best)]);
  };
  fill(0, grid.Nearest(pads, start));
  for (size_t i = 0; i + 1 < pads.size(); ++i) fill(i + 1, grid.Nearest(pads, pads[i]->Pos));
}

}  // namespace tf

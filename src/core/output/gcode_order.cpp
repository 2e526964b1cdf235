// Path order: nearest neighbour over a bucket grid, then a windowed 2-opt on the air moves.
#include <algorithm>
#include <cmath>
#include <limits>

#include "output/gcode_paths.h"

namespace tf {

// An empty path enters at the origin. A helix enters on its circle at the point of largest x.
P2 MillOp::Entry() const {
  if (kind == OpKind::Path) return pts.empty() ? P2{} : P2{pts.front().x, pts.front().y};
  if (kind == OpKind::Helix) return {at.x + radius, at.y};
  return {at.x, at.y};
}

// Only a path ends elsewhere; a drill or helix leaves where it entered.
P2 MillOp::Exit() const {
  if (kind == OpKind::Path) return pts.empty() ? P2{} : P2{pts.back().x, pts.back().y};
  return Entry();
}

namespace {

double Dist(P2 a, P2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Non-path ops count as closed, so the 2-opt reversal never flips their points. A path needs more
// than two points with equal first and last.
bool IsClosed(const MillOp& op) {
  if (op.kind != OpKind::Path) return true;
  return op.pts.size() > 2 && op.pts.front().x == op.pts.back().x && op.pts.front().y == op.pts.back().y;
}

// Starts a closed path at vertex k (the closing vertex is repeated at the end).
void Rotate(std::vector<P3>& pts, size_t k) {
  // Example: A B C A with k = 1 becomes B C A B. k must be below size−1.
  if (k == 0 || pts.size() < 3) return;
  std::vector<P3> cycle(pts.begin(), pts.end() - 1);
  std::rotate(cycle.begin(), cycle.begin() + ptrdiff_t(k), cycle.end());
  cycle.push_back(cycle.front());
  pts = std::move(cycle);
}

// One possible entry point of an op; a closed path has several, and an open path has two.
struct Candidate {
  P2 p;
  uint32_t op;
  bool end;  // the far end of an open path
};

class Grid {
 public:
  // Cells are sized for about two candidates each: cell = √(area/n·2), with at most 4096 cells per
  // axis. The cell is then widened so the box fits nx×ny exactly, and 1e-9 keeps the largest
  // coordinate inside the last cell. Example: 100 points over 100×50 give cell 10 and 11×6 cells,
  // then cell 9.09.
  Grid(const std::vector<Candidate>& cands) : cands_(cands) {
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Candidate& c : cands) {
      x0 = std::min(x0, c.p.x), y0 = std::min(y0, c.p.y);
      x1 = std::max(x1, c.p.x), y1 = std::max(y1, c.p.y);
    }
    x0_ = x0, y0_ = y0;
    double area = std::max(1e-6, (x1 - x0) * (y1 - y0));
    cell_ = std::max(1e-3, std::sqrt(area / double(std::max<size_t>(1, cands.size())) * 2));
    nx_ = int(std::min(4096.0, (x1 - x0) / cell_ + 1)), ny_ = int(std::min(4096.0, (y1 - y0) / cell_ + 1));
    cell_ = std::max((x1 - x0) / nx_, (y1 - y0) / ny_) + 1e-9;
    cells_.resize(size_t(nx_) * size_t(ny_));
    for (uint32_t i = 0; i < cands.size(); ++i) cells_[Index(CellX(cands[i].p.x), CellY(cands[i].p.y))].push_back(i);
  }

  // Nearest candidate whose op is not done; -1 when none is left.
  int64_t Nearest(P2 from, const std::vector<uint8_t>& done) {
    // Clamping lets a start point outside the box search from the nearest edge cell.
    const int cx = std::clamp(CellX(from.x), 0, nx_ - 1), cy = std::clamp(CellY(from.y), 0, ny_ - 1);
    double best = std::numeric_limits<double>::max();
    int64_t found = -1;
    const int maxRing = std::max(nx_, ny_);
    for (int r = 0; r <= maxRing; ++r) {
      for (int y = cy - r; y <= cy + r; ++y) {
        if (y < 0 || y >= ny_) continue;
        const bool edgeRow = y == cy - r || y == cy + r;
        // On a ring's top and bottom rows every cell is scanned. Middle rows jump 2r to scan only
        // the two side cells, and r = 0 scans only the start cell.
        for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
          if (x >= 0 && x < nx_) Scan(Index(x, y), from, done, best, found);
          if (r == 0) break;
        }
      }
      // Everything beyond ring r is at least r cells away from the start cell's edge.
      if (found >= 0 && best <= double(r) * cell_) break;
    }
    return found;
  }

 private:
  int CellX(double x) const { return int((x - x0_) / cell_); }
  int CellY(double y) const { return int((y - y0_) / cell_); }
  // Clamped so any coordinate maps to a valid cell.
  size_t Index(int x, int y) const { return size_t(std::clamp(y, 0, ny_ - 1)) * size_t(nx_) + size_t(std::clamp(x, 0, nx_ - 1)); }
  void Scan(size_t cell, P2 from, const std::vector<uint8_t>& done, double& best, int64_t& found) {
    std::vector<uint32_t>& list = cells_[cell];
    for (size_t i = 0; i < list.size();) {
      const Candidate& c = cands_[list[i]];
      if (done[c.op]) {  // drop entries of finished ops so later searches skip them
        list[i] = list.back();
        list.pop_back();
        continue;
      }
      double d = Dist(from, c.p);
      // A strict comparison keeps the first of equal distances.
      if (d < best) best = d, found = list[i];
      ++i;
    }
  }

  const std::vector<Candidate>& cands_;
  double x0_ = 0, y0_ = 0, cell_ = 1;
  int nx_ = 1, ny_ = 1;
  std::vector<std::vector<uint32_t>> cells_;
};

// Reversing ops[i..j] changes only the move into i and the move out of j. Blocks reach at most 39
// ops past i, and at most four rounds run, each stopping the search once no reversal helps. The
// 1e-9 margin keeps rounding noise from flipping equal layouts.
void TwoOpt(std::vector<MillOp>& ops, P2 start) {
  const size_t n = ops.size();
  if (n < 3) return;
  constexpr size_t kWindow = 40;
  auto exitOf = [&](size_t i) { return i == 0 ? start : ops[i - 1].Exit(); };
  for (int round = 0; round < 4; ++round) {
    bool improved = false;
    // Reversing ops[i..j] replaces the moves into i and out of j.
    for (size_t i = 0; i + 1 < n; ++i) {
      const P2 before = exitOf(i);
      for (size_t j = i + 1; j < std::min(n, i + kWindow); ++j) {
        const bool last = j + 1 == n;
        double old = Dist(before, ops[i].Entry()) + (last ? 0 : Dist(ops[j].Exit(), ops[j + 1].Entry()));
        double neu = Dist(before, ops[j].Exit()) + (last ? 0 : Dist(ops[i].Entry(), ops[j + 1].Entry()));
        if (neu + 1e-9 < old) {
          std::reverse(ops.begin() + ptrdiff_t(i), ops.begin() + ptrdiff_t(j) + 1);
          for (size_t k = i; k <= j; ++k)
            if (!IsClosed(ops[k])) std::reverse(ops[k].pts.begin(), ops[k].pts.end());
          improved = true;
        }
      }
    }
    if (!improved) break;
  }
}

}  // namespace

// A greedy nearest-neighbour tour from `start`, then TwoOpt. On reaching a closed path, the path
// is rotated to start at its vertex nearest the tool, checked over all vertices, not just the
// sampled ones. An open path is reversed when its far end was the nearest.
void OrderOps(std::vector<MillOp>& ops, P2 start) {
  if (ops.size() < 2) {
    // A lone closed path is only rotated to start nearest `start`; nothing is left to reorder.
    if (ops.size() == 1 && ops[0].kind == OpKind::Path && IsClosed(ops[0])) {
      size_t best = 0;
      for (size_t k = 0; k + 1 < ops[0].pts.size(); ++k)
        if (Dist(start, {ops[0].pts[k].x, ops[0].pts[k].y}) < Dist(start, {ops[0].pts[best].x, ops[0].pts[best].y}))
          best = k;
      Rotate(ops[0].pts, best);
    }
    return;
  }
  // Candidates: a closed path by up to 64 of its vertices, an open path by both ends.
  std::vector<Candidate> cands;
  for (uint32_t i = 0; i < ops.size(); ++i) {
    const MillOp& op = ops[i];
    if (op.kind != OpKind::Path) {
      cands.push_back({op.Entry(), i, false});
    } else if (IsClosed(op)) {
      // With m vertices, stride is m/64: m = 1000 gives stride 15 and 67 candidates, and any m
      // under 128 uses every vertex.
      const size_t m = op.pts.size() - 1, stride = std::max<size_t>(1, m / 64);
      for (size_t k = 0; k < m; k += stride) cands.push_back({{op.pts[k].x, op.pts[k].y}, i, false});
    } else if (!op.pts.empty()) {
      cands.push_back({op.Entry(), i, false});
      cands.push_back({op.Exit(), i, true});
    }
  }
  Grid grid(cands);
  std::vector<uint8_t> done(ops.size(), 0);
  std::vector<MillOp> ordered;
  ordered.reserve(ops.size());
  P2 at = start;
  while (ordered.size() < ops.size()) {
    int64_t c = grid.Nearest(at, done);
    // An op with no candidate, such as an empty path, is never picked; the loop ends here and such
    // ops are not in the result.
    if (c < 0) break;
    const Candidate& cand = cands[size_t(c)];
    // Leaves a moved-from op in `ops`; the whole vector is replaced at the end.
    MillOp op = std::move(ops[cand.op]);
    done[cand.op] = 1;
    if (op.kind == OpKind::Path && IsClosed(op)) {
      size_t best = 0;
      double bestD = std::numeric_limits<double>::max();
      for (size_t k = 0; k + 1 < op.pts.size(); ++k) {
        double d = Dist(at, {op.pts[k].x, op.pts[k].y});
        if (d < bestD) bestD = d, best = k;
      }
      Rotate(op.pts, best);
    } else if (cand.end) {
      std::reverse(op.pts.begin(), op.pts.end());
    }
    at = op.Exit();
    ordered.push_back(std::move(op));
  }
  TwoOpt(ordered, start);
  ops = std::move(ordered);
}

}  // namespace tf

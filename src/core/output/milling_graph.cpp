#include "output/milling_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "model/region.h"
#include "util/rounding.h"

namespace tf {
namespace {

constexpr double kTwoPi = 2 * kPi;
constexpr int kStepLimit = 50000;

struct Box {
  int64_t l, b, r, t;  // left, bottom (min y), right, top (max y)
  bool Overlaps(const Box& o) const { return l <= o.r && o.l <= r && b <= o.t && o.b <= t; }
};

Box PolyBox(const MillPolygon& p, int widen) {
  Box box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const IntPoint& v : p) {
    box.l = std::min<int64_t>(box.l, v.x);
    box.r = std::max<int64_t>(box.r, v.x);
    box.b = std::min<int64_t>(box.b, v.y);
    box.t = std::max<int64_t>(box.t, v.y);
  }
  return {box.l - widen, box.b - widen, box.r + widen, box.t + widen};
}

bool InEdgeBox(IntPoint a, IntPoint b, int64_t x, int64_t y) {
  int64_t l = std::min(a.x, b.x), r = std::max(a.x, b.x), lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
  if (l == r) { --l; ++r; }
  if (lo == hi) { --lo; ++hi; }
  return x >= l && x <= r && y >= lo && y <= hi;
}

// Crossing of the lines through the two edges, rounded; false for parallel lines or a point
// outside either edge's box.
bool Crossing(IntPoint a, IntPoint a2, IntPoint b, IntPoint b2, IntPoint& out) {
  double d1x = double(a2.x) - a.x, d1y = double(a2.y) - a.y;
  double d2x = double(b2.x) - b.x, d2y = double(b2.y) - b.y;
  double den = d1x * d2y - d1y * d2x;
  if (den == 0) return false;
  double t = ((double(b.x) - a.x) * d2y - (double(b.y) - a.y) * d2x) / den;
  double x = RoundEven(a.x + t * d1x), y = RoundEven(a.y + t * d1y);
  if (std::fabs(x) > 2e9 || std::fabs(y) > 2e9) return false;
  if (!InEdgeBox(a, a2, int64_t(x), int64_t(y)) || !InEdgeBox(b, b2, int64_t(x), int64_t(y))) return false;
  out = {int32_t(x), int32_t(y)};
  return true;
}

// Crossings of one edge, kept by decreasing Manhattan distance from the edge's start.
void AddCrossing(std::vector<IntPoint>& list, IntPoint start, IntPoint x) {
  auto dist = [&](IntPoint p) { return std::llabs(int64_t(p.x) - start.x) + std::llabs(int64_t(p.y) - start.y); };
  int64_t d = dist(x);
  auto it = std::find_if(list.begin(), list.end(), [&](IntPoint p) { return dist(p) < d; });
  list.insert(it, x);
}

uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

}  // namespace

MillGraph BuildVertexGraph(std::vector<MillPolygon> polys, const std::function<void(int, double)>& progress) {
  // The graph counts in hundredths of a board unit; like the region engine, it holds coordinates
  // up to kCoordLimit units, so a damaged object far off the board cannot overflow it.
  auto scaled = [](int32_t c) { return std::clamp(c, -Region::kCoordLimit, Region::kCoordLimit) * 100; };
  for (auto& p : polys)
    for (auto& v : p) v = {scaled(v.x), scaled(v.y)};

  // Crossings of every pair of polygons whose (widened) boxes overlap.
  std::vector<Box> boxes;
  boxes.reserve(polys.size());
  for (auto& p : polys) boxes.push_back(PolyBox(p, 1));
  std::vector<std::vector<std::vector<IntPoint>>> crossings(polys.size());
  for (size_t i = 0; i < polys.size(); ++i) crossings[i].resize(polys[i].size());
  std::vector<size_t> order(polys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].l < boxes[b].l; });
  std::vector<std::pair<size_t, size_t>> pairs;  // overlapping pairs, i < j
  for (size_t oi = 0; oi < order.size(); ++oi) {
    size_t i = order[oi];
    for (size_t oj = oi + 1; oj < order.size() && boxes[order[oj]].l <= boxes[i].r; ++oj) {
      size_t j = order[oj];
      if (boxes[i].Overlaps(boxes[j])) pairs.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
  std::sort(pairs.begin(), pairs.end());
  for (size_t k = 0; k < pairs.size(); ++k) {
    auto [i, j] = pairs[k];
    const MillPolygon &pi = polys[i], &pj = polys[j];
    for (size_t ei = 0; ei < pi.size(); ++ei) {
      IntPoint a = pi[ei], a2 = pi[(ei + 1) % pi.size()];
      for (size_t ej = 0; ej < pj.size(); ++ej) {
        IntPoint b = pj[ej], b2 = pj[(ej + 1) % pj.size()], x;
        if (!Crossing(a, a2, b, b2, x)) continue;
        AddCrossing(crossings[i][ei], a, x);
        AddCrossing(crossings[j][ej], b, x);
      }
    }
    if (progress && (k & 1023) == 0) progress(0, double(k) / double(pairs.size()));
  }

  // Splice the crossings into their polygons, nearest to the edge's start first.
  for (size_t i = 0; i < polys.size(); ++i) {
    MillPolygon spliced;
    for (size_t e = 0; e < polys[i].size(); ++e) {
      spliced.push_back(polys[i][e]);
      auto& c = crossings[i][e];
      spliced.insert(spliced.end(), c.rbegin(), c.rend());
    }
    polys[i] = std::move(spliced);
  }
  crossings.clear();
  if (progress) progress(0, 1);

  // Junctions: vertices of polygon i that some later overlapping polygon j shares.
  std::vector<std::vector<uint8_t>> junction(polys.size());
  for (size_t i = 0; i < polys.size(); ++i) junction[i].assign(polys[i].size(), 0);
  for (size_t k = 0; k < pairs.size(); ++k) {
    auto [i, j] = pairs[k];
    std::unordered_map<uint64_t, bool> inJ;
    inJ.reserve(polys[j].size());
    for (const IntPoint& v : polys[j]) inJ[Key(v.x, v.y)] = true;
    for (size_t v = 0; v < polys[i].size(); ++v)
      if (inJ.count(Key(polys[i][v].x, polys[i][v].y))) junction[i][v] = 1;
    if (progress && (k & 1023) == 0) progress(1, double(k) / double(pairs.size()));
  }

  // Flatten into vertex records, dropping a vertex equal to its predecessor.
  MillGraph g;
  std::vector<uint8_t> mark;
  for (size_t i = 0; i < polys.size(); ++i) {
    const MillPolygon& p = polys[i];
    size_t first = g.vertices.size();
    for (size_t v = 0; v < p.size(); ++v) {
      const IntPoint& before = p[(v + p.size() - 1) % p.size()];
      if (p.size() > 1 && before == p[v]) continue;
      MillVertex mv;
      mv.x = p[v].x;
      mv.y = p[v].y;
      g.vertices.push_back(std::move(mv));
      mark.push_back(junction[i][v]);
    }
    size_t count = g.vertices.size() - first;
    for (size_t k = 0; k < count; ++k) {
      MillVertex& mv = g.vertices[first + k];
      mv.next.push_back(uint32_t(first + (k + 1) % count));
      mv.prev = uint32_t(first + (k + count - 1) % count);
    }
  }

  // Link every junction with the later records at the same place.
  std::unordered_map<uint64_t, std::vector<uint32_t>> at;
  for (uint32_t r = 0; r < g.vertices.size(); ++r) at[Key(g.vertices[r].x, g.vertices[r].y)].push_back(r);
  for (uint32_t r = 0; r < g.vertices.size(); ++r) {
    if (!mark[r]) continue;
    mark[r] = 0;
    for (uint32_t other : at[Key(g.vertices[r].x, g.vertices[r].y)]) {
      if (other <= r) continue;
      uint32_t mine = g.vertices[r].next[0], theirs = g.vertices[other].next[0];
      g.vertices[r].next.push_back(theirs);
      g.vertices[other].next.push_back(mine);
    }
  }
  if (progress) progress(1, 1);
  return g;
}

static IntPoint At(const MillVertex& v) { return {v.x, v.y}; }

static uint32_t NextVertex(const MillGraph& g, uint32_t current) {
  const MillVertex& c = g.vertices[current];
  IntPoint p = At(g.vertices[c.prev]), cp = At(c);
  uint32_t best = c.next[0];
  double bestValue = TurnValue(p, cp, At(g.vertices[best]));
  for (size_t k = 1; k < c.next.size(); ++k) {
    double t = TurnValue(p, cp, At(g.vertices[c.next[k]]));
    if (t < 0.001) t = kTwoPi;
    if (t >= bestValue) {
      bestValue = t;
      best = c.next[k];
    }
  }
  return best;
}

std::vector<MillPolygon> TraceContours(const MillGraph& g, const std::function<bool()>& cancelled) {
  std::vector<MillPolygon> contours;
  std::vector<uint32_t> visitedBy(g.vertices.size(), 0);  // 0 = unvisited, else trace number
  uint32_t trace = 0;
  size_t firstUnvisited = 0;
  while (true) {
    while (firstUnvisited < visitedBy.size() && visitedBy[firstUnvisited]) ++firstUnvisited;
    if (firstUnvisited >= visitedBy.size()) break;
    if (cancelled && (trace & 63) == 0 && cancelled()) break;
    ++trace;
    uint32_t start = uint32_t(firstUnvisited);
    std::vector<uint32_t> path{start};
    visitedBy[start] = trace;
    bool discard = false;
    uint32_t closing = UINT32_MAX;
    for (int step = 0; step <= kStepLimit; ++step) {
      uint32_t next = NextVertex(g, path.back());
      if (visitedBy[next] == trace) {
        closing = next;
        break;
      }
      path.push_back(next);
      if (visitedBy[next] != 0) {
        discard = true;
        break;
      }
      visitedBy[next] = trace;
    }
    if (discard) continue;
    size_t from = 0;
    if (closing != UINT32_MAX) from = size_t(std::find(path.begin(), path.end(), closing) - path.begin());
    MillPolygon contour;
    contour.reserve(path.size() - from);
    for (size_t k = from; k < path.size(); ++k) {
      const MillVertex& v = g.vertices[path[k]];
      contour.push_back({RoundI(v.x / 100.0), RoundI(v.y / 100.0)});
    }
    contours.push_back(std::move(contour));
  }
  return contours;
}

}  // namespace tf

#include "output/milling_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/region.h"
#include "util/job_limit.h"
#include "util/work_meter.h"
#include "util/rounding.h"

namespace tf {
namespace {

constexpr double kTwoPi = 2 * kPi;
constexpr int kStepLimit = 50000;
// Beyond this many crossings the graph would take gigabytes: objects piled on each other or a
// track folded thousands of times over itself.
constexpr size_t kCrossingLimit = 4000000;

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

// A crossing of edge ei of one polygon with edge ej of another.
struct EdgeCrossing {
  uint32_t ei, ej;
  IntPoint x;
  bool operator<(const EdgeCrossing& o) const { return ei != o.ei ? ei < o.ei : ej < o.ej; }
};

struct EdgeSpan {
  int64_t l, r;  // x extent, widened by 1 as the crossing test widens a flat box
  uint32_t edge;
};

// The edges of p whose boxes come near `other` (the other polygon's widened box), by left end.
std::vector<EdgeSpan> EdgesNear(const MillPolygon& p, const Box& other) {
  std::vector<EdgeSpan> out;
  for (size_t e = 0; e < p.size(); ++e) {
    const IntPoint a = p[e], b = p[(e + 1) % p.size()];
    const Box box{std::min<int64_t>(a.x, b.x) - 1, std::min<int64_t>(a.y, b.y) - 1, std::max<int64_t>(a.x, b.x) + 1,
                  std::max<int64_t>(a.y, b.y) + 1};
    if (box.Overlaps(other)) out.push_back({box.l, box.r, uint32_t(e)});
  }
  std::sort(out.begin(), out.end(), [](const EdgeSpan& a, const EdgeSpan& b) { return a.l < b.l; });
  return out;
}

// The crossings of two polygons, from a sweep over the edges near the other polygon instead of
// every edge against every edge: rings of thousands of points meet each other in a few places.
void ForEachEdgeCrossing(const MillPolygon& pi, const Box& boxJ, const MillPolygon& pj, const Box& boxI,
                         std::vector<EdgeCrossing>& out) {
  const std::vector<EdgeSpan> ei = EdgesNear(pi, boxJ), ej = EdgesNear(pj, boxI);
  work::Step(ei.size() + ej.size());
  auto test = [&](uint32_t a, uint32_t b) {
    work::Step();
    IntPoint x;
    if (Crossing(pi[a], pi[(a + 1) % pi.size()], pj[b], pj[(b + 1) % pj.size()], x)) out.push_back({a, b, x});
  };
  // Merge by left end: each edge meets the edges of the other list that start before it ends.
  size_t a = 0, b = 0;
  while (a < ei.size() && b < ej.size()) {
    if (ei[a].l <= ej[b].l) {
      for (size_t k = b; k < ej.size() && ej[k].l <= ei[a].r; ++k) test(ei[a].edge, ej[k].edge);
      ++a;
    } else {
      for (size_t k = a; k < ei.size() && ei[k].l <= ej[b].r; ++k) test(ei[k].edge, ej[b].edge);
      ++b;
    }
  }
}

uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

// A flat index of places: (place, item) sorted by place, then by item.
struct PlacedIndex {
  uint64_t key;
  uint32_t index;
  bool operator<(const PlacedIndex& o) const { return key != o.key ? key < o.key : index < o.index; }
};

template <class KeyOf>
std::vector<PlacedIndex> SortedByPlace(size_t count, KeyOf keyOf) {
  std::vector<PlacedIndex> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = {keyOf(i), uint32_t(i)};
  std::sort(out.begin(), out.end());
  return out;
}

// One flag per vertex of the polygons in order: set when a later polygon has a vertex there.
std::vector<uint8_t> MarkJunctions(const std::vector<MillPolygon>& polys) {
  std::vector<uint64_t> keys;
  std::vector<uint32_t> owner;
  for (size_t i = 0; i < polys.size(); ++i)
    for (const IntPoint& v : polys[i]) {
      keys.push_back(Key(v.x, v.y));
      owner.push_back(uint32_t(i));
    }
  const std::vector<PlacedIndex> byPlace = SortedByPlace(keys.size(), [&](size_t k) { return keys[k]; });
  std::vector<uint8_t> junction(keys.size(), 0);
  // Sorted by vertex position, owners rise within a place: the group's last owner is the latest.
  for (size_t a = 0; a < byPlace.size();) {
    size_t b = a + 1;
    while (b < byPlace.size() && byPlace[b].key == byPlace[a].key) ++b;
    const uint32_t latest = owner[byPlace[b - 1].index];
    for (size_t k = a; k < b; ++k) junction[byPlace[k].index] = owner[byPlace[k].index] < latest;
    a = b;
  }
  return junction;
}

// Identical polygons (objects piled on one spot) add nothing to the outline, only a crossing at
// every vertex with each other. The tracing answers differently for one polygon and for two equal
// ones (a full ring's two equal end caps), and alike for two and more: the first two of each set
// stay.
void DropDuplicatePolygons(std::vector<MillPolygon>& polys) {
  auto hash = [](const MillPolygon& p) {
    uint64_t h = 1469598103934665603ull ^ p.size();
    for (const IntPoint& v : p) h = (h ^ Key(v.x, v.y)) * 1099511628211ull;
    return h;
  };
  std::vector<std::pair<uint64_t, uint32_t>> order(polys.size());
  for (size_t i = 0; i < polys.size(); ++i) order[i] = {hash(polys[i]), uint32_t(i)};
  std::sort(order.begin(), order.end());
  std::vector<uint8_t> drop(polys.size(), 0);
  bool any = false;
  std::vector<std::pair<uint32_t, int>> distinct;  // of one hash, in list order, with copies kept
  for (size_t a = 0; a < order.size(); ++a) {
    if (a == 0 || order[a].first != order[a - 1].first) distinct.clear();
    const uint32_t i = order[a].second;
    auto same = std::find_if(distinct.begin(), distinct.end(), [&](const auto& d) { return polys[d.first] == polys[i]; });
    if (same == distinct.end()) {
      distinct.push_back({i, 1});
    } else if (same->second < 2) {
      ++same->second;
    } else {
      drop[i] = 1;
      any = true;
    }
  }
  if (!any) return;
  size_t kept = 0;
  for (size_t i = 0; i < polys.size(); ++i)
    if (!drop[i]) {
      if (kept != i) polys[kept] = std::move(polys[i]);
      ++kept;
    }
  polys.resize(kept);
}

}  // namespace

MillGraph BuildVertexGraph(std::vector<MillPolygon> polys, const std::function<void(int, double)>& progress) {
  // The graph counts in hundredths of a board unit; like the region engine, it holds coordinates
  // up to kCoordLimit units, so a damaged object far off the board cannot overflow it.
  auto scaled = [](int32_t c) { return std::clamp(c, -Region::kCoordLimit, Region::kCoordLimit) * 100; };
  for (auto& p : polys)
    for (auto& v : p) v = {scaled(v.x), scaled(v.y)};
  DropDuplicatePolygons(polys);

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
      if (!boxes[i].Overlaps(boxes[j])) continue;
      // Overlapping polygons cross (or touch) each other: as many pairs as crossings allowed.
      if (pairs.size() >= kCrossingLimit)
        throw JobLimitExceeded(Message{"Milling.TooManyCrossings", {std::to_string(kCrossingLimit)}});
      pairs.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
  std::sort(pairs.begin(), pairs.end());
  size_t crossingCount = 0;
  std::vector<EdgeCrossing> found;
  for (size_t k = 0; k < pairs.size(); ++k) {
    auto [i, j] = pairs[k];
    const MillPolygon &pi = polys[i], &pj = polys[j];
    found.clear();
    ForEachEdgeCrossing(pi, boxes[j], pj, boxes[i], found);
    // In edge order, as comparing every edge with every edge would find them.
    std::sort(found.begin(), found.end());
    for (const EdgeCrossing& c : found) {
      AddCrossing(crossings[i][c.ei], pi[c.ei], c.x);
      AddCrossing(crossings[j][c.ej], pj[c.ej], c.x);
    }
    crossingCount += found.size();
    if (crossingCount > kCrossingLimit)
      throw JobLimitExceeded(Message{"Milling.TooManyCrossings", {std::to_string(kCrossingLimit)}});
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

  // Junctions: vertices of polygon i that some later polygon j shares. Two polygons sharing a
  // point always have overlapping widened boxes (crossings lie within their edges' boxes), so
  // this is the same as asking only the overlapping pairs.
  std::vector<uint8_t> junctionFlat = MarkJunctions(polys);
  if (progress) progress(1, 0.5);

  // Flatten into vertex records, dropping a vertex equal to its predecessor.
  MillGraph g;
  std::vector<uint8_t> mark;
  size_t flatIndex = 0;
  for (size_t i = 0; i < polys.size(); ++i) {
    const MillPolygon& p = polys[i];
    size_t first = g.vertices.size();
    for (size_t v = 0; v < p.size(); ++v, ++flatIndex) {
      const IntPoint& before = p[(v + p.size() - 1) % p.size()];
      if (p.size() > 1 && before == p[v]) continue;
      MillVertex mv;
      mv.x = p[v].x;
      mv.y = p[v].y;
      g.vertices.push_back(std::move(mv));
      mark.push_back(junctionFlat[flatIndex]);
    }
    size_t count = g.vertices.size() - first;
    for (size_t k = 0; k < count; ++k) {
      MillVertex& mv = g.vertices[first + k];
      mv.next.push_back(uint32_t(first + (k + 1) % count));
      mv.prev = uint32_t(first + (k + count - 1) % count);
    }
  }

  // Link every junction with the later records at the same place. Records are grouped by place;
  // within a group the links are made in record order, so every successor list gets its entries
  // in the same order as a walk over all records would give them.
  const std::vector<PlacedIndex> byPlace = SortedByPlace(g.vertices.size(), [&](size_t r) {
    return Key(g.vertices[r].x, g.vertices[r].y);
  });
  for (size_t a = 0; a < byPlace.size();) {
    size_t b = a + 1;
    while (b < byPlace.size() && byPlace[b].key == byPlace[a].key) ++b;
    for (size_t k = a; k < b; ++k) {
      const uint32_t r = byPlace[k].index;
      if (!mark[r]) continue;
      mark[r] = 0;
      for (size_t m = k + 1; m < b; ++m) {
        const uint32_t other = byPlace[m].index;
        const uint32_t mine = g.vertices[r].next[0], theirs = g.vertices[other].next[0];
        g.vertices[r].next.push_back(theirs);
        g.vertices[other].next.push_back(mine);
      }
    }
    a = b;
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

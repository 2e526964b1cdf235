// Piece numbers of the ground plane: each tile's plane is split into its parts in the sweep that
// cuts it to the tile, the parts are joined across the seams with a union-find, and only the
// labels of the asked points are kept.
#include <algorithm>
#include <unordered_map>

#include "connect/ground_plane.h"
#include "util/parallel.h"
#include "util/union_find.h"

namespace tf {

namespace {

using Vertex = Region::Vertex;

// A stretch of a part's outline lying on a seam, in lattice units times Region::kScale.
struct SeamRun {
  uint64_t seam;  // which seam: the tile on its left or above, and the direction
  uint8_t side;   // 0 from that tile, 1 from its neighbour
  int64_t lo, hi;
  uint32_t part;   // the outline: its number in the tile, later its union-find node
};

// One tile's parts, with the box of every outline for point lookups.
struct TileParts {
  struct Outline {
    Vertex lo, hi;
    uint32_t part;  // index into parts
    bool hole;
    const Region::Path* path;
  };
  std::vector<Region> parts;  // simple outlines with their holes; partOf groups them
  std::vector<uint32_t> partOf;
  std::vector<Outline> outlines;

  explicit TileParts(Region::SplitParts split) : parts(std::move(split.outlines)), partOf(std::move(split.part)) {
    for (size_t i = 0; i < parts.size(); ++i) {
      const std::vector<Region::Path>& paths = parts[i].Pieces().at(0).paths;
      for (size_t k = 0; k < paths.size(); ++k) {
        Vertex lo = paths[k].front(), hi = lo;
        for (const Vertex& v : paths[k]) {
          lo = {std::min(lo.X, v.X), std::min(lo.Y, v.Y)};
          hi = {std::max(hi.X, v.X), std::max(hi.Y, v.Y)};
        }
        outlines.push_back({lo, hi, uint32_t(i), k != 0, &paths[k]});
      }
    }
  }

  // The first part holding the point (its outer outline or edge, and not strictly inside a hole).
  int PartAt(IntPoint p) const {
    const int64_t s = Region::kScale, x = int64_t(p.x) * s, y = int64_t(p.y) * s;
    std::vector<uint32_t> inside, inHole;
    for (const Outline& o : outlines) {
      if (x < o.lo.X || x > o.hi.X || y < o.lo.Y || y > o.hi.Y) continue;
      int where = Region::Locate(*o.path, p);
      if (!o.hole && where != 0) inside.push_back(o.part);
      if (o.hole && where == 1) inHole.push_back(o.part);
    }
    int found = -1;
    for (uint32_t part : inside)
      if (std::find(inHole.begin(), inHole.end(), part) == inHole.end() && (found < 0 || int(part) < found))
        found = int(part);
    return found;
  }
};

// Collects the runs of every outline along the tile's inner edges (edges on the board's border
// join nothing); a run names its outline by its number in the tile.
void CollectRuns(const PlaneTiles& tiles, size_t tile, const TileParts& tp,
                 std::vector<SeamRun>& runs) {
  const size_t c = tile % tiles.Columns(), r = tile / tiles.Columns();
  const int64_t s = Region::kScale;
  // The tile's edges in the lattice: BoardRect's Top is its lower edge on the board.
  const IntRect e = tiles.LatticeRect(tile);
  // A seam is named by the tile on its left (2 * tile) or above it (2 * tile + 1); side 0 is the
  // run seen from that tile, side 1 from its neighbour.
  struct Side {
    bool vertical;
    int64_t at;
    bool inner;
    uint64_t seam;
    uint8_t side;
  };
  const Side sides[4] = {
      {true, int64_t(e.Left) * s, c > 0, c > 0 ? 2 * uint64_t(tiles.IndexOf(c - 1, r)) : 0, 1},
      {true, int64_t(e.Right) * s, c + 1 < tiles.Columns(), 2 * uint64_t(tile), 0},
      {false, int64_t(e.Bottom) * s, r > 0, r > 0 ? 2 * uint64_t(tiles.IndexOf(c, r - 1)) + 1 : 0, 1},
      {false, int64_t(e.Top) * s, r + 1 < tiles.Rows(), 2 * uint64_t(tile) + 1, 0},
  };
  for (size_t i = 0; i < tp.parts.size(); ++i)
    for (const Region::Path& path : tp.parts[i].Pieces()[0].paths)
      for (size_t k = 0, n = path.size(); k < n; ++k) {
        const Vertex& a = path[k];
        const Vertex& b = path[(k + 1) % n];
        for (const Side& side : sides) {
          if (!side.inner) continue;
          if (side.vertical && a.X == side.at && b.X == side.at)
            runs.push_back({side.seam, side.side, std::min(a.Y, b.Y), std::max(a.Y, b.Y), uint32_t(i)});
          else if (!side.vertical && a.Y == side.at && b.Y == side.at)
            runs.push_back({side.seam, side.side, std::min(a.X, b.X), std::max(a.X, b.X), uint32_t(i)});
        }
      }
}

// Joins the parts on both sides of every seam that share at least one board unit of it.
void JoinAcrossSeams(std::vector<SeamRun>& runs, UnionFind& uf) {
  std::sort(runs.begin(), runs.end(), [](const SeamRun& a, const SeamRun& b) {
    if (a.seam != b.seam) return a.seam < b.seam;
    if (a.side != b.side) return a.side < b.side;
    return a.lo < b.lo;
  });
  // Runs of one part that continue each other are one contact.
  std::vector<SeamRun> merged;
  for (const SeamRun& run : runs) {
    if (!merged.empty()) {
      SeamRun& last = merged.back();
      if (last.seam == run.seam && last.side == run.side && uf.Find(last.part) == uf.Find(run.part) &&
          run.lo <= last.hi) {
        last.hi = std::max(last.hi, run.hi);
        continue;
      }
    }
    merged.push_back(run);
  }
  const int64_t minContact = Region::kScale;  // one lattice unit
  for (size_t i = 0; i < merged.size();) {
    size_t mid = i;
    while (mid < merged.size() && merged[mid].seam == merged[i].seam && merged[mid].side == 0) ++mid;
    size_t end = mid;
    while (end < merged.size() && merged[end].seam == merged[i].seam) ++end;
    for (size_t a = i, b = mid; a < mid && b < end;) {
      const SeamRun& x = merged[a];
      const SeamRun& y = merged[b];
      if (std::min(x.hi, y.hi) - std::max(x.lo, y.lo) >= minContact) uf.Join(x.part, y.part);
      if (x.hi < y.hi)
        ++a;
      else
        ++b;
    }
    i = end;
  }
}

// What labelling needs of one tile once its geometry is gone: parts are numbered per outline
// (outlines of one part are joined later), runs and found points refer to those outline numbers.
struct TileLabels {
  std::vector<uint32_t> partOf;                   // per outline: its part in the tile
  std::vector<SeamRun> runs;                      // part = outline number in the tile
  std::vector<std::pair<uint32_t, int>> found;    // asked point, outline holding it
};

TileLabels LabelTile(const PlaneTiles& tiles, size_t t, std::span<const IntPoint> points,
                     std::span<const uint32_t> asked) {
  TileParts tp(tiles.SplitParts(t));
  TileLabels out;
  CollectRuns(tiles, t, tp, out.runs);
  for (uint32_t i : asked)
    if (int part = tp.PartAt(points[i]); part >= 0) out.found.push_back({i, part});
  out.partOf = std::move(tp.partOf);
  return out;
}

}  // namespace

std::vector<int> GroundPlanePieceNumbers(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer,
                                         std::span<const IntPoint> points, const GroundPlaneTiling& tiling) {
  PlaneTiles tiles(objects, sizeX, sizeY, layer, RegionContext{}, tiling);
  if (tiling.leaveOutUnneeded) tiles.LeaveOutWhatNoPointNeeds(points);
  // The points each tile has to place, in point order.
  std::vector<std::vector<uint32_t>> asked(tiles.Count());
  std::vector<size_t> at;
  for (size_t i = 0; i < points.size(); ++i) {
    tiles.TilesAt(points[i], at);
    for (size_t t : at) asked[t].push_back(uint32_t(i));
  }
  std::vector<TileLabels> labels(tiles.Count());
  ParallelFor(tiles.Count(), [&](size_t t) {
    labels[t] = LabelTile(tiles, t, points, asked[t]);
    std::vector<uint32_t>().swap(asked[t]);
  });
  // Joined in tile order, so the numbers never depend on which thread finished first.
  UnionFind uf;
  std::vector<int64_t> partOf(points.size(), -1);
  std::vector<SeamRun> runs;
  for (TileLabels& tile : labels) {
    const uint32_t first = uint32_t(uf.Size());
    for (size_t i = 0; i < tile.partOf.size(); ++i) uf.Add();
    // Outlines of one part are one part before any seam is looked at.
    std::vector<int64_t> head(tile.partOf.size(), -1);
    for (size_t i = 0; i < tile.partOf.size(); ++i) {
      int64_t& h = head[tile.partOf[i]];
      if (h < 0)
        h = int64_t(i);
      else
        uf.Join(first + uint32_t(h), first + uint32_t(i));
    }
    for (SeamRun run : tile.runs) {
      run.part += first;
      runs.push_back(run);
    }
    for (auto [i, outline] : tile.found)
      if (partOf[i] < 0) partOf[i] = int64_t(first) + outline;
    tile = {};
  }
  JoinAcrossSeams(runs, uf);
  std::vector<int> numbers(points.size(), -1);
  std::unordered_map<uint32_t, int> numberOf;
  for (size_t i = 0; i < points.size(); ++i) {
    if (partOf[i] < 0) continue;
    uint32_t root = uf.Find(uint32_t(partOf[i]));
    numbers[i] = numberOf.emplace(root, int(numberOf.size())).first->second;
  }
  return numbers;
}

}  // namespace tf

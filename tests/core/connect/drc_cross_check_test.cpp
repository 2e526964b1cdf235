// The copper distance check against an independent computation on random boards: nets from a
// plain union of touching copper, distances from Clipper offsets of the exact areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <polyclipping/clipper.hpp>
#include <random>
#include <set>
#include <utility>

#include "connect/drc.h"
#include "connect_fixtures.h"
#include "model/object_region.h"

namespace tf {
namespace {

// Clipper works on integer coordinates, so every board coordinate is multiplied by the Region
// scale before rounding; one unit of distance becomes kScale Clipper units, and areas grow by
// kScale squared.
constexpr double kScale = Region::kScale;

// Each outline of the region becomes one Clipper path, with every vertex scaled and then rounded
// to the nearest integer by llround.
ClipperLib::Paths ToPaths(const Region& r) {
  ClipperLib::Paths out;
  for (const auto& outline : r.Outlines()) {
    ClipperLib::Path p;
    for (const DPoint& q : outline)
      p.push_back({ClipperLib::cInt(std::llround(q.x * kScale)), ClipperLib::cInt(std::llround(q.y * kScale))});
    out.push_back(p);
  }
  return out;
}

// Whether a's area grown by `delta` on every side overlaps b's area with positive area, i.e. the
// two are closer than delta.
bool CloserThan(const ClipperLib::Paths& a, const ClipperLib::Paths& b, double delta) {
  // Round joins are flattened to within 0.02 units of the true arc, so the grown outline only
  // approximates an exact offset, and the test below leaves a band around D.
  ClipperLib::ClipperOffset offset(2, 0.02 * kScale);
  offset.AddPaths(a, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths grown;
  offset.Execute(grown, delta * kScale);
  ClipperLib::Clipper c;
  c.AddPaths(grown, ClipperLib::ptSubject, true);
  c.AddPaths(b, ClipperLib::ptClip, true);
  ClipperLib::Paths both;
  c.Execute(ClipperLib::ctIntersection, both, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  double area = 0;
  for (const auto& p : both) area += std::fabs(ClipperLib::Area(p));
  // Shapes exactly delta apart meet only along an edge or at a point, with zero area, so only an
  // overlap above 0.05 square units counts as closer.
  return area > 0.05 * kScale * kScale;
}

// Union-find over object indices: Find compresses the path as it returns, and Join hangs a's root
// under b's root.
struct Nets {
  std::vector<size_t> parent;
  explicit Nets(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  size_t Find(size_t i) { return parent[i] == i ? i : parent[i] = Find(parent[i]); }
  void Join(size_t a, size_t b) { parent[Find(a)] = Find(b); }
};

// Builds 45 tracks of two or three points on C1 or C2, widths 10 to 80, then 20 round or octagonal
// pads of outer size 40 to 100 with drill 20, about one in three of them a via; the same seed
// gives the same board with the same standard library.
ObjectList RandomBoard(uint32_t seed) {
  std::mt19937 rng(seed);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ObjectList list;
  const uint8_t layers[] = {kC1, kC2};
  for (int i = 0; i < 45; ++i) {
    std::vector<TFloatPoint> pts;
    int x = uni(200, 3800), y = -uni(200, 3800);
    pts.push_back({float(x), float(y)});
    for (int k = uni(1, 2); k > 0; --k) {
      // Later points are kept within 100..3900 in x and -3900..-100 in y, so steps of up to 600
      // cannot walk a track far outside the area the first point was drawn from.
      x = std::clamp(x + uni(-600, 600), 100, 3900);  // the check covers the board only
      y = std::clamp(y + uni(-600, 600), -3900, -100);
      pts.push_back({float(x), float(y)});
    }
    test::AddTrack(list, layers[uni(0, 1)], pts, uni(10, 80));
  }
  for (int i = 0; i < 20; ++i) {
    auto pad = NewPad({float(uni(200, 3800)), float(-uni(200, 3800))}, layers[uni(0, 1)],
                      uint8_t(uni(0, 1) ? kShapeRound : kShapeOctagon), float(uni(40, 100)), 20);
    pad->Via = uint8_t(uni(0, 2) == 0);
    list.push_back(std::move(pad));
  }
  return list;
}

TEST(DrcCrossCheck, DistanceFindingsMatchExactDistances) {
  constexpr int32_t kD = 30;
  constexpr double kBand = 4;  // curves are flattened; pairs this close to D may go either way
  DrcLimits limits;
  // Every switch but Kupfer is cleared, so each finding must be a copper distance, which the loop
  // below asserts.
  limits.Bohrungen = limits.BohrMin = limits.BohrMax = limits.TrackMin = limits.RingMin = limits.BestMin = false;
  limits.SilkOnPad = limits.HoleOnSMD = limits.PadOhneLS = limits.LSFremd = false;
  limits.WKupfer = kD;
  size_t checkedClose = 0, checkedFindings = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    ObjectList list = RandomBoard(seed);
    const size_t n = list.size();
    RegionContext ctx;
    std::vector<Region> regions;
    std::vector<ClipperLib::Paths> paths;
    for (const auto& o : list) {
      regions.push_back(ObjectRegion(*o, ctx));
      paths.push_back(ToPaths(regions.back()));
    }
    Nets nets(n);
    // The reference nets: any two objects that share a layer and whose exact areas intersect are
    // joined, and the union-find makes this transitive.
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        if (SharesLayer(*list[i], *list[j]) && regions[i].Intersects(regions[j])) nets.Join(i, j);

    BoardSettings b = test::Board();
    DrcResult r = RunDrc(list, b, limits, DrcCompleteArea(b));
    std::set<std::pair<size_t, size_t>> found;
    for (const DrcFinding& f : r.findings) {
      ASSERT_EQ(f.kind, kDrcDistance);
      ASSERT_GE(f.other, 0);
      size_t i = size_t(f.object), j = size_t(f.other);
      // Pairs are stored in the order reported; the sweep below looks them up with i < j, so a
      // finding must name the lower index as object to be matched.
      EXPECT_TRUE(found.insert({i, j}).second) << "pair reported twice";
      EXPECT_NE(nets.Find(i), nets.Find(j)) << "seed " << seed << ": same net " << i << "," << j;
      EXPECT_TRUE(SharesLayer(*list[i], *list[j]));
      EXPECT_TRUE(CloserThan(paths[i], paths[j], kD + kBand)) << "seed " << seed << ": " << i << "," << j;
      ++checkedFindings;
    }
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        if (!SharesLayer(*list[i], *list[j]) || nets.Find(i) == nets.Find(j)) continue;
        // Pairs within kBand of D are checked in neither direction; only pairs clearly closer than
        // D must have been found.
        if (!CloserThan(paths[i], paths[j], kD - kBand)) continue;
        ++checkedClose;
        EXPECT_TRUE(found.count({i, j})) << "seed " << seed << ": missed " << i << "," << j;
      }
  }
  // The boards must exercise the check at all.
  EXPECT_GT(checkedClose, 10u);
  EXPECT_GT(checkedFindings, 10u);
}

}  // namespace
}  // namespace tf

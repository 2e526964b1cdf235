#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "output/drill_order.h"

namespace tf {
namespace {

// The rule written out plainly: a full scan per place, strictly nearer replaces.
std::vector<const TObjekt*> PlainOrder(std::vector<const TObjekt*> pads, TFloatPoint start) {
  auto nearestFrom = [&](size_t first, TFloatPoint from) {
    size_t best = first;
    for (size_t k = first + 1; k < pads.size(); ++k)
      if (PointDistance(pads[k]->Pos, from) < PointDistance(pads[best]->Pos, from)) best = k;
    return best;
  };
  std::swap(pads[0], pads[nearestFrom(0, start)]);
  for (size_t i = 0; i + 1 < pads.size(); ++i) std::swap(pads[i + 1], pads[nearestFrom(i + 1, pads[i]->Pos)]);
  return pads;
}

TEST(DrillOrder, MatchesTheFullScanOnSpreadsWithTies) {
  struct Spread {
    const char* name;
    int count;
    float lattice;  // positions rounded to this step: many equal distances
    float width, height;
  };
  const Spread spreads[] = {
      {"even", 3000, 1, 20000, 15000},   {"lattice", 2000, 100, 5000, 5000}, {"line", 1500, 10, 30000, 0},
      {"clustered", 800, 50, 300, 200},  {"one spot", 40, 1, 0, 0},          {"two", 2, 1, 100, 100},
      {"far strip", 1000, 1, 100000, 3},
  };
  for (const Spread& s : spreads) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> ux(0, s.width), uy(0, s.height);
    ObjectList objects;
    std::vector<const TObjekt*> pads;
    for (int i = 0; i < s.count; ++i) {
      const float x = std::round(ux(rng) / s.lattice) * s.lattice + 500;
      const float y = -std::round(uy(rng) / s.lattice) * s.lattice - 200;
      objects.push_back(NewPad({x, y}, kC1, kShapeRound, 50, 20));
      pads.push_back(objects.back().get());
    }
    // From the lower-left corner (outside the holes' span) and from inside it.
    for (TFloatPoint start : {TFloatPoint{0, -20000}, TFloatPoint{s.width / 2 + 500, -s.height / 2 - 200}}) {
      std::vector<const TObjekt*> fast = pads;
      NearestNeighbourOrder(fast, start);
      EXPECT_EQ(fast, PlainOrder(pads, start)) << s.name;
    }
  }
}

// Pads with damaged positions (NaN, infinite) are still ordered, after the ones with a distance.
TEST(DrillOrder, DamagedPositionsStillGetAPlace) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<std::unique_ptr<TObjekt>> owned;
  std::vector<const TObjekt*> pads;
  for (TFloatPoint p : std::vector<TFloatPoint>{{nan, 0}, {100, 0}, {inf, -inf}, {0, 0}}) {
    owned.push_back(NewPad(p, kC1, kShapeRound, 50, 20));
    pads.push_back(owned.back().get());
  }
  NearestNeighbourOrder(pads, {0, 0});
  ASSERT_EQ(pads.size(), 4u);
  EXPECT_EQ(pads[0], owned[3].get());
  EXPECT_EQ(pads[1], owned[1].get());
  std::vector<const TObjekt*> sorted(pads), all;
  for (const auto& o : owned) all.push_back(o.get());
  std::sort(sorted.begin(), sorted.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(sorted, all);  // every pad once
}

}  // namespace
}  // namespace tf

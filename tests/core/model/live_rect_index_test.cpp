#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "model/live_rect_index.h"
#include "util/work_meter.h"

namespace tf {
namespace {

bool Meet(IntRect a, IntRect b) {
  NormalizeRect(a);
  NormalizeRect(b);
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// Against a plain scan, while entries are switched off and on at random; piles on one spot and
// boxes at the coordinate limits included.
TEST(LiveRectIndex, FindsTheLiveEntriesAPlainScanFinds) {
  std::mt19937 rng(7);
  auto coord = [&](int lim) { return int32_t(std::uniform_int_distribution<int>(-lim, lim)(rng)); };
  std::vector<std::pair<IntRect, uint32_t>> entries;
  for (uint32_t id = 0; id < 700; ++id) {
    IntRect r;
    if (id % 7 == 0) r = {5, 5, 9, 9};  // a pile
    else if (id % 11 == 0) r = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    else r = {coord(1000), coord(1000), coord(1000), coord(1000)};
    entries.push_back({r, id * 2});  // ids with gaps
  }
  LiveRectIndex index(entries, 1400);
  std::vector<bool> live(1400, true);
  for (int round = 0; round < 300; ++round) {
    const uint32_t id = uint32_t(std::uniform_int_distribution<int>(0, 699)(rng)) * 2;
    live[id] = !live[id];
    live[id] ? index.SwitchOn(id) : index.SwitchOff(id);
    const IntRect q{coord(1100), coord(1100), coord(1100), coord(1100)};
    std::vector<uint32_t> found, expected;
    index.ForEachLive(q, [&](uint32_t i) {
      found.push_back(i);
      return true;
    });
    for (const auto& [r, i] : entries)
      if (live[i] && Meet(r, q)) expected.push_back(i);
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found, expected) << "round " << round;
  }
  EXPECT_FALSE(index.Contains(1));
  EXPECT_FALSE(index.Live(1));
}

// Once a pile is switched off, asking about it costs a step, not a visit per entry.
TEST(LiveRectIndex, SwitchedOffPileCostsNothing) {
  std::vector<std::pair<IntRect, uint32_t>> pile;
  for (uint32_t id = 0; id < 5000; ++id) pile.push_back({IntRect{0, 0, 10, 10}, id});
  LiveRectIndex index(pile, pile.size());
  for (uint32_t id = 0; id < 5000; ++id) index.SwitchOff(id);
  work::steps = 0;
  bool any = false;
  index.ForEachLive({0, 0, 10, 10}, [&](uint32_t) { return any = true; });
  EXPECT_FALSE(any);
  EXPECT_EQ(work::steps, 1u);
  // A visit that stops at the first entry stops the search.
  index.SwitchOn(4321);
  index.SwitchOn(17);
  size_t visits = 0;
  index.ForEachLive({0, 0, 10, 10}, [&](uint32_t) {
    ++visits;
    return false;
  });
  EXPECT_EQ(visits, 1u);
}

}  // namespace
}  // namespace tf

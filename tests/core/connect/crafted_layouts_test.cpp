// Piles of objects on one spot, spiky zones and rings wider than their radius keep the continuity
// walk and the design rule check near n log n: the steps of their searches (util/work_meter.h)
// grow about as the layouts do, not as their square. No clocks: steps are the same on every machine.
#include <gtest/gtest.h>

#include "connect/continuity.h"
#include "connect/drc.h"
#include "crafted/crafted_layouts.h"
#include "util/parallel.h"
#include "util/work_meter.h"

namespace tf {
namespace {

using crafted::Crafted;

struct Family {
  Crafted kind;
  size_t n;  // the small size; the large one is four times as big
  const char* name;
};

// Four times the layout may take at most eight times the steps: n log n gives about five times,
// a quadratic search sixteen.
constexpr uint64_t kGrowth = 8;

struct Walked {
  uint64_t steps = 0;
  size_t reached = 0;
};

Walked Walk(Crafted kind, size_t n) {
  TProjekt p = crafted::CraftedProject(kind, n);
  work::steps = 0;
  Walked w;
  w.reached = MarkConnected(p.boards[0].rec.Objects, p.working, 0);
  w.steps = work::steps;
  return w;
}

class CraftedNet : public ::testing::TestWithParam<Family> {};

TEST_P(CraftedNet, WalkStepsGrowNearlyLinearly) {
  const Family f = GetParam();
  const Walked small = Walk(f.kind, f.n), large = Walk(f.kind, 4 * f.n);
  EXPECT_GT(small.steps, 0u);
  EXPECT_LE(large.steps, kGrowth * small.steps) << small.steps << " -> " << large.steps;
  if (f.kind != Crafted::StarZone) EXPECT_EQ(large.reached, 4 * f.n);  // all one pile
  else EXPECT_EQ(large.reached, 1u);  // the pads stand clear of the star's tips
}

INSTANTIATE_TEST_SUITE_P(Families, CraftedNet,
                         ::testing::Values(Family{Crafted::PadsAtSpot, 400, "PadsAtSpot"},
                                           Family{Crafted::TracksAtSpot, 400, "TracksAtSpot"},
                                           Family{Crafted::OverlappingPads, 300, "OverlappingPads"},
                                           Family{Crafted::StarZone, 400, "StarZone"},
                                           Family{Crafted::WideRings, 6, "WideRings"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Checked {
  uint64_t steps = 0;
  DrcResult result;
};

Checked Check(Crafted kind, size_t n, const DrcLimits& limits = {}) {
  TProjekt p = crafted::CraftedProject(kind, n);
  work::steps = 0;
  Checked c;
  c.result = RunDrc(p.boards[0].rec.Objects, p.working, limits, DrcCompleteArea(p.working));
  c.steps = work::steps;
  return c;
}

class CraftedDrc : public ::testing::TestWithParam<Family> {};

TEST_P(CraftedDrc, CheckStepsGrowNearlyLinearly) {
  SetWorkerThreads(1);  // steps are counted per thread
  const Family f = GetParam();
  DrcLimits limits;
  limits.Bohrungen = false;  // piled drills are all findings (below); here the other checks run through
  const Checked small = Check(f.kind, f.n, limits), large = Check(f.kind, 4 * f.n, limits);
  EXPECT_TRUE(large.result.stopped.empty()) << large.result.stopped.id;
  EXPECT_LE(large.steps, kGrowth * std::max<uint64_t>(small.steps, 1)) << small.steps << " -> " << large.steps;
  EXPECT_LE(large.result.findings.size(), kDrcFindingLimit);
  SetWorkerThreads(0);
}

INSTANTIATE_TEST_SUITE_P(Families, CraftedDrc,
                         ::testing::Values(Family{Crafted::PadsAtSpot, 400, "PadsAtSpot"},
                                           Family{Crafted::TracksAtSpot, 400, "TracksAtSpot"},
                                           Family{Crafted::OverlappingPads, 300, "OverlappingPads"},
                                           Family{Crafted::StarZone, 400, "StarZone"},
                                           Family{Crafted::WideRings, 6, "WideRings"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Piled drills are all too close to each other: the findings would grow as the square of the
// pile, so the check stops at its limit and says so, keeping what it found.
TEST(CraftedDrc, PiledDrillsStopAtTheFindingLimit) {
  for (Crafted kind : {Crafted::PadsAtSpot, Crafted::OverlappingPads}) {
    const Checked c = Check(kind, 1000);
    EXPECT_EQ(c.result.findings.size(), kDrcFindingLimit);
    EXPECT_EQ(c.result.stopped.id, "Drc.TooManyFindings");
    EXPECT_TRUE(c.result.aborted);
  }
}

}  // namespace
}  // namespace tf

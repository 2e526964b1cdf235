// Isolation milling and the Gerber writer on hostile layouts: piles and rings stay near n log n
// (counted in steps, util/work_meter.h), and what cannot be made within the limits is refused up
// front with a message naming the cause.
#include <gtest/gtest.h>

#include "crafted/crafted_layouts.h"
#include "model/hatch.h"
#include "output/gerber_export.h"
#include "output/milling_contours.h"
#include "util/job_limit.h"
#include "util/work_meter.h"

namespace tf {
namespace {

using crafted::Crafted;

struct Milled {
  uint64_t steps = 0;
  size_t contours = 0;
};

Milled Mill(Crafted kind, size_t n) {
  TProjekt p = crafted::CraftedProject(kind, n);
  MillingOptions opt;
  opt.millingWidth = 20;
  work::steps = 0;
  Milled m;
  m.contours = ComputeContours(p.boards[0].rec.Objects, opt).contours.size();
  m.steps = work::steps;
  return m;
}

struct Family {
  Crafted kind;
  size_t n;  // the small size; the large one is four times as big
  size_t contours;  // of the large one
  const char* name;
};

class CraftedMilling : public ::testing::TestWithParam<Family> {};

// Four times the layout may take at most eight times the steps (n log n gives about five).
TEST_P(CraftedMilling, StepsGrowNearlyLinearly) {
  const Family f = GetParam();
  const Milled small = Mill(f.kind, f.n), large = Mill(f.kind, 4 * f.n);
  EXPECT_GT(small.steps, 0u);
  EXPECT_LE(large.steps, 8 * small.steps) << small.steps << " -> " << large.steps;
  EXPECT_EQ(large.contours, f.contours);
}

// Two equal polygons already give no contour (the walk meets its own start on the twin); more
// copies change nothing and cost nothing.
INSTANTIATE_TEST_SUITE_P(Families, CraftedMilling,
                         ::testing::Values(Family{Crafted::PadsAtSpot, 400, 0, "PadsAtSpot"},
                                           Family{Crafted::TracksAtSpot, 400, 0, "TracksAtSpot"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The star's edges crowd its centre: their crossings grow as the square of their count, so it
// ends within a bounded number of steps (or is refused) rather than near-linearly.
TEST(CraftedMilling, StarEndsWithinBoundedSteps) {
  work::steps = 0;
  try {
    Mill(Crafted::StarZone, 2000);
  } catch (const JobLimitExceeded& e) {
    EXPECT_EQ(e.message.id, "Milling.TooManyCrossings");
  }
  EXPECT_LT(work::steps, 50000000u);
}

// A track folded over itself thousands of times crosses itself millions of times: refused before
// the graph takes gigabytes, after a bounded number of steps.
TEST(CraftedMilling, FoldedTrackIsRefused) {
  try {
    Mill(Crafted::ZigzagTrack, 40000);
    FAIL() << "the folded track was milled";
  } catch (const JobLimitExceeded& e) {
    EXPECT_EQ(e.message.id, "Milling.TooManyCrossings");
  }
  EXPECT_LT(work::steps, 200000000u);
}

// A ring at the coordinate limit is flattened there into a sliver without an inside: dropped
// after a bounded search for a probe point instead of a quadratic one.
TEST(CraftedMilling, RingAtTheLimitEndsQuickly) {
  const Milled m = Mill(Crafted::RingAtLimit, 1);
  EXPECT_LT(m.steps, 50000000u);
}

TEST(GerberHatchBudget, NamesTheZoneThatWouldWriteTooMuch) {
  TProjekt p = crafted::CraftedProject(Crafted::HatchedZoneAtLimit, 3);
  ObjectList& objects = p.boards[0].rec.Objects;
  std::optional<Message> m = GerberHatchBudget(objects, GerberLayer::K1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->id, "Output.HatchTooLarge");
  EXPECT_EQ(m->args[0], "0");
  EXPECT_EQ(m->args[1], "C1");
  EXPECT_EQ(m->args[3], "64 MB");
  EXPECT_EQ(Tr(*m, kLangEn), "zone 0 on C1 would write " + m->args[2] + " of hatch lines; the limit is 64 MB");
  EXPECT_FALSE(GerberHatchBudget(objects, GerberLayer::K2));  // nothing hatched on C2

  // Each zone alone fits, together they do not.
  for (auto& z : objects)
    for (TFloatPoint& q : z->Points) q = {q.x / 3, q.y / 3};
  m = GerberHatchBudget(objects, GerberLayer::K1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->id, "Output.HatchesTooLarge");
  objects.resize(1);
  EXPECT_FALSE(GerberHatchBudget(objects, GerberLayer::K1));
}

}  // namespace
}  // namespace tf

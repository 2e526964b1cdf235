// The solder-mask tool toggles the mask opening of what lies on C1 or C2, with one undo step.
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace tf::test {
namespace {

// One row of the table: the pad's layer, whether its Via flag is set, and whether the tool is
// expected to highlight it on hover, clear its mask on click and record one undo step.
struct MaskCase {
  uint8_t layer;
  bool via;
  bool reacts;
};

class SolderMaskTool : public ::testing::TestWithParam<MaskCase> {};

TEST_P(SolderMaskTool, AClickTogglesTheMaskOfObjectsOnTheOuterCopper) {
  ToolBench b;
  auto pad = NewPad({1000, -1000}, GetParam().layer, kShapeRound, 80, 30);
  pad->Via = GetParam().via ? 1 : 0;
  pad->SolderMask = 1;
  b.Objects().push_back(std::move(pad));
  auto t = MakeTool(kToolSolderMask);
  b.MoveTo(*t, 1000, -1000);
  // The hover alone must already put the pad into the tool's figure when the tool reacts, before
  // any click.
  EXPECT_EQ(t->Figure().objects.size(), GetParam().reacts ? 1u : 0u) << "the hover highlight";
  b.Click(*t, 1000, -1000);
  EXPECT_EQ(b.Objects()[0]->SolderMask == 0, GetParam().reacts);
  EXPECT_EQ(b.UndoSteps(), GetParam().reacts ? 1u : 0u);
}

// A pad on kI1 reacts only with Via set, and one on kS1 does not react at all.
INSTANTIATE_TEST_SUITE_P(Layers, SolderMaskTool,
                         ::testing::Values(MaskCase{kC1, false, true}, MaskCase{kC2, false, true},
                                           MaskCase{kI1, false, false}, MaskCase{kI1, true, true},
                                           MaskCase{kS1, false, false}));

}  // namespace
}  // namespace tf::test

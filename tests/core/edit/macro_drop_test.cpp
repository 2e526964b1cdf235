// Where a dragged macro lands: its anchor on the grid point under the mouse, pushed back onto the
// board when part of it would hang over an edge.
#include <gtest/gtest.h>

#include "edit/macro_drop.h"
#include "model/geometry.h"

namespace tf::test {
namespace {

struct DropCase {
  TFloatPoint mouse;
  IntPoint landed;
};

class MacroDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(MacroDrop, LandsOnTheGridAndStaysOnTheBoard) {
  BoardSettings board;
  board.SizeX = 10000;
  board.SizeY = 8000;
  board.GridStep = 100;
  // A pad at the anchor and one 1000 units to its right; both of radius 80.
  ObjectList macro;
  macro.push_back(NewPad({0, 0}, kC1, kShapeRound, 80, 30));
  macro.push_back(NewPad({1000, 0}, kC1, kShapeRound, 80, 30));
  EXPECT_EQ(MacroDropPoint(macro, GetParam().mouse, board, false), GetParam().landed);
}

INSTANTIATE_TEST_SUITE_P(Points, MacroDrop,
                         ::testing::Values(DropCase{{3000, -2000}, {3000, -2000}},  // inside: unchanged
                                           DropCase{{9500, -2000}, {8900, -2000}},  // right edge: whole grid steps back in
                                           DropCase{{0, -2000}, {100, -2000}},      // left edge
                                           DropCase{{3000, 0}, {3000, -100}}));     // top edge

}  // namespace
}  // namespace tf::test

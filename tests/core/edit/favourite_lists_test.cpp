/*
 * Tests the favourites lists for track widths, through-hole pads and SMD pads. The tests cover
 * adding and removing values, the menu state for the panel's current value, converting between
 * panel sizes and list values, and the menu captions. A pad or SMD value packs two sizes into one
 * integer as the first times 10000 plus the second, so 180 and 80 become 1800080. Sorting these
 * integers therefore orders by the first size and then by the second. Only track widths match a
 * listed value with a tolerance, and only when shown in mil.
 */
#include "edit/favourite_lists.h"

#include <gtest/gtest.h>

using namespace tf;

// Adding a value that is already listed returns false and leaves the list unchanged. Adding
// 1800060 places it before 1800080 because the second size is smaller.
TEST(FavouriteLists, AddKeepsOneOfEachSortedByFirstThenSecondNumber) {
  std::vector<int32_t> pads = {1600080, 2000100};
  const ToolSizes s{0, 180, 80, 0, 0};
  EXPECT_TRUE(AddFavourite(pads, FavouriteKind::Pad, FavouriteValue(FavouriteKind::Pad, s), false));
  EXPECT_FALSE(AddFavourite(pads, FavouriteKind::Pad, FavouriteValue(FavouriteKind::Pad, s), false));
  EXPECT_TRUE(AddFavourite(pads, FavouriteKind::Pad, 1800060, false));
  EXPECT_EQ(pads, (std::vector<int32_t>{1600080, 1800060, 1800080, 2000100}));

  // Adding to an unsorted list leaves the whole list sorted, not only the new value in place.
  std::vector<int32_t> widths = {80, 25};  // as a hand-edited file may hold them
  EXPECT_TRUE(AddFavourite(widths, FavouriteKind::TrackWidth, 40, false));
  EXPECT_EQ(widths, (std::vector<int32_t>{25, 40, 80}));
}

TEST(FavouriteLists, RemoveTakesTheCheckedItem) {
  std::vector<int32_t> widths = {25, 40, 80};
  // Without mil the tolerance does not apply, so 41 matches nothing and the list is unchanged.
  EXPECT_FALSE(RemoveFavourite(widths, FavouriteKind::TrackWidth, 41, false));
  EXPECT_TRUE(RemoveFavourite(widths, FavouriteKind::TrackWidth, 41, true)) << "in mil 41 checks 40";
  EXPECT_EQ(widths, (std::vector<int32_t>{25, 80}));
}

// Add is enabled exactly when no item is checked and Remove exactly when one is. The separator
// shows whenever the list is non-empty. In mil, 41 checks 40 but 42 does not, so the tolerance is
// one unit.
TEST(FavouriteLists, CheckedItemAndMenuEnabling) {
  const std::vector<int32_t> widths = {25, 40, 80};
  struct Case {
    FavouriteKind kind;
    std::vector<int32_t> list;
    int32_t current;
    bool mil;
    int checked;
  };
  const Case cases[] = {
      {FavouriteKind::TrackWidth, widths, 40, false, 1},
      {FavouriteKind::TrackWidth, widths, 41, false, -1},
      {FavouriteKind::TrackWidth, widths, 41, true, 1},
      {FavouriteKind::TrackWidth, widths, 42, true, -1},
      {FavouriteKind::Pad, {1800080}, 1800081, true, -1},  // only track widths get the tolerance
      {FavouriteKind::Smd, {900180, 1500100}, 1500100, false, 1},
      {FavouriteKind::Smd, {}, 1500100, false, -1},
  };
  for (const Case& c : cases) {
    const FavouriteMenuState m = FavouriteMenu(c.list, c.kind, c.current, c.mil);
    EXPECT_EQ(m.checked, c.checked) << c.current;
    EXPECT_EQ(m.addEnabled, c.checked < 0) << c.current;
    EXPECT_EQ(m.removeEnabled, c.checked >= 0) << c.current;
    EXPECT_EQ(m.separatorVisible, !c.list.empty()) << c.current;
  }
}

TEST(FavouriteLists, ValuesOfThePanelAndBack) {
  // The fields are track width, pad outer size, pad drill, SMD width and SMD height. The pad value
  // packs the second and third fields, and the SMD value packs the fourth and fifth.
  const ToolSizes s{25, 180, 80, 150, 60};
  EXPECT_EQ(FavouriteValue(FavouriteKind::TrackWidth, s), 25);
  EXPECT_EQ(FavouriteValue(FavouriteKind::Pad, s), 1800080);
  EXPECT_EQ(FavouriteValue(FavouriteKind::Smd, s), 1500060);
  EXPECT_EQ(ApplyFavourite(FavouriteKind::Pad, 2400120, s), (ToolSizes{25, 240, 120, 150, 60}));
  // Applying a favourite unpacks it into the matching two fields only: 500040 gives 50 and 40. The
  // other fields are kept.
  EXPECT_EQ(ApplyFavourite(FavouriteKind::Smd, 500040, s), (ToolSizes{25, 180, 80, 50, 40}));
  EXPECT_EQ(ApplyFavourite(FavouriteKind::TrackWidth, 100, s), (ToolSizes{100, 180, 80, 150, 60}));
}

// Values are hundredths of a millimetre, so 80 shows as 0.80 mm. In mil, 80 becomes 31.496 and
// rounds to 31, and SMD 60 becomes 23.6 and rounds to 24. Captions are space-padded to fixed
// widths.
TEST(FavouriteLists, CaptionsInMillimetresAndMil) {
  struct Case {
    FavouriteKind kind;
    int32_t value;
    bool mil;
    const char* caption;
  };
  const Case cases[] = {
      {FavouriteKind::TrackWidth, 80, false, "  0.80 mm"},
      {FavouriteKind::TrackWidth, 1250, false, "12.50 mm"},
      {FavouriteKind::TrackWidth, 80, true, "            31 mil"},  // 31.496 mil
      {FavouriteKind::TrackWidth, 2540, true, "        1000 mil"},
      {FavouriteKind::Pad, 1800080, false, "  1.80 x 0.80   mm"},
      {FavouriteKind::Pad, 12001050, false, "12.00 x 10.50 mm"},
      {FavouriteKind::Smd, 1270060, true, "      50 x       24 mil"},
  };
  for (const Case& c : cases) EXPECT_EQ(FavouriteCaption(c.kind, c.value, c.mil), c.caption) << c.value;
}

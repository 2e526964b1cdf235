/*
 * Converts grid steps to and from integer tags and builds the captions for the grid buttons and
 * menu entries in millimetres or mils. A tag above 10000 holds the step in ten-thousandths, and a
 * smaller tag holds the step itself. `TagMatchesStep` rounds by the same rule, so a step found in
 * a menu can be matched to its tag again. `UserGridValues` keeps the user's own tags sorted and
 * without duplicates, and it leaves out any tag already in the fixed table.
 */
#include "view/grid_menu.h"

#include <algorithm>

#include "util/rounding.h"
#include "view/number_format.h"

namespace tf {

const FixedGridItem kFixedGridItems[7] = {
    {"N0079375mm132RM1", 79375, "0.079375 mm (1/32 RM)", "3.125 mil (1/320 \")"},
    {"N015875mm116RM1", 158750, "  0.15875 mm (1/16 RM)", "  6.25 mil (1/160 \")"},
    {"N03175mm18RM1", 317500, "    0.3175 mm (1/8 RM)", "  12.5 mil (1/80 \")"},
    {"N0635mm1401", 635000, "      0.635 mm (1/4 RM)", "      25 mil (1/40 \")"},
    {"r127", 1270000, "        1.27 mm (1/2 RM)", "      50 mil (1/20 \")"},
    {"R254", 2540000, "        2.54 mm (RM)", "    100 mil (1/10 \")"},
    {"R635", 5080000, "        5.08 mm (2 RM)", "    200 mil (2/20 \")"},
};

double GridStepFromTag(int32_t tag) { return tag > 10000 ? tag / 10000.0 : double(tag); }

bool TagMatchesStep(int32_t tag, double step) {
  // Tag 79375 matches step 7.9375, because RoundI(7.9375 × 10000) = 79375.
  return tag <= 10000 ? tag == RoundI(step) : tag == RoundI(step * 10000);
}

std::string GridButtonCaption(double step, bool mil) {
  // `step` is in hundredths of a millimetre here: rounded to three decimals, then divided by 100.
  if (!mil) return PadLeft(FormatGeneral(RoundEven(step * 1000) / 1000 / 100, 8, 3) + " mm", 9);
  std::string v;
  // `step * 393.7` is the width in thousandths of a mil, so the three fractional widths get exact
  // captions. For example, step 31.75 gives 12499.975, which rounds to 12500, shown as "12.5".
  switch (RoundI(step * 393.7)) {
    case 12500: v = "12.5"; break;
    case 6250: v = "6.25"; break;
    case 3125: v = "3.125"; break;
    default: v = FormatFixed(step * 39.37 / 100, 6, 1); break;
  }
  return PadLeft(v + " mil", 11);
}

std::string FixedGridCaption(const FixedGridItem& item, bool mil) { return mil ? item.milCaption : item.mmCaption; }

std::string UserGridCaption(int32_t tag, bool mil) {
  // Tag 2540000 gives RoundEven(2540.0) / 1000 = 2.54 mm; a tag of 10000 or less is read as
  // hundredths of a millimetre.
  const double mm = tag <= 10000 ? tag / 100.0 : RoundEven(tag / 1000.0) / 1000;
  std::string s = mil ? FormatFixed(mm * 39.37, 15, 1) + " mil" : FormatFixed(mm, 6, 3) + " mm";
  // The leading blanks shrink by two for each character of the number, down to none.
  const int blanks = (mil ? 18 : 22) - 2 * int(s.size());
  return std::string(size_t(std::max(0, blanks)), ' ') + s;
}

std::string UnitButtonCaption(bool mil) { return mil ? "mil" : "mm"; }

UserGridValues::AddResult UserGridValues::Add(double valueMm) {
  // Millionths of a millimetre, the same scale as the fixed table: 0.635 mm gives 635000.
  const int32_t tag = RoundI(valueMm * 1000000);
  for (const FixedGridItem& f : kFixedGridItems)
    if (f.tag == tag) return {tag, false};
  auto it = std::lower_bound(tags.begin(), tags.end(), tag);
  // `tags` stays sorted, so a binary search finds a duplicate or the insertion point.
  if (it != tags.end() && *it == tag) return {tag, false};
  tags.insert(it, tag);
  return {tag, true};
}

bool UserGridValues::IsUserStep(double step) const {
  return std::any_of(tags.begin(), tags.end(), [&](int32_t t) { return TagMatchesStep(t, step); });
}

bool UserGridValues::Remove(double step) {
  // Only the first matching tag is removed.
  auto it = std::find_if(tags.begin(), tags.end(), [&](int32_t t) { return TagMatchesStep(t, step); });
  if (it == tags.end()) return false;
  tags.erase(it);
  return true;
}

}  // namespace tf

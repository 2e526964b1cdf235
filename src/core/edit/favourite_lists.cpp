/*
 * Packs the tool panel's sizes into one integer per favourite item, keeps each list sorted without
 * repeats, and builds the menu captions. FavouriteValue and ApplyFavourite convert between panel
 * sizes and items. CheckedFavourite is the single match test behind AddFavourite, RemoveFavourite
 * and FavouriteMenu, so the checked item, Add and Delete always agree. Captions are padded with
 * blanks so the numbers of a menu line up.
 */
#include "edit/favourite_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "util/rounding.h"

namespace tf {

namespace {

// A pair is the first number times this plus the second; `/` and `%` only recover both when the
// second is below it.
constexpr int32_t kPairBase = 10000;

std::string Blanks(int n) { return std::string(size_t(std::max(0, n)), ' '); }

// Two decimals with a point, whatever the C locale says.
std::string Fixed2(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  // snprintf uses the C locale's decimal separator, so a comma is turned back into a point.
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

// Units / 100 gives mm, × 39.37 gives mil; e.g. 25 units → 0.25 mm → 9.84 → "10".
std::string WholeMil(int32_t units) { return std::to_string(RoundI(double(units) / 100.0 * 39.37)); }

std::string WidthCaption(int32_t width, bool mil) {
  if (mil) {
    const std::string s = WholeMil(width);
    // Two blanks for each digit short of eight (Blanks clamps a negative count to none); e.g. "10"
    // gets 12 blanks.
    return Blanks(16 - 2 * int(s.size())) + s + " mil";
  }
  const std::string s = Fixed2(width / 100.0) + " mm";
  // Values up to 7 characters, such as "0.25 mm", get two leading blanks; "10.00 mm" gets none.
  return s.size() <= 7 ? "  " + s : s;
}

std::string PairCaption(int32_t value, bool mil) {
  // E.g. a pad of 160 outer and 80 drill is stored as 1600080, giving a = 160 and b = 80.
  const int32_t a = value / kPairBase, b = value % kPairBase;
  if (mil) {
    const std::string sa = WholeMil(a), sb = WholeMil(b);
    return Blanks(10 - 2 * int(sa.size())) + sa + " x " + Blanks(10 - 2 * int(sb.size())) + sb + " mil";
  }
  std::string sa = Fixed2(a / 100.0), sb = Fixed2(b / 100.0);
  // A one-digit number such as "0.80" (4 characters) is padded before the first value and after
  // the second.
  if (sa.size() <= 4) sa = "  " + sa;
  if (sb.size() <= 4) sb += "  ";
  return sa + " x " + sb + " mm";
}

}  // namespace

int32_t FavouriteValue(FavouriteKind kind, const ToolSizes& s) {
  switch (kind) {
    case FavouriteKind::TrackWidth: return s.trackWidth;
    case FavouriteKind::Pad: return s.padOuter * kPairBase + s.padDrill;
    case FavouriteKind::Smd: return s.smdWidth * kPairBase + s.smdHeight;
  }
  // Reached only by a value outside the three listed kinds.
  return 0;
}

ToolSizes ApplyFavourite(FavouriteKind kind, int32_t value, ToolSizes s) {
  switch (kind) {
    case FavouriteKind::TrackWidth: s.trackWidth = value; break;
    case FavouriteKind::Pad:
      s.padOuter = value / kPairBase;
      s.padDrill = value % kPairBase;
      break;
    case FavouriteKind::Smd:
      s.smdWidth = value / kPairBase;
      s.smdHeight = value % kPairBase;
      break;
  }
  return s;
}

int CheckedFavourite(const std::vector<int32_t>& list, FavouriteKind kind, int32_t current, bool mil) {
  // Only a track width in mil gets one unit of tolerance; pairs and millimetre widths must match
  // exactly.
  const int32_t tolerance = mil && kind == FavouriteKind::TrackWidth ? 1 : 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (std::abs(int64_t(list[i]) - current) <= tolerance) return int(i);
  return -1;
}

bool AddFavourite(std::vector<int32_t>& list, FavouriteKind kind, int32_t current, bool mil) {
  // Negative values and values that already match an item within the tolerance are refused.
  if (current < 0 || CheckedFavourite(list, kind, current, mil) >= 0) return false;
  list.push_back(current);
  // Because the second number stays below kPairBase, sorting the encoded integers orders pairs by
  // their first number and then by their second.
  std::sort(list.begin(), list.end());
  return true;
}

bool RemoveFavourite(std::vector<int32_t>& list, FavouriteKind kind, int32_t current, bool mil) {
  const int i = CheckedFavourite(list, kind, current, mil);
  if (i < 0) return false;
  list.erase(list.begin() + i);
  return true;
}

FavouriteMenuState FavouriteMenu(const std::vector<int32_t>& list, FavouriteKind kind, int32_t current, bool mil) {
  FavouriteMenuState m;
  m.checked = CheckedFavourite(list, kind, current, mil);
  m.addEnabled = m.checked < 0;
  m.removeEnabled = m.checked >= 0;
  m.separatorVisible = !list.empty();
  return m;
}

std::string FavouriteCaption(FavouriteKind kind, int32_t value, bool mil) {
  return kind == FavouriteKind::TrackWidth ? WidthCaption(value, mil) : PairCaption(value, mil);
}

}  // namespace tf

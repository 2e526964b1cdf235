#pragma once
// The grid step: the drop-down `RasterPopup` of the grid button `SB_Raster` with its fixed and user
// values, the button caption, and the unit switch's captions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf {

struct FixedGridItem {
  const char* name;  // objectName
  int32_t tag;
  const char* mmCaption;
  const char* milCaption;
};
extern const FixedGridItem kFixedGridItems[7];

// A tag above 10000 is a spacing in nanometres, otherwise board units.
double GridStepFromTag(int32_t tag);
bool TagMatchesStep(int32_t tag, double step);
std::string GridButtonCaption(double step, bool mil);
std::string FixedGridCaption(const FixedGridItem& item, bool mil);
std::string UserGridCaption(int32_t tag, bool mil);
std::string UnitButtonCaption(bool mil);  // "mil" or "mm"

// User values of the drop-down, kept in ascending tag order.
struct UserGridValues {
  std::vector<int32_t> tags;

  // A new value from the grid dialog (millimetres): returns the tag to choose and whether a new
  // item was inserted (an existing fixed or user item with the same tag is chosen instead).
  struct AddResult {
    int32_t tag = 0;
    bool added = false;
  };
  AddResult Add(double valueMm);
  // Removes the user value equal to the current step; false when the step is no user value.
  bool Remove(double step);
  bool IsUserStep(double step) const;
  // Position of a user value in the drop-down (its settings key is "T" + position).
  static int DropDownPosition(size_t index) { return int(index) + 8; }
  static std::string SettingsKey(size_t index) { return "T" + std::to_string(DropDownPosition(index)); }
};

// The grid dialog's value range in millimetres.
inline constexpr double kGridDialogMin = 0.02, kGridDialogMax = 99.9, kGridDialogDefault = 0.5;

}  // namespace tf

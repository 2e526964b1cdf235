#pragma once
// The four user value lists of the settings file that fill the drop-downs of track widths, pad
// sizes, SMD sizes and grid steps: numbered keys, one integer each.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/settings_ini.h"

namespace tf {

enum class ListEnd {
  MissingKey,   // a missing key (read as -1) ends the list; other negative values are skipped
  NotPositive,  // a value <= 0 (a missing key reads as 0) ends the list
};

struct ValueListFormat {
  const char* section;
  const char* keyPrefix;
  int firstNumber;  // the position of the first item in its drop-down
  ListEnd end;
};

inline constexpr ValueListFormat kTrackWidthList{"L_POPUP", "T", 0, ListEnd::MissingKey};
inline constexpr ValueListFormat kPadSizeList{"LA_POPUP", "S", 0, ListEnd::NotPositive};
inline constexpr ValueListFormat kSmdSizeList{"SMD_POPUP", "S", 0, ListEnd::NotPositive};
inline constexpr ValueListFormat kGridList{"R_POPUP", "T", 8, ListEnd::MissingKey};

std::vector<int32_t> ReadValueList(const IniFile& ini, const ValueListFormat& format);
std::vector<int32_t> ReadValueList(const IniDocument& doc, const ValueListFormat& format);
// Erases the section, then writes the items from the first position on, up to the first negative
// item (the fixed entries at the end of a drop-down carry negative values).
bool WriteValueList(IniFile& ini, const ValueListFormat& format, const std::vector<int32_t>& items);

// Pad and SMD sizes: first * 10000 + second, both in board units below 10000 (100 mm).
struct SizePair {
  int32_t first = 0;
  int32_t second = 0;
  bool operator==(const SizePair&) const = default;
};
SizePair DecodeSizePair(int32_t v);
std::optional<int32_t> EncodeSizePair(SizePair p);  // none when a size is out of range

// Grid steps are stored as millimetres * 1000000.
double GridValueToMm(int32_t v);
std::optional<int32_t> GridMmToValue(double mm);

}  // namespace tf

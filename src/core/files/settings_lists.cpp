/*
 * Reads and writes numbered integer lists of a settings section, and converts packed size and grid
 * values. Reads make one pass over the section; a write loads the file, rebuilds the section and
 * stores it once.
 */
#include "files/settings_lists.h"

#include <cmath>
#include <unordered_map>

#include "util/rounding.h"

namespace tf {

// Keys are lowered so that map lookups match the file's case-insensitive names.
static std::string LowerKey(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::vector<int32_t> ReadValueList(const IniFile& ini, const ValueListFormat& format) {
  return ReadValueList(ini.Load(), format);
}

std::vector<int32_t> ReadValueList(const IniDocument& doc, const ValueListFormat& format) {
  // One pass over the section; the first occurrence of a key counts, as for single reads.
  std::unordered_map<std::string, std::string> values;
  for (auto& [k, v] : doc.SectionValues(format.section)) values.emplace(LowerKey(k), v);

  const int32_t missing = format.end == ListEnd::MissingKey ? -1 : 0;
  std::vector<int32_t> items;
  // Every item needs its own key, so there are never more items than keys.
  for (size_t n = 0; n <= values.size(); ++n) {
    // With kGridList the keys tried are T8, T9 and so on.
    auto it = values.find(LowerKey(format.keyPrefix + std::to_string(format.firstNumber + int64_t(n))));
    const int32_t v = it == values.end() ? missing : ParseIniInteger(it->second).value_or(missing);
    if (format.end == ListEnd::MissingKey) {
      // A missing key, an unreadable value or a stored -1 ends the list.
      if (v == -1) break;
      if (v < 0) continue;
    } else if (v <= 0) {
      break;
    }
    items.push_back(v);
  }
  return items;
}

bool WriteValueList(IniFile& ini, const ValueListFormat& format, const std::vector<int32_t>& items) {
  IniDocument d = ini.Load();
  d.EraseSection(format.section);
  for (size_t i = 0; i < items.size() && items[i] >= 0; ++i)
    d.WriteInteger(format.section, format.keyPrefix + std::to_string(format.firstNumber + int64_t(i)), items[i]);
  return ini.Store(d);
}

// For example, 1500800 gives {150, 800}.
SizePair DecodeSizePair(int32_t v) { return {v / 10000, v % 10000}; }

std::optional<int32_t> EncodeSizePair(SizePair p) {
  // 214747 * 10000 + 9999 = 2147479999 still fits in 32 bits; 214748 would not.
  if (p.first < 0 || p.second < 0 || p.second >= 10000 || p.first > 214747) return std::nullopt;
  return p.first * 10000 + p.second;
}

double GridValueToMm(int32_t v) { return v / 1000000.0; }

std::optional<int32_t> GridMmToValue(double mm) {
  const double v = std::round(mm * 1000000.0);
  // The negated test also rejects NaN, and checking before RoundI keeps the conversion within
  // range.
  if (!(v >= 0 && v <= 2147483647.0)) return std::nullopt;
  return RoundI(mm * 1000000.0);
}

}  // namespace tf

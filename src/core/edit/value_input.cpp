/*
 * Parses a typed number. A comma is read as the decimal point and surrounding blanks and tabs are
 * trimmed; the result is empty unless the whole trimmed text is one finite number inside the
 * range.
 */
#include "edit/value_input.h"

#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace tf {

std::optional<double> ParseValueInput(const std::string& text, const ValueRange& range) {
  std::string s = text;
  for (char& c : s)
    if (c == ',') c = '.';
  const size_t b = s.find_first_not_of(" \t");
  const size_t e = s.find_last_not_of(" \t");
  // Empty or all-blank text returns here, before substr would be given npos.
  if (b == std::string::npos) return std::nullopt;
  s = s.substr(b, e - b + 1);
  const char* begin = s.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  // The whole text must be the number: "12a", "0x10", "inf" and "nan" are refused.
  if (end != begin + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  // strtod also reads hexadecimal forms, so this pass refuses any character other than digits,
  // point, signs and exponent letters; e.g. "0x1p3" fails here although strtod parses it.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  if (v < range.min || v > range.max) return std::nullopt;
  return v;
}

}  // namespace tf

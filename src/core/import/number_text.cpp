/*
 * Strict text-to-number readers: blanks are trimmed, an optional sign is taken, and anything that
 * is not entirely a number is rejected. The fixed-digit reader turns Gerber and Excellon
 * coordinate strings into a value by padding them to the format's width and splitting integer from
 * fraction.
 */
#include "import/number_text.h"

#include <charconv>
#include <cmath>

namespace tf {

// Bytes up to the space character are blanks here; the unsigned cast keeps bytes above 127 from
// reading as negative and being trimmed.
std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Empty text counts as all digits.
bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool ParseDecimal(std::string_view s, double& out) {
  s = TrimBlanks(s);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // from_chars would also take "inf" and "nan"; a number starts with a digit or a point.
  if (s.empty() || !((s[0] >= '0' && s[0] <= '9') || s[0] == '.')) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be consumed, so trailing characters fail; an out-of-range or non-finite
  // value fails as well.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  // The sign is handled here because it was removed before from_chars ran.
  out = negative ? -v : v;
  return true;
}

bool ParseSmallInt(std::string_view s, int32_t& out) {
  s = TrimBlanks(s);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Nine digits reach at most 999,999,999, which fits int32_t, so the loop below cannot overflow.
  if (s.empty() || s.size() > 9 || !AllDigits(s)) return false;
  int32_t v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  out = negative ? -v : v;
  return true;
}

bool FixedDigitValue(std::string_view text, int intDigits, int decDigits, bool leadingOmitted, double& out) {
  bool negative = false;
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Empty text after the sign passes this test and yields 0 once padded.
  if (!AllDigits(text)) return false;
  // Only the first intDigits + 10 characters can matter; longer strings are cut, never copied whole.
  const size_t total = size_t(intDigits + decDigits);
  std::string digits(text.substr(0, size_t(intDigits) + 10));
  // Example, 2.4 format with "1234": padded in front it is "001234", giving 0 + 1234/10^4 =
  // 0.1234; padded at the end it is "123400", giving 12 + 3400/10^4 = 12.34.
  if (text.size() < total) {
    if (leadingOmitted)
      digits.insert(0, total - text.size(), '0');
    else
      digits.append(total - text.size(), '0');
  }
  double whole = 0;
  for (size_t i = 0; i < size_t(intDigits) && i < digits.size(); ++i) whole = whole * 10 + (digits[i] - '0');
  double fraction = 0;
  for (size_t i = size_t(intDigits); i < digits.size() && i < size_t(intDigits) + 10; ++i)
    fraction = fraction * 10 + (digits[i] - '0');
  double v = whole + fraction / std::pow(10.0, decDigits);
  out = negative ? -v : v;
  return true;
}

}  // namespace tf

/*
 * Formats doubles by first turning them into a string of decimal digits with an exponent, then
 * laying those digits out. ToDecimal prints the value with %.17e, keeps only its digits and rounds
 * them half up to the wanted count. FormatGeneral chooses between the Scientific and Plain layouts
 * from the resulting exponent. FormatFixed rounds at the requested decimal place, but never past
 * the precision, before laying the number out. PadLeft aligns the texts by their count of UTF-8
 * code points.
 */
#include "view/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tf {

namespace {

// Decimal digits of |v| rounded half up to `count` significant digits: v = 0.d1d2... * 10^exp.
struct Decimal {
  std::string digits;  // without trailing zeros; empty for zero
  int exp = 0;
  bool negative = false;
};

Decimal ToDecimal(double v, int count) {
  Decimal d;
  // NaN and infinities come back with no digits, which the callers print as zero.
  if (!std::isfinite(v)) return d;
  d.negative = v < 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
  std::string mant;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mant.push_back(*p);
  // One is added because the layout is 0.d1d2... times 10^exp: 123.456 prints as 1.23456...e+02
  // and gets exp 3.
  int exp10 = std::atoi(p + 1) + 1;
  if (mant.find_first_not_of('0') == std::string::npos) return {};
  if (count < 0) return {};
  // Rounding half up with carry: for 0.995 at count 2 the third digit 5 rounds "99" up to "00";
  // the carry inserts a leading '1', the extra digit is dropped and exp rises, giving "1" with exp
  // 1. With count 0, a first digit of 5 or more yields "1" at the next power of ten.
  if (count < int(mant.size())) {
    const bool up = mant[size_t(count)] >= '5';
    mant.resize(size_t(count));
    if (up) {
      int i = count - 1;
      while (i >= 0 && mant[size_t(i)] == '9') mant[size_t(i--)] = '0';
      if (i >= 0) {
        ++mant[size_t(i)];
      } else {
        mant.insert(mant.begin(), '1');
        if (count > 0) mant.pop_back();
        ++exp10;
      }
    }
  }
  while (!mant.empty() && mant.back() == '0') mant.pop_back();
  if (mant.empty()) return {};
  d.digits = mant;
  d.exp = exp10;
  return d;
}

std::string Sign(const Decimal& d) { return d.negative && !d.digits.empty() ? "-" : ""; }

std::string Scientific(const Decimal& d, int expDigits) {
  std::string s = Sign(d);
  s += d.digits[0];
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  // The scientific layout shows d.ddd, one power below the 0.ddd form: digits "123" with exp 6
  // give "1.23E05" for two exponent digits.
  int e = d.exp - 1;
  s += 'E';
  if (e < 0) s += '-';
  std::string ed = std::to_string(std::abs(e));
  expDigits = std::clamp(expDigits, 0, 4);
  if (int(ed.size()) < expDigits) ed.insert(0, size_t(expDigits) - ed.size(), '0');
  return s + ed;
}

// Plain notation with exactly `decimals` digits after the point (or as many as needed when < 0).
std::string Plain(const Decimal& d, int decimals) {
  std::string intPart, frac;
  // When exp is 0 or less, the digits follow -exp zeros after "0.": digits "5" with exp -1 give
  // "0.05".
  if (d.exp <= 0) {
    intPart = "0";
    frac = std::string(size_t(-d.exp), '0') + d.digits;
  } else if (int(d.digits.size()) <= d.exp) {
    intPart = d.digits + std::string(size_t(d.exp) - d.digits.size(), '0');
  } else {
    intPart = d.digits.substr(0, size_t(d.exp));
    frac = d.digits.substr(size_t(d.exp));
  }
  if (decimals >= 0) {
    if (int(frac.size()) < decimals) frac.append(size_t(decimals) - frac.size(), '0');
    // Callers from FormatFixed have already rounded to at most `decimals` places, so this resize
    // only pads with zeros and never cuts a significant digit.
    frac.resize(size_t(decimals));
  }
  return Sign(d) + intPart + (frac.empty() ? "" : "." + frac);
}

}  // namespace

std::string FormatGeneral(double value, int precision, int expDigits) {
  precision = std::clamp(precision, 1, 18);
  Decimal d = ToDecimal(value, precision);
  if (d.digits.empty()) return "0";
  // 0.0001 has exp -3 and stays plain; 0.00005 has exp -4 and becomes "5E-05" with two exponent
  // digits.
  if (d.exp > precision || d.exp < -3) return Scientific(d, expDigits);
  return Plain(d, -1);
}

std::string FormatFixed(double value, int precision, int decimals) {
  precision = std::clamp(precision, 1, 18);
  decimals = std::clamp(decimals, 0, 18);
  Decimal probe = ToDecimal(value, precision);
  // A number with more integer digits than the precision is printed in scientific form with three
  // exponent digits, whatever `decimals` asks for.
  if (probe.exp > precision) return Scientific(probe, 3);
  // Round at the wanted decimal, never beyond the precision.
  Decimal full = ToDecimal(value, 18);
  // The digit count reaches exactly to the wanted decimal: 0.007 with 2 decimals has exp -2, so
  // the count is 0 and it rounds up to 0.01, while 0.0007 gives a negative count and becomes zero.
  const int count = std::min(precision, full.exp + decimals);
  Decimal d = ToDecimal(value, count);
  // A value that rounds to nothing prints as "0" padded to the decimals and never with a sign:
  // -0.001 with 2 decimals gives "0.00".
  if (d.digits.empty()) {
    Decimal zero;
    zero.negative = false;
    zero.digits = "0";
    zero.exp = 1;
    return Plain(zero, decimals);
  }
  return Plain(d, decimals);
}

std::string PadLeft(const std::string& s, int width) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n >= width ? s : std::string(size_t(width - n), ' ') + s;
}

}  // namespace tf

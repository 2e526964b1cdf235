#pragma once
// Number texts of the rulers, the coordinate readout and the grid captions: "general" (shortest of
// fixed and scientific, trailing zeros dropped) and "fixed" formats with a number of significant
// digits, decimals rounded half away from zero, '.' as the decimal separator.
#include <string>

namespace tf {

// Up to `precision` significant digits; scientific ("1.23E05") when the number has more integer
// digits than `precision` or is below 1E-4; the exponent has at least `expDigits` digits.
std::string FormatGeneral(double value, int precision, int expDigits);
// `decimals` digits after the point, at most `precision` significant digits.
std::string FormatFixed(double value, int precision, int decimals);
// Leading blanks up to `width` characters (counted in UTF-8 code points).
std::string PadLeft(const std::string& s, int width);

}  // namespace tf

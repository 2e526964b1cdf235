#pragma once
// Strict number readers for the import: nothing is accepted that is not entirely a number.
#include <cstdint>
#include <string>
#include <string_view>

namespace tf {

// Largest coordinate or size (board units) the import accepts: 100 m.
inline constexpr double kMaxImportUnits = 1e7;

std::string_view TrimBlanks(std::string_view s);  // drops blanks and control characters at both ends
// Decimal with "." as point, optional sign and exponent; blanks around are allowed.
bool ParseDecimal(std::string_view s, double& out);
// Optional sign and digits only, at most 9 digits.
bool ParseSmallInt(std::string_view s, int32_t& out);
bool AllDigits(std::string_view s);

// The fixed-digit coordinate shared by Gerber and Excellon: an optional sign, then digits.
// A string shorter than intDigits + decDigits is padded with zeros in front (leadingOmitted) or at
// the end; the first intDigits characters are the integer part, the next ones (at most 10) the
// fraction over 10^decDigits. False when the text holds anything but digits behind the sign.
bool FixedDigitValue(std::string_view text, int intDigits, int decDigits, bool leadingOmitted, double& out);

}  // namespace tf

#pragma once
// What the value input dialog accepts: a number in its range, typed with a point or a comma.
#include <optional>
#include <string>

namespace tf {

struct ValueRange {
  double min = -1000000;
  double max = 1000000;
  // A range this narrow takes any text (the dialog asks for a name, not a number).
  bool TakesText() const { return max - min < 0.001; }
};

// The typed number ("12,5" reads as 12.5); none when the text is no number or lies outside the
// range, and the dialog then stays open with its range message.
std::optional<double> ParseValueInput(const std::string& text, const ValueRange& range);

}  // namespace tf

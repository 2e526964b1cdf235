#pragma once
// Argument helpers shared by the export commands.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tf::cli {

// A number in millimetres; none when the text is not a finite number.
inline std::optional<double> ParseMm(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The one positional argument left after every option was taken; an empty string and a message
// in `problem` otherwise.
inline std::string SinglePositional(const std::vector<std::string>& args, std::string& problem) {
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') {
      problem = "unknown option '" + a + "'";
      return "";
    }
    rest.push_back(a);
  }
  if (rest.size() != 1) {
    problem = rest.empty() ? "which layout file?" : "one layout file, please (got '" + rest[1] + "' too)";
    return "";
  }
  return rest[0];
}

}  // namespace tf::cli

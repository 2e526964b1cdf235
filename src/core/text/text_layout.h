#pragma once
// Sizes that turn glyph units into board units for one text object.
#include <cstdint>
#include <string>

namespace tf {

enum TextWeight : int { kWeightThin = 0, kWeightNormal = 1, kWeightThick = 2 };
enum TextStyle : int { kStyleNarrow = 0, kStyleNormal = 1, kStyleWide = 2 };

struct TextMetrics {
  double f = 1.2;  // horizontal factor of the style
  double k = 0;    // board units per glyph unit: height / 90
  int32_t strokeWidth = 0;
  int32_t extraAdvance = 0;  // added after every character
};

// Codes outside 0..2 (possible in files) are taken as normal.
int WeightCode(double size2);
int StyleCode(int32_t width);
TextMetrics TextLayoutMetrics(double height, int weight, int style);

// The Windows-1252 bytes that are laid out for a text string: "." for an empty or blank string.
std::string TextLayoutBytes(const std::string& utf8);

}  // namespace tf

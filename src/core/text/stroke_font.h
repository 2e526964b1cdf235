#pragma once
// The built-in stroke font: one glyph string per Windows-1252 byte, read group by group.
#include <cstdint>
#include <string_view>

namespace tf {

// A glyph string is made of six-character groups: "XXXXXX" lifts the pen (starts a new stroke),
// "ZZZZZZ" ends the glyph, anything else is a point "+xx+yy" in glyph units (capitals 0..80).
struct GlyphItem {
  enum Kind : uint8_t { kPoint, kPenUp, kEnd };
  Kind kind = kEnd;
  int x = 0;
  int y = 0;
};

inline constexpr int kGlyphGroupSize = 6;

// The glyph string of a byte, or an empty view when the font has none for it.
std::string_view GlyphString(uint8_t ch);
// The glyph actually drawn for a byte: its own, or that of "." when it has none.
std::string_view EffectiveGlyph(uint8_t ch);
bool HasGlyph(uint8_t ch);

// Group number `index` (from 0) of the character's glyph (see EffectiveGlyph). An index past the
// end, or a malformed group, reads as the end marker.
GlyphItem GlyphPoint(uint8_t ch, int index);
// Largest x among the glyph's points; the space is 1 wide.
int GlyphWidth(uint8_t ch);

// Parses one group of a glyph string; false for a group that is neither marker nor a point.
bool ParseGlyphGroup(std::string_view group, GlyphItem& item);

}  // namespace tf

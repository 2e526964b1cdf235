/*
 * Checks the built-in stroke font: which of the 256 byte codes have glyphs, that every glyph
 * string is a sequence of six-character groups ending in one end marker, how a group parses into a
 * point or a pen-up, how GlyphPoint walks the groups by index, and how glyph widths follow the
 * largest x. Codes without a glyph fall back to the glyph of '.'.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "text/stroke_font.h"

using namespace tf;

namespace {

std::set<int> CodesWithGlyphs() {
  std::set<int> codes;
  // All 256 byte codes are probed.
  for (int c = 0; c < 256; ++c)
    if (HasGlyph(uint8_t(c))) codes.insert(c);
  return codes;
}

}  // namespace

TEST(GlyphTable, CoversExactlyTheFontsCharacters) {
  std::set<int> expected;
  const std::string ascii = " !\"#%&()*+,-./0123456789:<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_abcdefghijklmnopqrstuvwxyz";
  for (char c : ascii) expected.insert(uint8_t(c));
  // Eight codes above 127 also have glyphs.
  for (int c : {181, 196, 214, 220, 223, 228, 246, 252}) expected.insert(c);
  EXPECT_EQ(CodesWithGlyphs(), expected);
}

// Every string is whole six-character groups, starts a stroke, has at least two points per stroke,
// stays inside the glyph box and ends with exactly one end marker.
TEST(GlyphTable, EveryGlyphIsWellFormed) {
  for (int c : CodesWithGlyphs()) {
    SCOPED_TRACE("character " + std::to_string(c));
    std::string_view g = GlyphString(uint8_t(c));
    ASSERT_EQ(g.size() % kGlyphGroupSize, 0u);
    // Groups are six characters long, so the end marker alone makes one group.
    ASSERT_GE(g.size(), 6u);
    EXPECT_EQ(g.substr(g.size() - 6), "ZZZZZZ");
    // find returns the last group, so the end marker occurs nowhere earlier.
    EXPECT_EQ(g.find("ZZZZZZ"), g.size() - 6);
    // Space is exempt from the stroke checks below.
    if (c == ' ') continue;
    EXPECT_EQ(g.substr(0, 6), "XXXXXX");
    int pointsInStroke = 0;
    for (size_t i = 0; i < g.size() / 6; ++i) {
      GlyphItem item;
      ASSERT_TRUE(ParseGlyphGroup(g.substr(i * 6, 6), item)) << g.substr(i * 6, 6);
      if (item.kind == GlyphItem::kPoint) {
        ++pointsInStroke;
        EXPECT_GE(item.x, 0);
        EXPECT_LE(item.x, 60);
        EXPECT_GE(item.y, -20);
        EXPECT_LE(item.y, 85);
      } else {
        // Every non-point group after the first closes a stroke, the end marker included, so each
        // stroke must have reached two points.
        if (i > 0) {
          EXPECT_GE(pointsInStroke, 2) << "stroke ending at group " << i;
        }
        pointsInStroke = 0;
      }
    }
  }
}

TEST(GlyphTable, ParseGroup) {
  GlyphItem item;
  ASSERT_TRUE(ParseGlyphGroup("+05-20", item));
  EXPECT_EQ(item.kind, GlyphItem::kPoint);
  EXPECT_EQ(item.x, 5);
  EXPECT_EQ(item.y, -20);
  ASSERT_TRUE(ParseGlyphGroup("XXXXXX", item));
  EXPECT_EQ(item.kind, GlyphItem::kPenUp);
  // These are rejected for a three-digit value, a missing sign, a non-digit, being too short, and
  // five X.
  for (std::string_view bad : {"+5-200", "05+020", "+0a+00", "+00+0", "XXXXX"}) EXPECT_FALSE(ParseGlyphGroup(bad, item)) << bad;
}

TEST(GlyphTable, SharedGlyphs) {
  EXPECT_EQ(GlyphString('O'), GlyphString('0'));
  EXPECT_EQ(GlyphString('l'), GlyphString('I'));
  for (uint8_t c : {uint8_t('$'), uint8_t('~'), uint8_t('@'), uint8_t(0x80), uint8_t(0xE9), uint8_t(0)}) {
    EXPECT_FALSE(HasGlyph(c));
    // EffectiveGlyph falls back to '.' for any code without a glyph.
    EXPECT_EQ(EffectiveGlyph(c), GlyphString('.'));
  }
}

TEST(GlyphTable, GlyphPointWalksGroups) {
  // "!" = stroke (0,80)-(0,20), then a dot at (0,0).
  const GlyphItem::Kind P = GlyphItem::kPoint, U = GlyphItem::kPenUp, E = GlyphItem::kEnd;
  struct Want {
    GlyphItem::Kind kind;
    int x, y;
  };
  const Want want[] = {{U, 0, 0}, {P, 0, 80}, {P, 0, 20}, {U, 0, 0}, {P, 0, 0}, {P, 0, 0}, {E, 0, 0}};
  // Index i walks the groups in order; pen-ups read as (0, 0), and the dot is two equal points.
  for (int i = 0; i < 7; ++i) {
    GlyphItem g = GlyphPoint('!', i);
    EXPECT_EQ(g.kind, want[i].kind) << i;
    EXPECT_EQ(g.x, want[i].x) << i;
    EXPECT_EQ(g.y, want[i].y) << i;
  }
  EXPECT_EQ(GlyphPoint('!', 7).kind, E);
  // Indexes past the end and negative indexes both give the end marker.
  EXPECT_EQ(GlyphPoint('!', -1).kind, E);
  EXPECT_EQ(GlyphPoint('g', 1).y, -15);  // descender
  EXPECT_EQ(GlyphPoint('$', 1).kind, P);  // no glyph: the dot of "."
}

TEST(GlyphTable, WidthsFollowTheLargestX) {
  struct Case {
    uint8_t c;
    int width;
  };
  // Space has width 1. Every other glyph's width is its largest x, and '$' takes the 0 of the '.'
  // fallback.
  const Case cases[] = {{' ', 1},  {'.', 0},  {'I', 0},  {'l', 0},  {'!', 0},  {'1', 25}, {'0', 40},
                        {'A', 50}, {'M', 50}, {'W', 50}, {'%', 60}, {'w', 55}, {'a', 30}, {'f', 20},
                        {'&', 50}, {'$', 0},  {196, 50}, {223, 35}, {181, 30}};
  for (const Case& k : cases) EXPECT_EQ(GlyphWidth(k.c), k.width) << char(k.c);
  // The rule itself, over the whole font.
  for (int c : CodesWithGlyphs()) {
    if (c == ' ') continue;
    int maxX = 0;
    std::string_view g = GlyphString(uint8_t(c));
    for (size_t i = 0; i < g.size() / 6; ++i) {
      GlyphItem item;
      if (ParseGlyphGroup(g.substr(i * 6, 6), item) && item.kind == GlyphItem::kPoint) maxX = std::max(maxX, item.x);
    }
    EXPECT_EQ(GlyphWidth(uint8_t(c)), maxX) << c;
  }
}

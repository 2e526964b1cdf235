/*
 * Checks the stroke-font text layout: TextLayoutMetrics derives scale, pen width and extra advance
 * from height, weight and style, and BuildTextStrokes turns a text object into track strokes
 * placed, mirrored and rotated from those numbers. The helpers build a laid-out text in one call,
 * flatten all stroke points in order for comparison, and take the bounding-box midpoint so later
 * tests can check that relayouts and dialog edits keep the text in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/geometry.h"
#include "text/stroke_text.h"
#include "text/text_dialog.h"
#include "text/text_layout.h"

using namespace tf;

namespace {

// NewText gets the height as an integer; Size1 is then reset from the float before the strokes are
// built. The final 0 passed to NewText is the angle.
std::unique_ptr<TObjekt> Text(const std::string& s, float height = 900, int weight = kWeightNormal,
                              int style = kStyleNormal, TFloatPoint pos = {0, 0}) {
  auto t = NewText(pos, s, false, false, kS1, style, weight, int32_t(height), 0);
  t->Size1 = height;
  BuildTextStrokes(*t);
  return t;
}

// Strokes are joined in stored order, so comparisons see the order of the points but not where one
// stroke ends and the next begins.
std::vector<TFloatPoint> AllPoints(const TObjekt& t) {
  std::vector<TFloatPoint> pts;
  for (const auto& s : t.Strokes) pts.insert(pts.end(), s->Points.begin(), s->Points.end());
  return pts;
}

// The size ASSERT stops the test before the loop could index past either vector.
void ExpectPoints(const TObjekt& t, const std::vector<TFloatPoint>& want, double tol = 1e-3) {
  std::vector<TFloatPoint> got = AllPoints(t);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
  }
}

// Integer division truncates, which is one reason the tests allow 1 unit of drift.
IntPoint Centre(const TObjekt& t) {
  IntRect r = BoundingRect(t);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

}  // namespace

// Pen width and advance scale with k = height / 90: at height 900 (k = 10) the normal pen is 100
// and the advance 220, while at 67.5 (k = 0.75) they are 7.5 and 16.5 before rounding. In this
// table f follows the style alone.
TEST(TextMetrics, WeightsStylesAndRounding) {
  struct Case {
    double height;
    int weight, style;
    double f;
    int32_t strokeWidth, advance;
  };
  const Case cases[] = {
      {900, kWeightThin, kStyleNarrow, 0.8, 56, 160},    // 55.6 -> 56
      {900, kWeightNormal, kStyleNormal, 1.2, 100, 220},
      {900, kWeightThick, kStyleWide, 1.6, 143, 280},    // 142.86 -> 143
      {67.5, kWeightNormal, kStyleNormal, 1.2, 8, 16},   // k = 0.75: 7.5 -> 8 and 16.5 -> 16 (ties to even)
      {67.5, kWeightThin, kStyleNormal, 1.2, 4, 12},
  };
  for (const Case& c : cases) {
    TextMetrics m = TextLayoutMetrics(c.height, c.weight, c.style);
    EXPECT_DOUBLE_EQ(m.f, c.f);
    EXPECT_DOUBLE_EQ(m.k, c.height / 90);
    EXPECT_EQ(m.strokeWidth, c.strokeWidth) << c.height << " " << c.weight;
    EXPECT_EQ(m.extraAdvance, c.advance) << c.height << " " << c.weight;
  }
  EXPECT_EQ(WeightCode(7), kWeightNormal);
  EXPECT_EQ(StyleCode(-3), kStyleNormal);
}

TEST(StrokeText, ZeroWidthCharacterAdvancesByTheWeightOnly) {
  // "Il" at height 900: k = 10, f = 1.2; "I" is 0 wide, so "l" starts 220 further on.
  auto t = Text("Il", 900, kWeightNormal, kStyleNormal, {1000, -2000});
  // Each vertical rises 800 from Pos.y, and every stroke is a track with the normal pen on the
  // text's layer.
  ASSERT_EQ(t->Strokes.size(), 2u);
  ExpectPoints(*t, {{1000, -2000}, {1000, -1200}, {1220, -2000}, {1220, -1200}});
  for (const auto& s : t->Strokes) {
    EXPECT_EQ(s->Kind, kTrack);
    EXPECT_EQ(s->Width, 100);
    EXPECT_EQ(s->Layer, kS1);
  }
}

TEST(StrokeText, SpaceAdvanceAndBlanksKept) {
  // Leading blank: round(1 * 10 * 1.2) + 220 = 232.
  auto t = Text(" I");
  ExpectPoints(*t, {{232, 0}, {232, 800}});
  // Width rounded before the advance is added: "1" is 25 wide -> round(25 * 10 * 0.8) = 200, + 160.
  auto u = Text("1I", 900, kWeightThin, kStyleNarrow);
  EXPECT_FLOAT_EQ(AllPoints(*u).back().x, 360);
}

TEST(StrokeText, StylesScaleHorizontallyOnly) {
  const float ends[] = {320, 480, 640};
  for (int style : {kStyleNarrow, kStyleNormal, kStyleWide}) {
    auto t = Text("-", 900, kWeightNormal, style);
    // ends is indexed by the style code itself, so this relies on narrow, normal and wide being 0,
    // 1 and 2; the dash's 400 is scaled by f while its y stays 350.
    ExpectPoints(*t, {{0, 350}, {ends[style], 350}});
  }
}

TEST(StrokeText, MissingAndBlankTextsBecomeDots) {
  for (const char* s : {"$", "~", "", "   ", "\xE2\x82\xAC"}) {  // the euro sign has no glyph either
    auto t = Text(s, 900, kWeightNormal, kStyleNormal, {50, -50});
    // A missing glyph, an empty text and an all-blank text each give a single stroke with both
    // points at Pos.
    ASSERT_EQ(t->Strokes.size(), 1u) << s;
    ExpectPoints(*t, {{50, -50}, {50, -50}});
  }
  // Characters above 127 are looked up by their Windows-1252 byte.
  EXPECT_EQ(Text("\xC2\xB5")->Strokes.size(), 3u);  // micro sign
  EXPECT_EQ(Text("\xC3\x84")->Strokes.size(), 4u);  // A umlaut
}

TEST(StrokeText, MirrorsAboutTheCentreAndRotatesAboutPos) {
  // "L": (0,800)-(0,0)-(420,0); rectangle centre (210, 400).
  struct Case {
    bool h, v;
    int angle;
    std::vector<TFloatPoint> want;
  };
  const Case cases[] = {
      {false, false, 0, {{0, 800}, {0, 0}, {420, 0}}},
      {true, false, 0, {{420, 800}, {420, 0}, {0, 0}}},
      {false, true, 0, {{0, 0}, {0, 800}, {420, 800}}},
      {true, true, 0, {{420, 0}, {420, 800}, {0, 800}}},
      {false, false, 90, {{800, 0}, {0, 0}, {0, -420}}},  // clockwise about Pos
      {true, false, 90, {{800, -420}, {0, -420}, {0, 0}}},
      {false, false, 180, {{0, -800}, {0, 0}, {-420, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << c.v << " " << c.angle);
    // The third argument fills Option2 and the fourth Option1, hence v before h here.
    auto t = NewText({0, 0}, "L", c.v, c.h, kC1, kStyleNormal, kWeightNormal, 900, c.angle);
    BuildTextStrokes(*t);
    // Mirroring comes before rotation: mirrored, (0,800) becomes (420,800), and turning 90 degrees
    // clockwise maps (x, y) to (y, -x), giving (800,-420).
    ExpectPoints(*t, c.want, 0.01);
    // The text's own fields are left alone.
    EXPECT_EQ(t->Param, c.angle);
    EXPECT_EQ(t->Option1, c.h);
    EXPECT_EQ(t->Option2, c.v);
    EXPECT_EQ(t->Pos, (TFloatPoint{0, 0}));
  }
  // Rotation is about Pos, not about the centre.
  auto t = NewText({1000, -3000}, "L", false, false, kC1, kStyleNormal, kWeightNormal, 900, 90);
  BuildTextStrokes(*t);
  // Unrotated, the top point (1000,-2200) lies 800 above Pos and turns to (1800,-3000).
  ExpectPoints(*t, {{1800, -3000}, {1000, -3000}, {1000, -3420}}, 0.01);
}

TEST(StrokeText, LayingOutAgainKeepsTheCentre) {
  auto t = NewText({500, -700}, "AB12", false, false, kC2, kStyleNormal, kWeightNormal, 500, 0);
  t->Clearance = 40;
  BuildTextStrokes(*t);
  const IntPoint before = Centre(*t);
  const std::vector<TFloatPoint> firstLayout = AllPoints(*t);

  // The second build replaces the strokes rather than adding to them, or the point counts would
  // differ.
  BuildTextStrokes(*t);  // unchanged values: the same strokes
  ExpectPoints(*t, firstLayout, 1e-3);

  t->Param = 37;
  t->Option1 = 1;
  t->Option2 = 1;
  t->Width = kStyleWide;
  BuildTextStrokes(*t);
  IntPoint after = Centre(*t);
  EXPECT_NEAR(after.x, before.x, 1);
  EXPECT_NEAR(after.y, before.y, 1);
  // Pos is shifted so that the new strokes' bounding-box centre lands within a unit of the old
  // one.
  EXPECT_NE(t->Pos, (TFloatPoint{500, -700}));  // moved with its strokes
  for (const auto& s : t->Strokes) EXPECT_EQ(s->Clearance, 40);
}

TEST(StrokeText, EditByDialogKeepsRotatedMirroredTextInPlace) {
  TextNumbering numbering;
  TextDialogValues v;
  v.text = "R12";
  v.angle = 30;
  v.mirrorH = true;
  ObjectList list;
  TObjekt* t = CreateText(list, {2000, -2000}, v, numbering, {kC1, 40});
  ASSERT_NE(t, nullptr);
  const IntPoint before = Centre(*t);

  TextDialogValues edit;
  FillTextDialog(*t, edit);
  edit.text = "R12-LONGER";
  edit.heightMm = 2.0;
  edit.mirrorV = true;
  edit.numberStart = 40;
  // FillTextDialog cleared autoNumber, yet the edited numberStart still sets numbering.next to 40.
  ApplyTextDialog(*t, edit, numbering);
  const IntPoint after = Centre(*t);
  EXPECT_NEAR(after.x, before.x, 1);
  EXPECT_NEAR(after.y, before.y, 1);
  EXPECT_EQ(t->Text, "R12-LONGER");
  EXPECT_EQ(t->Size1, 200);
  EXPECT_EQ(t->Option1, 1);
  EXPECT_EQ(t->Option2, 1);
  EXPECT_EQ(t->Param, 30);
  EXPECT_EQ(numbering.next, 40);
}

/*
 * Checks the text dialog functions: automatic numbering through CreateText and a shared
 * TextNumbering counter, the minimum height per weight, mirroring when the text tool starts on a
 * layer, copying a text into dialog values and clamping them, and the older text kind whose height
 * is stored as a negative value derived from a pixel density.
 */
#include <gtest/gtest.h>

#include "model/geometry.h"
#include "text/stroke_text.h"
#include "text/text_dialog.h"

using namespace tf;

TEST(TextDialog, AutomaticNumberingCounter) {
  TextNumbering numbering;
  TextDialogValues v;
  v.text = "R";
  v.autoNumber = true;
  v.numberStart = 7;
  // AcceptTextDialog loads numberStart into the counter; each numbered CreateText appends next and
  // increments it, so 7, 8 and 9 leave 10.
  AcceptTextDialog(v, numbering);
  ObjectList list;
  for (const char* want : {"R7", "R8", "R9"}) {
    TObjekt* t = CreateText(list, kTextToolStart, v, numbering, {kS2, 25});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text, want);
  }
  EXPECT_EQ(numbering.next, 10);
  v.autoNumber = false;
  // With autoNumber off the text is used as typed and the counter is untouched.
  TObjekt* plain = CreateText(list, kTextToolStart, v, numbering, {kS2, 25});
  EXPECT_EQ(plain->Text, "R");
  EXPECT_EQ(numbering.next, 10);

  ASSERT_EQ(list.size(), 4u);
  const TObjekt& t = *list[0];
  EXPECT_EQ(t.Kind, kText);
  EXPECT_EQ(t.Pos, kTextToolStart);
  EXPECT_EQ(t.Layer, kS2);
  EXPECT_EQ(t.Clearance, 25);
  EXPECT_EQ(t.Size1, 500);  // 5 mm default
  EXPECT_EQ(t.Size2, kWeightNormal);
  EXPECT_EQ(t.Width, kStyleNormal);
  EXPECT_FALSE(t.Strokes.empty());
}

TEST(TextDialog, HeightLimit) {
  struct Case {
    double mm;
    int weight;
    bool on;
    double want;
  };
  // With the limit on, thin, normal and thick texts are raised to at least 2.5, 1.5 and 1.0 mm;
  // larger heights, or any height with the limit off, pass through unchanged.
  const Case cases[] = {{1.2, kWeightThin, true, 2.5},   {1.2, kWeightThin, false, 1.2}, {1.0, kWeightNormal, true, 1.5},
                        {0.5, kWeightThick, true, 1.0},  {3.0, kWeightThick, true, 3.0}, {2.6, kWeightThin, true, 2.6}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LimitTextHeight(c.mm, c.weight, c.on), c.want) << c.mm;
}

TEST(TextDialog, TextToolFirstStepMirrorsOnBottomLayers) {
  struct Case {
    bool autoMirror;
    int layer;
    bool before, want;
  };
  const Case cases[] = {{true, kC2, false, true}, {true, kS2, false, true}, {true, kC1, true, false},
                        {true, kS1, true, false}, {false, kC2, false, false}, {false, kC1, true, true}};
  for (const Case& c : cases) {
    TextDialogValues v;
    v.mirrorH = c.before;
    v.mirrorV = true;
    // With autoMirror on, mirrorH becomes true on C2 and S2 and false on C1 and S1; with it off
    // mirrorH keeps its value. mirrorV is cleared in every case.
    PrepareTextTool(v, c.autoMirror, c.layer);
    EXPECT_EQ(v.mirrorH, c.want) << c.autoMirror << " " << c.layer;
    EXPECT_FALSE(v.mirrorV);
  }
}

TEST(TextDialog, FillFromTextAndClamp) {
  auto t = NewText({0, 0}, "Hi", true, false, kC1, kStyleWide, kWeightThick, 1250, 270);
  TextDialogValues v;
  v.autoNumber = true;
  v.numberStart = 12;
  FillTextDialog(*t, v);
  EXPECT_EQ(v.text, "Hi");
  // Size1 1250 is 12.5 mm at 100 units per mm; the third NewText argument set the vertical mirror,
  // not the horizontal one.
  EXPECT_DOUBLE_EQ(v.heightMm, 12.5);
  EXPECT_EQ(v.weight, kWeightThick);
  EXPECT_EQ(v.style, kStyleWide);
  EXPECT_EQ(v.angle, 270);
  EXPECT_FALSE(v.mirrorH);
  EXPECT_TRUE(v.mirrorV);
  EXPECT_FALSE(v.autoNumber);
  EXPECT_EQ(v.numberStart, 12);

  TextDialogValues wild;
  for (int i = 0; i < 60; ++i) wild.text += "\xC3\xA4";  // 60 two-byte characters
  wild.heightMm = 80;
  wild.angle = 400;
  wild.numberStart = -4;
  wild.weight = 9;
  TextDialogValues c = ClampTextDialogValues(wild);
  // The text is cut to 50 characters at character boundaries, and 50 two-byte characters make 100
  // bytes.
  EXPECT_EQ(c.text.size(), 100u);  // 50 characters, none cut in half
  EXPECT_DOUBLE_EQ(c.heightMm, 50);
  EXPECT_EQ(c.angle, 359);
  EXPECT_EQ(c.numberStart, 0);
  EXPECT_EQ(c.weight, kWeightNormal);
  TextDialogValues flat;
  flat.heightMm = 0;
  EXPECT_DOUBLE_EQ(ClampTextDialogValues(flat).heightMm, 0.1);
  EXPECT_EQ(TextHeightUnits(1.25), 125);
}

TEST(TextDialog, LegacyTextDialog) {
  auto legacy = std::make_unique<TObjekt>();
  legacy->Kind = kLegacyText;
  legacy->Layer = kS1;
  legacy->Pos = {1000, -1000};
  legacy->Width = -667;
  legacy->Text = "OLD";
  LegacyTextDialogValues v = FillLegacyTextDialog(*legacy, kScreenPixelsPerInch);
  // 5.0025 matches 667 × 72 / 96 / 100, the inverse of LegacyFontHeight, so the value read back is
  // not exactly 5.
  EXPECT_NEAR(v.heightMm, 5.0025, 1e-9);
  EXPECT_EQ(v.text, "OLD");
  EXPECT_EQ(LegacyFontHeight(5.0, 96), -667);  // -round(96 * 500 / 72)

  struct Case {
    int angle;
    TFloatPoint corner;
  };
  // Extent 300 wide, 80 high, turned with the angle.
  const Case cases[] = {{0, {1300, -1080}}, {90, {920, -1300}}, {180, {700, -920}}, {270, {1080, -700}}};
  for (const Case& c : cases) {
    v.angle = c.angle;
    v.text = "A much too long legacy string";
    v.heightMm = 3;
    // Each apply sets Spokes to the angle, sets the height to -round(96 × 300 / 72) = -400, cuts
    // the text to 15 characters and stores in Size1/Size2 the corner Pos + (300, -80) at 0
    // degrees, that offset turning with the angle.
    ApplyLegacyTextDialog(*legacy, v, 96, 300, 80);
    EXPECT_EQ(legacy->Spokes, c.angle);
    EXPECT_EQ(legacy->Width, -400);
    EXPECT_EQ(legacy->Text, "A much too long");
    EXPECT_EQ((TFloatPoint{legacy->Size1, legacy->Size2}), c.corner) << c.angle;
  }
}

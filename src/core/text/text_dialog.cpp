/*
 * Turns the dialog's values into text objects and back. MakeText and ApplyTextDialog both pass the
 * values through ClampTextDialogValues first, so whatever arrives is brought into the dialog's
 * ranges, and both then hand the object to BuildTextStrokes for its strokes. The running number in
 * TextNumbering is shared: MakeText appends and advances it when automatic numbering is on, and
 * AcceptTextDialog and ApplyTextDialog reset it to the start value. The legacy functions convert
 * between a millimetre height and a negative font height at a given pixels per inch.
 */
#include "text/text_dialog.h"

#include <algorithm>
#include <cmath>

#include "text/stroke_text.h"
#include "util/codepage.h"
#include "util/rounding.h"

namespace tf {

// Counts and cuts by code points, not bytes, so a multi-byte UTF-8 character is never split; a
// string already short enough is returned unchanged.
static std::string CutToChars(const std::string& utf8, size_t maxChars) {
  std::u32string s = Utf8ToU32(utf8);
  if (s.size() <= maxChars) return utf8;
  return U32ToUtf8(std::u32string_view(s).substr(0, maxChars));
}

// A NaN or infinite value falls to the lower bound, since std::clamp gives no ordered result for
// NaN.
static double ClampMm(double v, double lo, double hi) {
  if (!std::isfinite(v)) return lo;
  return std::clamp(v, lo, hi);
}

TextDialogValues ClampTextDialogValues(TextDialogValues v) {
  v.text = CutToChars(v.text, kTextMaxChars);
  v.heightMm = ClampMm(v.heightMm, kTextHeightMinMm, kTextHeightMaxMm);
  // Out-of-range codes fall back to normal rather than to the nearest end, the same rule StyleCode
  // applies.
  if (v.weight < kWeightThin || v.weight > kWeightThick) v.weight = kWeightNormal;
  if (v.style < kStyleNarrow || v.style > kStyleWide) v.style = kStyleNormal;
  v.angle = std::clamp(v.angle, 0, 359);
  v.numberStart = std::clamp(v.numberStart, 0, kNumberStartMax);
  return v;
}

// Example: 5 mm gives 500 units in Size1.
int32_t TextHeightUnits(double heightMm) { return RoundI(heightMm * 100); }

double LimitTextHeight(double heightMm, int weight, bool limitOn) {
  if (!limitOn) return heightMm;
  // Example: a thick text at 0.8 mm becomes 1.0 mm; a thin one at 3 mm stays 3 mm.
  const double least = weight == kWeightThin ? 2.5 : weight == kWeightThick ? 1.0 : 1.5;
  return std::max(heightMm, least);
}

void PrepareTextTool(TextDialogValues& v, bool autoMirror, int activeLayer) {
  v.mirrorV = false;
  // With automatic mirroring off, mirrorH keeps whatever value it already held.
  if (autoMirror) v.mirrorH = activeLayer == kC2 || activeLayer == kS2;
}

void FillTextDialog(const TObjekt& text, TextDialogValues& v) {
  v.text = text.Text;
  // The inverse of TextHeightUnits: Size1 500 shows as 5 mm. The angle is taken as stored and is
  // clamped only when the values are applied.
  v.heightMm = text.Size1 / 100.0;
  v.weight = WeightCode(text.Size2);
  v.style = StyleCode(text.Width);
  v.mirrorH = text.Option1 != 0;
  v.mirrorV = text.Option2 != 0;
  v.angle = text.Param;
  v.autoNumber = false;
}

void AcceptTextDialog(const TextDialogValues& v, TextNumbering& numbering) { numbering.next = v.numberStart; }

std::unique_ptr<TObjekt> MakeText(const TextDialogValues& values, TFloatPoint at, TextNumbering& numbering,
                                  const TextCreateContext& ctx) {
  const TextDialogValues v = ClampTextDialogValues(values);
  std::string s = v.text;
  // The number is read and then incremented, so with start 7 successive texts get 7, 8, 9.
  if (v.autoNumber) s += std::to_string(numbering.next++);
  auto text = NewText(at, s, v.mirrorV, v.mirrorH, ctx.layer, v.style, v.weight, TextHeightUnits(v.heightMm), v.angle);
  text->Clearance = ctx.clearance;
  BuildTextStrokes(*text);
  return text;
}

TObjekt* CreateText(ObjectList& list, TFloatPoint at, const TextDialogValues& v, TextNumbering& numbering,
                    const TextCreateContext& ctx) {
  auto text = MakeText(v, at, numbering, ctx);
  // The unique_ptr goes out of scope here, so a text without strokes is destroyed.
  if (text->Strokes.empty()) return nullptr;
  list.push_back(std::move(text));
  return list.back().get();
}

void ApplyTextDialog(TObjekt& text, const TextDialogValues& values, TextNumbering& numbering) {
  const TextDialogValues v = ClampTextDialogValues(values);
  text.Text = v.text;
  text.Size1 = float(TextHeightUnits(v.heightMm));
  text.Size2 = float(v.weight);
  text.Width = v.style;
  text.Option1 = v.mirrorH ? 1 : 0;
  text.Option2 = v.mirrorV ? 1 : 0;
  text.Param = v.angle;
  BuildTextStrokes(text);
  numbering.next = v.numberStart;
}

double LegacyTextHeightMm(int32_t fontHeight, int pixelsPerInch) {
  // Example: Width -667 at 96 ppi gives 667 / 96 * 72 / 100 = 5.0025 mm, so a round trip through
  // LegacyFontHeight is not exact.
  return -double(fontHeight) / pixelsPerInch * 72 / 100;
}

int32_t LegacyFontHeight(double heightMm, int pixelsPerInch) {
  // Example: 5 mm at 96 ppi gives 96 * 500 / 72 = 666.67, rounded to 667 and stored as -667.
  return -RoundI(pixelsPerInch * double(RoundI(heightMm * 100)) / 72);
}

LegacyTextDialogValues FillLegacyTextDialog(const TObjekt& legacy, int pixelsPerInch) {
  return {legacy.Text, LegacyTextHeightMm(legacy.Width, pixelsPerInch), legacy.Spokes};
}

void ApplyLegacyTextDialog(TObjekt& legacy, const LegacyTextDialogValues& v, int pixelsPerInch, int32_t extentX,
                           int32_t extentY) {
  const double height = ClampMm(v.heightMm, 1.0, 99.9);
  // Any angle other than the three quarter turns becomes 0, the same rule ConvertLegacyFontTexts
  // applies.
  const int angle = v.angle == 90 || v.angle == 180 || v.angle == 270 ? v.angle : 0;
  legacy.Width = LegacyFontHeight(height, pixelsPerInch);
  legacy.Text = CutToChars(v.text, kLegacyTextMaxChars);
  legacy.Spokes = angle;
  // With y growing upwards, the unturned extent runs right and down from Pos; each 90 degrees
  // turns this vector a further quarter turn clockwise, e.g. extent 100 by 20 at 90 gives (-20,
  // -100).
  double dx = extentX, dy = -double(extentY);
  if (angle == 90) {
    dx = -double(extentY);
    dy = -double(extentX);
  } else if (angle == 180) {
    dx = -double(extentX);
    dy = extentY;
  } else if (angle == 270) {
    dx = extentY;
    dy = extentX;
  }
  // Size1 and Size2 receive the opposite corner point, not a size.
  legacy.Size1 = float(legacy.Pos.x + dx);
  legacy.Size2 = float(legacy.Pos.y + dy);
}

}  // namespace tf

#include "text/stroke_text.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "text/stroke_font.h"
#include "text/text_layout.h"
#include "util/codepage.h"
#include "util/rounding.h"

namespace tf {

int WeightCode(double size2) {
  if (size2 == 0) return kWeightThin;
  if (size2 == 2) return kWeightThick;
  return kWeightNormal;
}

int StyleCode(int32_t width) { return width == kStyleNarrow || width == kStyleWide ? width : kStyleNormal; }

TextMetrics TextLayoutMetrics(double height, int weight, int style) {
  TextMetrics m;
  m.f = style == kStyleNarrow ? 0.8 : style == kStyleWide ? 1.6 : 1.2;
  m.k = height / 90.0;
  switch (weight) {
    case kWeightThin:
      m.strokeWidth = RoundI(10 * m.k / 1.8);
      m.extraAdvance = RoundI(16 * m.k);
      break;
    case kWeightThick:
      m.strokeWidth = RoundI(10 * m.k / 0.7);
      m.extraAdvance = RoundI(28 * m.k);
      break;
    default:
      m.strokeWidth = RoundI(10 * m.k);
      m.extraAdvance = RoundI(22 * m.k);
      break;
  }
  return m;
}

std::string TextLayoutBytes(const std::string& utf8) {
  std::string bytes = Utf8ToCp1252(utf8);
  for (char c : bytes)
    if (uint8_t(c) > ' ') return bytes;  // blanks around real characters are kept
  return ".";
}

// Integer centre of a text's rectangle (halves truncated, like the rest of the integer geometry).
static IntPoint RectCentre(const IntRect& r) {
  return {int32_t((int64_t(r.Left) + r.Right) / 2), int32_t((int64_t(r.Top) + r.Bottom) / 2)};
}

void BuildTextStrokes(TObjekt& text) {
  const bool relayout = !text.Strokes.empty();
  IntPoint oldCentre{};
  if (relayout) oldCentre = RectCentre(BoundingRect(text));
  text.Strokes.clear();

  // A height from a damaged file must not drive the coordinates out of range: no board is 10 m.
  constexpr double kMaxLayoutHeight = 1e6;
  const double height =
      std::isfinite(text.Size1) ? std::clamp(double(text.Size1), -kMaxLayoutHeight, kMaxLayoutHeight) : 0.0;
  const TextMetrics m = TextLayoutMetrics(height, WeightCode(text.Size2), StyleCode(text.Width));
  // Strokes live on the text's own layer with its clearance, so the text is drawn, checked and
  // exported as one piece whatever layer happens to be active.
  auto newStroke = [&] {
    auto s = NewTrack(m.strokeWidth, text.Layer);
    s->Clearance = text.Clearance;
    text.Strokes.push_back(std::move(s));
    return text.Strokes.back().get();
  };

  double penX = text.Pos.x;
  const double penY = text.Pos.y;
  const double sx = m.k * m.f;
  for (char c : TextLayoutBytes(text.Text)) {
    const uint8_t ch = uint8_t(c);
    TObjekt* stroke = nullptr;
    for (int i = 0;; ++i) {
      GlyphItem g = GlyphPoint(ch, i);
      if (g.kind == GlyphItem::kEnd) break;
      if (g.kind == GlyphItem::kPenUp) {
        stroke = newStroke();
      } else {
        if (!stroke) stroke = newStroke();
        AddPoint(*stroke, {float(penX + g.x * sx), float(penY + g.y * m.k)});
      }
    }
    penX += RoundEven(GlyphWidth(ch) * sx) + m.extraAdvance;
  }

  if (!text.Strokes.empty()) {
    IntPoint c = RectCentre(BoundingRect(text));
    TFloatPoint centre = ToFloatPoint(c);
    if (text.Option2)
      for (auto& s : text.Strokes) MirrorObjectUD(*s, centre);
    if (text.Option1)
      for (auto& s : text.Strokes) MirrorObjectLR(*s, centre);
    if (text.Param % 360 != 0)
      for (auto& s : text.Strokes) RotateObject(*s, text.Pos, text.Param);
  }

  if (relayout && !text.Strokes.empty()) {
    IntPoint newCentre = RectCentre(BoundingRect(text));
    MoveObject(text, double(oldCentre.x) - newCentre.x, double(oldCentre.y) - newCentre.y);
  }
}

}  // namespace tf

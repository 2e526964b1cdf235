// Conversion of legacy font texts (kind 3, drawn with a platform font) into stroke texts.
#include <algorithm>

#include "model/geometry.h"
#include "model/projekt.h"
#include "text/stroke_text.h"
#include "text/text_dialog.h"

namespace tf {

int CountLegacyFontTexts(const ObjectList& list) {
  return int(std::count_if(list.begin(), list.end(), [](const auto& o) { return o->Kind == kLegacyText; }));
}

int ConvertLegacyFontTexts(ObjectList& list) { return ConvertLegacyFontTexts(list, LegacyConversionOptions{}); }

// Moves the text so that the corner of its rectangle that matches the legacy anchor lies on it:
// 0 left/upper, 90 right/upper, 180 right/lower, 270 left/lower (y grows upwards).
static void AlignToLegacyAnchor(TObjekt& text, TFloatPoint anchor, int angle) {
  IntRect r = BoundingRect(text);
  NormalizeRect(r);
  const bool right = angle == 90 || angle == 180;
  const bool lower = angle == 180 || angle == 270;
  const double x = right ? r.Right : r.Left;
  const double y = lower ? r.Top : r.Bottom;
  MoveObject(text, double(anchor.x) - x, double(anchor.y) - y);
}

static void SetLayer(TObjekt& text, uint8_t layer) {
  text.Layer = layer;
  for (auto& s : text.Strokes) s->Layer = layer;
}

int ConvertLegacyFontTexts(ObjectList& list, const LegacyConversionOptions& options) {
  std::vector<TObjekt*> legacy;
  for (const auto& o : list)
    if (o->Kind == kLegacyText) legacy.push_back(o.get());
  const int ppi = options.pixelsPerInch > 0 ? options.pixelsPerInch : kScreenPixelsPerInch;

  ObjectList made;
  for (TObjekt* old : legacy) {
    const int angle = old->Spokes == 90 || old->Spokes == 180 || old->Spokes == 270 ? old->Spokes : 0;
    TextDialogValues v;
    v.text = old->Text;
    v.heightMm = LegacyTextHeightMm(old->Width, ppi) * 0.9;
    v.weight = kWeightThick;
    v.style = kStyleNormal;
    v.angle = angle;
    // The dialog's automatic numbering is left out on purpose: a conversion must not change the
    // strings it converts.
    v.autoNumber = false;
    TextNumbering unused;
    auto text = MakeText(v, old->Pos, unused, {old->Layer, options.clearance});
    AlignToLegacyAnchor(*text, old->Pos, angle);
    text->Groups = old->Groups;
    SetLayer(*text, old->Layer);
    if (!text->Strokes.empty() && text->Layer != 0) made.push_back(std::move(text));
  }
  // One pass for the removal keeps this linear; the new texts follow in the legacy texts' order.
  DeleteObjects(list, [](const TObjekt& o) { return o.Kind == kLegacyText; });
  const int converted = int(made.size());
  for (auto& t : made) list.push_back(std::move(t));
  return converted;
}

int CountLegacyFontTexts(const TProjekt& project) {
  int n = 0;
  for (const Board& b : project.boards) n += CountLegacyFontTexts(b.rec.Objects);
  return n;
}

int ConvertLegacyFontTexts(TProjekt& project, const LegacyConversionOptions& options) {
  int n = 0;
  for (Board& b : project.boards) n += ConvertLegacyFontTexts(b.rec.Objects, options);
  if (n > 0) project.modified = true;
  return n;
}

}  // namespace tf

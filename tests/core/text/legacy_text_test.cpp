/*
 * Checks the conversion of legacy font texts into layout texts, both for one object list and for
 * every board of a project. Legacy builds an old-style text object by hand. The tests then check
 * the converted text's fields, layers and placement at each right angle, that objects on layer 0
 * are dropped, and that a project's modified flag is set when texts are converted and left alone
 * when none are. They also check the wording of the translated messages.
 */
#include <gtest/gtest.h>

#include "model/geometry.h"
#include "model/projekt.h"
#include "text/stroke_text.h"

using namespace tf;

namespace {

std::unique_ptr<TObjekt> Legacy(TFloatPoint pos, int angle, const std::string& s, uint8_t layer = kS1) {
  auto o = std::make_unique<TObjekt>();
  o->Kind = kLegacyText;
  o->Pos = pos;
  o->Spokes = angle;
  o->Width = -667;  // 5.0025 mm at 96 pixels per inch
  o->Text = s;
  o->Layer = layer;
  // Size1 and Size2 are set relative to the anchor, at 400 above Pos.x and 100 below Pos.y.
  o->Size1 = pos.x + 400;
  o->Size2 = pos.y - 100;
  return o;
}

}  // namespace

TEST(LegacyText, ConvertsInPlaceOfTheOldText) {
  ObjectList list;
  auto pad = NewPad({0, 0}, kC1, kShapeRound, 90, 30);
  list.push_back(std::move(pad));
  auto old = Legacy({1000, -1000}, 0, "U1");
  old->Groups = {3, 5};
  list.push_back(std::move(old));
  auto track = NewTrack(80, kC1);
  AddPoint(*track, {0, 0});
  AddPoint(*track, {100, 0});
  list.push_back(std::move(track));

  EXPECT_EQ(CountLegacyFontTexts(list), 1);
  EXPECT_EQ(ConvertLegacyFontTexts(list), 1);
  EXPECT_EQ(CountLegacyFontTexts(list), 0);
  // The old object is removed and the new text is appended, so the pad and track move up and the
  // text comes last.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Kind, kPad);
  EXPECT_EQ(list[1]->Kind, kTrack);
  const TObjekt& t = *list[2];
  EXPECT_EQ(t.Kind, kText);
  EXPECT_EQ(t.Text, "U1");
  EXPECT_EQ(t.Size1, 450);  // 5.0025 mm * 0.9
  EXPECT_EQ(t.Size2, 2);    // thick
  EXPECT_EQ(t.Width, 1);    // normal style
  EXPECT_EQ(t.Param, 0);
  EXPECT_EQ(t.Option1 + t.Option2, 0);
  // Group membership is carried over.
  EXPECT_EQ(t.Groups, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(t.Layer, kS1);
  EXPECT_EQ(t.Clearance, kDefaultClearance);
  ASSERT_FALSE(t.Strokes.empty());
  // Strokes take the text's layer.
  for (const auto& s : t.Strokes) EXPECT_EQ(s->Layer, kS1);
}

TEST(LegacyText, CornerOfTheNewTextLiesOnTheOldAnchor) {
  for (int angle : {0, 90, 180, 270}) {
    ObjectList list;
    list.push_back(Legacy({2000, -3000}, angle, "AB"));
    ASSERT_EQ(ConvertLegacyFontTexts(list), 1);
    const TObjekt& t = *list[0];
    EXPECT_EQ(t.Param, angle);
    IntRect r = BoundingRect(t);
    NormalizeRect(r);  // Top is the lower edge, Bottom the upper one
    // The anchor is the left corner at 0° and 270° and the right one at 90° and 180°. It is the
    // lower edge at 180° and 270° and the upper one otherwise.
    const bool right = angle == 90 || angle == 180, lower = angle == 180 || angle == 270;
    EXPECT_EQ(right ? r.Right : r.Left, 2000) << angle;
    EXPECT_EQ(lower ? r.Top : r.Bottom, -3000) << angle;
    // The text hangs away from the anchor: to the right and down at 0 degrees, and so on.
    EXPECT_LT(r.Left, r.Right);
  }
}

TEST(LegacyText, InvalidLayerIsDroppedAndBoardsOfAProjectAreConverted) {
  ObjectList list;
  list.push_back(Legacy({0, 0}, 0, "X", 0));
  // Layer 0 is invalid, so the object is dropped and not counted as converted.
  EXPECT_EQ(ConvertLegacyFontTexts(list), 0);
  EXPECT_TRUE(list.empty());

  TProjekt p;
  NewProject(p, nullptr);
  AddBoard(p, "second");
  ASSERT_EQ(p.boards.size(), 2u);
  p.boards[0].rec.Objects.push_back(Legacy({100, -100}, 90, "A"));
  p.boards[1].rec.Objects.push_back(Legacy({100, -100}, 0, "B"));
  // An empty text is still converted and counted.
  p.boards[1].rec.Objects.push_back(Legacy({500, -100}, 0, ""));
  p.modified = false;
  EXPECT_EQ(CountLegacyFontTexts(p), 3);
  EXPECT_EQ(ConvertLegacyFontTexts(p), 3);
  EXPECT_TRUE(p.modified);
  EXPECT_EQ(CountLegacyFontTexts(p), 0);
  EXPECT_EQ(p.boards[1].rec.Objects[1]->Strokes.size(), 1u);  // empty string: a dot

  p.modified = false;
  // A second run finds nothing and leaves the modified flag unset.
  EXPECT_EQ(ConvertLegacyFontTexts(p), 0);
  EXPECT_FALSE(p.modified);
}

TEST(LegacyText, QuestionTexts) {
  EXPECT_EQ(Tr(kLegacyTextQuestion, kLangEn, {"2"}),
            "There are 2 Font-Text elements on the layout.\rThese elements will not be supported anymore.\r\r"
            "Replace these elements with Layout-Text elements?");
  // rfind(..., 0) == 0 checks only that the translation starts with the given prefix.
  EXPECT_EQ(Tr(kLegacyTextQuestion, kLangFr, {"2"}).rfind("Il y a 2 Fontes de Textes", 0), 0u);
  EXPECT_EQ(Tr(kLegacyTextQuestion, kLangZh, {"2"}).rfind("\xE4\xBB\x96\xE4\xBB\xAC\xE6\x9C\x89" "2", 0), 0u);
  EXPECT_EQ(Tr(kLegacyTextConverted, kLangFr), "Elément Texte converti.");
}

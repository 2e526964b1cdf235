#pragma once
// The built-in stroke font and the layout of text objects (kind 7) into stroke tracks.
#include "model/objekt.h"

namespace tf {

// Lays out text.Strokes from its Text, Pos, Size1 (height), Size2 (weight), Width (style),
// Param (angle) and Option1/Option2 (mirror); replaces any earlier strokes.
void BuildTextStrokes(TObjekt& text);

// Legacy font texts (kind 3) of a list: how many, and their conversion into stroke texts in place
// (96 pixels per inch for the height). Returns how many were converted.
int CountLegacyFontTexts(const ObjectList& list);
int ConvertLegacyFontTexts(ObjectList& list);

}  // namespace tf

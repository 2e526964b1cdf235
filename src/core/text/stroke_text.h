#pragma once
// The built-in stroke font and the layout of text objects (kind 7) into stroke tracks.
#include "model/objekt.h"

namespace tf {

struct TProjekt;

// Lays out text.Strokes from its Text, Pos, Size1 (height), Size2 (weight), Width (style),
// Param (angle) and Option1/Option2 (mirror); replaces any earlier strokes.
void BuildTextStrokes(TObjekt& text);

// Legacy font texts (kind 3) of a list: how many, and their conversion into stroke texts in place
// (96 pixels per inch for the height). Returns how many were converted.
int CountLegacyFontTexts(const ObjectList& list);
int ConvertLegacyFontTexts(ObjectList& list);

struct LegacyConversionOptions {
  int pixelsPerInch = 96;
  int32_t clearance = kDefaultClearance;  // the current clearance setting
};
int ConvertLegacyFontTexts(ObjectList& list, const LegacyConversionOptions& options);

// Every board of a project: the count for the question, and the conversion on Yes (which marks the
// project modified when anything was converted).
int CountLegacyFontTexts(const TProjekt& project);
int ConvertLegacyFontTexts(TProjekt& project, const LegacyConversionOptions& options = {});

// Message ids: the question (argument: the count), Yes/No with the program's caption, and the
// information shown after the conversion.
inline constexpr const char* kLegacyTextQuestion = "LegacyTextQuestion";
inline constexpr const char* kLegacyTextConverted = "LegacyTextConverted";

}  // namespace tf

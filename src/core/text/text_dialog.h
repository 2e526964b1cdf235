#pragma once
// The model side of the text dialog and the text tool: the dialog's values as a plain struct, the
// running number of automatic numbering, creating a text from the values and editing a text.
#include <cstdint>
#include <memory>
#include <string>

#include "model/objekt.h"
#include "text/text_layout.h"

namespace tf {

inline constexpr int kTextMaxChars = 50;
inline constexpr double kTextHeightMinMm = 0.1;
inline constexpr double kTextHeightMaxMm = 50.0;
inline constexpr double kTextHeightDefaultMm = 5.0;
inline constexpr int kNumberStartMax = 9999;
// Where the text tool creates a new text before it is picked up for placing.
inline constexpr TFloatPoint kTextToolStart{10000, -10000};
// Shown (warning icon) when a created text has no strokes.
inline constexpr const char* kTextNotGeneratedMessage = "TextNotGenerated";
inline constexpr const char* kTextNotGeneratedCaption = "TextNotGeneratedCaption";

struct TextDialogValues {
  std::string text;                        // E_Text (UTF-8), at most 50 characters
  double heightMm = kTextHeightDefaultMm;  // SE_Hoehe
  int weight = kWeightNormal;              // RB_Duenn / RB_Normal / RB_Dick
  int style = kStyleNormal;                // RB_Stil_Eng / RB_Stil_Normal / RB_Stil_Weit
  int angle = 0;                           // SE_Winkel, 0..359
  bool mirrorH = false;                    // CB_Horz -> Option1
  bool mirrorV = false;                    // CB_Vert -> Option2
  bool autoNumber = false;                 // CB_WillsteZahl
  int numberStart = 0;                     // SE_Start, 0..9999
};

// The running number of automatic numbering; it lives as long as the program runs.
struct TextNumbering {
  int next = 0;
};

// The ranges the dialog's controls enforce (text cut to 50 characters, height, angle, start).
TextDialogValues ClampTextDialogValues(TextDialogValues v);
// Height field (mm) -> Size1 in board units.
int32_t TextHeightUnits(double heightMm);
// Leaving the height field with the height limit option on: at least 2.5 / 1.5 / 1 mm for
// thin / normal / thick text; unchanged when the option is off.
double LimitTextHeight(double heightMm, int weight, bool limitOn);

// The text tool's first step: clears the vertical mirror and, with automatic mirroring on, sets
// the horizontal mirror exactly when the active layer is a bottom layer (C2 or S2).
void PrepareTextTool(TextDialogValues& v, bool autoMirror, int activeLayer);
// Double-click on a text: the dialog shows the object's values, automatic numbering unchecked.
void FillTextDialog(const TObjekt& text, TextDialogValues& v);
// OK in the dialog: the running number starts again at SE_Start.
void AcceptTextDialog(const TextDialogValues& v, TextNumbering& numbering);

struct TextCreateContext {
  uint8_t layer = kC2;  // the active layer
  int32_t clearance = kDefaultClearance;
};

// A new, laid-out text from the dialog's values (with the running number appended and advanced
// when automatic numbering is checked). Not added anywhere.
std::unique_ptr<TObjekt> MakeText(const TextDialogValues& v, TFloatPoint at, TextNumbering& numbering,
                                  const TextCreateContext& ctx);
// MakeText and append to `list`; returns the new text, or null (nothing added) when it has no
// strokes. The caller takes the undo snapshot first when `list` is a board's list.
TObjekt* CreateText(ObjectList& list, TFloatPoint at, const TextDialogValues& v, TextNumbering& numbering,
                    const TextCreateContext& ctx);
// OK after a double-click: writes the values into the text and lays it out again in place (its
// centre stays); the running number restarts at SE_Start. Undo is the caller's.
void ApplyTextDialog(TObjekt& text, const TextDialogValues& v, TextNumbering& numbering);

// The small dialog of legacy font texts (kind 3).
inline constexpr int kLegacyTextMaxChars = 15;
inline constexpr int kScreenPixelsPerInch = 96;
struct LegacyTextDialogValues {
  std::string text;
  double heightMm = 0;  // 1..99.9
  int angle = 0;        // 0, 90, 180, 270
};
double LegacyTextHeightMm(int32_t fontHeight, int pixelsPerInch);  // -Width / ppi * 72 / 100
int32_t LegacyFontHeight(double heightMm, int pixelsPerInch);     // -> Width (negative)
LegacyTextDialogValues FillLegacyTextDialog(const TObjekt& legacy, int pixelsPerInch);
// OK: stores the values; (extentX, extentY) is the size of the string plus one blank in the bold
// font of height LegacyFontHeight, measured by the caller.
void ApplyLegacyTextDialog(TObjekt& legacy, const LegacyTextDialogValues& v, int pixelsPerInch, int32_t extentX,
                           int32_t extentY);

}  // namespace tf

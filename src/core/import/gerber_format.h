#pragma once
// Gerber text preparation and the per-file number format.
#include <string>
#include <string_view>
#include <vector>

namespace tf {

// One command line after preparation, with the number of the file line it starts on.
struct GerberLine {
  std::string text;
  int lineNo = 0;
};

// Trims, drops empty lines, splits after every "*", joins "%" blocks back into one line and
// writes "D1*", "D2*", "D3*" as "D01*", "D02*", "D03*".
std::vector<GerberLine> NormalizeGerberLines(std::string_view fileText);

struct GerberFormat {
  int xInt = 3, xDec = 4;
  int yInt = 3, yDec = 4;
  bool leadingOmitted = true;  // "L"; "T" omits trailing zeros
  bool incremental = false;    // read only: coordinates are always taken as absolute
  bool millimetres = false;
  bool hasFormatStatement = false;
  int badFormatLine = 0;  // line of a "%FS" whose digit counts are not digits; 0 when fine
  double UnitsPerFileUnit() const { return millimetres ? 100.0 : 2540.0; }
};

GerberFormat ReadGerberFormat(const std::vector<GerberLine>& lines);

// Whether the text holds a "%FS" statement (the validity check of the import dialog).
bool HasGerberFormatStatement(std::string_view fileText);

}  // namespace tf

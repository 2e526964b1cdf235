/*
 * Prepares Gerber text for the other readers and reads its number format. NormalizeGerberLines
 * splits the raw text into lines and cuts them after each "*". It then rejoins the pieces of each
 * "%" block, so later readers find "%FS", "%AM" or "%ADD" whole within one GerberLine whatever the
 * file's line breaks. ReadGerberFormat and HasGerberFormatStatement both work on these prepared
 * lines.
 */
#include "import/gerber_format.h"

#include "import/number_text.h"

namespace tf {

namespace {

// Splits the file into raw lines at CR, LF or CR LF, keeping their numbers.
template <class Fn>
void ForEachRawLine(std::string_view text, Fn&& fn) {
  int lineNo = 1;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      fn(text.substr(start, i - start), lineNo);
      if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
      ++lineNo;
    }
  }
}

// A piece ends at its first "*", so it holds at most one short form, and one replacement per form
// is enough.
void ExpandDCode(std::string& s) {
  static constexpr const char* kShort[] = {"D1*", "D2*", "D3*"};
  static constexpr const char* kLong[] = {"D01*", "D02*", "D03*"};
  for (int k = 0; k < 3; ++k) {
    size_t p = s.find(kShort[k]);
    if (p != std::string::npos) s.replace(p, 3, kLong[k]);
  }
}

}  // namespace

std::vector<GerberLine> NormalizeGerberLines(std::string_view fileText) {
  // Split: every piece ends after a "*" (or at the end of its line); pieces are trimmed.
  std::vector<GerberLine> pieces;
  ForEachRawLine(fileText, [&](std::string_view raw, int lineNo) {
    std::string_view rest = TrimBlanks(raw);
    while (!rest.empty()) {
      size_t star = rest.find('*');
      size_t cut = star == std::string_view::npos ? rest.size() : star + 1;
      std::string_view piece = TrimBlanks(rest.substr(0, cut));
      if (!piece.empty()) pieces.push_back({std::string(piece), lineNo});
      rest = TrimBlanks(rest.substr(cut));
    }
  });
  // Join: a "%" block runs until a piece ends with "%".
  std::vector<GerberLine> lines;
  lines.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    GerberLine line = std::move(pieces[i]);
    // Pieces are never empty, so front() and back() are defined. "%FSLAX34Y34*%" splits into
    // "%FSLAX34Y34*" and "%", which are joined again here; a block with no closing "%" takes every
    // piece to the end of the file.
    if (line.text.front() == '%') {
      while (line.text.back() != '%' && i + 1 < pieces.size()) line.text += pieces[++i].text;
    } else {
      ExpandDCode(line.text);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Only the first "%FS" is read; any later one is ignored.
GerberFormat ReadGerberFormat(const std::vector<GerberLine>& lines) {
  GerberFormat f;
  for (const GerberLine& line : lines) {
    size_t p = line.text.find("%FS");
    if (p == std::string::npos) continue;
    f.hasFormatStatement = true;
    std::string_view s(line.text);
    s.remove_prefix(p);
    // The letter after "%FS" chooses zero omission, and anything but "T" means leading zeros are
    // omitted; the next letter is "I" for incremental.
    if (s.size() > 3) f.leadingOmitted = s[3] != 'T';
    if (s.size() > 4) f.incremental = s[4] == 'I';
    auto digits = [&](char letter, int& integer, int& decimal) {
      size_t q = s.find(letter, 3);
      if (q == std::string_view::npos) return;
      // Two digits after the letter give the counts, so "X34" means 3 integer and 4 decimal
      // digits; otherwise the defaults stay and the first such line is recorded.
      if (q + 2 < s.size() && s[q + 1] >= '0' && s[q + 1] <= '9' && s[q + 2] >= '0' && s[q + 2] <= '9') {
        integer = s[q + 1] - '0';
        decimal = s[q + 2] - '0';
      } else if (!f.badFormatLine) {
        f.badFormatLine = line.lineNo;
      }
    };
    digits('X', f.xInt, f.xDec);
    digits('Y', f.yInt, f.yDec);
    break;
  }
  bool hasMo = false, moMm = false, g71 = false;
  for (const GerberLine& line : lines) {
    if (line.text.find("%MO") != std::string::npos) {
      hasMo = true;
      if (line.text.find("MM") != std::string::npos) moMm = true;
    }
    if (line.text.find("G71") != std::string::npos) g71 = true;
  }
  // Any "%MO" line decides the unit, millimetres when one contains "MM"; only when there is none
  // does a "G71" choose millimetres.
  f.millimetres = hasMo ? moMm : g71;
  return f;
}

bool HasGerberFormatStatement(std::string_view fileText) {
  // A statement may be cut by line breaks inside its block; the prepared lines see it whole.
  if (fileText.find("%FS") != std::string_view::npos) return true;
  // For example, "%F" at a line end followed by "SLAX34Y34*%" escapes the raw search but is joined
  // into "%FSLAX34Y34*%" here.
  for (const GerberLine& line : NormalizeGerberLines(fileText))
    if (line.text.find("%FS") != std::string::npos) return true;
  return false;
}

}  // namespace tf


#pragma once
// Excellon drill files: the tool table, hits on the imported pads and bare holes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_types.h"
#include "model/objekt.h"

namespace tf {

struct ExcellonLine {
  std::string_view text;  // points into the file text
  int lineNo = 0;
};

// Trimmed lines without empty and comment (";") lines.
std::vector<ExcellonLine> PrepareExcellonLines(std::string_view fileText);

inline constexpr int kMaxExcellonTool = 200;
// Drill diameters in board units by tool number (index 0 unused). Cleared for every file read.
using ExcellonToolTable = std::array<int32_t, kMaxExcellonTool + 1>;

// Fills the table from the definition lines; returns how many there were, or -1 on an error.
int ReadExcellonTools(const std::vector<ExcellonLine>& lines, bool millimetres, const std::string& fileName,
                      ExcellonToolTable& tools, ImportStatus& status);

// The number format a file states in its header (";FILE_FORMAT=3:3", "METRIC,TZ", "INCH,LZ",
// "METRIC,000.000", our own "; Format: 3.2"); `given` keeps its digits and takes the zeros only.
// Digits stated nowhere are 3.3 in millimetres and 2.4 in inches.
ExcellonFormat ExcellonHeaderFormat(std::string_view fileText, const std::optional<ExcellonFormat>& given,
                                    bool millimetres);

// A coordinate text in board units (not rounded): fixed digits, or a number with a decimal point
// in the file's unit. False when it is neither.
bool ExcellonValue(std::string_view text, ExcellonFormat format, bool millimetres, double& out);

struct ExcellonOptions {
  ExcellonUnit unit = ExcellonUnit::Auto;
  std::optional<ExcellonFormat> format;  // none: as the header states
  bool createVias = true;
};

// True when the prepared text has at least one tool definition line.
bool IsExcellonText(std::string_view fileText);
bool IsExcellonFile(const std::string& path);

// Reads the drill file into `target`: hits give their radius to the pads under them (joining a
// C1/C2 pair into one through-plated pad with createVias) or become bare holes on C2.
ImportStatus ReadExcellonText(std::string_view fileText, const std::string& fileName, const ExcellonOptions& options,
                              ObjectList& target);
ImportStatus ReadExcellonFile(const std::string& path, const ExcellonOptions& options, ObjectList& target);

}  // namespace tf

#pragma once
// Aperture macros ("%AM") and aperture definitions ("%ADD") of a Gerber file.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "import/gerber_format.h"
#include "import/import_types.h"

namespace tf {

struct MacroPrimitive {
  int code = 0;                     // 0: variable definition, kept in `text`
  std::vector<double> values;       // parameters; 0 where an expression stands
  std::vector<std::string> exprs;   // per parameter: the expression text, or empty for a plain number
  std::string text;                 // variable definition "$k=expression"
};

struct ApertureMacro {
  std::string name;
  std::vector<MacroPrimitive> primitives;
};

using MacroTable = std::map<std::string, ApertureMacro, std::less<>>;

struct Aperture {
  int dcode = 0;
  char shape = 0;                          // 'C', 'R', 'O', ... or 'M' for a macro aperture
  std::vector<double> params;              // in file units; params[0] is parameter 1
  std::vector<MacroPrimitive> primitives;  // macro apertures: values evaluated against params
  double Param(size_t i) const { return i < params.size() ? params[i] : 0.0; }  // 0-based
};

using ApertureTable = std::map<int, Aperture>;

inline constexpr size_t kMaxApertureParams = 8;
inline constexpr size_t kMaxMacroNameLength = 100;
inline constexpr int kMaxMacroVariable = 99;

// Left to right without precedence; operands are numbers, "$n" (parameter n, 0 when unset) and
// parenthesised groups; operators + - / and X (or x); division by zero gives 0.
bool EvaluateMacroExpression(std::string_view expr, const std::vector<double>& params, double& out);

MacroTable ReadApertureMacros(const std::vector<GerberLine>& lines);

// Shared limit on the work a file may cause; spent by evaluated macro values and created objects.
struct ImportBudget {
  int64_t remaining = 0;
  bool Spend(int64_t n) {
    remaining -= n;
    return remaining >= 0;
  }
  static ImportBudget ForFileSize(size_t bytes) { return {int64_t(bytes) * 16 + 100000}; }
};

// Definitions that cannot be read are skipped with a warning. False when the budget ran out
// (status.error then says so).
bool ReadApertures(const std::vector<GerberLine>& lines, const MacroTable& macros, const std::string& fileName,
                   ApertureTable& apertures, ImportBudget& budget, ImportStatus& status);

}  // namespace tf

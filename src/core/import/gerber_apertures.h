#pragma once
// Aperture macros ("%AM") and aperture definitions ("%ADD") of a Gerber file.
#include <cstdint>
#include <map>
#include <optional>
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

inline constexpr size_t kMaxMacroNameLength = 100;
// Variables a macro may set; the aperture's own parameters are not limited.
inline constexpr int kMaxMacroVariable = 9999;

// The variables of one macro evaluation, $1 first; an empty entry has no value yet.
using MacroVariables = std::vector<std::optional<double>>;
MacroVariables VariablesOf(const std::vector<double>& params);

// Arithmetic as Gerber macros write it: operands are numbers, "$n" and parenthesised groups;
// unary + and -; X (or x) and / bind stronger than + and -; division by zero gives 0. A variable
// without a value counts 0 and is named in `undefined` (the first one only).
bool EvaluateMacroExpression(std::string_view expr, const MacroVariables& vars, double& out,
                             int* undefined = nullptr);

// Primitives that cannot be read are left out with a warning naming the macro.
MacroTable ReadApertureMacros(const std::vector<GerberLine>& lines, const std::string& fileName,
                              ImportStatus& status);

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

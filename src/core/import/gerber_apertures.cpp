/*
 * Turns the "%AM" and "%ADD" lines of a prepared Gerber file into a macro table and an aperture
 * table. ReadApertureMacros splits each macro block at "*" into primitives, keeping plain numbers
 * as values and anything holding "$" or not readable as a number as expression text. ReadApertures
 * then reads each aperture definition and links it to a standard shape or a macro. For a macro
 * aperture it runs EvaluateMacro, which walks the primitives in order, applying "$k=" definitions
 * to a variable list seeded from the aperture's parameters and evaluating expressions with
 * ExpressionReader. The macro table must therefore be complete before apertures are read, and each
 * macro evaluation spends from the shared budget.
 */
#include "import/gerber_apertures.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "import/number_text.h"

namespace tf {

namespace {

// Nesting limit for parentheses and unary signs, the only places where depth grows, so a long run
// of "(" or "-" fails rather than recursing without bound.
inline constexpr int kMaxExpressionDepth = 32;

// Recursive-descent reader over one expression: Sum handles + and -, Product handles x, X and /,
// and Operand handles signs, groups, "$n" and plain numbers. For "$1x2+3" with $1 = 4, Product
// gives 4 x 2 = 8 and Sum adds 3, giving 11.
class ExpressionReader {
 public:
  ExpressionReader(std::string_view s, const MacroVariables& vars) : s_(s), vars_(vars) {}

  // Succeeds only when the whole text was consumed and the result is finite; trailing text such as
  // the "3" in "2 3" makes it fail.
  bool Read(double& out) {
    if (!Sum(0, out)) return false;
    SkipBlanks();
    return pos_ == s_.size() && std::isfinite(out);
  }
  // Index of the first "$n" read without a value; 0 when every variable used had one.
  int undefined = 0;

 private:
  // Every byte up to and including space counts as blank, control characters included.
  void SkipBlanks() {
    while (pos_ < s_.size() && static_cast<unsigned char>(s_[pos_]) <= ' ') ++pos_;
  }
  // Skips blanks, then tells whether the next character is one of ops without consuming it.
  bool At(std::string_view ops) {
    SkipBlanks();
    return pos_ < s_.size() && ops.find(s_[pos_]) != std::string_view::npos;
  }

  bool Sum(int depth, double& v) {
    if (!Product(depth, v)) return false;
    while (At("+-")) {
      const char op = s_[pos_++];
      double rhs = 0;
      if (!Product(depth, rhs)) return false;
      v = op == '+' ? v + rhs : v - rhs;
      if (!std::isfinite(v)) return false;
    }
    return true;
  }

  bool Product(int depth, double& v) {
    if (!Operand(depth, v)) return false;
    while (At("xX/")) {
      const char op = s_[pos_++];
      double rhs = 0;
      if (!Operand(depth, rhs)) return false;
      // Division by zero yields 0 rather than an infinity, so "5/0" evaluates to 0.
      v = op == '/' ? (rhs == 0 ? 0 : v / rhs) : v * rhs;
      if (!std::isfinite(v)) return false;
    }
    return true;
  }

  bool Operand(int depth, double& v) {
    // Only unary signs and parenthesised groups recurse with depth + 1; binary chains loop inside
    // Sum and Product without deepening.
    if (depth > kMaxExpressionDepth) return false;
    SkipBlanks();
    if (pos_ >= s_.size()) return false;
    char c = s_[pos_];
    if (c == '+' || c == '-') {
      ++pos_;
      if (!Operand(depth + 1, v)) return false;
      if (c == '-') v = -v;
      return true;
    }
    if (c == '(') {
      ++pos_;
      if (!Sum(depth + 1, v)) return false;
      SkipBlanks();
      if (pos_ >= s_.size() || s_[pos_] != ')') return false;
      ++pos_;
      return true;
    }
    // A variable is "$" followed by digits, numbered from 1; an unset variable or one beyond the
    // list reads as 0 and is recorded, not rejected.
    if (c == '$') {
      size_t start = ++pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      int32_t k = 0;
      if (!ParseSmallInt(s_.substr(start, pos_ - start), k) || k < 1) return false;
      const bool set = size_t(k) <= vars_.size() && vars_[size_t(k - 1)].has_value();
      v = set ? *vars_[size_t(k - 1)] : 0.0;
      if (!set && undefined == 0) undefined = k;
      return true;
    }
    // Anything else must be a non-empty run of digits and dots that ParseDecimal accepts.
    size_t start = pos_;
    while (pos_ < s_.size() && ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == '.')) ++pos_;
    return pos_ > start && ParseDecimal(s_.substr(start, pos_ - start), v);
  }

  std::string_view s_;
  const MacroVariables& vars_;
  size_t pos_ = 0;
};

// Splits at every sep and keeps empty parts: "a,,b" gives three parts and "" gives one empty part.
std::vector<std::string_view> SplitAt(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Without a comma the text is a variable definition, valid only when it starts with "$". With a
// comma, the leading number is the primitive code, and each following field becomes either a value
// with an empty expression or a 0 value with its trimmed expression text, so values and exprs keep
// equal length.
MacroPrimitive ReadPrimitive(std::string_view text, bool& valid) {
  MacroPrimitive prim;
  valid = false;
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    prim.code = 0;
    prim.text = std::string(TrimBlanks(text));
    valid = !prim.text.empty() && prim.text[0] == '$';
    return prim;
  }
  int32_t code = 0;
  // A comment primitive ("0 text, more text") or an unreadable code carries nothing to draw.
  if (!ParseSmallInt(text.substr(0, comma), code) || code == 0) return prim;
  prim.code = code;
  for (std::string_view part : SplitAt(text.substr(comma + 1), ',')) {
    double v = 0;
    if (part.find('$') == std::string_view::npos && ParseDecimal(part, v)) {
      prim.values.push_back(v);
      prim.exprs.emplace_back();
    } else {
      prim.values.push_back(0);
      prim.exprs.emplace_back(TrimBlanks(part));
    }
  }
  valid = true;
  return prim;
}

// One evaluation problem: a message id and its detail, reported later by ReadApertures together
// with the file, line and macro name.
struct MacroProblem {
  const char* id;
  std::string detail;
};

// Evaluates a macro's primitives for one aperture; variable definitions change the variables as
// they come. What cannot be evaluated is left out and reported.
std::vector<MacroPrimitive> EvaluateMacro(const ApertureMacro& macro, const std::vector<double>& params,
                                          std::vector<MacroProblem>& problems) {
  // The parameters become $1, $2, ... before the first primitive, so definitions may read and
  // overwrite them.
  MacroVariables vars = VariablesOf(params);
  auto evaluate = [&](std::string_view expr, double& v) {
    int undefined = 0;
    if (!EvaluateMacroExpression(expr, vars, v, &undefined)) {
      problems.push_back({"ImportMacroBadExpression", std::string(expr.substr(0, 60))});
      return false;
    }
    // An undefined variable still lets the value stand, counted as 0; it only adds a warning.
    if (undefined) problems.push_back({"ImportMacroUndefined", "$" + std::to_string(undefined)});
    return true;
  };
  std::vector<MacroPrimitive> out;
  for (const MacroPrimitive& prim : macro.primitives) {
    if (prim.code == 0) {
      // "$k=expression"
      const std::string_view text(prim.text);
      const size_t eq = text.find('=');
      int32_t k = 0;
      double v = 0;
      // k must be an integer from 1 to kMaxMacroVariable; substr(1, ...) skips the leading "$".
      if (eq == std::string::npos || !ParseSmallInt(text.substr(1, eq - 1), k) || k < 1 || k > kMaxMacroVariable) {
        problems.push_back({"ImportMacroBadExpression", std::string(text.substr(0, 60))});
        continue;
      }
      if (!evaluate(text.substr(eq + 1), v)) continue;
      // The list grows to reach $k; variables between the old end and k stay without a value.
      if (vars.size() < size_t(k)) vars.resize(size_t(k));
      vars[size_t(k - 1)] = v;
      continue;
    }
    MacroPrimitive e;
    e.code = prim.code;
    e.values = prim.values;
    // The evaluated copy keeps the plain numbers and has only empty expressions, since every value
    // is now a number.
    e.exprs.resize(prim.exprs.size());
    bool good = true;
    // A primitive with any failing expression is dropped whole; later primitives are still
    // evaluated.
    for (size_t i = 0; i < prim.exprs.size() && good; ++i)
      if (!prim.exprs[i].empty()) good = evaluate(prim.exprs[i], e.values[i]);
    if (good) out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

// Each parameter becomes a set variable, params[0] as $1.
MacroVariables VariablesOf(const std::vector<double>& params) { return MacroVariables(params.begin(), params.end()); }

// undefined is written only when evaluation succeeds.
bool EvaluateMacroExpression(std::string_view expr, const MacroVariables& vars, double& out, int* undefined) {
  ExpressionReader reader(expr, vars);
  if (!reader.Read(out)) return false;
  if (undefined) *undefined = reader.undefined;
  return true;
}

// The macro name runs up to the first "*" and is cut to kMaxMacroNameLength characters; a macro
// with the same name as an earlier one replaces it.
MacroTable ReadApertureMacros(const std::vector<GerberLine>& lines, const std::string& fileName,
                              ImportStatus& status) {
  MacroTable macros;
  for (const GerberLine& line : lines) {
    std::string_view s(line.text);
    // G04 comments may mention "%AM" and are skipped before the search.
    if (s.starts_with("G04")) continue;
    size_t p = s.find("%AM");
    if (p == std::string_view::npos) continue;
    s.remove_prefix(p + 3);
    size_t star = s.find('*');
    ApertureMacro macro;
    macro.name = std::string(s.substr(0, std::min({star, s.size(), kMaxMacroNameLength})));
    if (star != std::string_view::npos) {
      for (std::string_view part : SplitAt(s.substr(star + 1), '*')) {
        part = TrimBlanks(part);
        // The "%" that closes the block remains after the last "*" and is not a primitive.
        if (part.empty() || part == "%") continue;
        bool valid = false;
        MacroPrimitive prim = ReadPrimitive(part, valid);
        // Only primitives that are neither valid nor comments are reported, with the first 60
        // characters of their text.
        if (valid)
          macro.primitives.push_back(std::move(prim));
        else if (!part.starts_with("0 ") && !part.starts_with("0,") && part != "0")  // comments carry nothing
          AddImportWarning(status, {"ImportMacroBadPrimitive", {fileName, std::to_string(line.lineNo), macro.name,
                                                                std::string(part.substr(0, 60))}});
      }
    }
    std::string name = macro.name;
    macros[name] = std::move(macro);
  }
  return macros;
}

// Each "%ADD" line is read in turn; a later definition of the same D code replaces the earlier
// one.
bool ReadApertures(const std::vector<GerberLine>& lines, const MacroTable& macros, const std::string& fileName,
                   ApertureTable& apertures, ImportBudget& budget, ImportStatus& status) {
  std::set<std::string> reported;  // a macro's fault once, not once per aperture using it
  for (const GerberLine& line : lines) {
    std::string_view s(line.text);
    size_t p = s.find("%ADD");
    if (p == std::string_view::npos) continue;
    s.remove_prefix(p + 4);
    auto skip = [&] {
      AddImportWarning(status, {"ImportApertureSkipped", {fileName, std::to_string(line.lineNo)}});
    };
    // The D code has two digits, or three when the third character is a digit: "%ADD10C,0.5*%"
    // gives D10 with "C,0.5*%" left, and "%ADD123R,..." gives D123.
    size_t codeLength = s.size() > 2 && s[2] >= '0' && s[2] <= '9' ? 3 : 2;
    int32_t dcode = 0;
    if (s.size() < codeLength || !AllDigits(s.substr(0, codeLength)) ||
        !ParseSmallInt(s.substr(0, codeLength), dcode)) {
      skip();
      continue;
    }
    s.remove_prefix(codeLength);
    Aperture ap;
    ap.dcode = dcode;
    const ApertureMacro* macro = nullptr;
    std::string_view paramText;
    size_t comma = s.find(',');
    auto endOfParams = [](std::string_view t) { return t.substr(0, std::min(t.find('*'), t.find('%'))); };
    // A comma at index 1 means a single-letter shape such as "C,0.5"; the parameters run from
    // after the comma to the first "*" or "%".
    if (comma <= 1) {
      ap.shape = s[0];
      paramText = endOfParams(s.substr(comma + 1));
      // A one-letter macro name looks like a standard shape; the macro wins where no standard one fits.
      if (std::string_view("CROP").find(ap.shape) == std::string_view::npos) {
        auto it = macros.find(s.substr(0, 1));
        if (it != macros.end()) macro = &it->second;
      }
    } else {
      // Otherwise the text up to the first comma, "*" or "%" is a macro name, and parameters are
      // read only when that end is the comma.
      size_t nameEnd = std::min({comma, s.find('*'), s.find('%'), s.size()});
      auto it = macros.find(s.substr(0, nameEnd));
      if (it != macros.end()) macro = &it->second;
      ap.shape = 'M';
      if (comma != std::string_view::npos && comma == nameEnd) paramText = endOfParams(s.substr(comma + 1));
    }
    bool good = true;
    if (!TrimBlanks(paramText).empty()) {
      // Parameters are separated by "X": "0.5X0.3" gives 0.5 and 0.3. One unreadable or too large
      // value skips the whole aperture.
      for (std::string_view part : SplitAt(paramText, 'X')) {
        double v = 0;
        if (!ParseDecimal(part, v) || std::fabs(v) > kMaxImportUnits) {
          good = false;
          break;
        }
        ap.params.push_back(v);
      }
    }
    if (!good) {
      skip();
      continue;
    }
    if (macro) {
      ap.shape = 'M';
      // The cost is 1 plus, for each primitive, its value count plus 1: two primitives of 5 and 3
      // values cost 1 + 6 + 4 = 11.
      size_t cost = 1;
      for (const MacroPrimitive& prim : macro->primitives) cost += prim.values.size() + 1;
      if (!budget.Spend(int64_t(cost))) {
        // Running out of budget is an error that ends reading, not a skipped aperture.
        status.error = {"ImportTooManyObjects", {fileName, std::to_string(line.lineNo)}};
        return false;
      }
      std::vector<MacroProblem> problems;
      // Each aperture evaluates the macro against its own parameters, so one macro can give
      // differently sized primitives.
      ap.primitives = EvaluateMacro(*macro, ap.params, problems);
      for (const MacroProblem& pr : problems)
        if (reported.insert(macro->name + '\n' + pr.id + pr.detail).second)
          AddImportWarning(status, {pr.id, {fileName, std::to_string(line.lineNo), macro->name, pr.detail}});
    }
    apertures[dcode] = std::move(ap);
  }
  return true;
}

}  // namespace tf

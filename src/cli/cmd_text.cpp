// Lays out one string in the stroke font and prints its strokes as JSON.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "text/stroke_text.h"
#include "text/text_dialog.h"

namespace tf::cli {
namespace {

// Resets errno so a range error from strtod can be seen, then requires the whole string consumed
// and a finite value: "2.5" passes, "2.5mm", "1e999" and "nan" fail.
bool ParseNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(v);
}

// Matches s exactly against three names and stores its index, e.g. "thick" in kWeights gives 2; on
// no match code is left unchanged.
bool ParseChoice(const std::string& s, const char* const names[3], int& code) {
  for (int i = 0; i < 3; ++i)
    if (s == names[i]) {
      code = i;
      return true;
    }
  return false;
}

int RunText(Context& ctx) {
  std::vector<std::string>& args = ctx.args;
  TextDialogValues v;
  std::string value;
  if (TakeOption(args, "--height", value)) {
    if (!ParseNumber(value, v.heightMm) || v.heightMm < kTextHeightMinMm || v.heightMm > kTextHeightMaxMm)
      return Fail("--height: '" + value + "' is not a height from 0.1 to 50 mm");
  }
  static const char* const kWeights[3] = {"thin", "normal", "thick"};
  static const char* const kStyles[3] = {"narrow", "normal", "wide"};
  if (TakeOption(args, "--weight", value) && !ParseChoice(value, kWeights, v.weight))
    return Fail("--weight: '" + value + "' is not thin, normal or thick");
  if (TakeOption(args, "--style", value) && !ParseChoice(value, kStyles, v.style))
    return Fail("--style: '" + value + "' is not narrow, normal or wide");
  if (TakeOption(args, "--angle", value)) {
    double a = 0;
    // Rejects fractions such as 12.5 as well as values outside 0 to 359.
    if (!ParseNumber(value, a) || a != std::floor(a) || a < 0 || a > 359)
      return Fail("--angle: '" + value + "' is not a whole number of degrees from 0 to 359");
    v.angle = int(a);
  }
  v.mirrorH = TakeFlag(args, "--mirror-h");
  v.mirrorV = TakeFlag(args, "--mirror-v");
  // Known options have been removed by now, so any word still starting with "--" is unknown; a
  // word with one dash such as "-5" stays a STRING.
  for (const std::string& a : args)
    if (a.size() > 1 && a[0] == '-' && a[1] == '-') return Fail("text: unknown option '" + a + "'");
  if (args.size() != 1) return Fail("text: expects exactly one STRING (see --help)");

  auto text = NewText({0, 0}, args[0], v.mirrorV, v.mirrorH, kS1, v.style, v.weight, TextHeightUnits(v.heightMm),
                      v.angle);
  // Fills text->Strokes, which the output loop below reads.
  BuildTextStrokes(*text);

  // One stroke per line keeps the output readable and still plain JSON.
  const auto kReplace = nlohmann::json::error_handler_t::replace;
  // The replace handler writes invalid UTF-8 in the string as U+FFFD instead of letting dump
  // throw.
  nlohmann::json head = {{"text", text->Text},   {"height", text->Size1}, {"weight", v.weight},
                         {"style", v.style},     {"angle", v.angle},      {"mirrorH", v.mirrorH},
                         {"mirrorV", v.mirrorV}};
  std::string out = head.dump(-1, ' ', false, kReplace);
  out.pop_back();  // reopen the object for the strokes
  // The strokes are appended by hand so each can sit on its own line, which one compact dump of
  // the whole object would not give.
  out += ",\"strokes\":[";
  for (size_t i = 0; i < text->Strokes.size(); ++i) {
    const TObjekt& s = *text->Strokes[i];
    nlohmann::json points = nlohmann::json::array();
    for (const TFloatPoint& p : s.Points) points.push_back({double(p.x), double(p.y)});
    nlohmann::json stroke = {{"width", s.Width}, {"points", std::move(points)}};
    // The first stroke follows a newline and each later one a comma and newline; with no strokes
    // the array closes as "[" then a newline and "]".
    out += (i ? ",\n  " : "\n  ") + stroke.dump(-1, ' ', false, kReplace);
  }
  out += "\n]}";
  std::printf("%s\n", out.c_str());
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("text", "lays out a string in the stroke font and prints its strokes as JSON",
               "text \"STRING\" [--height mm] [--weight thin|normal|thick] [--style narrow|normal|wide] "
               "[--angle deg] [--mirror-h] [--mirror-v]",
               RunText,
               {{"--height", "MM", "character height"},
                {"--weight", "thin|normal|thick", "stroke width"},
                {"--style", "narrow|normal|wide", "character width"},
                {"--angle", "DEG", "rotation, counter-clockwise"},
                {"--mirror-h", "", "mirror left to right"},
                {"--mirror-v", "", "mirror top to bottom"}});

}  // namespace tf::cli

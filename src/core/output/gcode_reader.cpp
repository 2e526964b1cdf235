/*
 * Parses G-code text line by line into tool moves, keeping the modal state its words set: motion
 * mode, absolute or incremental coordinates, inch or millimetre units, the G98/G99 retract choice
 * and the current position. Comments are stripped first, and a "tool <text>" comment among them
 * gives the cross-section for the moves after it. The remaining letter-number words are checked
 * against the accepted set, and the first unknown word or malformed line stops reading with its
 * line number. MovePoints flattens an arc move into points for the verifier.
 */
#include "output/gcode_reader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace tf {

namespace {

// A G-code number: sign, digits and one point. Not strtod, which would read "0X1" as hexadecimal.
bool ReadNumber(const std::string& s, size_t& i, double& v) {
  // Takes an optional sign, then digits with at most one point, and needs one digit: "-.5" reads
  // -0.5, a lone "." fails, and "1.2.3" stops after "1.2", so the caller meets the second point as
  // an unexpected character.
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false, point = false;
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !point))) {
    if (s[i] == '.') point = true;
    else digits = true;
    ++i;
  }
  if (!digits) return false;
  v = std::strtod(s.substr(start, i - start).c_str(), nullptr);
  return true;
}

// A "tool <text>" comment names the cross-section of the moves that follow.
void ToolComment(const std::string& c, GcodeRead& r, int& tool) {
  // The prefix test is case-sensitive and runs on the raw comment, not the uppercased code. When
  // ParseToolText rejects the text, the current tool index stays as it was.
  std::string s = c;
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos || s.compare(a, 5, "tool ") != 0) return;
  std::string text = s.substr(a + 5);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (auto t = ParseToolText(text)) {
    r.tools.push_back(*t);
    tool = int(r.tools.size()) - 1;
  }
}

}  // namespace

GcodeRead ReadGcode(const std::string& text) {
  GcodeRead r;
  std::stringstream ss(text);
  int lineNo = 0, tool = -1;
  int motion = 0;       // 0, 1, 2, 3, 81, 83
  bool absolute = true;
  double unit = 1.0;    // G20 inch
  bool retractOld = true;  // G98
  P3 pos{0, 0, 0};
  bool zKnown = false;
  double cycleZ = 0, cycleR = 0;
  // Returns the partial result, so the moves read before the failing line stay beside the error.
  auto fail = [&](const std::string& why) {
    r.ok = false;
    r.errorLine = lineNo;
    r.problem = why;
    return r;
  };
  for (std::string raw; std::getline(ss, raw);) {
    ++lineNo;
    // Comments out, words in.
    std::string code;
    for (size_t i = 0; i < raw.size(); ++i) {
      char ch = raw[i];
      if (ch == ';') {
        ToolComment(raw.substr(i + 1), r, tool);
        break;
      }
      if (ch == '(') {
        size_t close = raw.find(')', i);
        if (close == std::string::npos) return fail("comment not closed");
        ToolComment(raw.substr(i + 1, close - i - 1), r, tool);
        i = close;
        continue;
      }
      if (ch == '%' && code.empty()) continue;
      if (!std::isspace(static_cast<unsigned char>(ch))) code += char(std::toupper(static_cast<unsigned char>(ch)));
    }
    std::multimap<char, double> words;
    for (size_t i = 0; i < code.size();) {
      char letter = code[i];
      if (!std::isalpha(static_cast<unsigned char>(letter))) return fail(std::string("unexpected '") + letter + "'");
      double v = 0;
      ++i;
      if (!ReadNumber(code, i, v)) return fail(std::string("no number after ") + letter);
      words.insert({letter, v});
    }
    if (words.empty()) continue;
    bool dwell = false, hasMotionWord = false;
    for (auto [it, e] = words.equal_range('G'); it != e; ++it) {
      const double g = it->second;
      // G numbers are scaled by ten and rounded so decimal codes compare as integers: G1 is 10,
      // G81 is 810, G80 is 800; the motion mode is the code divided by ten.
      const int gi = int(std::lround(g * 10));
      switch (gi) {
        case 0: case 10: case 20: case 30: motion = gi / 10; hasMotionWord = true; break;
        case 810: case 830: motion = gi / 10; hasMotionWord = true; break;
        case 800: motion = 0; break;
        case 40: dwell = true; break;
        case 200: unit = 25.4; break;
        case 210: unit = 1.0; break;
        case 900: absolute = true; break;
        case 910: absolute = false; break;
        case 980: retractOld = true; break;
        case 990: retractOld = false; break;
        case 170: case 940: case 400: case 490: case 540: case 640: case 610: break;
        default: {
          char buf[32];
          std::snprintf(buf, sizeof buf, "G%g is not understood", g);
          return fail(buf);
        }
      }
    }
    (void)hasMotionWord;
    for (auto [it, e] = words.equal_range('M'); it != e; ++it) {
      const int m = int(std::lround(it->second));
      if (m != 0 && m != 1 && m != 2 && m != 3 && m != 4 && m != 5 && m != 6 && m != 30)
        return fail("M" + std::to_string(m) + " is not understood");
    }
    // These letters fail the line; other letters not read below, such as F, S, T, P and Q, pass
    // and are ignored.
    for (char letter : {'A', 'B', 'C', 'U', 'V', 'W', 'K', 'H', 'D', 'E', 'L', 'N', 'O'})
      if (words.count(letter)) return fail(std::string("word ") + letter + " is not understood");
    // A dwell moves nothing, nor does a line without X, Y or Z; its G words still change the
    // modes, but an R on it is not stored for a later cycle.
    if (dwell) continue;
    const bool hasXYZ = words.count('X') || words.count('Y') || words.count('Z');
    if (!hasXYZ) continue;
    auto axis = [&](char letter, double current) {
      auto it = words.find(letter);
      if (it == words.end()) return current;
      return absolute ? it->second * unit : current + it->second * unit;
    };
    P3 to{axis('X', pos.x), axis('Y', pos.y), axis('Z', pos.z)};
    if (words.count('Z')) zKnown = true;
    // The position starts at zero, so the first line with an axis has to carry Z rather than cut
    // at an assumed height.
    if (!zKnown) return fail("a move before Z is known");
    GcodeMove m;
    m.tool = tool;
    m.line = lineNo;
    m.from = pos;
    if (motion == 81 || motion == 83) {
      // Drill cycle: over the hole, down to R fast, feed to Z, out to the old Z (G98) or R.
      if (words.count('Z')) cycleZ = to.z;
      if (words.count('R')) cycleR = words.find('R')->second * unit;
      const double oldZ = pos.z;
      m.type = GcodeMove::Rapid;
      m.to = {to.x, to.y, pos.z};
      r.moves.push_back(m);
      m.from = m.to;
      m.to.z = cycleR;
      r.moves.push_back(m);
      m.type = GcodeMove::Linear;
      m.from = m.to;
      m.to.z = cycleZ;
      r.moves.push_back(m);
      pos = {to.x, to.y, retractOld ? std::max(oldZ, cycleR) : cycleR};
      m.type = GcodeMove::Rapid;
      m.from = m.to;
      m.to = pos;
      r.moves.push_back(m);
      continue;
    }
    m.to = to;
    if (motion == 2 || motion == 3) {
      // The check fails only when both offsets are missing; a missing one counts as zero. Offsets
      // are from the start point, in the current unit.
      if (!words.count('I') && !words.count('J')) return fail("an arc needs I and J");
      auto offset = [&](char letter) {
        auto it = words.find(letter);
        return it == words.end() ? 0.0 : it->second * unit;
      };
      m.type = motion == 2 ? GcodeMove::ArcCw : GcodeMove::ArcCcw;
      m.centre = {pos.x + offset('I'), pos.y + offset('J')};
      const double r0 = std::hypot(pos.x - m.centre.x, pos.y - m.centre.y);
      const double r1 = std::hypot(to.x - m.centre.x, to.y - m.centre.y);
      // The end may miss the start's radius by 0.002 mm plus 1e-4 of the radius, 0.003 mm for a 10
      // mm radius. A change in Z is kept, giving a helix.
      if (std::abs(r0 - r1) > 0.002 + 1e-4 * r0) return fail("arc end not on its circle");
    } else {
      m.type = motion == 0 ? GcodeMove::Rapid : GcodeMove::Linear;
    }
    r.moves.push_back(m);
    pos = to;
  }
  return r;
}

std::vector<P3> MovePoints(const GcodeMove& m, double tolerance) {
  if (m.type != GcodeMove::ArcCw && m.type != GcodeMove::ArcCcw) return {m.from, m.to};
  const double rad = std::hypot(m.from.x - m.centre.x, m.from.y - m.centre.y);
  double a0 = std::atan2(m.from.y - m.centre.y, m.from.x - m.centre.x);
  double a1 = std::atan2(m.to.y - m.centre.y, m.to.x - m.centre.x);
  double sweep = a1 - a0;
  // The sweep lands in (0, 2π] counterclockwise and [-2π, 0) clockwise, so an arc ending where it
  // starts makes a full turn.
  if (m.type == GcodeMove::ArcCcw) {
    while (sweep <= 1e-12) sweep += 2 * kPi;
  } else {
    while (sweep >= -1e-12) sweep -= 2 * kPi;
  }
  // The step is the angle whose chord strays at most tolerance from the circle, from r(1 -
  // cos(step/2)) = tolerance: for r = 1 mm and 0.001 mm about 0.089 rad, so a half circle takes 36
  // segments. A radius within the tolerance uses quarter turns; the count stays between 4 and
  // 100000.
  const double step = rad <= tolerance ? kPi / 2 : 2 * std::acos(1 - tolerance / rad);
  const int n = std::clamp(int(std::ceil(std::abs(sweep) / step)), 4, 100000);
  std::vector<P3> pts;
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n, a = a0 + sweep * t;
    pts.push_back({m.centre.x + rad * std::cos(a), m.centre.y + rad * std::sin(a), m.from.z + (m.to.z - m.from.z) * t});
  }
  // The last point is set to the stated end so the next move's start matches it exactly, which
  // SweptArea needs to join moves into one polyline.
  pts.back() = m.to;
  return pts;
}

}  // namespace tf

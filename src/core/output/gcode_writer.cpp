/*
 * Turns a tool-path program into G-code text, one Writer per output file. WriteGcode walks the
 * tool groups in order: when no Writer is open it makes one and writes the header, then it starts
 * each group's tool, writes each operation and closes the file with a footer, either after every
 * group when files are split or after the last one. The Writer remembers the last position, Z and
 * feed it wrote, so it can drop moves that go nowhere and write an F word only when the feed
 * changes. Dialect differences (comment style, dwell units, tool change, drill cycles) are chosen
 * inside the Writer from the profile.
 */
#include "output/gcode_writer.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace tf {

namespace {

// Three decimals, that is thousandths of a millimetre.
std::string F3(double v) {
  char buf[40];
  if (std::abs(v) < 0.0005) v = 0;  // no "-0.000"
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Whole numbers, for spindle speed, feeds and milliseconds.
std::string F0(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

class Writer {
 public:
  // Keeps references to the options and their profile, so both must outlive the Writer; in
  // WriteGcode they do.
  Writer(const GcodeOptions& o) : o_(o), p_(o.profile), marlin_(p_.dialect == GcodeDialect::Marlin) {}

  void Comment(const std::string& c) {
    // GRBL and LinuxCNC end a comment at the first ')' and do not nest them.
    std::string clean;
    // Parentheses and semicolons become spaces, so the text cannot close a comment early or open a
    // second one in any dialect.
    for (char ch : c) clean += (ch == '(' || ch == ')' || ch == ';') ? ' ' : ch;
    Line(marlin_ ? "; " + clean : "(" + clean + ")");
  }
  void Line(const std::string& s) { text_ += s + "\n"; }

  void Header(const std::string& title) {
    Comment("Traceforge " + title);
    Comment(std::string("dialect ") + DialectName(p_.dialect) + ", millimetres, absolute");
    Line("G21");
    Line("G90");
    // G94 (feed per minute) and G17 (XY plane) are written for every dialect but Marlin.
    if (!marlin_) {
      Line("G94");
      Line("G17");
    }
    if (p_.dialect == GcodeDialect::LinuxCnc) Line("G64 P0.01");
    // Ends at safe Z, which also sets z_ for the first tool.
    Rapid("Z", p_.safeZ);
  }

  void Spindle() {
    Line("M3 S" + F0(p_.spindle));
    // Dwell is in seconds; Marlin's P is written in thousandths of it: a dwell of 1.5 gives "G4
    // P1500", other dialects "G4 P1.500".
    if (p_.dwell > 0) Line(marlin_ ? "G4 P" + F0(p_.dwell * 1000) : "G4 P" + F3(p_.dwell));
  }

  void StartTool(const ToolGroup& g, int number, bool first) {
    // A tool after the first in the same file first retracts and stops the spindle.
    if (!first) {
      Rapid("Z", p_.safeZ);
      Line("M5");
    }
    Comment("tool " + ToolText(g.tool));
    // LinuxCNC changes the tool itself, numbered by group position; the others pause with M0 so
    // the operator can change it, except at the start of a file.
    if (p_.dialect == GcodeDialect::LinuxCnc) {
      Comment(g.label);
      Line("T" + std::to_string(number) + " M6");
    } else if (!first) {
      Comment("Change tool: " + g.label + ", then set Z zero on the work");
      Line("M0");
    } else {
      Comment(g.label);
    }
    // From here on the head is taken to be at safe Z.
    z_ = p_.safeZ;
    Spindle();
  }

  void Footer() {
    Rapid("Z", p_.safeZ);
    Line("M5");
    // Marlin answers M2 with "unknown command" and goes on; other readers need a program end.
    Line("M2");
  }

  void Op(const MillOp& op) {
    const P2 in = op.Entry();
    // Rises to travel Z only when not already there, within 1e-9 mm.
    if (z_ < p_.travelZ - 1e-9 || z_ > p_.travelZ + 1e-9) Rapid("Z", p_.travelZ);
    Line("G0 X" + F3(in.x) + " Y" + F3(in.y));
    x_ = in.x, y_ = in.y;
    if (op.kind == OpKind::Path) Path(op);
    else if (op.kind == OpKind::Drill) Drill(op);
    else Helix(op);
    Rapid("Z", p_.travelZ);
  }

  const std::string& Text() const { return text_; }

 private:
  void Rapid(const char* axis, double v) {
    Line(std::string("G0 ") + axis + F3(v));
    z_ = v;
  }
  std::string Feed(double f) {
    // Feed words are modal: repeated only on change; feed_ = -1 forces the next one out.
    if (f == feed_) return "";
    feed_ = f;
    return " F" + F0(f);
  }

  void Path(const MillOp& op) {
    for (const P3& p : op.pts) {
      // Each point is compared with the last written position; a point equal to it in all three
      // axes writes nothing.
      const bool xy = p.x != x_ || p.y != y_;
      if (!xy && p.z == z_) continue;
      if (!xy) {
        Line((p.z < z_ ? "G1 Z" : "G0 Z") + F3(p.z) + (p.z < z_ ? Feed(p_.plungeFeed) : ""));
        // After a rapid the feed is forgotten, so the next cutting move writes its F again.
        if (p.z >= z_) feed_ = -1;
      } else if (p.z != z_) {
        Line("G1 X" + F3(p.x) + " Y" + F3(p.y) + " Z" + F3(p.z) + Feed(p_.plungeFeed));
      } else if (p.z >= 0) {  // between the levels of an open path: above the work
        Line("G0 X" + F3(p.x) + " Y" + F3(p.y));
      } else {
        Line("G1 X" + F3(p.x) + " Y" + F3(p.y) + Feed(p_.feed));
      }
      x_ = p.x, y_ = p.y, z_ = p.z;
    }
  }

  void Drill(const MillOp& op) {
    const double bottom = op.at.z;
    if (p_.dialect == GcodeDialect::LinuxCnc) {
      std::string q = op.step > 0 ? " Q" + F3(op.step) : "";
      // Canned cycle: G83 pecks by Q when a step is set, G81 drills in one pass; R is the travel
      // height; G80 ends the cycle.
      Line(std::string(op.step > 0 ? "G98 G83" : "G98 G81") + " X" + F3(op.at.x) + " Y" + F3(op.at.y) + " Z" +
           F3(bottom) + " R" + F3(p_.travelZ) + q + " F" + F0(p_.plungeFeed));
      Line("G80");
      // The cycle wrote F, so the modal feed is now the plunge feed.
      feed_ = p_.plungeFeed;
      return;
    }
    // Pecks: down one step, out to clear the chips, back fast to just above the last depth.
    double reached = 0;
    // Without a step the hole is drilled in one pass to the bottom. With bottom -1.6 and step 0.5
    // the cuts end at -0.5, -1.0, -1.5 and -1.6, each after a rapid back to 0.2 above the last
    // depth.
    const double step = op.step > 0 ? op.step : -bottom;
    // A bottom at or above zero writes no moves.
    while (reached > bottom + 1e-9) {
      const double next = std::max(bottom, reached - step);
      if (reached < 0) Rapid("Z", reached + 0.2);
      Line("G1 Z" + F3(next) + Feed(p_.plungeFeed));
      z_ = next;
      reached = next;
      if (reached > bottom + 1e-9) Rapid("Z", p_.travelZ);
    }
  }

  // Down a helix of full circles to the bottom, one more circle there, then out.
  void Helix(const MillOp& op) {
    const double r = op.radius, cx = op.at.x, cy = op.at.y;
    const std::string dir = o_.climb ? "G3" : "G2";  // inside a hole: climb runs counter-clockwise
    Line("G1 Z0.000" + Feed(p_.plungeFeed));
    z_ = 0;
    // I -r puts the centre r to the left of the end point (cx + r, cy), and the arc ends where it
    // starts, so each move is one full circle.
    const std::string end = " X" + F3(cx + r) + " Y" + F3(cy) + " I" + F3(-r) + " J0.000";
    // Each depth level is one full circle that sinks to that Z.
    for (double z : DepthLevels(-op.at.z, op.step)) {
      Line(dir + end + " Z" + F3(z) + Feed(p_.feed));
      z_ = z;
    }
    Line(dir + end);
  }

  const GcodeOptions& o_;
  const GcodeProfile& p_;
  bool marlin_;
  std::string text_;
  double x_ = 0, y_ = 0, z_ = 0, feed_ = -1;
};

}  // namespace

std::vector<GcodeFile> WriteGcode(const GcodeProgram& program, const GcodeOptions& options, const std::string& title) {
  std::vector<GcodeFile> files;
  // Files are split only when the profile asks and there is more than one tool group; no groups
  // give no files.
  const bool split = options.profile.toolChangeFiles && program.groups.size() > 1;
  std::unique_ptr<Writer> w;
  for (size_t i = 0; i < program.groups.size(); ++i) {
    const ToolGroup& g = program.groups[i];
    if (!w) {
      w = std::make_unique<Writer>(options);
      w->Header(title);
    }
    // Split files each count as starting with a first tool: no retract and no M0 at their start.
    w->StartTool(g, int(i) + 1, split || i == 0);
    for (const MillOp& op : g.ops) w->Op(op);
    if (split || i + 1 == program.groups.size()) {
      w->Footer();
      // Split files get the suffix "-T" plus the group's number from 1; a single file gets an
      // empty suffix.
      files.push_back({split ? "-T" + std::to_string(i + 1) : "", w->Text()});
      w.reset();
    }
  }
  return files;
}

std::string GcodeFileName(const std::string& path, const std::string& suffix) {
  if (suffix.empty()) return path;
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory, so the suffix goes at the end: "dir.v/out"
  // + "-T2" gives "dir.v/out-T2".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace tf

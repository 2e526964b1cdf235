#pragma once
// Reads the G-code the mill will run (ours or any other program's, in the words the three
// dialects share) into the moves the tool makes.
#include <optional>
#include <string>
#include <vector>

#include "output/gcode_paths.h"

namespace tf {

struct GcodeMove {
  enum Type { Rapid, Linear, ArcCw, ArcCcw } type = Linear;
  P3 from, to;
  P2 centre;  // arcs
  int tool = -1;  // index into GcodeRead::tools, -1 when the file names none
  int line = 0;
};

struct GcodeRead {
  bool ok = true;
  int errorLine = 0;
  std::string problem;
  std::vector<GcodeMove> moves;
  std::vector<MillTool> tools;  // from "tool <text>" comments, in order of appearance
};

GcodeRead ReadGcode(const std::string& text);

// Points along a move, arcs flattened to within `tolerance` mm; the first is the start.
std::vector<P3> MovePoints(const GcodeMove& m, double tolerance);

}  // namespace tf

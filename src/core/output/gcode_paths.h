#pragma once
// Tool paths of the G-code jobs in machine millimetres: isolation rings around the copper of one
// layer, drilling, the board cut-out with holding tabs, and clearing of all copper between the
// objects. Nothing here knows a G-code dialect; the writer turns these into text.
#include <functional>
#include <string>
#include <vector>

#include "output/gcode_options.h"

namespace tf {

struct P2 {
  double x = 0, y = 0;
};
struct P3 {
  double x = 0, y = 0, z = 0;
};

enum class OpKind { Path, Drill, Helix };

// One thing the tool does between two air moves.
struct MillOp {
  OpKind kind = OpKind::Path;
  std::vector<P3> pts;  // Path: entered at pts[0] from travel height, left at pts.back()
  P3 at;                // Drill: the hole, at.z its bottom; Helix: the centre, at.z the bottom
  double radius = 0;    // Helix: radius of the tool centre's circle
  double step = 0;      // Helix: depth per turn; Drill: peck depth (0 = one plunge)
  P2 Entry() const;
  P2 Exit() const;
};

// The work of one tool; the writer puts a tool change between groups.
struct ToolGroup {
  MillTool tool;         // what the verifier sweeps
  std::string label;     // shown in comments and at the tool change: "drill 0.80 mm"
  std::vector<MillOp> ops;
};

struct GcodeProgram {
  std::vector<ToolGroup> groups;
  bool cancelled = false;
};

// Board units <-> machine millimetres: mirrored about the milling box when asked, then measured
// from the board's lower-left corner.
struct MachineFrame {
  IntRect box;  // milling box of all objects
  int32_t boardHeight = 0;
  GcodeMirror mirror = GcodeMirror::None;
  P2 ToMachine(double x, double y, bool mirrored = true) const;
  P2 ToBoard(double X, double Y) const;
};
MachineFrame FrameOf(const TPlatine& board, GcodeMirror mirror);

// Depth levels of a cut, each at most `stepDown` below the previous, ending at -depth.
std::vector<double> DepthLevels(double depth, double stepDown);

// Orders the ops to keep air moves short, from `start`: nearest neighbour (a closed path may be
// entered at any of its vertices), then exchanges of neighbouring stretches that shorten it.
void OrderOps(std::vector<MillOp>& ops, P2 start);

using GcodeProgress = std::function<void(double fraction)>;

// The tool paths of the job. Check the options first (CheckGcodeOptions).
GcodeProgram MakeGcodeProgram(const TPlatine& board, const GcodeOptions& options, const GcodeProgress& progress = {},
                              const std::function<bool()>& cancelled = {});

// Lengths and the time they take with the profile's feeds.
struct GcodeEstimate {
  double cutMm = 0, plungeMm = 0, airMm = 0;
  double seconds = 0;
};
GcodeEstimate EstimateProgram(const GcodeProgram& program, const GcodeOptions& options);
// "1 h 02 min", "12 min 05 s".
std::string FormatDuration(double seconds);

// Longest straight edge of the cut-out path (for the tab check), mm.
double LongestOutlineEdge(const TPlatine& board, const GcodeOptions& options);

}  // namespace tf

#pragma once
// G-code for isolation mills: the one options struct the dialog, the command line and the tests
// fill, the machine profile of each dialect, and the tool model.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/projekt.h"
#include "output/export_result.h"

namespace tf {

enum class GcodeDialect { Grbl, LinuxCnc, Marlin };
enum class GcodeJob { Isolation, Drill, Outline, Clearing };
enum class GcodeMirror { None, Horizontal, Vertical };
enum class ToolKind { EndMill, VBit };
// Reference-hole corners of the milling box, as the plot output numbers them.
enum GcodeRef { kGRefTopLeft = 0, kGRefTopRight, kGRefBottomLeft, kGRefBottomRight };

struct MillTool {
  ToolKind kind = ToolKind::VBit;
  double diameter = 0.8;  // end mill, mm
  double tip = 0.1;       // V-bit tip width, mm
  double angle = 30;      // V-bit included angle, degrees
};

// Width the tool cuts at the copper surface when its tip is `depth` mm below it.
double ToolWidthAt(const MillTool& tool, double depth);
// "V-bit 0.100 mm 30°" / "end mill 0.800 mm" in the words of the command line ("vbit:0.1:30").
std::string ToolText(const MillTool& tool);
std::optional<MillTool> ParseToolText(const std::string& text);

// What the machine is told besides the paths; one profile per dialect, kept in the settings and
// exchanged as a small text file.
struct GcodeProfile {
  GcodeDialect dialect = GcodeDialect::Grbl;
  double safeZ = 5.0;       // mm above the work at start, end and for tool changes
  double travelZ = 1.0;     // mm above the work between cuts
  double feed = 150;        // mm/min in XY
  double plungeFeed = 60;   // mm/min in Z
  double rapidFeed = 800;   // mm/min the machine moves at G0; only for the time estimate
  double spindle = 10000;   // rpm
  double dwell = 1.0;       // s after the spindle starts
  bool toolChangeFiles = false;  // one file per tool instead of a pause
};
GcodeProfile DefaultProfile(GcodeDialect d);
const char* DialectName(GcodeDialect d);  // "grbl", "linuxcnc", "marlin"
std::optional<GcodeDialect> ParseDialect(const std::string& name);

// Profile file: "key = value" lines; unknown keys are refused so a typo is not silently dropped.
std::string FormatProfile(const GcodeProfile& p);
struct ProfileParse {
  bool ok = false;
  GcodeProfile profile;
  std::string problem;  // the line that could not be read
};
ProfileParse ParseProfile(const std::string& text);

struct GcodeOptions {
  GcodeJob job = GcodeJob::Isolation;
  int layer = kC1;
  MillTool tool;
  double depth = 0.1;     // mm below the surface
  double stepDown = 0;    // mm per level; 0: the whole depth at once
  int passes = 1;         // isolation rings, 1..10
  double overlap = 25;    // % of the tool width two rings share, 0..<100
  bool climb = true;      // climb (copper on the tool's right with a clockwise spindle) or conventional
  GcodeMirror mirror = GcodeMirror::None;
  std::array<bool, 4> refHoles{};  // drilled in every file at the same machine position
  bool clearingLines = false;      // clearing as parallel lines instead of rings
  // Drilling.
  double peck = 0;        // mm per peck; 0: one plunge
  double maxDrill = 1.5;  // largest drill bit; larger holes are milled with `tool` along a helix
  // Cut-out.
  int tabs = 4;            // count, when tabSpacing is 0
  double tabSpacing = 0;   // mm between tabs instead of a count
  double tabWidth = 2.0;   // mm of board left standing
  double tabHeight = 0.5;  // mm above the bottom of the cut
  GcodeProfile profile;
};

// The set of files a window session writes at once: the isolation of either side (the bottom
// mirrored), drilling and cut-out with their own tool and depth, clearing beside each isolation.
struct GcodeJobSet {
  GcodeOptions base;  // isolation tool, depth, passes, profile, reference holes
  bool isoC1 = true, isoC2 = false, drill = true, outline = true, clearing = false;
  GcodeMirror bottomMirror = GcodeMirror::Horizontal;
  MillTool throughTool{ToolKind::EndMill, 1.0, 0.1, 30};  // drilling larger holes and the cut-out
  double throughDepth = 1.8;
  double throughStepDown = 0.6;
};
struct NamedJob {
  std::string suffix;  // "-C1", "-C2", "-drill", "-outline", "-clearing-C1"
  std::string title;   // first comment of the file
  GcodeOptions options;
};
std::vector<NamedJob> ExpandJobs(const GcodeJobSet& set);

// The first problem with the options for this board; ok when there is none.
ExportResult CheckGcodeOptions(const GcodeOptions& o, const TPlatine& board);

}  // namespace tf

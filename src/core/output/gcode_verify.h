#pragma once
// The cut simulated: the tool's cross-section swept along every cutting move and taken out of a
// copper layer, then the connectivity of what is left compared with the drawn board.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/region.h"
#include "output/gcode_reader.h"
#include "util/messages.h"

namespace tf {

struct VerifyOptions {
  int layer = kC1;
  std::optional<MillTool> tool;  // overrides the files' own "tool" comments
  GcodeMirror mirror = GcodeMirror::None;
  // Copper nicked less deep than this counts as intact: below a bit's run-out, and the depth
  // the outlines' flattened curves may come closer than the tool's radius.
  double nickTolerance = 0.02;  // mm
};

struct VerifyFinding {
  enum Kind { Bridged, Cut } kind = Bridged;
  std::string netA, netB;  // "#12 (10.16, 5.08)": object number and position, mm
  P2 place;                // machine mm (unmirrored board position)
};

struct VerifyResult {
  bool ok = true;           // the files could be read
  Message error;            // when not
  std::vector<VerifyFinding> findings;
  double copperRemovedMm2 = 0;
  double areaRemovedMm2 = 0;
  size_t nets = 0;          // nets with copper on the layer
  bool narrowGaps = false;  // a bridge where the copper of two nets is closer than the tool
  double finestGap = 0;     // mm: the narrowest such gap
  bool Clean() const { return ok && findings.empty(); }
};

// The area the programs' cutting moves take out, in board units; `sweptMm2` receives its area.
Region SweptArea(const std::vector<GcodeRead>& programs, const std::optional<MillTool>& tool, const MachineFrame& frame,
                 double shrink = 0);

VerifyResult VerifyGcode(const TPlatine& board, const std::vector<std::string>& programs, const VerifyOptions& options,
                         const std::function<bool()>& cancelled = {});

// The lines of the report, in the given language.
std::vector<std::string> VerifyReport(const VerifyResult& r, int language);

}  // namespace tf

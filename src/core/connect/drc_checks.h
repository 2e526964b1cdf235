#pragma once
// What the single checks of the design rule check share during one run.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "connect/drc.h"
#include "model/geometry.h"
#include "model/object_region.h"
#include "model/rect_index.h"

namespace tf::drc {

class Run {
 public:
  Run(ObjectList& objects, const BoardSettings& board, const DrcLimits& limits, const IntRect& area,
      const DrcOptions& options, DrcResult& result);

  ObjectList& objects;
  const BoardSettings& board;
  const DrcLimits& limits;
  IntRect area;  // normalised
  LayerContext layers;
  RegionContext regionCtx;  // the shown board's switches, board units
  std::vector<IntRect> rects;  // BoundingRect of every object

  // Called before each object of a check: reports progress and polls for cancel. False once the
  // run was cancelled (then the check stops).
  bool Step(size_t i);
  bool Aborted() const { return result_.aborted; }
  // Starts a check over `count` objects (progress 0).
  void Begin();
  bool InArea(const IntRect& r) const;
  // Records a finding when its marker meets the check area.
  void Add(const char* id, uint8_t kind, int32_t layer, IntRect marker, size_t object, int64_t other = -1,
           std::vector<SegmentOutline> outlines = {});
  // The same with a text that has arguments (net names).
  void Add(Message text, uint8_t kind, int32_t layer, IntRect marker, size_t object, int64_t other = -1);

 private:
  const DrcOptions& options_;
  DrcResult& result_;
  int lastPercent_ = -1;
};

using tf::RectIndex;

// True when the rectangles overlap with positive area.
bool Overlap(const IntRect& a, const IntRect& b);
// A pad whose drill radius rounds to at least its outer radius.
bool DrcBareHole(const TObjekt& o);
// Copy of the object grown by d (the original stays untouched).
std::unique_ptr<TObjekt> GrownCopy(TObjekt& o, int32_t d);
// Segment outlines of a track at its width + 50; empty for other kinds.
std::vector<SegmentOutline> TrackOutlines(const TObjekt& o);
// The marker of a width finding: the bounds of the object grown by 50, widened to 50.
IntRect WidthMarker(TObjekt& o);
// Width of a track, circle ring or text stroke as the width checks read it; false when it has none.
bool CheckedWidth(const TObjekt& o, int32_t& width);

void DrillDistance(Run& run);
void PadChecks(Run& run);
void TrackWidth(Run& run);
void SilkWidth(Run& run);
void CopperDistance(Run& run);
void SilkOnPad(Run& run);
void HoleOnSmd(Run& run);
void SolderMask(Run& run);
// Only where pads carry nets (components placed from a netlist).
void NetChecks(Run& run);

}  // namespace tf::drc

#pragma once
// Isolation-milling contours of one copper layer: every copper object widened by the tool, cut
// into a vertex graph, traced by the leftmost turn and sorted into outer contours and holes.
#include <cstdint>
#include <functional>
#include <vector>

#include "model/objekt.h"
#include "output/milling_polygons.h"

namespace tf {

struct MillingOptions {
  int layer = kC1;                 // 1, 3, 5 or 6
  bool selectedOnly = false;       // "Selected elements only"
  bool textSingleLine = false;     // unselected texts as single line (not outlined)
  bool selectedTextSingleLine = false;
  int32_t millingWidth = 0;        // board units; 0 when "Include" is off
};

// The five stages of the progress window.
enum MillingStage { kStageSegments = 0, kStageVectors, kStageVectorList, kStageOutlines, kStageOptimize };
using MillingProgress = std::function<void(int stage, double fraction)>;

struct MillingResult {
  std::vector<MillPolygon> contours;  // closed, board units, first vertex not repeated
  IntRect millingBox;                 // Left, Right; Top = smallest y, Bottom = largest y
  bool cancelled = false;
};

// True when the point lies in the object's area (the caller's region engine).
using ObjectContainsFn = std::function<bool(const TObjekt&, IntPoint)>;

bool IsSingleLineText(const TObjekt& o, const MillingOptions& opt);
// The objects the milling command counts for its "no milling elements" warning.
bool IsMillingElement(const TObjekt& o, const MillingOptions& opt, bool groundPlaneOn);
bool HasMillingElements(const ObjectList& objects, const MillingOptions& opt, bool groundPlaneOn);
IntRect MillingBoxOf(const ObjectList& objects);

MillingResult ComputeContours(const ObjectList& objects, const MillingOptions& opt, const ObjectContainsFn& contains,
                              const MillingProgress& progress = {}, const std::function<bool()>& cancelled = {});

// The same with the program's region engine deciding what lies in an object's copper.
MillingResult ComputeContours(const ObjectList& objects, const MillingOptions& opt,
                              const MillingProgress& progress = {}, const std::function<bool()>& cancelled = {});

// Even-odd point-in-polygon test (boundary points may answer either way).
bool PointInPolygon(const MillPolygon& poly, double x, double y);

}  // namespace tf

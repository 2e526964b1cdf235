#pragma once
// Generators that make many objects from a few numbers: a regular polygon or a spiral at a point,
// copies of the selection in a grid or a row, and the pads of standard packages. What they make
// are ordinary objects; nothing keeps a link to the numbers.
#include <cstdint>

#include "model/clipboard.h"
#include "model/projekt.h"

namespace tf {

struct PolygonParams {
  double radiusMm = 12.0;
  double lineWidthMm = 0.40;
  int corners = 6;
  double offsetDeg = 0;
  bool filled = false;
};

struct SpiralParams {
  double startMm = 2.0;  // acts as a diameter
  double distanceMm = 2.0;
  double lineWidthMm = 0.40;
  double turns = 6.0;
};

// What new objects take from the tools: layer, clearance, the keep-out button.
struct NewObjectValues {
  uint8_t layer = kC1;
  int32_t clearance = kDefaultClearance;
  bool keepOut = false;
};

// A closed track through the corners (first point repeated), or a zone when filled.
std::unique_ptr<TObjekt> MakePolygon(const PolygonParams& params, TFloatPoint centre, const NewObjectValues& v);
// Quarter arcs turning outwards, starting at `centre`.
ObjectList MakeSpiral(const SpiralParams& params, TFloatPoint centre, const NewObjectValues& v);
// A placed spiral: the arcs appended as one new group, unselected; one undo step.
void PlaceSpiral(TProjekt& p, const SpiralParams& params, TFloatPoint centre, const NewObjectValues& v);
// A placed polygon: one undo step.
void PlacePolygon(TProjekt& p, const PolygonParams& params, TFloatPoint centre, const NewObjectValues& v);

struct TileParams {
  double dxMm = 10, dyMm = 10;
  bool row = false;           // a row of `rowCount` instead of the grid
  int countX = 2, countY = 2;
  int rowCount = 2;
};
// Replaces the selection by copies (through `buffer`, the paste buffer) and binds them into one
// group; one undo step. False, with nothing changed, when the counts ask for fewer than 2 copies.
bool TileSelection(TProjekt& p, ClipboardList& buffer, const TileParams& params);

enum class Package { Sip = 0, Dip = 1, Quad = 2, SingleCircular = 3, DualCircular = 4 };

struct FootprintParams {
  Package type = Package::Sip;
  bool smd = false;
  double padOuterMm = 1.80, padDrillMm = 0.60;
  double smdWidthMm = 0.90, smdHeightMm = 1.80;
  int rowCount = 12;     // pads per row, or on the circle
  int columnCount = 1;   // pads per column (QUAD)
  double pitchMm = 2.54; // pitch, or the circle's diameter
  double yMm = 2.54;     // row distance, or ring distance
  double xMm = 2.54;     // column distance (QUAD)
};
// The defaults of the wizard's default button for a package type.
FootprintParams DefaultFootprint(Package type, bool smd);
// The pads of the package, relative positions in board units, each with clearance 40.
ObjectList FootprintPads(const FootprintParams& params, uint8_t layer);

}  // namespace tf

/*
 * Builds generated shapes (regular polygons, spirals made of quarter-circle arcs, footprint pad
 * layouts) and places them, or tiled copies of the selection, on the shown board. The Make and
 * Footprint functions only build objects at given coordinates. PlaceSpiral, PlacePolygon and
 * TileSelection take one undo snapshot and append to the shown board's object list. TileSelection
 * passes the copies through the clipboard buffer with undo suspended, so the whole tiling is a
 * single step.
 */
#include "edit/shape_generators.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "model/selection.h"
#include "model/undo.h"
#include "util/rounding.h"

namespace tf {

std::unique_ptr<TObjekt> MakePolygon(const PolygonParams& pp, TFloatPoint c, const NewObjectValues& v) {
  // At least one corner, so the angle step 360 / n never divides by zero.
  const int n = std::max(pp.corners, 1);
  const int32_t width = RoundI(pp.lineWidthMm * 100.0);
  std::unique_ptr<TObjekt> o;
  if (pp.filled) {
    uint8_t layer = v.layer;
    // Keep-out areas live on copper, as the zone tool makes them.
    if (v.keepOut && layer == kS1) layer = kC1;
    if (v.keepOut && layer == kS2) layer = kC2;
    o = NewZone(width, layer);
    o->KeepOut = v.keepOut ? 1 : 0;
  } else {
    o = NewTrack(width, v.layer);
  }
  o->Clearance = v.clearance;
  // A zone gets n corners. A track gets n + 1 points, the last at 360° repeating the first so the
  // outline closes; e.g. 4 corners give a 4-point zone or a 5-point track.
  const int last = pp.filled ? n - 1 : n;
  for (int i = 0; i <= last; ++i) {
    const double a = (360.0 / n * i + pp.offsetDeg) * kPi / 180.0;
    // The radius in mm × 100 gives units; each offset is rounded to a whole unit before the centre
    // is added.
    AddPoint(*o, {float(RoundI(std::cos(a) * pp.radiusMm * 100.0) + c.x), float(RoundI(std::sin(a) * pp.radiusMm * 100.0) + c.y)});
  }
  return o;
}

ObjectList MakeSpiral(const SpiralParams& sp, TFloatPoint c, const NewObjectValues& v) {
  ObjectList arcs;
  // One arc per quarter turn; e.g. 2.5 turns give 10 arcs.
  const int q = RoundI(sp.turns * 4.0);
  // b is a quarter of the distance in units. Each arc's radius grows by b and the next centre
  // moves by b, so one full turn adds the whole distance. E.g. start 2 mm with distance 0.4 mm
  // gives b = 10 and r0 = 95.
  const int32_t b = RoundI(sp.distanceMm * 25.0);
  const double half = sp.lineWidthMm * 50.0;
  const int32_t r0 = RoundI(sp.startMm * 50.0 - b / 2.0);
  TFloatPoint centre = c;
  static const int kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // down, right, up, left
  for (int k = 0; k < q; ++k) {
    const int32_t r = r0 + k * b;
    auto arc = std::make_unique<TObjekt>();
    arc->Kind = kCircle;
    arc->Layer = v.layer;
    arc->Pos = centre;
    // The outer and inner radii lie half a line width on either side of r.
    arc->Size1 = float(r + half);
    arc->Size2 = float(r - half);
    // Arc k runs from (k mod 4) × 90° to the next quarter; e.g. k = 3 runs from 270° to 0°.
    arc->Spokes = (k % 4) * 90;
    arc->Width = ((k + 1) % 4) * 90;
    arc->Clearance = v.clearance;
    arcs.push_back(std::move(arc));
    centre.x += float(kStep[k % 4][0] * b);
    centre.y += float(kStep[k % 4][1] * b);
  }
  return arcs;
}

void PlaceSpiral(TProjekt& p, const SpiralParams& sp, TFloatPoint c, const NewObjectValues& v) {
  if (p.shown < 0) return;
  TakeSnapshot(p);
  ObjectList& list = p.Objects();
  // All arcs share one new group id, so the spiral is selected and moved as one group.
  const int32_t group = NextGroupId(list);
  for (auto& arc : MakeSpiral(sp, c, v)) {
    AddGroup(*arc, group);
    list.push_back(std::move(arc));
  }
}

void PlacePolygon(TProjekt& p, const PolygonParams& pp, TFloatPoint c, const NewObjectValues& v) {
  if (p.shown < 0) return;
  TakeSnapshot(p);
  p.Objects().push_back(MakePolygon(pp, c, v));
}

bool TileSelection(TProjekt& p, ClipboardList& buffer, const TileParams& t) {
  if (p.shown < 0) return false;
  // Row mode needs at least 2 copies and grid mode at least 2 in one direction; otherwise nothing
  // changes and no step is taken.
  if (t.row ? t.rowCount < 2 : t.countX < 2 && t.countY < 2) return false;
  TakeSnapshot(p);
  ObjectList& list = p.Objects();
  // With nothing selected, the step taken above still stands and the call reports true.
  if (std::none_of(list.begin(), list.end(), [](const auto& o) { return o->Selected != 0; })) return true;
  CopySelection(list, buffer);
  // The originals are deleted; the copy at offset 0 takes their place.
  DeleteSelection(list);
  const size_t first = list.size();
  // The copies are pasted within the one step taken above.
  const bool suspended = p.undoSuspended;
  p.undoSuspended = true;
  // Millimetres × 100 give units, and dy is negated because shown y grows downwards.
  auto place = [&](double dx, double dy) { PasteClipboard(p, buffer, {float(dx * 100.0), float(-dy * 100.0)}); };
  if (t.row) {
    for (int k = 0; k < t.rowCount; ++k) place(t.dxMm * k, t.dyMm * k);
  } else {
    // Using max(…, 1) lets a grid with one count below 2 still run its single row or column.
    for (int r = 0; r < std::max(t.countY, 1); ++r)
      for (int c = 0; c < std::max(t.countX, 1); ++c) place(t.dxMm * c, t.dyMm * r);
  }
  // The previous suspension state is restored rather than cleared.
  p.undoSuspended = suspended;
  // Every pasted object from `first` onwards is selected and grouped as one.
  for (size_t i = first; i < list.size(); ++i) list[i]->Selected = 1;
  GroupSelection(list);
  return true;
}

FootprintParams DefaultFootprint(Package type, bool smd) {
  FootprintParams f;
  f.type = type;
  f.smd = smd;
  f.padOuterMm = 1.6;
  f.padDrillMm = 0.8;
  f.smdWidthMm = 0.8;
  f.smdHeightMm = 1.6;
  switch (type) {
    case Package::Sip:
    case Package::Dip: f.rowCount = 8, f.pitchMm = 2.54, f.yMm = 2.54; break;
    case Package::Quad: f.rowCount = 8, f.columnCount = 8, f.pitchMm = 2.54, f.xMm = f.yMm = 25.4; break;
    case Package::SingleCircular:
    case Package::DualCircular: f.rowCount = 16, f.pitchMm = 25.4, f.yMm = 2.54; break;
  }
  return f;
}

namespace {

std::unique_ptr<TObjekt> FootprintPad(const FootprintParams& f, double x, double y, double angle, uint8_t layer) {
  // The centre is rounded to whole units.
  const IntPoint c{RoundI(x), RoundI(y)};
  std::unique_ptr<TObjekt> o;
  if (f.smd) {
    o = NewSmdPad(c, RoundI(f.smdWidthMm * 100.0), layer, RoundI(f.smdHeightMm * 100.0));
    // Only SMD pads are turned; round pads look the same at any angle.
    if (angle != 0) RotateObject(*o, ToFloatPoint(c), angle);
  } else {
    // The millimetre diameters × 50 give the stored half size in units.
    o = NewPad(ToFloatPoint(c), layer, kShapeRound, float(f.padOuterMm * 50.0), float(f.padDrillMm * 50.0));
  }
  o->Clearance = 40;
  return o;
}

}  // namespace

ObjectList FootprintPads(const FootprintParams& f, uint8_t layer) {
  ObjectList pads;
  // Millimetres × 100 give board units.
  const double d = f.pitchMm * 100.0, X = f.xMm * 100.0, Y = f.yMm * 100.0;
  const int h = std::max(f.rowCount, 0), v = std::max(f.columnCount, 0);
  auto add = [&](double x, double y, double angle) { pads.push_back(FootprintPad(f, x, y, angle, layer)); };
  switch (f.type) {
    case Package::Sip:
      for (int i = 0; i < h; ++i) add(d * i, 0, 0);
      break;
    case Package::Dip:
      for (int i = 0; i < h; ++i) {
        add(d * i, 0, 0);
        add(d * i, Y, 0);
      }
      break;
    case Package::Quad:
      // Quad rows are centred on x at ±Y/2; e.g. h = 8 at 254 units starts at x = −889. Column
      // pads sit at ±X/2 and are turned 90°.
      for (int i = 0; i < h; ++i) add(d * i - (h - 1) * d / 2, -Y / 2, 0);
      for (int i = 0; i < h; ++i) add(d * i - (h - 1) * d / 2, Y / 2, 0);
      for (int j = 0; j < v; ++j) add(-X / 2, d * j - (v - 1) * d / 2, 90);
      for (int j = 0; j < v; ++j) add(X / 2, d * j - (v - 1) * d / 2, 90);
      break;
    case Package::SingleCircular:
    case Package::DualCircular: {
      // The pitch is used as the circle's diameter: 25.4 mm gives a radius of 1270 units.
      const double r = f.pitchMm * 50.0;
      for (int i = 0; i < h; ++i) {
        const double phi = 360.0 * i / h;
        const double a = phi * kPi / 180.0;
        // Each pad is turned by 180 − φ.
        add(r * std::cos(a), r * std::sin(a), 180 - phi);
        // Dual rows add a second ring Y further out on the same angle.
        if (f.type == Package::DualCircular) add((r + Y) * std::cos(a), (r + Y) * std::sin(a), 180 - phi);
      }
      break;
    }
  }
  return pads;
}

}  // namespace tf

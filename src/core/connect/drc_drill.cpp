// Drill checks: distance between holes, hole sizes and annular rings, holes in SMD pads.
#include <algorithm>
#include <cmath>
#include <optional>

#include "connect/drc_checks.h"
#include "util/rounding.h"

namespace tf::drc {

namespace {

// A pad on a copper layer whose Size2 (used here as the hole radius) rounds to something other
// than zero.
bool DrilledCopperPad(const TObjekt& o) { return o.Kind == kPad && IsCopperLayer(o.Layer) && RoundI(o.Size2) != 0; }

// Axis-aligned square reaching `half` from c on every side, with its corners rounded; e.g. c (10,
// 5) with half 3 gives {7, 2, 13, 8}.
IntRect Square(TFloatPoint c, double half) {
  return {RoundI(c.x - half), RoundI(c.y - half), RoundI(c.x + half), RoundI(c.y + half)};
}

// Bounding box of both rectangles; neither is normalized, so both must already have Left <= Right
// and Top <= Bottom.
IntRect Unite(const IntRect& a, const IntRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

}  // namespace

void DrillDistance(Run& run) {
  ObjectList& objects = run.objects;
  const int32_t limit = run.limits.WBohrungen;
  // Each drilled copper pad is entered with the square of its hole, so the index gives neighbour
  // candidates.
  std::vector<std::pair<IntRect, uint32_t>> entries;
  for (size_t i = 0; i < objects.size(); ++i)
    if (DrilledCopperPad(*objects[i])) entries.push_back({Square(objects[i]->Pos, objects[i]->Size2), uint32_t(i)});
  RectIndex index;
  index.Build(entries);
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!run.Step(i)) return;
    const TObjekt& a = *objects[i];
    // Only the first hole must lie in the checked area; its partner may lie outside it.
    if (!DrilledCopperPad(a) || !Overlap(run.rects[i], run.area)) continue;
    // Every pair with a gap below the limit has its second hole's square within this reach.
    double reach = double(a.Size2) + std::max(limit, 0) + 2;
    // E.g. radius 10 and limit 20 give a reach of 32; a negative limit counts as 0.
    for (uint32_t j : index.Query(Square(a.Pos, reach))) {
      // Skips the pad itself and pairs already checked from the lower index, so each pair is
      // reported once.
      if (j <= i) continue;
      const TObjekt& b = *objects[j];
      double dist = PointDistance(a.Pos, b.Pos);
      // The gap is the centre distance minus both radii; e.g. centres 100 apart with radii 30 and
      // 40 give 30, which a limit of 35 reports.
      int32_t gap = RoundI(RoundEven(dist) - double(a.Size2) - double(b.Size2));
      if (gap < limit)
        run.Add("Drc.DrillDistance", kDrcDrillDistance, a.Layer, Unite(Square(a.Pos, a.Size2), Square(b.Pos, b.Size2)), i, j);
    }
  }
}

void PadChecks(Run& run) {
  ObjectList& objects = run.objects;
  const DrcLimits& l = run.limits;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!run.Step(i)) return;
    const TObjekt& p = *objects[i];
    if (p.Kind != kPad || !Overlap(run.rects[i], run.area)) continue;
    const double r = p.Size2;
    const int32_t d = RoundI(2 * r);
    // Pads without a hole are skipped; unlike the distance check, pads on any layer are checked.
    if (d < 1) continue;
    if (l.BohrMin && d < l.WBohrMin) {
      IntRect m = Square(p.Pos, r);
      if (r < 50) {
        // Small holes get a larger marker: r 10 gives g = 40 / 2 = 20, so the 20-unit square grows
        // to 60.
        int32_t g = RoundI(50 - r) / 2;
        m = {m.Left - g, m.Top - g, m.Right + g, m.Bottom + g};
      }
      run.Add("Drc.DrillSmall", kDrcDrillSmall, p.Layer, m, i);
    }
    if (l.BohrMax && d > l.WBohrMax) run.Add("Drc.DrillBig", kDrcDrillBig, p.Layer, Square(p.Pos, r), i);
    if (l.RingMin) {
      // Ring width is the outer diameter 2 * Size1 minus the hole diameter, halved; e.g. Size1 40
      // and d 60 give 10. A ring below 1 is not reported.
      int32_t ring = RoundI((2.0 * p.Size1 - d) / 2);
      if (ring >= 1 && ring < l.WRingMin) run.Add("Drc.Ring", kDrcRing, p.Layer, Square(p.Pos, p.Size1), i);
    }
  }
}

void HoleOnSmd(Run& run) {
  ObjectList& objects = run.objects;
  std::vector<std::pair<IntRect, uint32_t>> entries;
  for (size_t i = 0; i < objects.size(); ++i) {
    const TObjekt& o = *objects[i];
    // Only drilled pads on copper layers are indexed, each with its full object rectangle.
    if (o.Kind == kPad && IsCopperLayer(o.Layer) && o.Size2 > 0) entries.push_back({run.rects[i], uint32_t(i)});
  }
  if (entries.empty()) return;
  RectIndex index;
  index.Build(entries);
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!run.Step(i)) return;
    const TObjekt& smd = *objects[i];
    if (smd.Kind != kSmdPad || !IsCopperLayer(smd.Layer) || !Overlap(run.rects[i], run.area)) continue;
    // The SMD region is built only once a hole candidate is found, then reused for every further
    // hole.
    std::optional<Region> smdRegion;
    for (uint32_t j : index.Query(run.rects[i])) {
      if (!Overlap(run.rects[j], run.rects[i])) continue;
      const TObjekt& pad = *objects[j];
      if (!smdRegion) smdRegion = ObjectRegion(smd, run.regionCtx);
      // The hole is the circle inscribed in the square of radius Size2.
      Region hole = Region::FromEllipse(Square(pad.Pos, pad.Size2));
      // Skips holes that share no area with the SMD copper; the marker is the overlap's bounds
      // widened by 50.
      if (!hole.Intersect(*smdRegion)) continue;
      run.Add("Drc.HoleOnSmd", kDrcHoleOnSmd, smd.Layer, WidenRect(hole.Bounds(), 50), i, j);
    }
  }
}

}  // namespace tf::drc

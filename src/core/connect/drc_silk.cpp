// Silkscreen over the copper of pads.
#include <optional>

#include "connect/drc_checks.h"

namespace tf::drc {

void SilkOnPad(Run& run) {
  ObjectList& objects = run.objects;
  std::vector<std::pair<IntRect, uint32_t>> entries;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->Layer == kS1 || objects[i]->Layer == kS2) entries.push_back({run.rects[i], uint32_t(i)});
  if (entries.empty()) return;
  RectIndex index;
  index.Build(entries);
  // Silk regions are cached per object, because one silk object can cross several pads.
  std::vector<std::optional<Region>> silkRegions(objects.size());
  RegionContext padCtx = run.regionCtx;
  // Pad regions are built without thermal spokes, so only the pad's own copper counts.
  padCtx.suppressSpokes = true;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!run.Step(i)) return;
    const TObjekt& pad = *objects[i];
    // Bare-hole pads are skipped, while SMD pads are always checked.
    if (!((pad.Kind == kPad && !DrcBareHole(pad)) || pad.Kind == kSmdPad)) continue;
    const bool onC1 = OnLayer(pad, kC1), onC2 = OnLayer(pad, kC2);
    if ((!onC1 && !onC2) || !Overlap(run.rects[i], run.area)) continue;
    std::optional<Region> padRegion;
    for (uint32_t j : index.Query(run.rects[i])) {
      const TObjekt& silk = *objects[j];
      // S1 silk is compared only with pads on C1, and S2 silk only with pads on C2.
      if (!((silk.Layer == kS1 && onC1) || (silk.Layer == kS2 && onC2))) continue;
      if (!Overlap(run.rects[j], run.rects[i])) continue;
      if (!padRegion) padRegion = ObjectRegion(pad, padCtx);
      if (!silkRegions[j]) silkRegions[j] = ObjectRegion(silk, run.regionCtx);
      // Works on a copy, because Intersect changes the region and padRegion is needed for further
      // silk objects.
      Region both = *padRegion;
      if (!both.Intersect(*silkRegions[j])) continue;
      run.Add("Drc.SilkOnPad", kDrcSilkOnPad, silk.Layer, WidenRect(both.Bounds(), 50), i, j);
    }
  }
}

}  // namespace tf::drc

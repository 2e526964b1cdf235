// Solder mask: pads without an opening, and openings on objects that are not pads.
#include "connect/drc_checks.h"

namespace tf::drc {

void SolderMask(Run& run) {
  ObjectList& objects = run.objects;
  const DrcLimits& l = run.limits;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!run.Step(i)) return;
    const TObjekt& o = *objects[i];
    if (!IsCopperLayer(o.Layer) || !Overlap(run.rects[i], run.area)) continue;
    IntRect marker = WidenRect(run.rects[i], 50);
    if (o.IsPadLike()) {
      if (l.PadOhneLS && !DrcBareHole(o) && !o.SolderMask) run.Add("Drc.PadNoMask", kDrcSolderMask, o.Layer, marker, i);
    } else if (l.LSFremd && HasMaskOpening(o)) {
      run.Add("Drc.MaskNoPad", kDrcSolderMask, o.Layer, marker, i, -1, TrackOutlines(o));
    }
  }
}

}  // namespace tf::drc

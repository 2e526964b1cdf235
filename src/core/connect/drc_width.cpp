// Width checks: copper tracks, circle rings and text strokes, and the same on the silkscreen.
#include "connect/drc_checks.h"

namespace tf::drc {

void TrackWidth(Run& run) {
  ObjectList& objects = run.objects;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!run.Step(i)) return;
    TObjekt& o = *objects[i];
    if (!IsCopperLayer(o.Layer) || o.KeepOut || !Overlap(run.rects[i], run.area)) continue;
    // On copper this covers tracks, texts and unfilled circles, whose ring has a width; filled
    // circles and keep-out areas are skipped.
    if (o.Kind != kTrack && o.Kind != kText && !(o.Kind == kCircle && !o.Filled)) continue;
    int32_t width = 0;
    // Objects for which CheckedWidth gives no width are skipped; the rest are reported only when
    // their width is below WTrackMin.
    if (!CheckedWidth(o, width) || width >= run.limits.WTrackMin) continue;
    run.Add("Drc.TrackThin", kDrcTrackThin, o.Layer, WidthMarker(o), i, -1, TrackOutlines(o));
  }
}

void SilkWidth(Run& run) {
  ObjectList& objects = run.objects;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!run.Step(i)) return;
    TObjekt& o = *objects[i];
    if ((o.Layer != kS1 && o.Layer != kS2) || !Overlap(run.rects[i], run.area)) continue;
    // On the silkscreen, circles are checked whether filled or not, against WBestMin.
    if (o.Kind != kTrack && o.Kind != kText && o.Kind != kCircle) continue;
    int32_t width = 0;
    if (!CheckedWidth(o, width) || width >= run.limits.WBestMin) continue;
    run.Add("Drc.SilkThin", kDrcSilkThin, o.Layer, WidthMarker(o), i, -1, TrackOutlines(o));
  }
}

}  // namespace tf::drc

/*
 * Editor operations on the active layer's ground-plane flag, on keep-out zones, on object
 * clearances and on solder-mask flags. The layer commands act only on copper layers and mark the
 * project modified; the clearance and mask commands change flags on the objects directly.
 */
#include "connect/ground_plane_commands.h"

#include "model/undo.h"

namespace tf {

bool GroundPlaneControlsEnabled(int activeLayer) { return IsCopperLayer(activeLayer); }

bool SetActiveGroundPlane(TProjekt& project, bool on) {
  int layer = project.working.ActiveLayer;
  if (!IsCopperLayer(layer)) return false;
  // Layer numbers start at 1, so layer - 1 is the index into GroundPlaneLayers.
  project.working.GroundPlaneLayers[size_t(layer - 1)] = on ? 1 : 0;
  // Keep-out areas are deselected only while the project is shown.
  if (project.Shown())
    for (auto& o : project.Objects())
      if (o->KeepOut) o->Selected = 0;
  project.modified = true;
  return true;
}

bool ToggleActiveGroundPlane(TProjekt& project) {
  int layer = project.working.ActiveLayer;
  if (!IsCopperLayer(layer)) return false;
  bool on = !project.working.GroundPlaneLayers[size_t(layer - 1)];
  // The return value is not needed: the layer was just checked to be a copper layer.
  SetActiveGroundPlane(project, on);
  return on;
}

uint8_t KeepOutLayer(int activeLayer) {
  if (activeLayer == kS1) return kC1;
  if (activeLayer == kS2) return kC2;
  // Any other layer is used unchanged as the keep-out layer.
  return uint8_t(activeLayer);
}

void MakeKeepOutZone(TObjekt& zone, int activeLayer) {
  zone.KeepOut = 1;
  zone.Layer = KeepOutLayer(activeLayer);
}

bool CanBeKeepOut(const TObjekt& o) {
  bool kind = o.Kind == kTrack || o.Kind == kZone || o.Kind == kCircle || o.Kind == kText;
  return kind && IsCopperLayer(o.Layer);
}

size_t ApplyClearanceToSelection(ObjectList& objects, int32_t clearance) {
  size_t changed = 0;
  for (auto& o : objects)
    if (o->Selected && o->Clearance != clearance) {
      o->Clearance = clearance;
      ++changed;
    }
  return changed;
}

bool SolderMaskEditable(const TObjekt* o) { return o && (OnLayer(*o, kC1) || OnLayer(*o, kC2)); }

void ToggleSolderMask(TProjekt& project, TObjekt& o) {
  // The snapshot is taken before the change so that undo brings back the old mask state.
  TakeSnapshot(project);
  o.SolderMask = o.SolderMask ? 0 : 1;
}

Message ResetSolderMaskQuestion() { return {"ResetSolderMaskAsk", {}}; }

Message ResetSolderMask(ObjectList& objects) {
  for (auto& o : objects) o->SolderMask = 0;
  // The second pass turns the openings back on for pads on copper layers after the first has
  // cleared them everywhere.
  for (auto& o : objects)
    if (o->IsPadLike() && IsCopperLayer(o->Layer)) o->SolderMask = 1;
  return {"ResetSolderMaskDone", {}};
}

}  // namespace tf

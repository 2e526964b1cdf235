#pragma once
// The tool panel's two-way link with the selection: a panel value applied to the selected
// objects, the panel following the selection (with the remembered values the tools fall back
// to), and when a change of the panel records its undo step.
#include <array>
#include <cstdint>
#include <vector>

#include "edit/tools/tool.h"
#include "model/objekt.h"

namespace tf {

// The five sizes of the panel in board units; the pad's are diameters, as the panel shows them.
struct ToolSizes {
  int32_t trackWidth = 0;
  int32_t padOuter = 0, padDrill = 0;
  int32_t smdWidth = 0, smdHeight = 0;
  friend bool operator==(const ToolSizes&, const ToolSizes&) = default;
};

// What a panel change sets. The first five are the spin edits, in the panel's order.
enum class PanelValue { TrackWidth, PadOuter, PadDrill, SmdWidth, SmdHeight, PadShape, ThroughPlating };
inline constexpr int kPanelSizeCount = 5;
int32_t& SizeOf(ToolSizes& s, PanelValue what);  // what: one of the five sizes
int32_t SizeOf(const ToolSizes& s, PanelValue what);

// The panel's sizes as the tools take them (the pad's as radii).
void PutSizes(ToolValues& v, const ToolSizes& s);

// Whether an object of its kind takes `what` (tracks, zones and circles the width; pads their
// radii, shape and through-plating; SMD pads their sides).
bool TakesPanelValue(const TObjekt& o, PanelValue what);
// Whether a selected object on a visible layer takes `what`: then a change records an undo step.
bool SelectionTakes(const ObjectList& list, const LayerContext& layers, PanelValue what);
// Gives `what` from `v` to every selected object on a visible layer that takes it; returns the
// objects that changed. Undo is the caller's.
std::vector<TObjekt*> ApplyPanelValue(ObjectList& list, const LayerContext& layers, PanelValue what,
                                      const ToolValues& v);

// A smaller outer diameter pulls the drill down with it.
int32_t DrillBelowOuter(int32_t outer, int32_t drill);

// What the selected objects say about one value: nothing, one value, or several.
struct Agreement {
  enum State { None, Same, Mixed } state = None;
  int32_t value = 0;
  void Add(int32_t v);
};
struct SelectionValues {
  std::array<Agreement, kPanelSizeCount> sizes;  // by PanelValue
  Agreement padShape, throughPlated, clearance;
};
SelectionValues ReadSelectionValues(const ObjectList& list);

struct PanelState {
  ToolSizes shown, remembered;
};
// The panel after an edit-tool click or a frame selection: a size the selection agrees on is
// shown, one nothing carries shows its remembered value, a mixed one stays. A size taken from the
// selection is remembered too, but with `ctrlToCapture` (option StrgZumFangen) only while Ctrl is
// held. A drill above the shown outer diameter comes down to it.
PanelState SyncPanel(const PanelState& before, const SelectionValues& selection, bool ctrlToCapture,
                     bool ctrlHeld);

// One undo step per editing of a panel field: the first change of a focused field while matching
// objects are selected takes it; a change made without the focus (a favourite, the menus, a
// program setting the field) takes its own.
class PanelUndoGate {
 public:
  void FocusIn(int field);
  void FocusOut(int field);
  // Called for a change that will alter selected objects (field: a spin edit, or -1 for the
  // menus); true when this change must take the snapshot.
  bool TakeSnapshot(int field);

 private:
  std::array<bool, kPanelSizeCount> editing_{}, taken_{};
};

}  // namespace tf

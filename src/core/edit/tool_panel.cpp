/*
 * Links the tool panel with the selection in both directions. ReadSelectionValues records, for
 * each size, whether the selected objects carry no value, one value or several. SyncPanel turns
 * that into the shown and remembered sizes. PutSizes hands the panel's diameters to the tools as
 * radii. ApplyPanelValue writes one panel value into each selected, visible object that takes it,
 * through Give. PanelUndoGate decides, for each spin edit, whether a change takes the undo
 * snapshot, so that one focused editing of a field gives one undo step.
 */
#include "edit/tool_panel.h"

#include <algorithm>
#include <utility>

#include "model/geometry.h"
#include "util/rounding.h"

namespace tf {

namespace {

// Member pointers in PanelValue order, so SizeOf can index by int(what). Only the first
// kPanelSizeCount values have an entry: passing PadShape (index 5) or ThroughPlating would read
// past the array.
constexpr int32_t ToolSizes::* kFields[kPanelSizeCount] = {&ToolSizes::trackWidth, &ToolSizes::padOuter,
                                                           &ToolSizes::padDrill, &ToolSizes::smdWidth,
                                                           &ToolSizes::smdHeight};

// Gives the value to one object; true when something changed.
bool Give(TObjekt& o, PanelValue what, const ToolValues& v) {
  switch (what) {
    case PanelValue::TrackWidth: {
      if (o.Kind != kCircle) {
        if (o.Width == v.trackWidth) return false;
        o.Width = v.trackWidth;
        return true;
      }
      // A ring keeps its middle radius.
      const double middle = (double(o.Size1) + o.Size2) / 2;
      // For a circle, Size1 and Size2 are the outer and inner radii. For example, Size1 10 and
      // Size2 6 give a middle of 8; a width of 2 then gives 9 and 7. ReadSelectionValues reads
      // this back as 9 - 7 = 2.
      const float outer = float(middle + v.trackWidth / 2.0), inner = float(middle - v.trackWidth / 2.0);
      if (o.Size1 == outer && o.Size2 == inner) return false;
      o.Size1 = outer;
      o.Size2 = inner;
      return true;
    }
    case PanelValue::PadOuter:
    case PanelValue::PadDrill: {
      const float outer = what == PanelValue::PadOuter ? v.padOuterRadius : o.Size1;
      // The drill is clamped to the outer radius. An outer radius of 5 with a panel drill of 6
      // gives a drill of 5. The outline is rebuilt after the radii change.
      const float drill = std::min(what == PanelValue::PadDrill ? v.padDrillRadius : o.Size2, outer);
      if (o.Size1 == outer && o.Size2 == drill) return false;
      o.Size1 = outer;
      o.Size2 = drill;
      RebuildPadOutline(o, -1);
      return true;
    }
    case PanelValue::PadShape:
      if (o.Shape == v.padShape) return false;
      RebuildPadOutline(o, v.padShape);
      return true;
    case PanelValue::ThroughPlating: {
      // Through-plating is only set on copper layers. A pad on any other layer gets Via 0 even
      // with the button on, and reports no change if it is already 0.
      const uint8_t via = v.throughPlated && IsCopperLayer(o.Layer) ? 1 : 0;
      if (o.Via == via) return false;
      o.Via = via;
      return true;
    }
    case PanelValue::SmdWidth:
    case PanelValue::SmdHeight: {
      // An SMD pad with fewer than four points is left alone. Width is the side from point 0 to 1
      // and height the side from 1 to 2, rounded, so a size that already matches reports no
      // change. SetSmdSize gets -1 for the side not being set.
      if (o.Points.size() < 4) return false;
      const int32_t width = RoundI(PointDistance(o.Points[0], o.Points[1]));
      const int32_t height = RoundI(PointDistance(o.Points[1], o.Points[2]));
      if (what == PanelValue::SmdWidth ? width == v.smdWidth : height == v.smdHeight) return false;
      if (what == PanelValue::SmdWidth)
        SetSmdSize(o, -1, v.smdWidth);
      else
        SetSmdSize(o, v.smdHeight, -1);
      return true;
    }
  }
  // Reached only for a value outside the enum.
  return false;
}

}  // namespace

int32_t& SizeOf(ToolSizes& s, PanelValue what) { return s.*kFields[int(what)]; }
int32_t SizeOf(const ToolSizes& s, PanelValue what) { return s.*kFields[int(what)]; }

void PutSizes(ToolValues& v, const ToolSizes& s) {
  v.trackWidth = s.trackWidth;
  // The panel holds diameters and the tools take radii, so a padOuter of 181 gives 90.5.
  v.padOuterRadius = float(s.padOuter / 2.0);
  v.padDrillRadius = float(s.padDrill / 2.0);
  v.smdWidth = s.smdWidth;
  v.smdHeight = s.smdHeight;
}

bool TakesPanelValue(const TObjekt& o, PanelValue what) {
  switch (what) {
    case PanelValue::TrackWidth: return o.Kind == kTrack || o.Kind == kZone || o.Kind == kCircle;
    case PanelValue::PadOuter:
    case PanelValue::PadDrill:
    case PanelValue::PadShape:
    case PanelValue::ThroughPlating: return o.Kind == kPad;
    case PanelValue::SmdWidth:
    case PanelValue::SmdHeight: return o.Kind == kSmdPad;
  }
  return false;
}

bool SelectionTakes(const ObjectList& list, const LayerContext& layers, PanelValue what) {
  return std::any_of(list.begin(), list.end(), [&](const auto& o) {
    return o->Selected && TakesPanelValue(*o, what) && ObjectShown(layers, *o);
  });
}

std::vector<TObjekt*> ApplyPanelValue(ObjectList& list, const LayerContext& layers, PanelValue what,
                                      const ToolValues& v) {
  std::vector<TObjekt*> changed;
  // An object is reported only when it is selected, takes the value, is shown, and Give actually
  // changed it. The result can therefore be empty even when SelectionTakes was true.
  for (auto& o : list)
    if (o->Selected && TakesPanelValue(*o, what) && ObjectShown(layers, *o) && Give(*o, what, v))
      changed.push_back(o.get());
  return changed;
}

int32_t DrillBelowOuter(int32_t outer, int32_t drill) { return std::min(outer, drill); }

// The first value gives Same. A later differing value gives Mixed, which no further Add undoes.
// None means Add was never called.
void Agreement::Add(int32_t v) {
  if (state == None) {
    state = Same;
    value = v;
  } else if (state == Same && value != v) {
    state = Mixed;
  }
}

SelectionValues ReadSelectionValues(const ObjectList& list) {
  SelectionValues s;
  auto size = [&s](PanelValue what) -> Agreement& { return s.sizes[size_t(what)]; };
  for (const auto& p : list) {
    const TObjekt& o = *p;
    if (!o.Selected) continue;
    s.clearance.Add(o.Clearance);
    switch (o.Kind) {
      case kTrack:
      case kZone: size(PanelValue::TrackWidth).Add(o.Width); break;
      // Circle width is read as outer minus inner radius, and pad radii are doubled back to
      // diameters. For example, Size1 90.5 shows as 181.
      case kCircle: size(PanelValue::TrackWidth).Add(RoundI(double(o.Size1) - o.Size2)); break;
      case kPad:
        size(PanelValue::PadOuter).Add(RoundI(2.0 * o.Size1));
        size(PanelValue::PadDrill).Add(RoundI(2.0 * o.Size2));
        s.padShape.Add(o.Shape);
        s.throughPlated.Add(o.Via ? 1 : 0);
        break;
      case kSmdPad:
        // A malformed SMD pad still counts towards clearance, but not towards the sides.
        if (o.Points.size() < 4) break;
        size(PanelValue::SmdWidth).Add(RoundI(PointDistance(o.Points[0], o.Points[1])));
        size(PanelValue::SmdHeight).Add(RoundI(PointDistance(o.Points[1], o.Points[2])));
        break;
      default: break;
    }
  }
  return s;
}

PanelState SyncPanel(const PanelState& before, const SelectionValues& selection, bool ctrlToCapture,
                     bool ctrlHeld) {
  PanelState after = before;
  // Sizes are remembered when the option is off, or when it is on and Ctrl is held.
  const bool capture = !ctrlToCapture || ctrlHeld;
  for (int i = 0; i < kPanelSizeCount; ++i) {
    const auto what = PanelValue(i);
    const Agreement& a = selection.sizes[size_t(i)];
    // Mixed is neither branch, so the shown value stays as it was before.
    if (a.state == Agreement::Same) {
      SizeOf(after.shown, what) = a.value;
      if (capture) SizeOf(after.remembered, what) = a.value;
    } else if (a.state == Agreement::None) {
      SizeOf(after.shown, what) = SizeOf(before.remembered, what);
    }
  }
  // Applied to the shown sizes only. For example, outer 100 and drill 120 show a drill of 100.
  after.shown.padDrill = DrillBelowOuter(after.shown.padOuter, after.shown.padDrill);
  return after;
}

void PanelUndoGate::FocusIn(int field) {
  editing_[size_t(field)] = true;
  // A new focus clears taken_, so the next editing of the field records its own step.
  taken_[size_t(field)] = false;
}

void PanelUndoGate::FocusOut(int field) { editing_[size_t(field)] = false; }

bool PanelUndoGate::TakeSnapshot(int field) {
  // While a field has the focus, the first change returns true and sets taken_, and later changes
  // return false until the next FocusIn. A field of -1, or one without the focus, returns true
  // every time.
  if (field >= 0 && field < kPanelSizeCount && editing_[size_t(field)]) return !std::exchange(taken_[size_t(field)], true);
  return true;
}

}  // namespace tf

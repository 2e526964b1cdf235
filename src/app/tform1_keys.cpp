// The arrow keys and Space in the drawing area: tool sizes, moving the selection, the bend mode
// and the zoom tool held by Space. The rules live in tool_keys; this wires them to the panel.
#include <QAction>
#include <QApplication>
#include <QToolButton>

#include "app/canvas_widgets.h"
#include "app/tform1.h"
#include "app/vur_spin_edit.h"

namespace tf::app {

ToolSizes TForm1::CurrentSizes() const {
  auto units = [this](size_t i) { return MmToHundredths(valueEdits_[i]->Value()); };
  return {units(0), units(1), units(2), units(3), units(4)};
}

ToolValues TForm1::CurrentToolValues() const {
  ToolValues v;
  PutSizes(v, CurrentSizes());
  v.padShape = padShape_;
  v.throughPlated = Action("Durchkontaktierung1")->isChecked();
  v.clearance = MmToHundredths(clearanceEdit_->Value());
  const auto* keepOut = findChild<QToolButton*>("SB_Sperrflaeche");
  v.keepOut = keepOut && keepOut->isChecked();
  v.bendMode = bendMode_;
  return v;
}

void TForm1::HandleArrowKey(Arrow key, bool ctrl) {
  if (!project_.Shown()) return;
  const ArrowAction action = ArrowActionFor(toolMode_, DrawnFigure() != nullptr);
  if (action == ArrowAction::MoveSelection) {
    // Moves repaint the board and enable Undo; the properties panel follows once it exists.
    if (MoveSelectionBy(project_, ArrowMoveVector(key, project_.working.GridStep, ctrl)) > 0) BoardChanged();
    return;
  }
  const ToolSizes before = CurrentSizes();
  ToolSizes sizes = before;
  if (!StepToolSize(sizes, action, key, ctrl)) return;
  // The keys change the tool's sizes, not the selection. Only the value the key changed becomes
  // the remembered one.
  ShowPanelSizes(sizes);
  for (int i = 0; i < kPanelSizeCount; ++i)
    if (SizeOf(sizes, PanelValue(i)) != SizeOf(before, PanelValue(i)))
      SizeOf(rememberedSizes_, PanelValue(i)) = SizeOf(sizes, PanelValue(i));
  if (action == ArrowAction::TrackWidth && DrawnFigure()) {
    DrawnFigure()->Width = sizes.trackWidth;
    canvas_->InvalidateBoard();
  }
  RefreshToolAtMouse();
}

bool TForm1::HandleSpacePress() {
  const bool leftDown = QApplication::mouseButtons().testFlag(Qt::LeftButton);
  switch (SpacePressAction(toolMode_, DrawnFigure() != nullptr, leftDown, spaceZoom_.active)) {
    case SpaceAction::StepBendMode:
      bendMode_ = NextBendMode(bendMode_);
      RefreshToolAtMouse();
      return true;
    case SpaceAction::SwitchToZoom: {
      QString button;
      for (auto it = toolButtons_.cbegin(); it != toolButtons_.cend(); ++it)
        if (it.value()->isChecked()) button = it.key();
      const int mode = toolMode_;
      SelectTool(3, "SB_Zoom");
      spaceZoom_ = {true, mode, button};
      return true;
    }
    case SpaceAction::None: break;
  }
  return false;
}

bool TForm1::EndSpaceZoom() {
  if (!spaceZoom_.active) return false;
  const int mode = spaceZoom_.mode;
  // Paste placing has no button of its own.
  const QString button = mode == 12 ? QString() : spaceZoom_.button;
  SelectTool(mode, button, mode == 12);
  return true;
}

}  // namespace tf::app

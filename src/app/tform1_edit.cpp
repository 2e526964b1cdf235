// The edit and node commands of the menus, the toolbar, the context menus and the keys. The work
// is done by the core's commands; this file asks for their parameters and refreshes.
#include <QMenu>
#include <cmath>

#include "app/dialogs/value_input_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "edit/edit_commands.h"
#include "edit/node_commands.h"
#include "model/clipboard.h"

namespace tf::app {

void TForm1::RegisterEditCommands() {
  auto& c = commands_;
  // The rotation uses the stored angle, which the fixed angle choices and UserRotationAngle both
  // set. A refusal is shown, but the refresh still runs.
  c["Rotate"] = [this](int) {
    const Message refusal = RotateSelection(project_, settings_.options.RotWinkel);
    if (!refusal.empty()) ShowMessage(this, QMessageBox::Information, "Traceforge", T(refusal));
    AfterEdit();
  };
  c["UserRotationAngle"] = [this](int) {
    // The value is asked for in the range -360 to 360 and rounded to tenths, so 12.34 becomes
    // 12.3. It becomes both the remembered user angle and the angle Rotate uses.
    const auto v = AskValue(this, T("Edit.RotationAngle"), settings_.options.UserRotWinkel, {-360, 360});
    if (!v) return;
    const double angle = std::round(*v * 10.0) / 10.0;
    settings_.options.UserRotWinkel = angle;
    settings_.options.RotWinkel = angle;
  };
  c["MirrorH"] = [this](int) {
    MirrorSelection(project_, true);
    AfterEdit();
  };
  c["MirrorV"] = [this](int) {
    MirrorSelection(project_, false);
    AfterEdit();
  };
  c["AlignGrid"] = [this](int) {
    AlignSelectionToGrid(project_);
    AfterEdit();
  };
  c["Align"] = [this](int tag) {
    // Only tags 1 to 6 are converted to an AlignEdge; other tags are ignored.
    if (tag < 1 || tag > 6) return;
    AlignSelection(project_, AlignEdge(tag));
    AfterEdit();
  };
  c["SwitchSide"] = [this](int) {
    SwitchSelectionSide(project_);
    AfterEdit();
  };
  // One handler serves both layer menus. The tag is the target layer number and is passed on
  // unchecked.
  const auto setLayer = [this](int layer) {
    SetSelectionLayer(project_, layer);
    AfterEdit();
  };
  c["SetLayer"] = setLayer;
  c["SetLayerInner"] = setLayer;
  c["DeleteOutside"] = [this](int) {
    DeleteOutsideBoard(project_);
    AfterEdit();
  };
  c["Name"] = [this](int) {
    const auto text =
        AskText(this, T("Edit.NameCaption"), QString::fromStdString(SuggestedName(project_.Objects())));
    if (!text) return;
    NameSelectionCommand(project_, text->toStdString());
    AfterEdit();
  };
  c["SelectByName"] = [this](int) {
    // Selects every object that carries the name remembered for the object under the context menu.
    SelectByName(project_.Objects(), RememberedName(project_.Objects(), contextObject_));
    AfterEdit();
  };
  // The node menu works on the node the right click found.
  c["NodeRemove"] = [this](int) {
    if (RemoveNode(project_, nodeMenuObject_, nodeMenuNode_)) AfterEdit();
  };
  c["NodeAdd"] = [this](int) {
    if (InsertNode(project_, nodeMenuObject_, nodeMenuNode_)) AfterEdit();
  };
  c["NodeAlign"] = [this](int) {
    if (AlignNodeToGrid(project_, nodeMenuObject_, nodeMenuNode_)) AfterEdit();
  };
  c["NodeAlignAll"] = [this](int) {
    if (AlignAllNodesToGrid(project_, nodeMenuObject_)) AfterEdit();
  };
  c["NodeSplit"] = [this](int) {
    // The split uses the clearance from the current tool values.
    if (SplitTrack(project_, nodeMenuObject_, nodeMenuNode_, CurrentToolValues().clearance)) AfterEdit();
  };
}

// Every edit command ends here: the board refresh comes first, then the tool panel is synced with
// false.
void TForm1::AfterEdit() {
  BoardChanged();
  SyncToolPanel(false);
}

}  // namespace tf::app

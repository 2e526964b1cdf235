// The shape generators in the window: the special-shapes tool's dialog, tiling and the footprint
// wizard, whose pads are placed with the mouse like pasted objects.
#include <QTimer>

#include "app/dialogs/footprint_wizard_dialog.h"
#include "app/dialogs/shape_form_dialog.h"
#include "app/dialogs/tile_dialog.h"
#include "app/tform1.h"
#include "edit/shape_generators.h"
#include "edit/tools/shape_form_tool.h"

namespace tf::app {

void TForm1::RegisterShapeCommands() {
  auto& c = commands_;
  c["Tile"] = [this](int) {
    TKachel2Dlg dlg(this);
    dlg.SetMil(settings_.options.MIL);
    dlg.SetParams(lastTile_);
    if (dlg.exec() != QDialog::Accepted) return;
    lastTile_ = dlg.Params();
    if (TileSelection(project_, clipboard_, lastTile_)) AfterEdit();
  };
  c["FootprintWizard"] = [this](int) {
    if (toolMode_ != kToolEdit) SelectTool(kToolEdit, "SB_Standard");
    TBTWizardDlg dlg(this);
    dlg.SetMil(settings_.options.MIL);
    dlg.SetParams(lastFootprint_);
    if (dlg.exec() != QDialog::Accepted) return;
    lastFootprint_ = dlg.Params();
    ObjectList pads = FootprintPads(lastFootprint_, uint8_t(project_.working.ActiveLayer));
    if (pads.empty()) return;
    clipboard_ = std::move(pads);
    CmdPaste();
  };
}

void TForm1::StartSpecialShape() {
  auto& tool = static_cast<SpecialShapeTool&>(ActiveTool());
  TVielEckDlg dlg(this);
  dlg.SetMil(settings_.options.MIL);
  dlg.SetShape(tool.Shape());
  if (dlg.exec() != QDialog::Accepted) {
    setStandardTimer_->start();  // back to the edit tool in a moment
    return;
  }
  tool.SetShape(dlg.Shape());
  RefreshToolAtMouse();
}

}  // namespace tf::app

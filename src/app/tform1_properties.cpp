// The properties panel in the window: built into its side panel, refreshed after every change of
// the selection or of the board, and its reports carried out here.
#include <QAction>
#include <QVBoxLayout>

#include "app/canvas_widgets.h"
#include "app/panels/properties_panel.h"
#include "app/tform1.h"
#include "model/undo.h"

namespace tf::app {

void TForm1::BuildPropertiesPanel(QWidget* host) {
  properties_ = new TEigenschaftenDlg(host);
  properties_->SetProject(&project_);
  static_cast<QVBoxLayout*>(host->layout())->addWidget(properties_, 1);
  connect(properties_, &TEigenschaftenDlg::OnBackup, this, [this] {
    TakeSnapshot(project_);
    UpdateCommandStates();
  });
  auto changed = [this] {
    pickIndex_.Invalidate();
    canvas_->InvalidateBoard();
    SyncToolPanel(false);
    UpdateCommandStates();
  };
  connect(properties_, &TEigenschaftenDlg::OnUpdate, this, changed);
  connect(properties_, &TEigenschaftenDlg::OnTextChange, this, changed);
  connect(properties_, &TEigenschaftenDlg::OnViaChange, this, [this](bool on) {
    Action("Durchkontaktierung1")->setChecked(on);
    RunCommand("ThroughPlated");
  });
  connect(properties_, &TEigenschaftenDlg::OnPlatineChange, this, [this](bool resized) {
    if (resized) {
      view_.boardWidth = project_.working.SizeX;
      view_.boardHeight = project_.working.SizeY;
      SetZoom(view_, view_.zoom);  // within the new board's limits
    }
    BoardChanged();
  });
  connect(properties_, &TEigenschaftenDlg::OnSetImax, this, [this] { RunCommand("GeneralSettings"); });
}

void TForm1::RefreshProperties() {
  if (!properties_) return;
  PanelOptions o;
  o.mil = settings_.options.MIL;
  o.imaxCopperUm = settings_.options.Imax_CU;
  o.imaxRiseC = settings_.options.Imax_DT;
  o.textHeightLimit = settings_.options.SchrifthoeheBegrenzen;
  properties_->SetOptions(o);
  properties_->Refresh();
}

}  // namespace tf::app

// The options dialog from the window: opened on a page, applied on OK; on Cancel the colours shown
// while it was open are taken back.
#include <QApplication>

#include "app/canvas_widgets.h"
#include "app/dialogs/options_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"

namespace tf::app {

void TForm1::CmdOptions(int page) {
  if (!optionsDlg_) {
    optionsDlg_ = new TOptionsDlg(LanguageIndex(), configFolder_, programFolder_, this);
    connect(optionsDlg_, &TOptionsDlg::ShowScheme, this, [this](const ColorSchemes& s) {
      schemes_ = s;
      RefreshLayerButtons();
      canvas_->InvalidateBoard();
    });
  }
  OptionsValues values;
  values.options = settings_.options;
  values.options.Kurzhilfe = hintsOn_;
  values.options.PlatinenZoom = overview_->isVisibleTo(overview_->parentWidget());
  values.options.Undo = project_.undoLimit;
  values.folders = settings_.folders;
  values.macroFolder = settings_.folders.Makro;
  const ColorSchemes opened = schemes_;
  optionsDlg_->Open(OptionsPage(page), values, schemes_);
  if (optionsDlg_->exec() == QDialog::Accepted) {
    ApplyOptions(optionsDlg_->Values());
    schemes_ = optionsDlg_->Schemes();
    if (schemes_.current > 0)
      SaveUserScheme(configFolder_.toStdString(), schemes_.current, schemes_.schemes[size_t(schemes_.current)]);
  } else {
    schemes_ = opened;
  }
  RefreshLayerButtons();
  canvas_->InvalidateBoard();
}

void TForm1::ApplyOptions(const OptionsValues& v) {
  if (v.options.MIL != settings_.options.MIL) SetUnitMil(v.options.MIL);
  settings_.options = v.options;
  hintsOn_ = v.options.Kurzhilfe;
  overview_->setVisible(v.options.PlatinenZoom);
  project_.undoLimit = v.options.Undo;
  const bool macroFolderChanged = settings_.folders.Makro != v.macroFolder;
  settings_.folders = v.folders;
  settings_.folders.Makro = v.macroFolder;
  if (macroFolderChanged) ScanMacros();  // the library panel shows the new folder's tree
  UpdateCommandStates();
}

}  // namespace tf::app

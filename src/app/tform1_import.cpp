// The Gerber import from the status-bar button: the dialog, then the files onto a new board
// "XGerber" or the current board, shown whole.
#include <QApplication>

#include "app/dialogs/gerber_import_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "import/gerber_import.h"

namespace tf::app {

void TForm1::CmdGerberImport() {
  CancelTool();
  if (!importDlg_) importDlg_ = new TGerberImport_Dlg(LanguageIndex(), this);
  importDlg_->SetColours(schemes_.Current());
  if (importDlg_->exec() != QDialog::Accepted) return;
  const GerberImportOptions o = importDlg_->Options();
  StoreViewInBoard();
  Deselect();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DialogImportUi ui(this);
  const GerberImportResult r = RunGerberImport(project_, o, &ui);
  QApplication::restoreOverrideCursor();
  if (r.cancelled) return;
  LoadView(view_, project_.working);
  BoardChanged();
  CmdZoom("ZoomBoard");
  ShowImportResult(this, r);
}

}  // namespace tf::app

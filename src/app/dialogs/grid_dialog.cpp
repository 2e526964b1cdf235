/*
 * Asks for a user grid step with one spin edit. The range is 0.02 to 99.9 in steps of 0.01 with
 * two decimals, shown with its unit in millimetres or mil, starting at 0.5. ValueMm and SetValueMm
 * pass the spin edit's value through unchanged.
 */
#include "app/dialogs/grid_dialog.h"
#include "app/dialogs/dialog_helpers.h"

#include <QVBoxLayout>

#include "app/ui_text.h"
#include "app/vur_spin_edit.h"

namespace tf::app {

TRasterDlg::TRasterDlg(bool mil, QWidget* parent) : QDialog(parent) {
  setObjectName("TRasterDlg");
  setWindowTitle(T("GridDlg.Caption"));
  auto* layout = new QVBoxLayout(this);
  value_ = new TVurSpinEdit(this);
  value_->setObjectName("SE_Raster");
  value_->SetMin(0.02);
  value_->SetMax(99.9);
  value_->SetStep(0.01);
  value_->SetNachkommaStellen(2);
  value_->SetMitEinheit(true);
  value_->SetMil(mil);
  value_->SetValue(0.5);
  layout->addWidget(value_);
  AddOkCancel(this, layout);
}

double TRasterDlg::ValueMm() const { return value_->Value(); }
void TRasterDlg::SetValueMm(double mm) { value_->SetValue(mm); }

}  // namespace tf::app

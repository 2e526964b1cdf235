/*
 * Lets the user type the X and Y print correction factors. The factors in use live in x_ and y_.
 * done parses and range-checks the edits on OK and only then adopts them, while any other ending
 * writes the stored factors back into the edits.
 */
#include "app/dialogs/calibration_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/dialogs/dialog_helpers.h"
#include "app/dialogs/dialog_parts.h"
#include "app/ui_text.h"
#include "output/print_options.h"

namespace tf::app {

TKorrekturDlg::TKorrekturDlg(int language, QWidget* parent) : QDialog(parent), language_(language) {
  setObjectName("TKorrekturDlg");
  setWindowTitle(Text("KorrekturDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);
  auto* info = Named(new QLabel(Text("KorrekturDlg.Info", language), this), "L_Info");
  info->setWordWrap(true);
  layout->addWidget(info);
  auto* form = new QFormLayout();
  editX_ = Named(new QLineEdit(this), "E_X");
  editY_ = Named(new QLineEdit(this), "E_Y");
  form->addRow(Text("KorrekturDlg.X", language), editX_);
  form->addRow(Text("KorrekturDlg.Y", language), editY_);
  layout->addLayout(form);
  AddOkCancel(this, layout);
  // Starts both at 1, shown with five decimals as 1.00000.
  SetFactors(1, 1);
}

void TKorrekturDlg::SetFactors(double x, double y) {
  x_ = x;
  y_ = y;
  editX_->setText(QString::number(x, 'f', 5));
  editY_->setText(QString::number(y, 'f', 5));
}

void TKorrekturDlg::done(int result) {
  if (result == QDialog::Accepted) {
    const double x = CalibrationValue(editX_->text().toStdString());
    const double y = CalibrationValue(editY_->text().toStdString());
    if (!CalibrationInRange(x, y)) {
      ShowMessage(this, QMessageBox::Warning, "Traceforge",
                  QString::fromStdString(Tr("KorrekturDlg.Range", language_)));
      // Returning before the base done keeps the dialog open and the old factors in place.
      return;
    }
    x_ = x;
    y_ = y;
  } else {
    SetFactors(x_, y_);  // the next opening shows the factors in use
  }
  QDialog::done(result);
}

}  // namespace tf::app

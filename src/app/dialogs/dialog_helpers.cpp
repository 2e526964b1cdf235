/*
 * Builders that add a captioned length field to a form and an OK/Cancel row to a box layout. Each
 * gets the object names the dialogs' widgets are found by.
 */
#include "app/dialogs/dialog_helpers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "app/ui_text.h"
#include "app/vur_spin_edit.h"

namespace tf::app {

TVurSpinEdit* AddLengthRow(QFormLayout* form, QWidget* parent, const char* name, const char* captionId, double min,
                           double max, double value) {
  auto* e = new TVurSpinEdit(parent);
  e->setObjectName(name);
  e->SetMin(min);
  e->SetMax(max);
  // Two decimals in steps of 0.01, with edit colours taken from the parent's palette so the field
  // matches the dialog.
  e->SetStep(0.01);
  e->SetNachkommaStellen(2);
  e->SetMitEinheit(true);
  e->SetEditTextColor(parent->palette().color(QPalette::Text));
  e->SetEditBKColor(parent->palette().color(QPalette::Base));
  e->setFixedHeight(24);
  e->setMinimumWidth(110);
  e->SetValue(value);
  form->addRow(T(captionId), e);
  return e;
}

void AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(T("App.Ok"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName("B_OK");
  buttons->button(QDialogButtonBox::Cancel)->setText(T("App.Cancel"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("B_Abbrechen");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // Added at the current end of the layout, so call this after the other rows.
  layout->addWidget(buttons);
}

}  // namespace tf::app

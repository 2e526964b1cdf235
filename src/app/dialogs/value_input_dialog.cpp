/*
 * One-line entry dialog that AskValue uses for a number and AskText for free text. accept checks
 * the text against range_ unless the range takes any text, and stores the parsed number in value_
 * for Value(). An entry that fails the check keeps the dialog open. SetRange must come before exec
 * for the check to apply.
 */
#include "app/dialogs/value_input_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui_text.h"
#include "view/number_format.h"

namespace tf::app {

namespace {

// Shared formatter, so the initial value and the range limits in the error message are written
// alike.
QString General(double v) { return QString::fromStdString(FormatGeneral(v, 15, 0)); }

}  // namespace

TWertEingabeDlg::TWertEingabeDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TWertEingabeDlg");
  auto* layout = new QVBoxLayout(this);
  edit_ = new QLineEdit(this);
  edit_->setObjectName("Edit1");
  edit_->setMinimumWidth(200);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(T("App.Ok"));
  buttons->button(QDialogButtonBox::Cancel)->setText(T("App.Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TWertEingabeDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TWertEingabeDlg::SetText(const QString& text) { edit_->setText(text); }
void TWertEingabeDlg::SetValue(double v) { edit_->setText(General(v)); }
QString TWertEingabeDlg::Text() const { return edit_->text(); }

void TWertEingabeDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Selecting the whole text lets the first keystroke replace the shown value.
  edit_->selectAll();
  edit_->setFocus();
}

void TWertEingabeDlg::accept() {
  if (!range_.TakesText()) {
    const auto v = ParseValueInput(edit_->text().toStdString(), range_);
    if (!v) {
      // The dialog stays open until the value fits.
      ShowMessage(this, QMessageBox::Information, T("Edit.ValueCaption"),
                  T("Edit.ValueRange", {General(range_.min).toStdString(), General(range_.max).toStdString()}));
      // As in showEvent, the user can retype at once.
      edit_->selectAll();
      edit_->setFocus();
      return;
    }
    // value_ changes only on a successful parse; with a range that takes text it keeps its earlier
    // value.
    value_ = *v;
  }
  QDialog::accept();
}

std::optional<double> AskValue(QWidget* parent, const QString& caption, double initial, ValueRange range) {
  TWertEingabeDlg dlg(parent);
  dlg.SetCaption(caption);
  dlg.SetValue(initial);
  dlg.SetRange(range);
  // Cancel, or closing the window, gives no value rather than the initial one.
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Value();
}

std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& initial) {
  TWertEingabeDlg dlg(parent);
  dlg.SetCaption(caption);
  dlg.SetText(initial);
  dlg.SetRange({0, 0});
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Text();
}

}  // namespace tf::app

/*
 * The dialog for legacy font texts. It has a line edit capped at kLegacyTextMaxChars, a height
 * spin edit from 1.0 to 99.9 in steps of 0.1, and four exclusive angle buttons. SetValues and
 * Values convert between the controls and LegacyTextDialogValues. RunLegacyTextDialog loads the
 * values, runs the dialog modally and copies them back only on OK.
 */
#include "app/dialogs/legacy_text_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/vur_spin_edit.h"
#include "util/messages.h"

namespace tf::app {

namespace {

// Index i is the angle of angles_[i] and of the object name kNames[i].
constexpr int kAngles[4] = {0, 90, 180, 270};
constexpr double kHeightMinMm = 1.0;
constexpr double kHeightMaxMm = 99.9;

}  // namespace

TTXT_Dlg::TTXT_Dlg(int language, QWidget* parent) : QDialog(parent) {
  setObjectName("TTXT_Dlg");
  setWindowTitle(Text("TextDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);
  text_ = new QLineEdit(this);
  text_->setObjectName("Edit1");
  text_->setMaxLength(kLegacyTextMaxChars);
  text_->setMinimumWidth(220);
  layout->addWidget(text_);

  auto* row = new QHBoxLayout();
  auto* label = new QLabel(Text("LegacyTextDlg.Height", language), this);
  label->setObjectName("L_Hoehe");
  row->addWidget(label);
  height_ = new TVurSpinEdit(this);
  height_->setObjectName("SE_Hoehe");
  height_->SetMin(kHeightMinMm);
  height_->SetMax(kHeightMaxMm);
  height_->SetStep(0.1);
  height_->SetNachkommaStellen(1);
  height_->SetEditTextColor(palette().color(QPalette::Text));
  height_->SetEditBKColor(palette().color(QPalette::Base));
  height_->setFixedSize(90, 24);
  row->addWidget(height_);
  row->addStretch(1);
  layout->addLayout(row);

  auto* group = new QGroupBox(Text("TextDlg.Angle", language), this);
  group->setObjectName("GB_Winkel");
  auto* radios = new QHBoxLayout(group);
  static const char* const kNames[4] = {"RB_W0", "RB_W90", "RB_W180", "RB_W270"};
  for (int i = 0; i < 4; ++i) {
    angles_[i] = new QRadioButton(QString::number(kAngles[i]) + QChar(0x00B0), group);
    angles_[i]->setObjectName(kNames[i]);
    radios->addWidget(angles_[i]);
  }
  layout->addWidget(group);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("B_OK");
  buttons->button(QDialogButtonBox::Ok)->setText(Text("TextDlg.Ok", language));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("B_Abbrechen");
  buttons->button(QDialogButtonBox::Cancel)->setText(Text("LegacyTextDlg.Cancel", language));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Loads the defaults of LegacyTextDialogValues, so one angle button is checked from the start.
  SetValues({});
}

void TTXT_Dlg::SetValues(const LegacyTextDialogValues& v) {
  text_->setText(QString::fromStdString(v.text));
  height_->SetValue(v.heightMm);
  // An angle not in kAngles falls back to index 0; for example, 45 checks the 0° button.
  int checked = 0;
  for (int i = 0; i < 4; ++i)
    if (kAngles[i] == v.angle) checked = i;
  angles_[checked]->setChecked(true);
}

// Starts from the defaults, so v.angle keeps its default value if no button is checked.
LegacyTextDialogValues TTXT_Dlg::Values() const {
  LegacyTextDialogValues v;
  v.text = text_->text().toStdString();
  v.heightMm = height_->Value();
  for (int i = 0; i < 4; ++i)
    if (angles_[i]->isChecked()) v.angle = kAngles[i];
  return v;
}

// Focus is set after the base showEvent, and the whole text is selected, so typing replaces the
// old string.
void TTXT_Dlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  text_->setFocus();
  text_->selectAll();
}

// On cancel `values` is left untouched and the result is false.
bool RunLegacyTextDialog(QWidget* parent, LegacyTextDialogValues& values, int language) {
  TTXT_Dlg dialog(language, parent);
  dialog.SetValues(values);
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.Values();
  return true;
}

}  // namespace tf::app

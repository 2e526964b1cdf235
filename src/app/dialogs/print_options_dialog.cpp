/*
 * Collects solder-mask and drill-plan print settings: three checkbox and offset pairs for pads,
 * SMD and other objects, and one text-height field. SetOptions fills the controls from a
 * PrintOptions, dividing the stored lengths by 100. Apply writes the controls back through
 * MmToHundredths. Each checkbox's toggled signal enables or disables its offset field, so the
 * fields follow the boxes while the dialog is open.
 */
#include "app/dialogs/print_options_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/dialogs/dialog_helpers.h"
#include "app/dialogs/dialog_parts.h"
#include "app/vur_spin_edit.h"
#include "files/settings.h"

namespace tf::app {

namespace {

// Builds a named length field with the given range, step and decimals. Unit display is on and
// `mil` is passed to SetMil, so every field in this dialog gets the same 24-pixel height and
// 110-pixel minimum width.
TVurSpinEdit* Length(const char* name, double min, double max, double step, int decimals, bool mil, QWidget* parent) {
  auto* e = Named(new TVurSpinEdit(parent), name);
  e->SetNachkommaStellen(decimals);
  e->SetStep(step);
  e->SetMin(min);
  e->SetMax(max);
  e->SetMitEinheit(true);
  e->SetMil(mil);
  e->setFixedHeight(24);
  e->setMinimumWidth(110);
  return e;
}

}  // namespace

TPrintOptionsDlg::TPrintOptionsDlg(int language, bool mil, QWidget* parent) : QDialog(parent) {
  setObjectName("TPrintOptionsDlg");
  setWindowTitle(Text("PrintOptionsDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);

  auto* mask = Named(new QGroupBox(Text("PrintOptionsDlg.Soldermask", language), this), "GB_Loetstop");
  auto* grid = new QGridLayout(mask);
  grid->addWidget(new QLabel(Text("PrintOptionsDlg.Offset", language), mask), 0, 1);
  pads_ = Named(new QCheckBox(Text("PrintOptionsDlg.Pads", language), mask), "CB_LA");
  smd_ = Named(new QCheckBox(Text("PrintOptionsDlg.Smd", language), mask), "CB_SMD");
  others_ = Named(new QCheckBox(Text("PrintOptionsDlg.Others", language), mask), "CB_Sonstige");
  padOffset_ = Length("SE_LA", 0.01, 9.99, 0.01, 2, mil, mask);
  // Only the SMD offset may go below zero (down to -9.99); the pad and other offsets start at
  // 0.01.
  smdOffset_ = Length("SE_SMD", -9.99, 9.99, 0.01, 2, mil, mask);
  othersOffset_ = Length("SE_Sonstige", 0.01, 9.99, 0.01, 2, mil, mask);
  // Row 0 holds the offset caption in column 1, so the checkbox rows start at 1.
  int row = 1;
  // Each pair gets its own grid row, with the box in column 0 and the field in column 1. The box's
  // toggled signal drives the field's enabled state.
  for (auto [box, edit] : {std::pair{pads_, padOffset_}, {smd_, smdOffset_}, {others_, othersOffset_}}) {
    grid->addWidget(box, row, 0);
    grid->addWidget(edit, row++, 1);
    connect(box, &QCheckBox::toggled, edit, &QWidget::setEnabled);
  }
  layout->addWidget(mask);

  auto* drill = Named(new QGroupBox(Text("PrintOptionsDlg.Drillings", language), this), "GB_Bohrplan");
  auto* drillRow = new QGridLayout(drill);
  drillRow->addWidget(new QLabel(Text("PrintOptionsDlg.TextHeight", language), drill), 0, 0);
  // The text height has one decimal and runs 0.1 to 9.9 in steps of 0.1, unlike the two-decimal
  // offsets.
  textHeight_ = Length("SE_BP_Height", 0.1, 9.9, 0.1, 1, mil, drill);
  drillRow->addWidget(textHeight_, 0, 1);
  layout->addWidget(drill);
  AddOkCancel(this, layout);
}

void TPrintOptionsDlg::SetOptions(const PrintOptions& o) {
  pads_->setChecked(o.maskPads);
  smd_->setChecked(o.maskSmd);
  others_->setChecked(o.maskOthers);
  // Stored lengths are divided by 100 for display; for example, a stored LS_LA of 15 shows as
  // 0.15.
  padOffset_->SetValue(o.saved.LS_LA / 100.0);
  smdOffset_->SetValue(o.saved.LS_SMD / 100.0);
  othersOffset_->SetValue(o.saved.LS_Sonstige / 100.0);
  textHeight_->SetValue(o.saved.BP_Height / 100.0);
  // setChecked emits toggled only when the state actually changes. The boxes start unchecked and
  // the fields start enabled, so without these lines an option that stays unchecked would leave
  // its field enabled.
  padOffset_->setEnabled(o.maskPads);
  smdOffset_->setEnabled(o.maskSmd);
  othersOffset_->setEnabled(o.maskOthers);
}

void TPrintOptionsDlg::Apply(PrintOptions& o) {
  o.maskPads = pads_->isChecked();
  o.maskSmd = smd_->isChecked();
  o.maskOthers = others_->isChecked();
  // The inverse of the /100 in SetOptions; the header notes that the value is rounded here.
  o.saved.LS_LA = MmToHundredths(padOffset_->Value());
  o.saved.LS_SMD = MmToHundredths(smdOffset_->Value());
  o.saved.LS_Sonstige = MmToHundredths(othersOffset_->Value());
  o.saved.BP_Height = MmToHundredths(textHeight_->Value());
}

}  // namespace tf::app

/*
 * Builds the drill export form in four group boxes: which holes, which side, unit and number
 * format, and special output switches. SetOptions copies a DrillExportOptions into the widgets and
 * Options reads them back into a fresh value. The constructor ends with SetOptions on a
 * default-built value, so the form starts from the defaults. Each set of radio buttons shares one
 * group box as parent, so checking one unchecks the others in that box.
 */
#include "app/dialogs/drill_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "util/messages.h"

namespace tf::app {

TLochDlg::TLochDlg(int language, QWidget* parent) : QDialog(parent) {
  setObjectName("TLochDlg");
  setWindowTitle(Text("LochDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named(new QLabel(Text("LochDlg.Info", language), this), "Label1"));

  auto* grid = new QGridLayout();
  auto* selection = Named(new QGroupBox(Text("LochDlg.Selection", language), this), "GroupBox3");
  auto* sel = new QVBoxLayout(selection);
  simple_ = Named(new QCheckBox(Text("LochDlg.Simple", language), selection), "CB_Bohrungen");
  vias_ = Named(new QCheckBox(Text("LochDlg.Vias", language), selection), "CB_Vias");
  sel->addWidget(simple_);
  sel->addWidget(vias_);
  sel->addStretch(1);
  grid->addWidget(selection, 0, 0);

  auto* side = Named(new QGroupBox(Text("LochDlg.Side", language), this), "GroupBox2");
  auto* sideLayout = new QVBoxLayout(side);
  top_ = Named(new QRadioButton(Text("LochDlg.Top", language), side), "RB_Best");
  bottomGerber_ = Named(new QRadioButton(Text("LochDlg.BottomGerber", language), side), "RB_Kupfer");
  bottomHpgl_ = Named(new QRadioButton(Text("LochDlg.BottomHpgl", language), side), "RB_Kupfer_HPGL");
  sort_ = Named(new QCheckBox(Text("LochDlg.Sort", language), side), "CB_Sortieren");
  for (QWidget* w : std::initializer_list<QWidget*>{top_, bottomGerber_, bottomHpgl_, sort_}) sideLayout->addWidget(w);
  grid->addWidget(side, 0, 1);

  auto* unit = Named(new QGroupBox(Text("LochDlg.Unit", language), this), "GroupBox1");
  auto* unitLayout = new QGridLayout(unit);
  mm32_ = Named(new QRadioButton(Text("LochDlg.Mm", language), unit), "RB_MM32");
  // Both millimetre buttons carry the same caption. The note label beside each tells the formats
  // apart.
  mm33_ = Named(new QRadioButton(Text("LochDlg.Mm", language), unit), "RB_MM33");
  inch_ = Named(new QRadioButton(Text("LochDlg.Inch", language), unit), "RB_Zoll");
  const char* notes[] = {"LochDlg.Format32", "LochDlg.Format33", "LochDlg.Format24"};
  QRadioButton* units[] = {mm32_, mm33_, inch_};
  // Row i pairs units[i] with notes[i]. The leading zero switch then spans both columns of row 3.
  for (int i = 0; i < 3; ++i) {
    unitLayout->addWidget(units[i], i, 0);
    unitLayout->addWidget(new QLabel(Text(notes[i], language), unit), i, 1);
  }
  leadingZero_ = Named(new QCheckBox(Text("LochDlg.LeadingZero", language), unit), "CB_LeadingZero");
  unitLayout->addWidget(leadingZero_, 3, 0, 1, 2);
  grid->addWidget(unit, 1, 0);

  auto* special = Named(new QGroupBox(Text("LochDlg.Special", language), this), "GroupBox4");
  auto* specialLayout = new QVBoxLayout(special);
  m71_ = Named(new QCheckBox(Text("LochDlg.M71", language), special), "CB_M71");
  noG90_ = Named(new QCheckBox(Text("LochDlg.NoG90", language), special), "CB_NoG90");
  noComments_ = Named(new QCheckBox(Text("LochDlg.NoComments", language), special), "CB_NoComments");
  for (QCheckBox* c : {m71_, noG90_, noComments_}) specialLayout->addWidget(c);
  specialLayout->addStretch(1);
  grid->addWidget(special, 1, 1);
  layout->addLayout(grid);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = Named(buttons->addButton(Text("LochDlg.Ok", language), QDialogButtonBox::AcceptRole), "Button1");
  // OK is the default button, so Enter accepts.
  ok->setDefault(true);
  Named(buttons->addButton(Text("LochDlg.Cancel", language), QDialogButtonBox::RejectRole), "Button2");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The empty braces give a default-built options value.
  SetOptions({});
}

void TLochDlg::SetOptions(const DrillExportOptions& o) {
  simple_->setChecked(o.simple);
  vias_->setChecked(o.vias);
  // At most one comparison per set is true. If a value matches none, these calls check nothing and
  // the button checked before stays checked, because Qt will not uncheck the checked button of an
  // exclusive set.
  top_->setChecked(o.side == DrillSide::Top);
  bottomGerber_->setChecked(o.side == DrillSide::BottomGerber);
  bottomHpgl_->setChecked(o.side == DrillSide::BottomHpgl);
  sort_->setChecked(o.sort);
  mm32_->setChecked(o.unit == DrillUnit::Mm32);
  mm33_->setChecked(o.unit == DrillUnit::Mm33);
  inch_->setChecked(o.unit == DrillUnit::Inch24);
  leadingZero_->setChecked(o.deleteLeadingZeros);
  m71_->setChecked(o.m71);
  noG90_->setChecked(o.noG90);
  noComments_->setChecked(o.noComments);
}

DrillExportOptions TLochDlg::Options() const {
  DrillExportOptions o;
  o.simple = simple_->isChecked();
  o.vias = vias_->isChecked();
  // The bottom buttons are tested first, so a state with none checked reads as Top.
  o.side = bottomGerber_->isChecked() ? DrillSide::BottomGerber
           : bottomHpgl_->isChecked() ? DrillSide::BottomHpgl
                                      : DrillSide::Top;
  o.sort = sort_->isChecked();
  // Likewise, with neither millimetre button checked the unit is Inch24.
  o.unit = mm32_->isChecked() ? DrillUnit::Mm32 : mm33_->isChecked() ? DrillUnit::Mm33 : DrillUnit::Inch24;
  o.deleteLeadingZeros = leadingZero_->isChecked();
  o.m71 = m71_->isChecked();
  o.noG90 = noG90_->isChecked();
  o.noComments = noComments_->isChecked();
  return o;
}

}  // namespace tf::app

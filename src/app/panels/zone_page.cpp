// The zone page: outline width, node count, keep-out and the hatch settings.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include "app/panels/property_pages.h"
#include "app/vur_spin_edit.h"
#include "edit/properties.h"

namespace tf::app {

// The spacing spin has no label of its own; it shares row 5 with the custom radio button, which
// acts as its caption.
ZonePage::ZonePage(QWidget* parent) : PropertyPage(parent) {
  width_ = AddSpin(0, "SE_Breite2", "Props.OutlineWidth", 0.0, 99.99, 2);
  AddLabel(1, "Props.Nodes");
  nodes_ = new QLabel(this);
  nodes_->setObjectName("L_KnotenAnz2");
  Grid()->addWidget(nodes_, 1, 1);
  keepOut_ = AddCheck(2, "CB_Sperrflaeche", "Props.KeepOut");
  hatch_ = AddCheck(3, "CB_Hatch", "Props.Hatch");
  auto* group = new QButtonGroup(this);
  outline_ = new QRadioButton(this);
  outline_->setObjectName("RB_Aussenlinie");
  custom_ = new QRadioButton(this);
  custom_->setObjectName("RB_HatchRaster");
  // Both radios go in one exclusive group and are wired like the other inputs, so a choice between
  // them counts as an edit.
  for (QRadioButton* r : {outline_, custom_}) {
    group->addButton(r);
    WireButton(r);
  }
  Caption(outline_, "Props.Outline");
  Caption(custom_, "Props.SelfDefined");
  Grid()->addWidget(outline_, 4, 0, 1, 2);
  Grid()->addWidget(custom_, 5, 0);
  spacing_ = AddSpin(5, "SE_HatchRaster", nullptr, 0.0, 99.99, 2);
  Grid()->setRowStretch(6, 1);
  // Only user clicks emit clicked, so Fill's setChecked calls do not reach UpdateEnabled; Fill
  // calls it directly instead.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{keepOut_, hatch_, outline_, custom_})
    connect(b, &QAbstractButton::clicked, this, [this] { UpdateEnabled(); });
}

// The rules chain: a checked keep-out disables hatching, hatching enables both radios, and only
// the custom radio enables the spacing. With keep-out checked, hatch, both radios and spacing are
// all disabled whatever their values.
void ZonePage::UpdateEnabled() {
  keepOut_->setEnabled(keepOutAllowed_);
  const bool hatchable = !keepOut_->isChecked();
  hatch_->setEnabled(hatchable);
  const bool hatched = hatchable && hatch_->isChecked();
  outline_->setEnabled(hatched);
  custom_->setEnabled(hatched);
  spacing_->setEnabled(hatched && custom_->isChecked());
}

void ZonePage::Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) {
  const ZoneFields f = ReadZone(*o);
  width_->SetValue(f.width);
  keepOut_->setChecked(f.keepOut);
  hatch_->setChecked(f.hatched);
  (f.outline ? outline_ : custom_)->setChecked(true);
  spacing_->SetValue(f.hatchSpacing);
  // Must be set before UpdateEnabled, which reads it.
  keepOutAllowed_ = PlaneChecksEnabled(*o, p.working);
  UpdateEnabled();
  ShowDerived(o, p, opt);
}

void ZonePage::Apply(TObjekt* o, TProjekt&, const PanelOptions&) {
  // All five values are written, including those of controls UpdateEnabled has disabled.
  WriteZone(*o, {width_->Value(), keepOut_->isChecked(), hatch_->isChecked(), outline_->isChecked(), spacing_->Value()});
}

void ZonePage::ShowDerived(const TObjekt* o, const TProjekt&, const PanelOptions&) {
  nodes_->setText(QString::number(o->Points.size()));
}

}  // namespace tf::app

// The pad page: centre, shape, diameters, through-plating and thermal relief.
#include <QCheckBox>
#include <cmath>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>

#include "app/pad_shape_icons.h"
#include "app/panels/property_pages.h"
#include "app/vur_spin_edit.h"
#include "edit/properties.h"
#include "model/geometry.h"
#include "view/number_format.h"

namespace tf::app {

PadPage::PadPage(QWidget* parent) : PropertyPage(parent) {
  AddLabel(0, "Props.Centre");
  // X and Y take -299.99 up to kLargestFieldMm with two decimals; by AddSpin's default they are
  // length fields that follow the mil setting.
  x_ = AddSpin(1, "SE_LA_X", "Props.X", -299.99, kLargestFieldMm, 2);
  y_ = AddSpin(2, "SE_LA_Y", "Props.Y", -299.99, kLargestFieldMm, 2);
  AddLabel(3, "Props.Shape");
  shape_ = new QToolButton(this);
  shape_->setObjectName("SB_LAForm");
  shape_->setPopupMode(QToolButton::InstantPopup);
  shape_->setIconSize(QSize(24, 24));
  auto* menu = new QMenu(shape_);
  // There is one menu entry per shape code from kShapeRound to kShapeRectV, shown only by its
  // icon. Choosing one stores the code in shapeCode_, updates the button icon and reports a
  // self-contained edit through ChangeOnce.
  for (int s = kShapeRound; s <= kShapeRectV; ++s) {
    QAction* a = menu->addAction(PadShapeIcon(s, false), QString());
    connect(a, &QAction::triggered, this, [this, s] {
      shapeCode_ = s;
      shape_->setIcon(PadShapeIcon(s, false));
      ChangeOnce(shape_);
    });
  }
  shape_->setMenu(menu);
  Grid()->addWidget(shape_, 3, 1, Qt::AlignLeft);
  // The outer diameter has a 0.05 minimum, while the drill may be 0.
  outer_ = AddSpin(4, "SE_Aussen", "Props.Outer", 0.05, 99.99, 2);
  drill_ = AddSpin(5, "SE_Innen", "Props.Drill", 0.0, 99.99, 2);
  via_ = new QCheckBox(this);
  via_->setObjectName("CB_Via");
  Caption(via_, "Props.Via");
  Grid()->addWidget(via_, 6, 0, 1, 2);
  // Through-plating belongs to the tool panel's toggle, which records its own undo step.
  connect(via_, &QCheckBox::clicked, this, &PadPage::ViaClicked);
  thermal_ = new ThermalBox(this, "SB_", "CB_ThermalPad", "Panel_TH");
  Caption(thermal_->Check(), "Props.Thermal");
  Grid()->addWidget(thermal_, 7, 0, 1, 2);
  Grid()->setRowStretch(8, 1);
}

// shapeCode_ is reset from the object here, so Apply rebuilds the outline only after a new menu
// choice. The via box is enabled only on copper layers.
void PadPage::Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) {
  const PadFields f = ReadPad(*o, p.working);
  x_->SetValue(f.x);
  y_->SetValue(f.y);
  outer_->SetValue(f.outer);
  drill_->SetValue(f.drill);
  shapeCode_ = o->Shape;
  // The icon set here reflects the via state, while a menu choice draws the shape without it.
  shape_->setIcon(PadShapeIcon(o->Shape, o->Via != 0));
  via_->setChecked(o->Via != 0);
  via_->setEnabled(IsCopperLayer(o->Layer));
  thermal_->Show(f.thermal.on, PlaneChecksEnabled(*o, p.working), f.thermal.widthPercent, f.thermal.buttons);
  ShowDerived(o, p, opt);
}

void PadPage::Apply(TObjekt* o, TProjekt& p, const PanelOptions&) {
  PadFields f;
  f.x = x_->Value();
  f.y = y_->Value();
  f.outer = outer_->Value();
  f.drill = drill_->Value();
  f.thermal = {thermal_->On(), thermal_->WidthPercent(), thermal_->Buttons()};
  // The outline is rebuilt for a changed shape before WritePad writes the fields.
  if (shapeCode_ != o->Shape) RebuildPadOutline(*o, shapeCode_);
  WritePad(*o, f, p.working);
}

void PadPage::ShowDerived(const TObjekt* o, const TProjekt&, const PanelOptions& opt) {
  // The spoke width label is the only derived text; it is formatted in mm or mil according to
  // opt.mil.
  thermal_->SetWidthText(SpokeWidthText(SpokeWidthMm(*o), opt.mil));
}

}  // namespace tf::app

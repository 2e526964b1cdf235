// The SMD pad page: centre, width, height and thermal relief.
#include <QCheckBox>
#include <QGridLayout>
#include <algorithm>
#include <cmath>

#include "app/panels/property_pages.h"
#include "app/vur_spin_edit.h"
#include "edit/properties.h"

namespace tf::app {

// Lays out rows 0 to 5: centre caption, x, y, width, height and the thermal box across both
// columns. The stretch on row 6 keeps them at the top. Centre coordinates may be negative, but pad
// sizes start at 0.05 mm.
SmdPage::SmdPage(QWidget* parent) : PropertyPage(parent) {
  AddLabel(0, "Props.Centre");
  x_ = AddSpin(1, "SE_SMD_X", "Props.X", -299.99, kLargestFieldMm, 2);
  y_ = AddSpin(2, "SE_SMD_Y", "Props.Y", -299.99, kLargestFieldMm, 2);
  width_ = AddSpin(3, "SE_SMDPad_X", "Props.Width", 0.05, 99.99, 2);
  height_ = AddSpin(4, "SE_SMDPad_Y", "Props.Height", 0.05, 99.99, 2);
  thermal_ = new ThermalBox(this, "SB_SMD_", "CB_SMD_ThermalPad", "Panel_SMD_TH");
  Caption(thermal_->Check(), "Props.Thermal");
  Grid()->addWidget(thermal_, 5, 0, 1, 2);
  Grid()->setRowStretch(6, 1);
}

void SmdPage::Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) {
  const SmdFields f = ReadSmd(*o, p.working);
  x_->SetValue(f.x);
  y_->SetValue(f.y);
  width_->SetValue(f.width);
  height_->SetValue(f.height);
  thermal_->Show(f.thermal.on, PlaneChecksEnabled(*o, p.working), f.thermal.widthPercent, f.thermal.buttons);
  // The spoke width is the smaller pad side divided by 1.5, scaled by Param percent, rounded, then
  // divided by 100. For sides 150 and 300 with Param 50: 150 / 1.5 = 100, times 0.5 = 50, giving
  // 0.50 mm. In mil that is 0.5 × 39.37 = 19.685, shown as 19.7.
  thermal_->SetWidthText(SpokeWidthText(std::round(std::min(o->Size1, o->Size2) / 1.5 / 100 * o->Param) / 100, opt.mil));
}

void SmdPage::Apply(TObjekt* o, TProjekt& p, const PanelOptions&) {
  SmdFields f;
  f.x = x_->Value();
  f.y = y_->Value();
  f.width = width_->Value();
  f.height = height_->Value();
  // Options are unused here; every field is read fresh from the widgets before the single WriteSmd
  // call.
  f.thermal = {thermal_->On(), thermal_->WidthPercent(), thermal_->Buttons()};
  WriteSmd(*o, f, p.working);
}

}  // namespace tf::app

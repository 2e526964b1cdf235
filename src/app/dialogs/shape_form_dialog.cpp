/*
 * Edits a SpecialShape on two tabs: tab 0 holds the polygon parameters and tab 1 the spiral
 * parameters. Only the current tab decides the `spiral` flag. SetShape fills both tabs and Shape
 * reads both, so the values on the hidden tab are kept as well. SetMil switches all five length
 * fields together, while the angle, corner count and turns fields have no unit.
 */
#include "app/dialogs/shape_form_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/dialog_helpers.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"

namespace tf::app {

TVielEckDlg::TVielEckDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TVielEckDlg");
  setWindowTitle(T("Shape.Caption"));
  auto* v = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl1");
  v->addWidget(pages_);

  auto* polygon = new QWidget(pages_);
  polygon->setObjectName("TS_Vieleck");
  auto* pf = new QFormLayout(polygon);
  radius_ = AddLengthRow(pf, polygon, "SE_Radius", "Shape.Radius", 1.0, 149.9, 12.0);
  lineWidth_ = AddLengthRow(pf, polygon, "SE_Linienbreite", "Shape.LineWidth", 0.0, 99.99, 0.40);
  corners_ = new QSpinBox(polygon);
  corners_->setObjectName("SE_Ecken");
  // The corner count runs from 1 to 99 and starts at 6 until SetShape sets it.
  corners_->setRange(1, 99);
  corners_->setValue(6);
  pf->addRow(T("Shape.Corners"), corners_);
  offset_ = new QDoubleSpinBox(polygon);
  offset_->setObjectName("SE_Winkeloffset");
  // The angle offset covers -180 to 180 in steps of 0.1, with one decimal shown.
  offset_->setRange(-180, 180);
  offset_->setSingleStep(0.1);
  offset_->setDecimals(1);
  pf->addRow(T("Shape.Offset"), offset_);
  filled_ = new QCheckBox(T("Shape.Fill"), polygon);
  filled_->setObjectName("CB_Gefuellt");
  pf->addRow(filled_);
  pages_->addTab(polygon, T("Shape.Polygon"));

  auto* spiral = new QWidget(pages_);
  spiral->setObjectName("TS_Spirale");
  auto* sf = new QFormLayout(spiral);
  start_ = AddLengthRow(sf, spiral, "SE_Spirale_Startradius", "Shape.StartRadius", 0.1, 149.9, 2.0);
  distance_ = AddLengthRow(sf, spiral, "SE_Spirale_Abstand", "Shape.Distance", 0.1, 99.9, 2.0);
  spiralWidth_ = AddLengthRow(sf, spiral, "SE_Spirale_Linienbreite", "Shape.TrackWidth", 0.0, 99.99, 0.40);
  turns_ = new QDoubleSpinBox(spiral);
  turns_->setObjectName("SE_Spirale_Umdrehungen");
  // Turns range from 1 to 99.9 in steps of 0.1 and start at 6.0.
  turns_->setRange(1, 99.9);
  turns_->setSingleStep(0.1);
  turns_->setDecimals(1);
  turns_->setValue(6.0);
  sf->addRow(T("Shape.Turns"), turns_);
  pages_->addTab(spiral, T("Shape.Spiral"));
  AddOkCancel(this, v);
}

void TVielEckDlg::SetMil(bool mil) {
  for (TVurSpinEdit* e : {radius_, lineWidth_, start_, distance_, spiralWidth_}) e->SetMil(mil);
}

void TVielEckDlg::SetShape(const SpecialShape& s) {
  // The polygon tab was added first, so index 1 is the spiral tab; Shape uses the same mapping.
  pages_->setCurrentIndex(s.spiral ? 1 : 0);
  radius_->SetValue(s.polygon.radiusMm);
  lineWidth_->SetValue(s.polygon.lineWidthMm);
  corners_->setValue(s.polygon.corners);
  offset_->setValue(s.polygon.offsetDeg);
  filled_->setChecked(s.polygon.filled);
  start_->SetValue(s.spiralParams.startMm);
  distance_->SetValue(s.spiralParams.distanceMm);
  spiralWidth_->SetValue(s.spiralParams.lineWidthMm);
  turns_->setValue(s.spiralParams.turns);
}

SpecialShape TVielEckDlg::Shape() const {
  SpecialShape s;
  s.spiral = pages_->currentIndex() == 1;
  // The braced lists depend on the member order of the polygon and spiral parameter structs.
  // Reordering those members would silently assign the values to the wrong fields.
  s.polygon = {radius_->Value(), lineWidth_->Value(), corners_->value(), offset_->value(), filled_->isChecked()};
  s.spiralParams = {start_->Value(), distance_->Value(), spiralWidth_->Value(), turns_->value()};
  return s;
}

}  // namespace tf::app

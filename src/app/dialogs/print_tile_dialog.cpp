/*
 * Asks how many board copies to place across and down the sheet and how far apart. SetOptions
 * copies tilesX, tilesY and spacingMm into the controls. Apply reads them back, rounding the
 * spacing to one decimal and keeping it within 0 to kMaxTileSpacingMm.
 */
#include "app/dialogs/print_tile_dialog.h"

#include <cmath>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialogs/dialog_helpers.h"
#include "app/dialogs/dialog_parts.h"
#include "app/vur_spin_edit.h"

namespace tf::app {

TPrintTileDlg::TPrintTileDlg(int language, bool mil, QWidget* parent) : QDialog(parent) {
  setObjectName("TPrintTileDlg");
  setWindowTitle(Text("PrintTileDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);
  auto* count = Named(new QGroupBox(Text("PrintTileDlg.Count", language), this), "GB_Anzahl");
  auto* countRow = new QHBoxLayout(count);
  countX_ = Named(new QSpinBox(count), "SE_X");
  countY_ = Named(new QSpinBox(count), "SE_Y");
  // Both counts run from 1 to kMaxTiles; QSpinBox clamps setValue to this range, so a stored count
  // outside it shows as the nearest bound.
  for (QSpinBox* s : {countX_, countY_}) s->setRange(1, kMaxTiles);
  countRow->addWidget(new QLabel("X:", count));
  countRow->addWidget(countX_);
  countRow->addWidget(new QLabel("Y:", count));
  countRow->addWidget(countY_);
  layout->addWidget(count);
  auto* distance = Named(new QGroupBox(Text("PrintTileDlg.Distance", language), this), "GB_Abstand");
  auto* distanceRow = new QHBoxLayout(distance);
  spacing_ = Named(new TVurSpinEdit(distance), "SE_Abstand");
  spacing_->SetNachkommaStellen(1);
  spacing_->SetStep(0.1);
  spacing_->SetMin(0);
  spacing_->SetMax(kMaxTileSpacingMm);
  spacing_->SetMitEinheit(true);
  spacing_->SetMil(mil);
  spacing_->setFixedHeight(24);
  spacing_->setMinimumWidth(110);
  distanceRow->addWidget(spacing_);
  layout->addWidget(distance);
  AddOkCancel(this, layout);
}

void TPrintTileDlg::SetOptions(const PrintOptions& o) {
  countX_->setValue(o.tilesX);
  countY_->setValue(o.tilesY);
  spacing_->SetValue(o.spacingMm);
}

void TPrintTileDlg::Apply(PrintOptions& o) {
  o.tilesX = countX_->value();
  o.tilesY = countY_->value();
  // Rounds to one decimal and then clamps; for example, 2.347 becomes 23.47, rounds to 23 and
  // gives 2.3.
  o.spacingMm = std::clamp(std::round(spacing_->Value() * 10) / 10, 0.0, kMaxTileSpacingMm);
}

}  // namespace tf::app

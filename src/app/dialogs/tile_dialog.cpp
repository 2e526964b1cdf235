/*
 * Lets the user set tile spacing and choose between a grid of copies (X by Y counts) and a row
 * (one count). SetParams fills the widgets from a TileParams and Params reads them back. The radio
 * choice decides which count boxes are enabled, and UpdateEnabled keeps them in step after every
 * change of the choice and after SetParams.
 */
#include "app/dialogs/tile_dialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialogs/dialog_helpers.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"

namespace tf::app {

TKachel2Dlg::TKachel2Dlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TKachel2Dlg");
  setWindowTitle(T("Tile.Caption"));
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // Spacing accepts negative as well as positive values, from -299.99 to 299.99.
  dx_ = AddLengthRow(form, this, "SE_dX", "Tile.DX", -299.99, 299.99, 10);
  dy_ = AddLengthRow(form, this, "SE_dY", "Tile.DY", -299.99, 299.99, 10);
  v->addLayout(form);
  auto* box = new QGroupBox(this);
  auto* g = new QGridLayout(box);
  // Every count box allows 1 to 99 copies and starts at 2.
  auto count = [this](const char* name) {
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    s->setRange(1, 99);
    s->setValue(2);
    return s;
  };
  grid_ = new QRadioButton(T("Tile.Grid"), box);
  grid_->setObjectName("RB_Kacheln");
  row_ = new QRadioButton(T("Tile.Row"), box);
  row_->setObjectName("RB_Reihe");
  countX_ = count("SE_X");
  countY_ = count("SE_Y");
  rowCount_ = count("SE_Reihe");
  g->addWidget(grid_, 0, 0, 1, 4);
  g->addWidget(new QLabel(T("Tile.X"), box), 1, 0);
  g->addWidget(countX_, 1, 1);
  g->addWidget(new QLabel(T("Tile.Y"), box), 1, 2);
  g->addWidget(countY_, 1, 3);
  g->addWidget(row_, 2, 0, 1, 4);
  g->addWidget(new QLabel(T("Tile.Count"), box), 3, 0);
  g->addWidget(rowCount_, 3, 1);
  v->addWidget(box);
  grid_->setChecked(true);
  // Both radio buttons share the group box, so Qt's auto-exclusivity unchecks grid_ when row_ is
  // checked; watching grid_ alone catches every switch.
  connect(grid_, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  // Sets the first enabled state, since setChecked above ran before the connection existed.
  UpdateEnabled();
  AddOkCancel(this, v);
}

void TKachel2Dlg::UpdateEnabled() {
  const bool grid = grid_->isChecked();
  countX_->setEnabled(grid);
  countY_->setEnabled(grid);
  rowCount_->setEnabled(!grid);
}

void TKachel2Dlg::SetMil(bool mil) {
  // Only the two length rows switch units; the counts are plain numbers.
  dx_->SetMil(mil);
  dy_->SetMil(mil);
}

void TKachel2Dlg::SetParams(const TileParams& t) {
  dx_->SetValue(t.dxMm);
  dy_->SetValue(t.dyMm);
  (t.row ? row_ : grid_)->setChecked(true);
  countX_->setValue(t.countX);
  countY_->setValue(t.countY);
  rowCount_->setValue(t.rowCount);
  // Called directly as well, because toggled does not fire when the mode asked for is already
  // checked.
  UpdateEnabled();
}

TileParams TKachel2Dlg::Params() const {
  TileParams t;
  t.dxMm = dx_->Value();
  t.dyMm = dy_->Value();
  // All three counts are returned whichever mode is chosen; row tells the reader which of them
  // apply.
  t.row = row_->isChecked();
  t.countX = countX_->value();
  t.countY = countY_->value();
  t.rowCount = rowCount_->value();
  return t;
}

}  // namespace tf::app

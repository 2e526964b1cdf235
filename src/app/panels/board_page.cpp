// The board page: size, area, name and the inner-layer switch.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/panels/property_pages.h"
#include "app/vur_spin_edit.h"
#include "edit/properties.h"
#include "view/number_format.h"

namespace tf::app {

// The fields fill rows 0 to 4. The stretch on row 5 keeps them at the top when the page is taller
// than its contents.
BoardPage::BoardPage(QWidget* parent) : PropertyPage(parent) {
  width_ = AddSpin(0, "SE_BoardX", "Props.Width", 1.0, kLargestFieldMm, 2);
  height_ = AddSpin(1, "SE_BoardY", "Props.Height", 1.0, kLargestFieldMm, 2);
  AddLabel(2, "Props.Area");
  area_ = new QLabel(this);
  area_->setObjectName("L_DM2");
  Grid()->addWidget(area_, 2, 1);
  AddLabel(3, "Props.Name");
  name_ = new QLineEdit(this);
  name_->setObjectName("E_Board");
  Grid()->addWidget(name_, 3, 1);
  WireLine(name_);
  inner_ = AddCheck(4, "CB_InnerLayer", "Props.Inner");
  Grid()->setRowStretch(5, 1);
}

// The object is not used, because the board fields come from the project. The name is set only
// when it differs from the board, so an unchanged name is not rewritten.
void BoardPage::Fill(const TObjekt*, const TProjekt& p, const PanelOptions&) {
  const BoardFields f = ReadBoard(p);
  width_->SetValue(f.width);
  height_->SetValue(f.height);
  area_->setText(QString::fromStdString(FormatGeneral(BoardAreaDm2(f.width, f.height), 15, 0)) + " dm²");
  // The name being typed keeps its blanks until the field is left.
  if (!name_->hasFocus() && name_->text() != QString::fromStdString(f.name)) name_->setText(QString::fromStdString(f.name));
  inner_->setChecked(f.innerLayers);
}

void BoardPage::Apply(TObjekt*, TProjekt& p, const PanelOptions&) {
  BoardFields f{width_->Value(), height_->Value(), name_->text().toStdString(), inner_->isChecked()};
  // resized_ keeps WriteBoard's result from the most recent Apply.
  resized_ = WriteBoard(p, f);
  // The area is recomputed from the values just written, so the label follows the spins without
  // reading the board back.
  area_->setText(QString::fromStdString(FormatGeneral(BoardAreaDm2(f.width, f.height), 15, 0)) + " dm²");
}

}  // namespace tf::app

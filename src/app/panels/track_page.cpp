// The track page: width, length, node count, current capacity and the keep-out flag.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <cmath>

#include "app/panels/property_pages.h"
#include "app/vur_spin_edit.h"
#include "edit/properties.h"
#include "view/number_format.h"

namespace tf::app {

TrackPage::TrackPage(QWidget* parent) : PropertyPage(parent) {
  width_ = AddSpin(0, "SE_Breite1", "Props.Width", 0.0, 99.99, 2);
  AddLabel(1, "Props.Length");
  length_ = new QLabel(this);
  length_->setObjectName("L_Laenge");
  Grid()->addWidget(length_, 1, 1);
  AddLabel(2, "Props.Nodes");
  nodes_ = new QLabel(this);
  nodes_->setObjectName("L_KnotenAnz");
  Grid()->addWidget(nodes_, 2, 1);
  AddLabel(3, "Props.Imax");
  imax_ = new QLabel(this);
  imax_->setObjectName("L_IMax");
  Grid()->addWidget(imax_, 3, 1);
  imaxButton_ = new QToolButton(this);
  imaxButton_->setObjectName("SB_Imax");
  imaxButton_->setAutoRaise(true);
  Grid()->addWidget(imaxButton_, 4, 0, 1, 2, Qt::AlignLeft);
  // The click is only forwarded as ImaxClicked; the page changes no settings itself.
  connect(imaxButton_, &QToolButton::clicked, this, &TrackPage::ImaxClicked);
  keepOut_ = AddCheck(5, "CB_TrackSperrflaeche", "Props.TrackKeepOut");
  Grid()->setRowStretch(6, 1);
}

void TrackPage::Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) {
  const TrackFields f = ReadTrack(*o);
  width_->SetValue(f.width);
  keepOut_->setChecked(f.keepOut);
  keepOut_->setEnabled(PlaneChecksEnabled(*o, p.working));
  // Ends with ShowDerived, so the read-only labels always match the object just loaded.
  ShowDerived(o, p, opt);
}

void TrackPage::Apply(TObjekt* o, TProjekt&, const PanelOptions&) { WriteTrack(*o, {width_->Value(), keepOut_->isChecked()}); }

void TrackPage::ShowDerived(const TObjekt* o, const TProjekt&, const PanelOptions& opt) {
  const double len = TrackLength(*o);
  // The length is converted from board units. For len 2540, mil gives nearbyint(2540 × 39.37 /
  // 100) = 1000 mil, and mm gives nearbyint(2540) / 100 = 25.4 mm.
  length_->setText(opt.mil ? QString::number(std::nearbyint(len * 39.37 / 100)) + " mil"
                           : QString::number(std::nearbyint(len) / 100.0) + " mm");
  nodes_->setText(QString::number(o->Points.size()));
  // The track width is divided by 100 and passed to Imax with the copper thickness and temperature
  // rise from the options.
  imax_->setText(QString::fromStdString(FormatGeneral(Imax(o->Width / 100.0, opt.imaxCopperUm, opt.imaxRiseC), 3, 0)) +
                 " A");
  // The button shows the copper thickness and temperature rise the current value was computed
  // with.
  imaxButton_->setText(QString(" * (%1µ / %2°)").arg(opt.imaxCopperUm).arg(opt.imaxRiseC));
}

}  // namespace tf::app

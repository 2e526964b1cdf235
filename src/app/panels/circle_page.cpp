// The circle page: centre, ring width, arc angles, middle diameter, fill and keep-out.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "app/panels/property_pages.h"
#include "app/vur_spin_edit.h"
#include "edit/properties.h"

namespace tf::app {

// Centre coordinates run from -299.99 to kLargestFieldMm and the ring width from 0 to 99.99. The
// middle diameter starts at 0.01, so a zero diameter cannot be entered. Row 11 stretches to keep
// rows 0 to 10 at the top.
CirclePage::CirclePage(QWidget* parent) : PropertyPage(parent) {
  AddLabel(0, "Props.Centre");
  x_ = AddSpin(1, "SE_Ring_X", "Props.X", -299.99, kLargestFieldMm, 2);
  y_ = AddSpin(2, "SE_Ring_Y", "Props.Y", -299.99, kLargestFieldMm, 2);
  width_ = AddSpin(3, "SE_Breite3", "Props.Width", 0.0, 99.99, 2);
  // Builds one angle row: a whole-degree spin from 0 to 359. Keyboard tracking is off, so typing
  // 270 reports a single change when editing ends rather than one per digit. Each change goes to
  // ChangeOngoing with the spin that changed.
  auto angle = [this](int row, const char* name, const char* captionId) {
    AddLabel(row, captionId);
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    s->setRange(0, 359);
    s->setKeyboardTracking(false);
    Grid()->addWidget(s, row, 1);
    connect(s, &QSpinBox::valueChanged, this, [this, s] { ChangeOngoing(s); });
    return s;
  };
  start_ = angle(4, "SE_StartWinkel", "Props.Start");
  stop_ = angle(5, "SE_StopWinkel", "Props.Stop");
  auto* note = new QLabel(this);
  note->setObjectName("L_Bogen");
  note->setWordWrap(true);
  Caption(note, "Props.ArcNote");
  Grid()->addWidget(note, 6, 0, 1, 2);
  diameter_ = AddSpin(7, "SE_Durchmesser", "Props.Diameter", 0.01, kLargestFieldMm, 2);
  filled_ = AddCheck(8, "CB_Fuellung", "Props.Filled");
  filledNote_ = new QLabel(this);
  filledNote_->setObjectName("L_Fuellung");
  filledNote_->setWordWrap(true);
  filledNote_->setStyleSheet("color: red;");
  Caption(filledNote_, "Props.FilledNote");
  Grid()->addWidget(filledNote_, 9, 0, 1, 2);
  // The red note follows the box while the user toggles it. Fill still sets the note's visibility
  // directly, because setChecked emits toggled only when the state actually changes; an unchecked
  // box filled with false would otherwise leave the note showing.
  connect(filled_, &QCheckBox::toggled, filledNote_, &QWidget::setVisible);
  keepOut_ = AddCheck(10, "CB_RingSperrflaeche", "Props.KeepOut");
  Grid()->setRowStretch(11, 1);
}

void CirclePage::Fill(const TObjekt* o, const TProjekt& p, const PanelOptions&) {
  const CircleFields f = ReadCircle(*o, p.working);
  x_->SetValue(f.x);
  y_->SetValue(f.y);
  width_->SetValue(f.width);
  // The angle spins are blocked while they are loaded, so the board's own values do not reach
  // ChangeOngoing as if the user had turned them.
  for (auto [box, value] : {std::pair{start_, f.start}, std::pair{stop_, f.stop}}) {
    const QSignalBlocker block(box);
    box->setValue(value);
  }
  diameter_->SetValue(f.diameter);
  filled_->setChecked(f.filled);
  filledNote_->setVisible(f.filled);
  keepOut_->setChecked(f.keepOut);
  // Keep-out stays greyed out whenever PlaneChecksEnabled refuses it for this object on the
  // working board.
  keepOut_->setEnabled(PlaneChecksEnabled(*o, p.working));
}

// Every field is read back, the angles as whole degrees, and WriteCircle stores them in the object
// against the working board.
void CirclePage::Apply(TObjekt* o, TProjekt& p, const PanelOptions&) {
  CircleFields f;
  f.x = x_->Value();
  f.y = y_->Value();
  f.width = width_->Value();
  f.start = start_->value();
  f.stop = stop_->value();
  f.diameter = diameter_->Value();
  f.filled = filled_->isChecked();
  f.keepOut = keepOut_->isChecked();
  WriteCircle(*o, f, p.working);
}

}  // namespace tf::app

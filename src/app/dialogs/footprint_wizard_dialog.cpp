/*
 * Builds the footprint wizard dialog: a form of package type, pad kind, pad sizes, counts and
 * spacings, beside a preview of the pads those values produce. Params reads every control into a
 * FootprintParams, and SetParams writes one back. The preview calls Params on each paint, so any
 * change that triggers an update shows at once. UpdateEnabled runs after type changes, kind
 * changes and SetParams: it refreshes the type picture, enables only the controls the chosen
 * package and pad kind use, and repaints. Defaults fills the form from DefaultFootprint for the
 * current type and kind.
 */
#include "app/dialogs/footprint_wizard_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/dialog_helpers.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "model/geometry.h"

namespace tf::app {

namespace {

// Pads scaled to fit `area` on black, as the macro preview draws them (scale at least 0.01).
void PaintPads(QPainter& p, const ObjectList& pads, const QRect& area) {
  // The background is filled before the empty check, so an empty pad list gives a plain black
  // area.
  p.fillRect(area, Qt::black);
  if (pads.empty()) return;
  // The box is seeded from the first pad's bounds; the empty check above guarantees pads[0]
  // exists.
  IntRect box = BoundingRect(*pads[0]);
  for (const auto& o : pads) {
    const IntRect r = BoundingRect(*o);
    box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right), std::max(box.Bottom, r.Bottom)};
  }
  // Each extent is clamped to at least 1, so a single point or a zero-width row does not divide by
  // zero.
  const double w = std::max(1, box.Right - box.Left), h = std::max(1, box.Bottom - box.Top);
  // This leaves a 5-pixel margin on each side. For example, a 64-pixel picture and a box 100 units
  // wide give (64-10)/100 = 0.54. The 0.01 floor keeps the scale positive when the area is 10
  // pixels or smaller.
  const double scale = std::max(0.01, std::min((area.width() - 10) / w, (area.height() - 10) / h));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The transforms apply to points in reverse order. The box centre moves to the origin, the y
  // axis is flipped so board y grows upward on screen, and the origin then moves to the middle of
  // the area, offset half a pixel.
  p.translate(area.center().x() + 0.5, area.center().y() + 0.5);
  p.scale(scale, -scale);
  p.translate(-(box.Left + box.Right) / 2.0, -(box.Top + box.Bottom) / 2.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 60, 60));
  for (const auto& o : pads) {
    // kPad objects are drawn as circles of radius Size1 around Pos. Every other kind is filled as
    // a polygon through its Points.
    if (o->Kind == kPad) {
      p.drawEllipse(QPointF(o->Pos.x, o->Pos.y), o->Size1, o->Size1);
      continue;
    }
    QPolygonF poly;
    for (TFloatPoint q : o->Points) poly << QPointF(q.x, q.y);
    p.drawPolygon(poly);
  }
  p.restore();
}

// The pads the wizard would make with the dialog's current values.
class FootprintPreview : public QWidget {
 public:
  // The preview is created as a child of the dialog it reads, so dialog_ stays valid for as long
  // as the preview paints.
  FootprintPreview(TBTWizardDlg* dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("PB_Vorschau");
    setMinimumSize(200, 200);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The pads are regenerated from the dialog's current Params on every paint, so the picture
    // always matches the form.
    PaintPads(p, FootprintPads(dialog_->Params(), kC1), rect());
  }

 private:
  TBTWizardDlg* dialog_;
};

// The picture of a package type: its default arrangement.
QPixmap TypePicture(Package type) {
  QPixmap pm(64, 64);
  QPainter p(&pm);
  // The picture always uses the type's non-SMD defaults, so it shows the package's arrangement
  // whatever pad kind or sizes are chosen.
  PaintPads(p, FootprintPads(DefaultFootprint(type, false), kC1), pm.rect());
  return pm;
}

}  // namespace

TBTWizardDlg::TBTWizardDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TBTWizardDlg");
  setWindowTitle(T("Wizard.Caption"));
  auto* h = new QHBoxLayout(this);
  auto* v = new QVBoxLayout();
  h->addLayout(v);
  auto* form = new QFormLayout();
  type_ = new QComboBox(this);
  type_->setObjectName("CB_Typ");
  // The item order must match the Package values, because currentIndex is cast straight to Package
  // in UpdateEnabled, Defaults and Params.
  for (const char* id : {"Wizard.Sip", "Wizard.Dip", "Wizard.Quad", "Wizard.Circ1", "Wizard.Circ2"}) type_->addItem(T(id));
  form->addRow(T("Wizard.Type"), type_);
  image_ = new QLabel(this);
  image_->setObjectName("Image1");
  image_->setFixedSize(64, 64);
  form->addRow(image_);
  auto* kinds = new QHBoxLayout();
  // A QButtonGroup is exclusive by default, so only one of the two kind buttons is ever checked.
  // smd_ alone decides the kind.
  auto* group = new QButtonGroup(this);
  round_ = new QToolButton(this);
  round_->setObjectName("SB_Rund");
  round_->setText(T("Wizard.Round"));
  smd_ = new QToolButton(this);
  smd_->setObjectName("SB_SMD");
  smd_->setText(T("Wizard.Smd"));
  for (QToolButton* b : {round_, smd_}) {
    b->setCheckable(true);
    group->addButton(b);
    kinds->addWidget(b);
  }
  round_->setChecked(true);
  form->addRow(kinds);
  outer_ = AddLengthRow(form, this, "SE_XPad", "Props.Outer", 0.05, 99.99, 1.80);
  drill_ = AddLengthRow(form, this, "SE_YPad", "Props.Drill", 0.0, 99.99, 0.60);
  smdX_ = AddLengthRow(form, this, "SE_SMDX", "Props.Width", 0.05, 99.99, 0.90);
  smdY_ = AddLengthRow(form, this, "SE_SMDY", "Props.Height", 0.05, 99.99, 1.80);
  // Counts range from 1 to 999. The initial setValue runs before the connection, so constructing
  // the box does not touch preview_, which does not exist yet.
  auto count = [this, form](const char* name, const char* captionId, int value) {
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    s->setRange(1, 999);
    s->setValue(value);
    form->addRow(T(captionId), s);
    connect(s, &QSpinBox::valueChanged, this, [this] { preview_->update(); });
    return s;
  };
  hCount_ = count("SE_HAnz", "Wizard.Horizontal", 12);
  vCount_ = count("SE_VAnz", "Wizard.Vertical", 1);
  d_ = AddLengthRow(form, this, "SE_D", "Wizard.D", 0.01, 499.99, 2.54);
  y_ = AddLengthRow(form, this, "SE_Y", "Wizard.Y", 0.0, 499.99, 2.54);
  x_ = AddLengthRow(form, this, "SE_X", "Wizard.X", 0.0, 499.99, 2.54);
  v->addLayout(form);
  auto* defaults = new QPushButton(T("Wizard.Default"), this);
  defaults->setObjectName("B_Default");
  defaults->setAutoDefault(false);
  v->addWidget(defaults);
  v->addStretch(1);
  AddOkCancel(this, v);
  // The preview must exist before the connections below and before UpdateEnabled, which calls
  // preview_->update.
  preview_ = new FootprintPreview(this, this);
  h->addWidget(preview_, 1);

  connect(defaults, &QPushButton::clicked, this, [this] { Defaults(); });
  connect(type_, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
  connect(group, &QButtonGroup::buttonClicked, this, [this] { UpdateEnabled(); });
  for (TVurSpinEdit* e : {outer_, drill_, smdX_, smdY_, d_, y_, x_})
    connect(e, &TVurSpinEdit::OnEditChange, this, [this] { preview_->update(); });
  // This sets the type picture and the enabled states for the first type and the round kind.
  UpdateEnabled();
}

void TBTWizardDlg::UpdateEnabled() {
  const auto t = Package(type_->currentIndex());
  image_->setPixmap(TypePicture(t));
  vCount_->setEnabled(t == Package::Quad);
  // The y spacing applies to Dip, Quad and DualCircular. Only Quad uses the x spacing and the
  // vertical count.
  y_->setEnabled(t == Package::Dip || t == Package::Quad || t == Package::DualCircular);
  x_->setEnabled(t == Package::Quad);
  const bool smd = smd_->isChecked();
  // Round pads use the outer and drill sizes, SMD pads the width and height. The unused pair is
  // disabled but is still read by Params.
  outer_->setEnabled(!smd);
  drill_->setEnabled(!smd);
  smdX_->setEnabled(smd);
  smdY_->setEnabled(smd);
  preview_->update();
}

void TBTWizardDlg::Defaults() {
  FootprintParams f = DefaultFootprint(Package(type_->currentIndex()), smd_->isChecked());
  // SetParams ends in UpdateEnabled, so the enabled states and the preview follow the new
  // defaults.
  SetParams(f);
}

void TBTWizardDlg::SetMil(bool mil) {
  // Only the length fields switch units; the two counts have no unit.
  for (TVurSpinEdit* e : {outer_, drill_, smdX_, smdY_, d_, y_, x_}) e->SetMil(mil);
}

void TBTWizardDlg::SetParams(const FootprintParams& f) {
  // Changing the index emits currentIndexChanged and runs UpdateEnabled before the other fields
  // are written. The UpdateEnabled call at the end brings everything back in line.
  type_->setCurrentIndex(int(f.type));
  (f.smd ? smd_ : round_)->setChecked(true);
  outer_->SetValue(f.padOuterMm);
  drill_->SetValue(f.padDrillMm);
  smdX_->SetValue(f.smdWidthMm);
  smdY_->SetValue(f.smdHeightMm);
  hCount_->setValue(f.rowCount);
  vCount_->setValue(f.columnCount);
  d_->SetValue(f.pitchMm);
  y_->SetValue(f.yMm);
  x_->SetValue(f.xMm);
  UpdateEnabled();
}

FootprintParams TBTWizardDlg::Params() const {
  FootprintParams f;
  f.type = Package(type_->currentIndex());
  f.smd = smd_->isChecked();
  f.padOuterMm = outer_->Value();
  f.padDrillMm = drill_->Value();
  f.smdWidthMm = smdX_->Value();
  f.smdHeightMm = smdY_->Value();
  f.rowCount = hCount_->value();
  f.columnCount = vCount_->value();
  f.pitchMm = d_->Value();
  f.yMm = y_->Value();
  f.xMm = x_->Value();
  return f;
}

}  // namespace tf::app

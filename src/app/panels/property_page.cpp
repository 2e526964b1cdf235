/*
 * Supplies what every property page shares: a two-column grid with captions in column 0 and
 * controls in column 1, a caption list that Retranslate reads again, and the list of length spins
 * that SetMil switches. Each control is wired so its changes arrive as Backup, Edited and
 * EditEnded, with source_ set to the control first so the panel can tell edits of different
 * controls apart. ThermalBox builds the thermal check box, eight spoke buttons and width slider,
 * and reports any change to them as one ChangeOnce of itself on its page.
 */
#include "app/panels/property_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "app/ui_text.h"
#include "app/vur_spin_edit.h"

namespace tf::app {

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(2, 2, 2, 2);
  grid_->setVerticalSpacing(3);
  // Column 1 takes the spare width, so controls stretch while captions keep their size.
  grid_->setColumnStretch(1, 1);
}

void PropertyPage::Retranslate() {
  // Only labels and buttons get text; other captioned widgets are passed over.
  for (const auto& [w, id] : captions_) {
    if (auto* l = qobject_cast<QLabel*>(w))
      l->setText(T(id.constData()));
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      b->setText(T(id.constData()));
  }
}

void PropertyPage::SetMil(bool mil) {
  for (TVurSpinEdit* e : lengths_) e->SetMil(mil);
}

void PropertyPage::Caption(QWidget* w, const char* captionId) { captions_.append({w, QByteArray(captionId)}); }

QLabel* PropertyPage::AddLabel(int row, const char* captionId, int column) {
  auto* l = new QLabel(this);
  Caption(l, captionId);
  grid_->addWidget(l, row, column);
  return l;
}

TVurSpinEdit* PropertyPage::AddSpin(int row, const char* name, const char* captionId, double min, double max,
                                    int decimals, bool length) {
  if (captionId) AddLabel(row, captionId);
  auto* e = new TVurSpinEdit(this);
  e->setObjectName(name);
  e->SetMin(min);
  e->SetMax(max);
  e->SetNachkommaStellen(decimals);
  // The step matches the last shown decimal: 0.01 for two or more decimals, 0.1 for one, 1 for
  // none.
  e->SetStep(decimals >= 2 ? 0.01 : decimals == 1 ? 0.1 : 1);
  e->SetMitEinheit(length);
  e->setFixedHeight(24);
  e->setMinimumWidth(90);
  // Only length fields follow SetMil; angles and other plain numbers keep their unit.
  if (length) lengths_ << e;
  grid_->addWidget(e, row, 1);
  Wire(e);
  return e;
}

QCheckBox* PropertyPage::AddCheck(int row, const char* name, const char* captionId) {
  auto* c = new QCheckBox(this);
  c->setObjectName(name);
  Caption(c, captionId);
  // Spans both columns, since the check box carries its own caption.
  grid_->addWidget(c, row, 0, 1, 2);
  WireButton(c);
  return c;
}

// Emits Backup, Edited and EditEnded in one go: the panel opens a step, applies and closes it, so
// the next change gets a step of its own.
void PropertyPage::ChangeOnce(QObject* control) {
  source_ = control;
  emit Backup();
  emit Edited();
  emit EditEnded();
}

// Without EditEnded the edit stays open, so further changes of the same control join its step.
void PropertyPage::ChangeOngoing(QObject* control) {
  source_ = control;
  emit Backup();
  emit Edited();
}

void PropertyPage::WireButton(QAbstractButton* b) {
  connect(b, &QAbstractButton::clicked, this, [this, b] { ChangeOnce(b); });
}

void PropertyPage::WireLine(QLineEdit* e) {
  // pending is shared by both lambdas of this one edit: it is set at the first keystroke so only
  // that keystroke emits Backup, and cleared on editingFinished so the next typing run opens a new
  // step.
  auto pending = std::make_shared<bool>(false);
  connect(e, &QLineEdit::textEdited, this, [this, e, pending] {
    source_ = e;
    if (!*pending) {
      *pending = true;
      emit Backup();
    }
    emit Edited();
  });
  connect(e, &QLineEdit::editingFinished, this, [this, pending] {
    *pending = false;
    emit EditEnded();
  });
}

// The spin box supplies its own backup, change and exit events; they are passed on, with source_
// set first for the first two.
void PropertyPage::Wire(TVurSpinEdit* e) {
  connect(e, &TVurSpinEdit::OnBackup, this, [this, e] {
    source_ = e;
    emit Backup();
  });
  connect(e, &TVurSpinEdit::OnEditChange, this, [this, e] {
    source_ = e;
    emit Edited();
  });
  connect(e, &TVurSpinEdit::OnEditExit, this, &PropertyPage::EditEnded);
}

ThermalBox::ThermalBox(PropertyPage* page, const char* prefix, const char* checkName, const char* panelName)
    : QWidget(page) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  check_ = new QCheckBox(this);
  check_->setObjectName(checkName);
  v->addWidget(check_);
  panel_ = new QWidget(this);
  panel_->setObjectName(panelName);
  auto* g = new QGridLayout(panel_);
  g->setContentsMargins(0, 0, 0, 0);
  g->setSpacing(1);
  // Clockwise from the top: the buttons' places in a 3 x 3 square.
  static const int kCells[8][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};
  for (int i = 0; i < 8; ++i) {
    auto* b = new QToolButton(panel_);
    // Names run from prefix+TH1 to prefix+TH8 in the clockwise order of kCells.
    b->setObjectName(QString("%1TH%2").arg(prefix).arg(i + 1));
    b->setCheckable(true);
    b->setFixedSize(18, 18);
    b->setStyleSheet("QToolButton { background: white; border: 1px solid gray; }"
                     "QToolButton:checked { background: black; }");
    spokes_[i] = b;
    g->addWidget(b, kCells[i][0], kCells[i][1]);
    connect(b, &QToolButton::clicked, this, &ThermalBox::Changed);
  }
  width_ = new QSlider(Qt::Horizontal, panel_);
  // The slider name drops "SB_" from the prefix: prefix "SB_" gives TB_ThermalWidth and "SB_SMD"
  // gives TB_SMDThermalWidth.
  width_->setObjectName(QString("TB_%1ThermalWidth").arg(QString(prefix).remove("SB_")));
  // The width percentage ranges from 50 to 300 and starts at 100.
  width_->setRange(50, 300);
  width_->setValue(100);
  g->addWidget(width_, 0, 3, 2, 1);
  widthLabel_ = new QLabel(panel_);
  widthLabel_->setObjectName(QString(prefix).startsWith("SB_SMD") ? "L_SMD_THWidth" : "L_THWidth");
  g->addWidget(widthLabel_, 2, 3);
  g->setColumnStretch(3, 1);
  v->addWidget(panel_);
  // Ticking hides or shows the spoke panel before the change is reported.
  connect(check_, &QCheckBox::clicked, this, [this] {
    UpdatePanel();
    emit Changed();
  });
  connect(width_, &QSlider::valueChanged, this, [this] {
    if (!width_->signalsBlocked()) emit Changed();
  });
  // Connected with the page as context, so every change to the check box, a spoke or the width
  // becomes one ChangeOnce with the box as its source.
  page->connect(this, &ThermalBox::Changed, page, [this, page] { page->ChangeOnce(this); });
}

void ThermalBox::Show(bool on, bool enabled, int widthPercent, uint8_t buttons) {
  // The blockers keep these programmatic settings from emitting Changed; the spokes need none,
  // since setChecked does not emit clicked.
  const QSignalBlocker b1(check_), b2(width_);
  check_->setChecked(on);
  check_->setEnabled(enabled);
  width_->setValue(widthPercent);
  // Bit i of buttons checks spoke i, e.g. 0x05 checks the top and right spokes.
  for (int i = 0; i < 8; ++i) spokes_[i]->setChecked(buttons & (1 << i));
  UpdatePanel();
}

// The spokes and width show only when thermal relief is both ticked and enabled.
void ThermalBox::UpdatePanel() { panel_->setVisible(check_->isChecked() && check_->isEnabled()); }

bool ThermalBox::On() const { return check_->isChecked(); }
int ThermalBox::WidthPercent() const { return width_->value(); }

// The inverse of Show's mapping: a checked spoke i sets bit i.
uint8_t ThermalBox::Buttons() const {
  uint8_t m = 0;
  for (int i = 0; i < 8; ++i)
    if (spokes_[i]->isChecked()) m |= uint8_t(1 << i);
  return m;
}

void ThermalBox::SetWidthText(const QString& text) { widthLabel_->setText(text); }

}  // namespace tf::app

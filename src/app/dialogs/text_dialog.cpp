/*
 * Edits one TextDialogValues: the text, its height, weight and style, angle, mirroring and
 * automatic numbering. SetValues passes its input through ClampTextDialogValues before filling the
 * controls, and Values reads every control back. The weight and style are the index of the checked
 * radio button, from 0 to 2. When `limitHeight` is set, leaving the height field runs
 * LimitTextHeight with the currently checked weight. RunTextDialog bundles construction, filling,
 * exec and reading back, and leaves the caller's values unchanged on cancel.
 */
#include "app/dialogs/text_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/vur_spin_edit.h"
#include "util/messages.h"

namespace tf::app {

namespace {

// Creates a group box with the given title and object name.
QGroupBox* Group(QWidget* parent, const char* name, const QString& title) {
  auto* g = new QGroupBox(title, parent);
  g->setObjectName(name);
  return g;
}

}  // namespace

TLinienText_Dlg::TLinienText_Dlg(int language, bool limitHeight, QWidget* parent)
    : QDialog(parent), limitHeight_(limitHeight) {
  setObjectName("TLinienText_Dlg");
  setWindowTitle(Text("TextDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);

  text_ = Named(new QLineEdit(this), "E_Text");
  text_->setMaxLength(kTextMaxChars);
  text_->setMinimumWidth(320);
  layout->addWidget(text_);

  auto* heightRow = new QHBoxLayout();
  heightRow->addWidget(Named(new QLabel(Text("TextDlg.Height", language), this), "L_Hoehe"));
  height_ = Named(new TVurSpinEdit(this), "SE_Hoehe");
  height_->SetMin(kTextHeightMinMm);
  height_->SetMax(kTextHeightMaxMm);
  height_->SetStep(0.1);
  height_->SetNachkommaStellen(1);
  // The height field takes its text and background colours from the dialog palette.
  height_->SetEditTextColor(palette().color(QPalette::Text));
  height_->SetEditBKColor(palette().color(QPalette::Base));
  height_->setFixedSize(90, 24);
  // The height limit is applied only when the field is left, not on every keystroke.
  connect(height_, &TVurSpinEdit::OnEditExit, this, [this] { LimitHeight(); });
  heightRow->addWidget(height_);
  heightRow->addStretch(1);
  layout->addLayout(heightRow);

  auto* grid = new QGridLayout();
  // Fills the three-element `out` array in order, so index 0, 1 and 2 match the numbers that
  // SetValues and Values use. The weight and style buttons sit in separate group boxes, so each
  // set is exclusive on its own.
  auto radios = [&](QGroupBox* g, QRadioButton** out, const char* const names[3], const char* const ids[3]) {
    auto* v = new QVBoxLayout(g);
    for (int i = 0; i < 3; ++i) {
      out[i] = Named(new QRadioButton(Text(ids[i], language), g), names[i]);
      v->addWidget(out[i]);
    }
  };
  static const char* const kWeightNames[3] = {"RB_Duenn", "RB_Normal", "RB_Dick"};
  static const char* const kWeightIds[3] = {"TextDlg.Thin", "TextDlg.Normal", "TextDlg.Bold"};
  static const char* const kStyleNames[3] = {"RB_Stil_Eng", "RB_Stil_Normal", "RB_Stil_Weit"};
  static const char* const kStyleIds[3] = {"TextDlg.Narrow", "TextDlg.Normal", "TextDlg.Wide"};
  auto* weight = Group(this, "GB_Linienbreite", Text("TextDlg.Weight", language));
  radios(weight, weights_, kWeightNames, kWeightIds);
  auto* style = Group(this, "GB_Stil", Text("TextDlg.Style", language));
  radios(style, styles_, kStyleNames, kStyleIds);
  grid->addWidget(weight, 0, 0);
  grid->addWidget(style, 0, 1);

  auto* angle = Group(this, "GB_Winkel", Text("TextDlg.Angle", language));
  auto* angleLayout = new QGridLayout(angle);
  angle_ = Named(new QSpinBox(angle), "SE_Winkel");
  angle_->setRange(0, 359);
  angleLayout->addWidget(angle_, 0, 0, 1, 4);
  int column = 0;
  // Quick buttons set the angle to 0, 90, 180 or 270 degrees. autoDefault is off, so focusing one
  // does not make it the button that Enter presses.
  for (auto [name, tag] : {std::pair{"B_W0", 0}, std::pair{"B_W90", 90}, std::pair{"B_W180", 180}, std::pair{"B_W270", 270}}) {
    auto* b = Named(new QPushButton(QString::number(tag) + QChar(0x00B0), angle), name);
    b->setProperty("tag", tag);
    b->setAutoDefault(false);
    b->setMinimumWidth(44);
    connect(b, &QPushButton::clicked, this, [this, tag] { angle_->setValue(tag); });
    angleLayout->addWidget(b, 1, column++);
  }
  auto* mirror = Group(this, "GB_Spiegeln", Text("TextDlg.Mirror", language));
  auto* mirrorLayout = new QVBoxLayout(mirror);
  mirrorH_ = Named(new QCheckBox(Text("TextDlg.Horizontal", language), mirror), "CB_Horz");
  mirrorV_ = Named(new QCheckBox(Text("TextDlg.Vertical", language), mirror), "CB_Vert");
  mirrorLayout->addWidget(mirrorH_);
  mirrorLayout->addWidget(mirrorV_);
  grid->addWidget(angle, 1, 0);
  grid->addWidget(mirror, 1, 1);

  auto* numbering = Group(this, "GB_Nummer", Text("TextDlg.Numbering", language));
  auto* numberLayout = new QHBoxLayout(numbering);
  autoNumber_ = Named(new QCheckBox(Text("TextDlg.AddNumber", language), numbering), "CB_WillsteZahl");
  start_ = Named(new QSpinBox(numbering), "SE_Start");
  start_->setRange(0, kNumberStartMax);
  numberLayout->addWidget(autoNumber_);
  numberLayout->addStretch(1);
  numberLayout->addWidget(Named(new QLabel(Text("TextDlg.StartAt", language), numbering), "L_Start"));
  numberLayout->addWidget(start_);
  grid->addWidget(numbering, 2, 0, 1, 2);
  layout->addLayout(grid);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("B_OK");
  buttons->button(QDialogButtonBox::Ok)->setText(Text("TextDlg.Ok", language));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("B_Abbrechen");
  buttons->button(QDialogButtonBox::Cancel)->setText(Text("TextDlg.Cancel", language));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The controls start from a default-constructed TextDialogValues, clamped like any other input.
  SetValues({});
}

void TLinienText_Dlg::SetValues(const TextDialogValues& values) {
  const TextDialogValues v = ClampTextDialogValues(values);
  text_->setText(QString::fromStdString(v.text));
  height_->SetValue(v.heightMm);
  // After clamping, `v.weight` and `v.style` index the three-element radio arrays directly.
  weights_[v.weight]->setChecked(true);
  styles_[v.style]->setChecked(true);
  angle_->setValue(v.angle);
  mirrorH_->setChecked(v.mirrorH);
  mirrorV_->setChecked(v.mirrorV);
  autoNumber_->setChecked(v.autoNumber);
  start_->setValue(v.numberStart);
}

TextDialogValues TLinienText_Dlg::Values() const {
  TextDialogValues v;
  v.text = text_->text().toStdString();
  v.heightMm = height_->Value();
  v.weight = Weight();
  // If no style button is checked, `v.style` keeps the default value of TextDialogValues.
  for (int i = 0; i < 3; ++i)
    if (styles_[i]->isChecked()) v.style = i;
  v.angle = angle_->value();
  v.mirrorH = mirrorH_->isChecked();
  v.mirrorV = mirrorV_->isChecked();
  v.autoNumber = autoNumber_->isChecked();
  v.numberStart = start_->value();
  return v;
}

// Returns the first checked weight, or kWeightNormal when none is checked.
int TLinienText_Dlg::Weight() const {
  for (int i = 0; i < 3; ++i)
    if (weights_[i]->isChecked()) return i;
  return kWeightNormal;
}

void TLinienText_Dlg::LimitHeight() {
  // Does nothing unless the option is on; otherwise it replaces the height with the limited value
  // for the current weight.
  if (limitHeight_) height_->SetValue(LimitTextHeight(height_->Value(), Weight(), true));
}

void TLinienText_Dlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The text field gets focus with its contents selected, so typing replaces the old text.
  text_->setFocus();
  text_->selectAll();
}

bool RunTextDialog(QWidget* parent, TextDialogValues& values, int language, bool limitHeight) {
  TLinienText_Dlg dialog(language, limitHeight, parent);
  dialog.SetValues(values);
  // On cancel, `values` is left exactly as the caller passed it.
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.Values();
  return true;
}

}  // namespace tf::app

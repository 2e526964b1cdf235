// The text page: string, height, weight, style, mirroring, angle and keep-out.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <algorithm>
#include <cmath>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/panels/property_pages.h"
#include "app/vur_spin_edit.h"
#include "edit/properties.h"
#include "text/text_dialog.h"

namespace tf::app {

// Rows are: text 0, height 1, weight 2, style 3, mirror boxes 4 and 5, angle 6, quick-angle
// buttons 7 and keep-out 8. Row 9 stretches.
TextPage::TextPage(QWidget* parent) : PropertyPage(parent) {
  AddLabel(0, "Props.Text");
  text_ = new QLineEdit(this);
  text_->setObjectName("E_Text");
  text_->setMaxLength(kTextMaxChars);
  Grid()->addWidget(text_, 0, 1);
  WireLine(text_);
  height_ = AddSpin(1, "SE_Hoehe", "Props.Height", kTextHeightMinMm, 99.99, 1);
  // Builds a captioned group box of three radio buttons in one QButtonGroup, so checking one
  // unchecks the others. The pointers are stored in out in array order.
  auto radios = [this](int row, const char* groupId, QRadioButton** out, const char* const names[3],
                       const char* const ids[3]) {
    auto* box = new QGroupBox(this);
    Caption(box, groupId);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(4, 2, 4, 2);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < 3; ++i) {
      out[i] = new QRadioButton(box);
      out[i]->setObjectName(names[i]);
      Caption(out[i], ids[i]);
      group->addButton(out[i]);
      WireButton(out[i]);
      v->addWidget(out[i]);
    }
    Grid()->addWidget(box, row, 0, 1, 2);
  };
  // Object names and caption keys are kept in parallel arrays, so index i of each array describes
  // the same button.
  static const char* const kWeightNames[3] = {"RB_Duenn", "RB_Normal", "RB_Dick"};
  static const char* const kWeightIds[3] = {"TextDlg.Thin", "TextDlg.Normal", "TextDlg.Bold"};
  static const char* const kStyleNames[3] = {"RB_Stil_Eng", "RB_Stil_Normal", "RB_Stil_Weit"};
  static const char* const kStyleIds[3] = {"TextDlg.Narrow", "TextDlg.Normal", "TextDlg.Wide"};
  radios(2, "Props.Weight", weights_, kWeightNames, kWeightIds);
  radios(3, "Props.Style", styles_, kStyleNames, kStyleIds);
  mirrorH_ = AddCheck(4, "CB_Horz", "TextDlg.Horizontal");
  mirrorV_ = AddCheck(5, "CB_Vert", "TextDlg.Vertical");
  AddLabel(6, "Props.Angle");
  angle_ = new QSpinBox(this);
  angle_->setObjectName("SE_Winkel");
  angle_->setRange(0, 359);
  // With keyboard tracking off, valueChanged fires only when an edit is committed, not on each
  // typed digit.
  angle_->setKeyboardTracking(false);
  Grid()->addWidget(angle_, 6, 1);
  connect(angle_, &QSpinBox::valueChanged, this, [this] { ChangeOngoing(angle_); });
  auto* row = new QHBoxLayout();
  // Each quick button sets the spin box. That emits valueChanged, so a click takes the same
  // ChangeOngoing path as a typed angle.
  for (int tag : {0, 90, 180, 270}) {
    auto* b = new QPushButton(QString::number(tag) + QChar(0x00B0), this);
    b->setObjectName(QString("B_W%1").arg(tag));
    b->setAutoDefault(false);
    b->setMinimumWidth(36);
    connect(b, &QPushButton::clicked, this, [this, tag] { angle_->setValue(tag); });
    row->addWidget(b);
  }
  Grid()->addLayout(row, 7, 0, 1, 2);
  keepOut_ = AddCheck(8, "CB_TextSperrflaeche", "Props.KeepOut");
  Grid()->setRowStretch(9, 1);
}

void TextPage::Fill(const TObjekt* o, const TProjekt& p, const PanelOptions&) {
  const TextFields f = ReadText(*o);
  // Compares first, because setText on a QLineEdit resets the cursor and undo history even when
  // the text is unchanged.
  if (text_->text() != QString::fromStdString(f.text)) text_->setText(QString::fromStdString(f.text));
  height_->SetValue(f.height);
  // Clamping keeps a stored weight or style outside 0 to 2 from indexing past the array; a weight
  // of 5 checks button 2.
  weights_[std::clamp(f.weight, 0, 2)]->setChecked(true);
  styles_[std::clamp(f.style, 0, 2)]->setChecked(true);
  mirrorH_->setChecked(f.mirrorLR);
  mirrorV_->setChecked(f.mirrorUD);
  {
    // Blocks signals so that loading the angle is not reported as a user change through
    // ChangeOngoing.
    const QSignalBlocker block(angle_);
    angle_->setValue(f.angle);
  }
  keepOut_->setChecked(f.keepOut);
  keepOut_->setEnabled(PlaneChecksEnabled(*o, p.working));
}

void TextPage::Apply(TObjekt* o, TProjekt&, const PanelOptions& opt) {
  TextFields f;
  f.text = text_->text().toStdString();
  f.height = height_->Value();
  // Within each exclusive group at most one button is checked, so each field takes that button's
  // index.
  for (int i = 0; i < 3; ++i) {
    if (weights_[i]->isChecked()) f.weight = i;
    if (styles_[i]->isChecked()) f.style = i;
  }
  f.mirrorLR = mirrorH_->isChecked();
  f.mirrorUD = mirrorV_->isChecked();
  f.angle = angle_->value();
  f.keepOut = keepOut_->isChecked();
  // Writes through opt.textHeightLimit, which the page passes on and does not check itself.
  WriteText(*o, f, opt.textHeightLimit);
}

}  // namespace tf::app

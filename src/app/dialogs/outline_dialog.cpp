/*
 * Builds the outline-milling dialog. Two independent radio groups, each in its own group box,
 * choose which elements (all or selected) and which mirroring (none, X, Y). A RefHoleButtons
 * widget holds the reference holes, and OK or Cancel closes the dialog. The caller runs Prepare
 * before exec, which enables "selected" only when something is selected and presets the hole
 * buttons. After accept, Options reads the radios and holes back. The dialog starts on "all" and
 * "no mirror".
 */
#include "app/dialogs/outline_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/milling_dialog.h"
#include "util/messages.h"

namespace tf::app {

namespace {

// Adds the radio to `parent`'s layout, so `parent` must already have one; a layout-less parent has
// a null layout() here.
QRadioButton* Radio(const char* name, const char* text, int language, QWidget* parent) {
  auto* r = new QRadioButton(Text(text, language), parent);
  r->setObjectName(name);
  parent->layout()->addWidget(r);
  return r;
}

}  // namespace

TKonturFraesenDlg::TKonturFraesenDlg(int language, QWidget* parent) : QDialog(parent) {
  setObjectName("TKonturFraesenDlg");
  setWindowTitle(Text("KonturDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  auto* layerBox = new QGroupBox(Text("KonturDlg.Layer", language), this);
  // Giving the box as the layout's parent installs it on the box, which Radio needs before it is
  // called.
  new QVBoxLayout(layerBox);
  // Radio buttons are auto-exclusive among siblings of the same parent, so each group box forms
  // its own choice.
  all_ = Radio("RB_Alle", "KonturDlg.All", language, layerBox);
  selected_ = Radio("RB_Markierte", "KonturDlg.Selected", language, layerBox);
  all_->setChecked(true);
  auto* mirrorBox = new QGroupBox(Text("UmrissDlg.Mirror", language), this);
  new QVBoxLayout(mirrorBox);
  mirrorNone_ = Radio("RB_Spiegeln_Aus", "UmrissDlg.MirrorNone", language, mirrorBox);
  mirrorX_ = Radio("RB_Spiegel_X", "UmrissDlg.MirrorX", language, mirrorBox);
  mirrorY_ = Radio("RB_Spiegel_Y", "UmrissDlg.MirrorY", language, mirrorBox);
  mirrorNone_->setChecked(true);
  row->addWidget(layerBox);
  row->addWidget(mirrorBox);
  layout->addLayout(row);
  auto* optionBox = new QGroupBox(Text("UmrissDlg.Options", language), this);
  new QVBoxLayout(optionBox);
  refs_ = new RefHoleButtons(language, optionBox);
  optionBox->layout()->addWidget(refs_);
  layout->addWidget(optionBox);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* ok = new QPushButton(Text("UmrissDlg.Ok", language), this);
  ok->setObjectName("B_OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Text("UmrissDlg.Cancel", language), this);
  cancel->setObjectName("B_Abbrechen");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// When nothing is selected, "selected" is disabled and "all" is forced. Options then can't return
// selectedOnly for a button the user can't press. When something is selected, the previous choice
// stays.
void TKonturFraesenDlg::Prepare(bool anySelected, const std::array<bool, 4>& refHoles) {
  selected_->setEnabled(anySelected);
  if (!anySelected) all_->setChecked(true);
  refs_->SetDown(refHoles);
}

// Mirror X maps to Horizontal and mirror Y to Vertical; with neither checked it is None. All other
// fields keep their HpglOutlineOptions defaults.
HpglOutlineOptions TKonturFraesenDlg::Options() const {
  HpglOutlineOptions o;
  o.selectedOnly = selected_->isChecked();
  o.hpgl.mirror = mirrorX_->isChecked()   ? HpglMirror::Horizontal
                  : mirrorY_->isChecked() ? HpglMirror::Vertical
                                          : HpglMirror::None;
  o.hpgl.refHoles = refs_->Down();
  return o;
}

}  // namespace tf::app

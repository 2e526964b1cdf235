/*
 * Builds the Gerber export dialog: one radio button per Gerber layer plus All, each layer with a
 * colour swatch, next to general options and solder-mask options with offsets. Options collects
 * the controls into a GerberExportOptions. LayerClicked and PunchClicked pass it to
 * GerberLayerClick or GerberPunchClick, which decide which controls apply, and ShowOptions writes
 * that result back. Prepare takes the exportable layers and the colour scheme: it colours the
 * swatches, enables the buttons, chooses a layer and sets the offsets' unit. SelectLayer enables
 * OK only while a layer is chosen.
 */
#include "app/dialogs/gerber_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/vur_spin_edit.h"
#include "util/messages.h"

namespace tf::app {

namespace {

struct ButtonText {
  const char* name;
  const char* caption;  // a message id, or the caption itself for the plain layer names
  bool fromCatalogue;
};
// Entries follow GerberLayer order, because the array index is both the button id and the value
// cast back to GerberLayer. The last four take their captions from the message catalogue.
constexpr ButtonText kButtons[kGerberLayerCount] = {
    {"K1", "C1", false},          {"B1", "S1", false},          {"K2", "C2", false},
    {"B2", "S2", false},          {"I1", "I1", false},          {"I2", "I2", false},
    {"U", "O", false},            {"LStop1", "GerberDlg.LStop1", true}, {"LStop2", "GerberDlg.LStop2", true},
    {"SMD1", "GerberDlg.SMD1", true}, {"SMD2", "GerberDlg.SMD2", true}};

QCheckBox* Check(const char* name, const QString& caption, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

// A length field with two decimals, a step of 0.01 and a unit display, coloured from the parent's
// palette.
TVurSpinEdit* Length(const char* name, double min, double max, QWidget* parent) {
  auto* e = new TVurSpinEdit(parent);
  e->setObjectName(name);
  e->SetNachkommaStellen(2);
  e->SetStep(0.01);
  e->SetMin(min);
  e->SetMax(max);
  e->SetMitEinheit(true);
  e->SetEditTextColor(parent->palette().color(QPalette::Text));
  e->SetEditBKColor(parent->palette().color(QPalette::Base));
  e->setFixedHeight(24);
  e->setMinimumWidth(110);
  return e;
}

}  // namespace

TGerberDlg::TGerberDlg(int language, QWidget* parent) : QDialog(parent) {
  setObjectName("TGerberDlg");
  setWindowTitle(Text("GerberDlg.Caption", language));
  auto* top = new QHBoxLayout();

  auto* layerBox = new QGroupBox(Text("GerberDlg.Export", language), this);
  layerBox->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(layerBox);
  group_ = new QButtonGroup(this);
  for (size_t i = 0; i < kGerberLayerCount; ++i) {
    const ButtonText& b = kButtons[i];
    layers_[i] = new QRadioButton(b.fromCatalogue ? Text(b.caption, language) : QString(b.caption), layerBox);
    layers_[i]->setObjectName(b.name);
    group_->addButton(layers_[i], int(i));
    swatches_[i] = new QLabel(layerBox);
    swatches_[i]->setObjectName(QString("Swatch_") + b.name);
    swatches_[i]->setFixedSize(14, 14);
    swatches_[i]->setFrameShape(QFrame::Box);
    swatches_[i]->setAutoFillBackground(true);
    // Layers from LStop1 on move down one grid row. That leaves the row LStop1 would have used
    // free for the special heading, so the last layer lands on row kGerberLayerCount.
    const bool special = i >= size_t(GerberLayer::LStop1);
    const int row = special ? int(i) + 1 : int(i);
    grid->addWidget(swatches_[i], row, 0);
    grid->addWidget(layers_[i], row, 1);
  }
  auto* special = new QLabel(Text("GerberDlg.Special", language), layerBox);
  special->setObjectName("Label1");
  grid->addWidget(special, int(GerberLayer::LStop1), 0, 1, 2);
  all_ = new QRadioButton(Text("GerberDlg.All", language), layerBox);
  all_->setObjectName("Alle");
  // All gets the id kGerberLayerCount, past every layer id, so Layer reports no layer while it is
  // checked.
  group_->addButton(all_, int(kGerberLayerCount));
  grid->addWidget(all_, int(kGerberLayerCount) + 1, 1);
  grid->setRowStretch(int(kGerberLayerCount) + 2, 1);
  top->addWidget(layerBox);

  auto* right = new QVBoxLayout();
  auto* optionBox = new QGroupBox(Text("GerberDlg.Options", language), this);
  optionBox->setObjectName("GroupBox2");
  auto* options = new QVBoxLayout(optionBox);
  mirror_ = Check("Spiegeln", Text("GerberDlg.Mirror", language), optionBox);
  outline_ = Check("Umriss", Text("GerberDlg.Outline", language), optionBox);
  punch_ = Check("BohrungenFrei", Text("GerberDlg.Punch", language), optionBox);
  mark_ = Check("Koernen", Text("GerberDlg.Mark", language), optionBox);
  for (QCheckBox* c : {mirror_, outline_, punch_, mark_}) options->addWidget(c);
  right->addWidget(optionBox);

  auto* maskBox = new QGroupBox(Text("GerberDlg.MaskOptions", language), this);
  maskBox->setObjectName("GB_Loetstop");
  auto* mask = new QGridLayout(maskBox);
  pads_ = Check("CB_Loetaugen", Text("GerberDlg.Pads", language), maskBox);
  padOffset_ = Length("SE_LAOffset", 0.01, 9.99, maskBox);
  smd_ = Check("CB_SMDPads", Text("GerberDlg.SmdPads", language), maskBox);
  smdOffset_ = Length("SE_SMDOffset", -9.99, 9.99, maskBox);
  others_ = Check("CB_Sonstige", Text("GerberDlg.Others", language), maskBox);
  othersOffset_ = Length("SE_SonstigeOffset", -9.99, 9.99, maskBox);
  invert_ = Check("Invertieren", Text("GerberDlg.Invert", language), maskBox);
  mask->addWidget(pads_, 0, 0);
  mask->addWidget(padOffset_, 0, 1);
  mask->addWidget(smd_, 1, 0);
  mask->addWidget(smdOffset_, 1, 1);
  mask->addWidget(others_, 2, 0);
  mask->addWidget(othersOffset_, 2, 1);
  mask->addWidget(invert_, 3, 0, 1, 2);
  right->addWidget(maskBox);
  right->addStretch(1);
  top->addLayout(right);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  auto* info = new QLabel(Text("GerberDlg.Info", language), this);
  info->setObjectName("Label3");
  layout->addWidget(info);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  ok_ = new QPushButton(Text("GerberDlg.Ok", language), this);
  ok_->setObjectName("OKBtn");
  ok_->setDefault(true);
  auto* close = new QPushButton(Text("GerberDlg.Close", language), this);
  close->setObjectName("CancelBtn");
  buttons->addWidget(ok_);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // Defaults of a new dialog: C1, the masks' own offsets.
  const GerberExportOptions defaults;
  padOffset_->SetValue(defaults.padOffsetMm);
  othersOffset_->SetValue(defaults.othersOffsetMm);
  // setChecked does not emit idClicked, so the LayerClicked call below applies the rules for this
  // first layer.
  layers_[0]->setChecked(true);
  // idClicked fires only on user clicks, which is why SelectLayer calls LayerClicked itself after
  // checking a button.
  connect(group_, &QButtonGroup::idClicked, this, [this] { LayerClicked(); });
  connect(punch_, &QCheckBox::clicked, this, [this] { PunchClicked(); });
  LayerClicked();
}

std::optional<GerberLayer> TGerberDlg::Layer() const {
  const int id = group_->checkedId();
  // A negative id means nothing is checked; the All button's id also falls outside the layer
  // range.
  if (id < 0 || id >= int(kGerberLayerCount)) return std::nullopt;
  return GerberLayer(id);
}

bool TGerberDlg::AllLayers() const { return all_->isChecked(); }

GerberExportOptions TGerberDlg::Options() const {
  GerberExportOptions o;
  // When All is checked or nothing is, the layer field falls back to K1.
  o.layer = Layer().value_or(GerberLayer::K1);
  o.mirror = mirror_->isChecked();
  o.outline = outline_->isChecked();
  o.punch = punch_->isChecked();
  o.mark = mark_->isChecked();
  o.pads = pads_->isChecked();
  o.padOffsetMm = padOffset_->Value();
  o.smd = smd_->isChecked();
  o.smdOffsetMm = smdOffset_->Value();
  o.others = others_->isChecked();
  o.othersOffsetMm = othersOffset_->Value();
  o.invert = invert_->isChecked();
  return o;
}

// Only the mark, pads, SMD and others checks and the SMD offset are written back. Punch and invert
// change only their enabled state, and the other options keep what the user set.
void TGerberDlg::ShowOptions(const GerberExportOptions& o, const GerberOptionControls& c) {
  punch_->setEnabled(c.punch);
  mark_->setEnabled(c.mark);
  mark_->setChecked(o.mark);
  pads_->setChecked(o.pads);
  pads_->setEnabled(c.pads);
  padOffset_->setEnabled(c.pads);
  smd_->setChecked(o.smd);
  smd_->setEnabled(c.smd);
  smdOffset_->setEnabled(c.smd);
  smdOffset_->SetValue(o.smdOffsetMm);
  others_->setChecked(o.others);
  others_->setEnabled(c.others);
  othersOffset_->setEnabled(c.others);
  invert_->setEnabled(c.invert);
}

void TGerberDlg::LayerClicked() {
  GerberExportOptions o = Options();
  if (AllLayers()) {
    // Punching for the copper layers, the openings of the solder masks and the inversion of all
    // masks; each SMD mask keeps its own offset.
    o.pads = o.others = o.smd = true;
    // The SMD offset goes back to the default-constructed value instead of keeping the previous
    // layer's value.
    o.smdOffsetMm = GerberExportOptions().smdOffsetMm;
    GerberOptionControls c{true, o.punch, true, false, true, true};
    ShowOptions(o, c);
    return;
  }
  // For a single layer, GerberLayerClick decides which controls apply to the options just read.
  const GerberOptionControls c = GerberLayerClick(o);
  ShowOptions(o, c);
}

void TGerberDlg::PunchClicked() {
  GerberExportOptions o = Options();
  GerberOptionControls c;
  // Punch keeps its enabled state. The mark check's enabled and checked state are then taken from
  // what GerberPunchClick leaves in c and o.
  c.punch = punch_->isEnabled();
  GerberPunchClick(o, c);
  mark_->setEnabled(c.mark);
  mark_->setChecked(o.mark);
}

void TGerberDlg::SelectLayer(std::optional<GerberLayer> layer) {
  if (!layer) {
    // An exclusive group keeps one button checked; clear it by lifting the rule for a moment.
    group_->setExclusive(false);
    for (QRadioButton* b : layers_) b->setChecked(false);
    all_->setChecked(false);
    group_->setExclusive(true);
  } else if (!layers_[size_t(*layer)]->isChecked()) {
    layers_[size_t(*layer)]->setChecked(true);
    LayerClicked();
  }
  // OK is enabled exactly when a layer was given. Prepare enables it separately when All is
  // checked.
  ok_->setEnabled(layer.has_value());
}

void TGerberDlg::Prepare(const GerberLayerSet& enabled, const ColorScheme& colours, bool mil) {
  for (size_t i = 0; i < kGerberLayerCount; ++i) {
    QPalette p = swatches_[i]->palette();
    p.setColor(QPalette::Window, ToQColor(LayerColor(colours, GerberLayerNumber(GerberLayer(i)))));
    swatches_[i]->setPalette(p);
    layers_[i]->setEnabled(enabled[i]);
  }
  // first is empty when ChooseGerberLayer finds no layer in enabled, and All is then disabled as
  // well.
  const std::optional<GerberLayer> first = ChooseGerberLayer(enabled, std::nullopt);
  all_->setEnabled(first.has_value());
  // A checked All stays in place while some layer can be exported. Otherwise a layer is chosen
  // with the current one passed along, and SelectLayer clears the group when none is found.
  if (AllLayers() && first)
    ok_->setEnabled(true);
  else
    SelectLayer(ChooseGerberLayer(enabled, Layer()));
  // Only the three mask offsets are lengths, so only they switch units.
  for (TVurSpinEdit* e : {padOffset_, smdOffset_, othersOffset_}) e->SetMil(mil);
}

}  // namespace tf::app

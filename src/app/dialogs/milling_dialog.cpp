/*
 * Builds the contour-milling dialog and its panel of four reference-hole buttons. The constructor
 * fixes the first choices, then Prepare gives the board content, swatch colours and length unit
 * before each use. Refresh enables the controls from that content and the current choices, and
 * runs again on each relevant toggle. Options turns the controls into HpglContourOptions: the
 * milling width becomes an integer of value × 100, and the drill mode is set only when the board
 * has pads.
 */
#include "app/dialogs/milling_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/vur_spin_edit.h"
#include "util/messages.h"

namespace tf::app {

namespace {

// A length field from 0 to 4.99 with two decimals and 0.01 steps, shown with its unit. The final
// SetValue(0) makes the zero appear in that format.
TVurSpinEdit* Length(const char* name, QWidget* parent) {
  auto* e = Named(new TVurSpinEdit(parent), name);
  e->SetNachkommaStellen(2);
  e->SetStep(0.01);
  e->SetMin(0);
  e->SetMax(4.99);
  e->SetMitEinheit(true);
  e->SetEditTextColor(parent->palette().color(QPalette::Text));
  e->SetEditBKColor(parent->palette().color(QPalette::Base));
  e->setFixedHeight(24);
  e->setMinimumWidth(110);
  e->SetValue(0);  // shown with the field's decimals
  return e;
}

// Index i is the layer of layers_[i] and swatches_[i], in the caption order C1, C2, I1, I2.
constexpr int kLayers[4] = {kC1, kC2, kI1, kI2};

}  // namespace

// Button i goes to row 1 + i / 2 and column (i % 2) × 2, with its label right of it, giving a 2 by
// 2 square below the title. Each toggle refreshes the labels.
RefHoleButtons::RefHoleButtons(int language, QWidget* parent) : QWidget(parent) {
  // In the order of HpglRef: top/left, top/right, bottom/left, bottom/right.
  static const char* const kNames[4] = {"SB_Nullpunkt_OL", "SB_Nullpunkt_OR", "SB_Nullpunkt_UL", "SB_Nullpunkt_UR"};
  static const char* const kTexts[4] = {"UmrissDlg.TopLeft", "UmrissDlg.TopRight", "UmrissDlg.BottomLeft",
                                        "UmrissDlg.BottomRight"};
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(Text("UmrissDlg.Reference", language), this), 0, 0, 1, 4);
  for (int i = 0; i < 4; ++i) {
    buttons_[size_t(i)] = Named(new QToolButton(this), kNames[i]);
    buttons_[size_t(i)]->setCheckable(true);
    buttons_[size_t(i)]->setText(QString(QChar(0x25CE)));  // a drill mark
    labels_[size_t(i)] = new QLabel(Text(kTexts[i], language), this);
    grid->addWidget(buttons_[size_t(i)], 1 + i / 2, (i % 2) * 2);
    grid->addWidget(labels_[size_t(i)], 1 + i / 2, (i % 2) * 2 + 1);
    connect(buttons_[size_t(i)], &QToolButton::toggled, this, [this] { Refresh(); });
  }
  // Starts from the reference holes of a default HpglOptions.
  SetDown(HpglOptions{}.refHoles);
}

std::array<bool, 4> RefHoleButtons::Down() const {
  std::array<bool, 4> d{};
  for (size_t i = 0; i < 4; ++i) d[i] = buttons_[i]->isChecked();
  return d;
}

// Refresh is called even if no button changed state, since toggled fires only on a change.
void RefHoleButtons::SetDown(const std::array<bool, 4>& down) {
  for (size_t i = 0; i < 4; ++i) buttons_[i]->setChecked(down[i]);
  Refresh();
}

// A corner's label is enabled only while its button is down.
void RefHoleButtons::Refresh() {
  for (size_t i = 0; i < 4; ++i) labels_[i]->setEnabled(buttons_[i]->isChecked());
}

TUmrissDlg::TUmrissDlg(int language, QWidget* parent) : QDialog(parent) {
  setObjectName("TUmrissDlg");
  setWindowTitle(Text("UmrissDlg.Caption", language));
  auto* columns = new QHBoxLayout();
  auto* left = new QVBoxLayout();
  auto* right = new QVBoxLayout();

  auto* layerBox = new QGroupBox(Text("UmrissDlg.Layer", language), this);
  auto* layerGrid = new QGridLayout(layerBox);
  static const char* const kNames[4] = {"RB_K1", "RB_K2", "RB_I1", "RB_I2"};
  static const char* const kCaptions[4] = {"C1", "C2", "I1", "I2"};
  for (int i = 0; i < 4; ++i) {
    swatches_[size_t(i)] = new QLabel(layerBox);
    swatches_[size_t(i)]->setFixedSize(14, 14);
    swatches_[size_t(i)]->setFrameShape(QFrame::Box);
    swatches_[size_t(i)]->setAutoFillBackground(true);
    layers_[size_t(i)] = Named(new QRadioButton(kCaptions[i], layerBox), kNames[i]);
    layerGrid->addWidget(swatches_[size_t(i)], i / 2, (i % 2) * 2);
    layerGrid->addWidget(layers_[size_t(i)], i / 2, (i % 2) * 2 + 1);
  }
  // Initial choices: layer C1, both text kinds as outline, no mirroring and no drillings.
  layers_[0]->setChecked(true);
  left->addWidget(layerBox);

  auto* widthBox = new QGroupBox(Text("UmrissDlg.Width", language), this);
  auto* widthRow = new QHBoxLayout(widthBox);
  include_ = Named(new QCheckBox(Text("UmrissDlg.Include", language), widthBox), "CB_ISO");
  width_ = Length("SE_Staerke", widthBox);
  widthRow->addWidget(include_);
  widthRow->addWidget(width_);
  left->addWidget(widthBox);

  textBox_ = Named(new QGroupBox(Text("UmrissDlg.Text", language), this), "GB_Text");
  auto* textGrid = new QGridLayout(textBox_);
  textOut_ = Named(new QRadioButton(Text("UmrissDlg.Outline", language), textBox_), "RB_Text_Out");
  textSingle_ = Named(new QRadioButton(Text("UmrissDlg.SingleLine", language), textBox_), "RB_Text_Single");
  markedLabel_ = Named(new QLabel(Text("UmrissDlg.Marked", language), textBox_), "L_Markiert");
  mTextOut_ = Named(new QRadioButton(Text("UmrissDlg.Outline", language), textBox_), "RB_MText_Out");
  mTextSingle_ = Named(new QRadioButton(Text("UmrissDlg.SingleLine", language), textBox_), "RB_MText_Single");
  // Two exclusive pairs inside one group box.
  auto* normal = new QWidget(textBox_);
  auto* normalRow = new QHBoxLayout(normal);
  normalRow->setContentsMargins(0, 0, 0, 0);
  normalRow->addWidget(textOut_);
  normalRow->addWidget(textSingle_);
  auto* marked = new QWidget(textBox_);
  auto* markedRow = new QHBoxLayout(marked);
  markedRow->setContentsMargins(0, 0, 0, 0);
  markedRow->addWidget(mTextOut_);
  markedRow->addWidget(mTextSingle_);
  textGrid->addWidget(new QLabel(Text("UmrissDlg.Normal", language), textBox_), 0, 0);
  textGrid->addWidget(normal, 0, 1);
  textGrid->addWidget(markedLabel_, 1, 0);
  textGrid->addWidget(marked, 1, 1);
  textOut_->setChecked(true);
  mTextOut_->setChecked(true);
  left->addWidget(textBox_);

  auto* mirrorBox = Named(new QGroupBox(Text("UmrissDlg.Mirror", language), this), "GroupBox5");
  auto* mirrorCol = new QVBoxLayout(mirrorBox);
  mirrorNone_ = Named(new QRadioButton(Text("UmrissDlg.MirrorNone", language), mirrorBox), "RB_Spiegeln_Aus");
  mirrorX_ = Named(new QRadioButton(Text("UmrissDlg.MirrorX", language), mirrorBox), "RB_Spiegel_X");
  mirrorY_ = Named(new QRadioButton(Text("UmrissDlg.MirrorY", language), mirrorBox), "RB_Spiegel_Y");
  for (QRadioButton* r : {mirrorNone_, mirrorX_, mirrorY_}) mirrorCol->addWidget(r);
  mirrorNone_->setChecked(true);
  left->addWidget(mirrorBox);
  left->addStretch(1);

  auto* optionBox = Named(new QGroupBox(Text("UmrissDlg.Options", language), this), "GroupBox3");
  auto* optionCol = new QVBoxLayout(optionBox);
  selectedOnly_ = Named(new QCheckBox(Text("UmrissDlg.SelectedOnly", language), optionBox), "CB_NurMarkierte");
  pilot_ = Named(new QCheckBox(Text("UmrissDlg.Pilot", language), optionBox), "CB_Zentrierung");
  refs_ = new RefHoleButtons(language, optionBox);
  optionCol->addWidget(selectedOnly_);
  optionCol->addWidget(pilot_);
  optionCol->addWidget(refs_);
  right->addWidget(optionBox);

  drillBox_ = Named(new QGroupBox(Text("UmrissDlg.Drillings", language), this), "GroupBox4");
  auto* drillGrid = new QGridLayout(drillBox_);
  drillNone_ = Named(new QRadioButton(Text("UmrissDlg.DrillNone", language), drillBox_), "RB_Bohrungen_Keine");
  drillOne_ = Named(new QRadioButton(Text("UmrissDlg.DrillOne", language), drillBox_), "RB_Bohrungen_Extra");
  ownLayers_ = Named(new QCheckBox(Text("UmrissDlg.DrillOwnLayers", language), drillBox_), "CB_BohrLayer");
  drillEach_ = Named(new QRadioButton(Text("UmrissDlg.DrillEach", language), drillBox_), "RB_Bohrungen_AlleExtra");
  drillMill_ = Named(new QRadioButton(Text("UmrissDlg.DrillMill", language), drillBox_), "RB_Bohrungen_Fraesen");
  drillWidth_ = Length("SE_Fraesbreite", drillBox_);
  layer2_ = Named(new QCheckBox(Text("UmrissDlg.Layer2", language), drillBox_), "CB_Layer2");
  drillGrid->addWidget(drillNone_, 0, 0, 1, 3);
  drillGrid->addWidget(drillOne_, 1, 0, 1, 3);
  drillGrid->addWidget(ownLayers_, 2, 1, 1, 2);
  drillGrid->addWidget(drillEach_, 3, 0, 1, 3);
  drillGrid->addWidget(drillMill_, 4, 0, 1, 3);
  drillGrid->addWidget(new QLabel(Text("UmrissDlg.MillWidth", language), drillBox_), 5, 1);
  drillGrid->addWidget(drillWidth_, 5, 2);
  drillGrid->addWidget(layer2_, 6, 1, 1, 2);
  drillGrid->setColumnMinimumWidth(0, 16);
  drillNone_->setChecked(true);
  right->addWidget(drillBox_);
  right->addStretch(1);

  columns->addLayout(left);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* ok = Named(new QPushButton(Text("UmrissDlg.Ok", language), this), "B_OK");
  ok->setDefault(true);
  auto* cancel = Named(new QPushButton(Text("UmrissDlg.Cancel", language), this), "B_Abbrechen");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{include_, drillNone_, drillOne_, drillEach_, drillMill_})
    connect(b, &QAbstractButton::toggled, this, [this] { Refresh(); });
  Refresh();
}

// Uses the board_ from the last Prepare; before any Prepare it holds a default
// MillingBoardContent. The own-layers option needs "one file", and the mill width and layer-2
// options need "mill", all only when the board has pads.
void TUmrissDlg::Refresh() {
  width_->setEnabled(include_->isChecked());
  const bool drills = board_.pads;
  drillBox_->setEnabled(drills);
  ownLayers_->setEnabled(drills && drillOne_->isChecked());
  drillWidth_->setEnabled(drills && drillMill_->isChecked());
  layer2_->setEnabled(drills && drillMill_->isChecked());
  textOut_->setEnabled(board_.texts);
  textSingle_->setEnabled(board_.texts);
  markedLabel_->setEnabled(board_.selectedTexts);
  mTextOut_->setEnabled(board_.selectedTexts);
  mTextSingle_->setEnabled(board_.selectedTexts);
  selectedOnly_->setEnabled(board_.selectedObjects);
}

// The swatch colours follow kLayers, and both length fields switch to the drawing unit. Refresh
// then applies the new content.
void TUmrissDlg::Prepare(const MillingBoardContent& board, const ColorScheme& colours, bool mil) {
  board_ = board;
  for (size_t i = 0; i < 4; ++i) {
    QPalette p = swatches_[i]->palette();
    p.setColor(QPalette::Window, ToQColor(LayerColor(colours, kLayers[i])));
    swatches_[i]->setPalette(p);
  }
  for (TVurSpinEdit* e : {width_, drillWidth_}) e->SetMil(mil);
  Refresh();
}

HpglContourOptions TUmrissDlg::Options() const {
  HpglContourOptions o;
  for (size_t i = 0; i < 4; ++i)
    if (layers_[i]->isChecked()) o.milling.layer = kLayers[i];
  // Example: 0.25 in the field gives lround(25.0) = 25. An unchecked "include" gives 0.
  o.milling.millingWidth = include_->isChecked() ? int32_t(std::lround(width_->Value() * 100)) : 0;
  o.milling.textSingleLine = textSingle_->isChecked();
  o.milling.selectedTextSingleLine = mTextSingle_->isChecked();
  // Counts only while enabled, so a check left over from a board with a selection is ignored.
  o.milling.selectedOnly = selectedOnly_->isEnabled() && selectedOnly_->isChecked();
  o.hpgl.mirror = mirrorX_->isChecked()   ? HpglMirror::Horizontal
                  : mirrorY_->isChecked() ? HpglMirror::Vertical
                                          : HpglMirror::None;
  o.hpgl.refHoles = refs_->Down();
  o.pilotHoles = pilot_->isChecked();
  // Without pads o.drills keeps its default, even if a drill button was left checked.
  if (board_.pads) {
    o.drills = drillOne_->isChecked()    ? HpglDrills::OneFile
               : drillEach_->isChecked() ? HpglDrills::EachDiameter
               : drillMill_->isChecked() ? HpglDrills::Milled
                                         : HpglDrills::None;
  }
  // These three are read whatever their enabled state, so they carry the last shown values.
  o.drillsOwnLayers = ownLayers_->isChecked();
  o.millDrillWidthMm = drillWidth_->Value();
  o.millOnLayer2 = layer2_->isChecked();
  return o;
}

}  // namespace tf::app

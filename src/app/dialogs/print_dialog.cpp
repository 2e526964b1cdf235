/*
 * The print dialog shows a sheet preview beside a column of controls. Everything it edits sits in
 * job_, which the preview holds by pointer from PrinterChanged on. ShowOptions copies job_.options
 * into the controls while filling_ is set, so the signals this fires are ignored. The user's
 * check-box changes flow back through OptionsChanged and ReadControls, then repaint the preview.
 * Colour swatches, the scale bar and the calibration, tiling and extra-option dialogs write into
 * job_.options directly. The caller runs SetBoard and SetOptions before exec, then reads Job()
 * after accept.
 */
#include "app/dialogs/print_dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/dialogs/calibration_dialog.h"
#include "app/dialogs/colour_pick.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/print_options_dialog.h"
#include "app/dialogs/print_preview.h"
#include "app/dialogs/print_tile_dialog.h"
#include "app/printer_info.h"
#include "app/ui_text.h"
#include "view/color_scheme.h"

namespace tf::app {

namespace {

// Per layer: the check box's object name, the colour swatch's object name, its caption and a
// member pointer to that layer's colour in PrintSettings.
struct LayerBox {
  const char* box;
  const char* panel;
  const char* caption;
  int32_t PrintSettings::*colour;
};
// In the order of the layer numbers C1, S1, C2, S2, I1, I2, O.
const LayerBox kLayerBoxes[kLayerCount] = {
    {"CB_K1", "P_K1", "C1", &PrintSettings::K1}, {"CB_B1", "P_B1", "S1", &PrintSettings::B1},
    {"CB_K2", "P_K2", "C2", &PrintSettings::K2}, {"CB_B2", "P_B2", "S2", &PrintSettings::B2},
    {"CB_I1", "P_I1", "I1", &PrintSettings::I1}, {"CB_I2", "P_I2", "I2", &PrintSettings::I2},
    {"CB_U", "P_U", "O", &PrintSettings::U}};

// Creates a push button carrying `caption` and the object name `name`.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  return Named(new QPushButton(caption, parent), name);
}

}  // namespace

// Every Build* runs before ShowOptions, because ShowOptions touches every control. PrinterChanged
// then gives the preview its pointer to job_ and the sheet. The calibration dialog is made once
// and kept for reuse.
TPrint_Dlg::TPrint_Dlg(int language, QPrinter* printer, const QString& coloursFile, bool mil, QWidget* parent)
    : QDialog(parent), language_(language), mil_(mil), printer_(printer), coloursFile_(coloursFile) {
  setObjectName("TPrint_Dlg");
  calibration_ = new TKorrekturDlg(language, this);
  auto* top = new QHBoxLayout(this);
  preview_ = new TPrintPreview(this);
  top->addWidget(preview_, 1);
  auto* side = new QVBoxLayout();
  side->addWidget(BuildLayers());
  side->addWidget(BuildSpecial());
  side->addWidget(BuildOptions());
  side->addWidget(BuildScaling());
  side->addWidget(BuildButtons());
  side->addStretch(1);
  top->addLayout(side);
  // qOverload picks the argument-free update(), so each offset change repaints the preview.
  connect(preview_, &TPrintPreview::OffsetChanged, preview_, qOverload<>(&QWidget::update));
  ShowOptions();
  PrinterChanged();
  resize(900, 680);
}

// A flat 18x18 button serves as a colour swatch. The pair of button and field goes into panels_,
// so ShowOptions can recolour it later. A click offers the field's colour in PickColour. An empty
// result changes nothing. A chosen colour is stored, then all swatches and the preview are
// refreshed.
QPushButton* TPrint_Dlg::ColourPanel(const char* name, int32_t PrintSettings::*field) {
  auto* b = Named(new QPushButton(this), name);
  b->setFixedSize(18, 18);
  b->setFlat(true);
  b->setAutoFillBackground(true);
  panels_.push_back({b, field});
  connect(b, &QPushButton::clicked, this, [this, field] {
    // The colour is held as int32_t in PrintSettings and handed to the picker as uint32_t, then
    // converted back.
    if (auto c = PickColour(this, uint32_t(job_.options.saved.*field), coloursFile_)) {
      job_.options.saved.*field = int32_t(*c);
      ShowOptions();
      preview_->update();
    }
  });
  return b;
}

// The layers lie in two column pairs, swatch then check box: row i % 4, column (i / 4) * 2.
// Example: i = 4 (I1) lands in row 0, columns 2 and 3.
QWidget* TPrint_Dlg::BuildLayers() {
  auto* box = Named(new QGroupBox(this), "GB_Layer");
  auto* grid = new QGridLayout(box);
  for (int i = 0; i < kLayerCount; ++i) {
    const LayerBox& l = kLayerBoxes[i];
    layers_[size_t(i)] = Named(new QCheckBox(l.caption, box), l.box);
    // `toggled` also fires for setChecked from ShowOptions; OptionsChanged ignores it while
    // filling_ is set.
    connect(layers_[size_t(i)], &QCheckBox::toggled, this, &TPrint_Dlg::OptionsChanged);
    grid->addWidget(ColourPanel(l.panel, l.colour), i % 4, (i / 4) * 2);
    grid->addWidget(layers_[size_t(i)], i % 4, (i / 4) * 2 + 1);
  }
  return box;
}

// Three rows of swatch and check box: solder mask 1, solder mask 2 and drill plan. The "options"
// button below them opens MoreOptions.
QWidget* TPrint_Dlg::BuildSpecial() {
  auto* box = Named(new QGroupBox(Text("PrintDlg.Special", language_), this), "GB_Special");
  auto* grid = new QGridLayout(box);
  mask1_ = Named(new QCheckBox(Text("PrintDlg.Soldermask1", language_), box), "CB_Loetstop1");
  mask2_ = Named(new QCheckBox(Text("PrintDlg.Soldermask2", language_), box), "CB_Loetstop2");
  drillPlan_ = Named(new QCheckBox(Text("PrintDlg.Drillings", language_), box), "CB_Bohrplan1");
  int row = 0;
  // The first tuple fixes the element type for the list, and the other entries convert to it.
  for (auto [check, panel, field] : {std::tuple{mask1_, "P_Loetstop1", &PrintSettings::LS1},
                                     {mask2_, "P_Loetstop2", &PrintSettings::LS2},
                                     {drillPlan_, "P_Bohrplan1", &PrintSettings::BP1}}) {
    grid->addWidget(ColourPanel(panel, field), row, 0);
    grid->addWidget(check, row++, 1);
    connect(check, &QCheckBox::toggled, this, &TPrint_Dlg::OptionsChanged);
  }
  auto* more = Button("B_Optionen", Text("PrintDlg.OptionsButton", language_), box);
  connect(more, &QPushButton::clicked, this, &TPrint_Dlg::MoreOptions);
  grid->addWidget(more, row, 1);
  return box;
}

// Seven check boxes fill columns of four: row i % 4, column i / 4, so grid_ (i = 5) goes to row 1,
// column 1.
QWidget* TPrint_Dlg::BuildOptions() {
  auto* box = Named(new QGroupBox(Text("PrintDlg.Options", language_), this), "GB_Optionen");
  auto* grid = new QGridLayout(box);
  mirror_ = Named(new QCheckBox(Text("PrintDlg.Mirror", language_), box), "Spiegeln");
  targets_ = Named(new QCheckBox(Text("PrintDlg.Targets", language_), box), "Passkreuze");
  outline_ = Named(new QCheckBox(Text("PrintDlg.Outline", language_), box), "Rahmen");
  scanned_ = Named(new QCheckBox(Text("PrintDlg.ScannedCopy", language_), box), "CB_Vorlage");
  invert_ = Named(new QCheckBox(Text("PrintDlg.Invert", language_), box), "CB_Negativ");
  grid_ = Named(new QCheckBox(Text("PrintDlg.Grid", language_), box), "CB_Gitter");
  infoLine_ = Named(new QCheckBox(Text("PrintDlg.InfoLine", language_), box), "CB_Infozeile");
  int i = 0;
  for (QCheckBox* c : {mirror_, targets_, outline_, scanned_, invert_, grid_, infoLine_}) {
    grid->addWidget(c, i % 4, i / 4);
    ++i;
    connect(c, &QCheckBox::toggled, this, &TPrint_Dlg::OptionsChanged);
  }
  return box;
}

// Only oneToOne_'s toggled is connected. The two radios are exclusive, so switching either one
// toggles oneToOne_ and one connection covers both. The scroll bar's position range is
// kMinScalePosition to kMaxScalePosition.
QWidget* TPrint_Dlg::BuildScaling() {
  auto* box = Named(new QGroupBox(Text("PrintDlg.Scaling", language_), this), "GB_Scaling");
  auto* grid = new QGridLayout(box);
  oneToOne_ = Named(new QRadioButton("1:1", box), "S_1zu1");
  free_ = Named(new QRadioButton(Text("PrintDlg.Scale", language_), box), "S_Frei");
  scale_ = Named(new QScrollBar(Qt::Horizontal, box), "S_Wert");
  scale_->setRange(kMinScalePosition, kMaxScalePosition);
  scale_->setValue(kDefaultScalePosition);
  scaleLabel_ = Named(new QLabel(box), "L_Scale");
  grid->addWidget(oneToOne_, 0, 0);
  grid->addWidget(free_, 1, 0);
  grid->addWidget(scale_, 1, 1);
  grid->addWidget(scaleLabel_, 1, 2);
  connect(oneToOne_, &QRadioButton::toggled, this, &TPrint_Dlg::ScaleChanged);
  connect(scale_, &QScrollBar::valueChanged, this, &TPrint_Dlg::ScaleChanged);
  return box;
}

// Each entry pairs an object name, a text id and the member function its click calls. The buttons
// go two to a row by i / 2 and i % 2, so the five fill rows 0 to 2 and the help button takes row
// 2, column 1. Print and Cancel sit in row 3.
QWidget* TPrint_Dlg::BuildButtons() {
  auto* w = new QWidget(this);
  auto* grid = new QGridLayout(w);
  grid->setContentsMargins(0, 0, 0, 0);
  struct B {
    const char* name;
    const char* text;
    void (TPrint_Dlg::*slot)();
  };
  const B buttons[] = {{"B_Zentrieren", "PrintDlg.Centre", &TPrint_Dlg::Centre},
                       {"B_Clipboard", "PrintDlg.Clipboard", &TPrint_Dlg::CopyToClipboard},
                       {"B_Korrektur", "PrintDlg.Calibrate", &TPrint_Dlg::Calibrate},
                       {"B_Kacheln", "PrintDlg.Tile", &TPrint_Dlg::Tile},
                       {"B_Einrichten", "PrintDlg.Setup", &TPrint_Dlg::Setup}};
  int i = 0;
  for (const B& b : buttons) {
    auto* button = Button(b.name, Text(b.text, language_), w);
    connect(button, &QPushButton::clicked, this, b.slot);
    grid->addWidget(button, i / 2, i % 2);
    ++i;
  }
  auto* help = Button("B_Hilfe", "?", w);
  connect(help, &QPushButton::clicked, this, [this] { emit HelpRequested(30000); });
  grid->addWidget(help, i / 2, i % 2);
  auto* print = Button("B_Drucken", Text("PrintDlg.Print", language_), w);
  print->setDefault(true);
  connect(print, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = Button("B_Abbrechen", Text("PrintDlg.Cancel", language_), w);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  grid->addWidget(print, 3, 0);
  grid->addWidget(cancel, 3, 1);
  return w;
}

// The templates are moved into templates_, and job_.templates point into that member, so the
// pointers stay valid until the next SetBoard. With a null board, objects is null too, and Centre
// and CopyToClipboard do nothing. PrinterChanged then hands the preview the refreshed job.
void TPrint_Dlg::SetBoard(const TPlatine* board, std::array<std::optional<PrintTemplate>, 2> templates,
                          const QString& info) {
  templates_ = std::move(templates);
  info_ = info;
  job_.board = board;
  job_.objects = board ? &board->Objects : nullptr;
  job_.mil = mil_;
  for (size_t i = 0; i < 2; ++i) job_.templates[i] = templates_[i] ? &*templates_[i] : nullptr;
  PrinterChanged();
}

// The calibration factors go into the kept calibration dialog, so it opens on the current values.
void TPrint_Dlg::SetOptions(const PrintOptions& o) {
  job_.options = o;
  calibration_->SetFactors(o.calibrationX, o.calibrationY);
  ShowOptions();
  preview_->update();
}

void TPrint_Dlg::PrinterChanged() {
  setWindowTitle(PrinterName(*printer_));
  preview_->SetJob(&job_, SheetOf(*printer_), info_);
}

// filling_ blocks OptionsChanged and ScaleChanged while the controls are set one by one. Without
// it, the first setChecked would read the rest of the still-old controls back and overwrite
// job_.options. Each swatch is recoloured from the field it was registered with.
void TPrint_Dlg::ShowOptions() {
  filling_ = true;
  const PrintOptions& o = job_.options;
  for (int i = 0; i < kLayerCount; ++i) layers_[size_t(i)]->setChecked(o.layers[size_t(i)]);
  mask1_->setChecked(o.soldermask1);
  mask2_->setChecked(o.soldermask2);
  drillPlan_->setChecked(o.drillPlan);
  mirror_->setChecked(o.mirror);
  targets_->setChecked(o.targets);
  outline_->setChecked(o.outline);
  scanned_->setChecked(o.scannedCopy);
  invert_->setChecked(o.invert);
  grid_->setChecked(o.saved.Gitter);
  infoLine_->setChecked(o.saved.Infozeile);
  // Both radios are set explicitly, so either value of oneToOne shows correctly.
  oneToOne_->setChecked(o.oneToOne);
  free_->setChecked(!o.oneToOne);
  scale_->setValue(o.scalePosition);
  scaleLabel_->setText(QString::fromStdString(ScaleLabel(o.scalePosition)));
  for (auto [panel, field] : panels_)
    panel->setStyleSheet(
        QString("background-color: %1; border: 1px solid black;").arg(ToQColor(uint32_t(o.saved.*field)).name()));
  filling_ = false;
}

void TPrint_Dlg::ReadControls() {
  PrintOptions& o = job_.options;
  for (int i = 0; i < kLayerCount; ++i) o.layers[size_t(i)] = layers_[size_t(i)]->isChecked();
  o.soldermask1 = mask1_->isChecked();
  o.soldermask2 = mask2_->isChecked();
  o.drillPlan = drillPlan_->isChecked();
  o.mirror = mirror_->isChecked();
  o.targets = targets_->isChecked();
  o.outline = outline_->isChecked();
  o.scannedCopy = scanned_->isChecked();
  o.invert = invert_->isChecked();
  o.saved.Gitter = grid_->isChecked();
  o.saved.Infozeile = infoLine_->isChecked();
}

void TPrint_Dlg::OptionsChanged() {
  if (filling_) return;
  ReadControls();
  preview_->update();
}

// ChangeScale decides from the radio and the bar position. The label shows the position
// ChangeScale left in the options.
void TPrint_Dlg::ScaleChanged() {
  if (filling_) return;
  ChangeScale(job_.options, oneToOne_->isChecked(), scale_->value());
  scaleLabel_->setText(QString::fromStdString(ScaleLabel(job_.options.scalePosition)));
  preview_->update();
}

// Nothing moves when there is no board or when PrintContentRect finds no content. Otherwise the
// content is centred in the printable area of the current sheet, in mm.
void TPrint_Dlg::Centre() {
  if (!job_.board) return;
  const auto content = PrintContentRect(*job_.objects, job_.options, job_.board->SizeX, job_.board->SizeY);
  if (!content) return;
  const PrintSheet sheet = SheetOf(*printer_);
  CentreOn(job_.options, *content, job_.board->SizeX, job_.board->SizeY, sheet.printableMm.width(),
           sheet.printableMm.height());
  preview_->update();
}

// A null image from ClipboardBitmap is reported as too big, and the clipboard is left untouched.
void TPrint_Dlg::CopyToClipboard() {
  if (!job_.board) return;
  const QImage image = ClipboardBitmap(job_);
  if (image.isNull()) {
    ShowMessage(this, QMessageBox::Warning, "Traceforge", T("PrintBitmapTooBig"));
    return;
  }
  QGuiApplication::clipboard()->setImage(image);
  ShowMessage(this, QMessageBox::Information, "Traceforge", T("PrintDlg.Copied"));
}

// The factors are copied into the options only when the calibration dialog is accepted.
void TPrint_Dlg::Calibrate() {
  if (calibration_->exec() != QDialog::Accepted) return;
  job_.options.calibrationX = calibration_->FactorX();
  job_.options.calibrationY = calibration_->FactorY();
  preview_->update();
}

// A fresh tiling dialog is seeded from the options each time and writes back only on accept.
// MoreOptions works the same way.
void TPrint_Dlg::Tile() {
  TPrintTileDlg dialog(language_, mil_, this);
  dialog.SetOptions(job_.options);
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.Apply(job_.options);
  preview_->update();
}

void TPrint_Dlg::MoreOptions() {
  TPrintOptionsDlg dialog(language_, mil_, this);
  dialog.SetOptions(job_.options);
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.Apply(job_.options);
  preview_->update();
}

// The caption and sheet are refreshed only when RunPrinterSetup returns true.
void TPrint_Dlg::Setup() {
  if (RunPrinterSetup(*printer_, this)) PrinterChanged();
}

}  // namespace tf::app

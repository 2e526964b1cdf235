/*
 * Builds the Gerber import dialog, plus the adapter that turns the import's warnings and questions
 * into message boxes. The constructor lays out seven layer-file rows with colour swatches, two
 * solder-mask rows, the drill file with its unit and number-format choices, the target board and
 * two options. It then fills every control from default-constructed options through SetOptions.
 * Options reads the controls back, and accept passes them through CheckImportFiles, writes the
 * possibly adjusted result back into the fields, and closes only when the check passed.
 * BrowseGerber shows the preview window next to a file dialog while a layer file is chosen.
 */
#include "app/dialogs/gerber_import_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include "app/dialogs/gerber_preview.h"
#include "app/ui_text.h"

namespace tf::app {

namespace {

// In the order of the import's file fields (C1, S1, C2, S2, O, I1, I2).
constexpr const char* kFieldNames[kGerberFieldCount] = {"E_K1", "E_B1", "E_K2", "E_B2", "E_U", "E_I1", "E_I2"};
// Captions shown in column 1 of the grid; entry i belongs to the same row as kFieldNames[i],
// files_[i] and swatches_[i].
constexpr const char* kFieldLayers[kGerberFieldCount] = {"C1", "S1", "C2", "S2", "O", "I1", "I2"};

}  // namespace

// The caption goes through unchanged, while the message is translated with T.
void DialogImportUi::Warn(const std::string& caption, const Message& text) {
  ShowMessage(parent, QMessageBox::Warning, QString::fromStdString(caption), T(text));
}

// True only when the answer is Yes; every other result of ShowMessage counts as No.
bool DialogImportUi::AskYesNo(const std::string& caption, const Message& text) {
  return ShowMessage(parent, QMessageBox::Question, QString::fromStdString(caption), T(text),
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// True only for Ok, so any other way out of the box counts as cancelling.
bool DialogImportUi::ConfirmOkCancel(const std::string& caption, const Message& text) {
  return ShowMessage(parent, QMessageBox::Question, QString::fromStdString(caption), T(text),
                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// Puts the error first, then a block made of a header carrying the warning count and one line per
// warning, with a blank line between the two. For example, an error and two warnings give the
// error, an empty line, the header with "2" and two warning lines. With neither, the result is an
// empty string.
QString ImportResultText(const GerberImportResult& r) {
  QStringList parts;
  if (!r.error.empty()) parts << T(r.error);
  if (!r.warnings.empty()) {
    QStringList lines{T("ImportWarningsHeader", {std::to_string(r.warnings.size())})};
    for (const Message& w : r.warnings) lines << T(w);
    parts << lines.join("\n");
  }
  return parts.join("\n\n");
}

// Shows nothing for an empty text. The box uses the warning icon only when there is an error, so
// warnings alone appear as information.
void ShowImportResult(QWidget* parent, const GerberImportResult& r) {
  const QString text = ImportResultText(r);
  if (text.isEmpty()) return;
  ShowMessage(parent, r.error.empty() ? QMessageBox::Information : QMessageBox::Warning, "Gerber-Import", text);
}

// The preview is created once here, with this dialog as its parent, and is shared by every layer
// browse.
TGerberImport_Dlg::TGerberImport_Dlg(int language, QWidget* parent) : QDialog(parent), language_(language) {
  setObjectName("TGerberImport_Dlg");
  setWindowTitle(Text("ImportDlg.Caption", language));
  preview_ = new TGerberVorschau(this);

  auto* layout = new QVBoxLayout(this);
  auto* filesBox = new QGroupBox(Text("ImportDlg.Files", language), this);
  auto* grid = new QGridLayout(filesBox);
  // Row i holds swatch, layer caption, path field and browse button. The button's name is the
  // field's name with a "B_" prefix.
  for (int i = 0; i < kGerberFieldCount; ++i) {
    swatches_[size_t(i)] = new QLabel(filesBox);
    swatches_[size_t(i)]->setFixedSize(14, 14);
    swatches_[size_t(i)]->setFrameShape(QFrame::Box);
    swatches_[size_t(i)]->setAutoFillBackground(true);
    files_[size_t(i)] = Named(new QLineEdit(filesBox), kFieldNames[i]);
    files_[size_t(i)]->setMinimumWidth(340);
    auto* browse = new QPushButton("...", filesBox);
    browse->setObjectName(QString("B_") + kFieldNames[i]);
    browse->setFixedWidth(32);
    // i is captured by value, so each button browses for its own field rather than for the last
    // one.
    connect(browse, &QPushButton::clicked, this, [this, i] { BrowseGerber(files_[size_t(i)]); });
    grid->addWidget(swatches_[size_t(i)], i, 0);
    grid->addWidget(new QLabel(kFieldLayers[i], filesBox), i, 1);
    grid->addWidget(files_[size_t(i)], i, 2);
    grid->addWidget(browse, i, 3);
  }
  // The solder masks give the copper its openings; they draw nothing of their own.
  constexpr const char* kMaskNames[2] = {"E_M1", "E_M2"};
  constexpr const char* kMaskLabels[2] = {"ImportDlg.MaskC1", "ImportDlg.MaskC2"};
  for (int k = 0; k < 2; ++k) {
    // The mask rows continue below the seven layer rows and leave column 0 empty, since a mask has
    // no colour of its own.
    const int row = kGerberFieldCount + k;
    masks_[size_t(k)] = Named(new QLineEdit(filesBox), kMaskNames[k]);
    auto* browse = new QPushButton("...", filesBox);
    browse->setObjectName(QString("B_") + kMaskNames[k]);
    browse->setFixedWidth(32);
    connect(browse, &QPushButton::clicked, this, [this, k] { BrowseGerber(masks_[size_t(k)]); });
    grid->addWidget(new QLabel(Text(kMaskLabels[k], language), filesBox), row, 1);
    grid->addWidget(masks_[size_t(k)], row, 2);
    grid->addWidget(browse, row, 3);
  }
  layout->addWidget(filesBox);

  auto* drillBox = new QGroupBox(Text("ImportDlg.Drill", language), this);
  auto* drillLayout = new QGridLayout(drillBox);
  drill_ = Named(new QLineEdit(drillBox), "E_Drill");
  auto* browse = Named(new QPushButton("...", drillBox), "B_E_Drill");
  browse->setFixedWidth(32);
  connect(browse, &QPushButton::clicked, this, [this] { BrowseDrill(); });
  drillLayout->addWidget(drill_, 0, 0, 1, 2);
  drillLayout->addWidget(browse, 0, 2);
  auto* unitBox = new QGroupBox(Text("ImportDlg.Unit", language), drillBox);
  auto* unitLayout = new QHBoxLayout(unitBox);
  // The unit and format groups are mapped to and from ExcellonUnit and the optional format in
  // SetOptions and Options.
  unitAuto_ = Named(new QRadioButton(Text("ImportDlg.UnitAuto", language), unitBox), "RB_EinheitAuto");
  inch_ = Named(new QRadioButton(Text("ImportDlg.Inch", language), unitBox), "RB_Inch");
  mm_ = Named(new QRadioButton(Text("ImportDlg.Mm", language), unitBox), "RB_MM");
  for (QRadioButton* r : {unitAuto_, inch_, mm_}) unitLayout->addWidget(r);
  auto* formatBox = new QGroupBox(Text("ImportDlg.Format", language), drillBox);
  auto* formatLayout = new QHBoxLayout(formatBox);
  // "From the file" reads the format a drill file states in its header (2.4 when it states none).
  fAuto_ = Named(new QRadioButton(Text("ImportDlg.FormatAuto", language), formatBox), "RB_FormatAuto");
  f24_ = Named(new QRadioButton("2.4", formatBox), "RB_24");
  f33_ = Named(new QRadioButton("3.3", formatBox), "RB_33");
  f32_ = Named(new QRadioButton("3.2", formatBox), "RB_32");
  for (QRadioButton* r : {fAuto_, f24_, f33_, f32_}) formatLayout->addWidget(r);
  drillLayout->addWidget(unitBox, 1, 0);
  drillLayout->addWidget(formatBox, 1, 1, 1, 2);
  layout->addWidget(drillBox);

  auto* bottom = new QHBoxLayout();
  auto* targetBox = new QGroupBox(Text("ImportDlg.Target", language), this);
  auto* targetLayout = new QVBoxLayout(targetBox);
  newBoard_ = Named(new QRadioButton(Text("ImportDlg.NewBoard", language), targetBox), "RB_NeuePlatine");
  currentBoard_ = Named(new QRadioButton(Text("ImportDlg.CurrentBoard", language), targetBox), "RB_AktuellePlatine");
  targetLayout->addWidget(newBoard_);
  targetLayout->addWidget(currentBoard_);
  bottom->addWidget(targetBox);
  auto* checks = new QVBoxLayout();
  createVias_ = Named(new QCheckBox(Text("ImportDlg.CreateVias", language), this), "CB_CreateVias");
  optimize_ = Named(new QCheckBox(Text("ImportDlg.Optimize", language), this), "CB_OptimizeTracks");
  checks->addWidget(createVias_);
  checks->addWidget(optimize_);
  checks->addStretch(1);
  bottom->addLayout(checks, 1);
  layout->addLayout(bottom);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* ok = Named(new QPushButton(Text("ImportDlg.Ok", language), this), "B_OK");
  ok->setDefault(true);
  auto* cancel = Named(new QPushButton(Text("ImportDlg.Cancel", language), this), "B_Abbrechen");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TGerberImport_Dlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Starts every control from the defaults of GerberImportOptions, so the radio groups and check
  // boxes show a defined state before the caller sets anything.
  SetOptions({});
}

// Each swatch shows the colour of kGerberFieldLayers[i]. Setting the Window role is enough because
// the constructor turned on autoFillBackground.
void TGerberImport_Dlg::SetColours(const ColorScheme& colours) {
  for (int i = 0; i < kGerberFieldCount; ++i) {
    QPalette p = swatches_[size_t(i)]->palette();
    p.setColor(QPalette::Window, ToQColor(LayerColor(colours, kGerberFieldLayers[size_t(i)])));
    swatches_[size_t(i)]->setPalette(p);
  }
}

// Mapping of the format: no format checks "From the file", and integer digits 2 check 2.4 whatever
// the decimals. The choices 3.3 and 3.2 need both counts to match.
void TGerberImport_Dlg::SetOptions(const GerberImportOptions& o) {
  for (int i = 0; i < kGerberFieldCount; ++i) files_[size_t(i)]->setText(QString::fromStdString(o.gerberFiles[size_t(i)]));
  drill_->setText(QString::fromStdString(o.drillFile));
  for (size_t k = 0; k < 2; ++k) masks_[k]->setText(QString::fromStdString(o.maskFiles[k]));
  unitAuto_->setChecked(o.unit == ExcellonUnit::Auto);
  inch_->setChecked(o.unit == ExcellonUnit::Inch);
  mm_->setChecked(o.unit == ExcellonUnit::Mm);
  // Example: a format of 3 integer and 2 decimal digits fails the 2.4 and 3.3 tests and checks
  // only 3.2.
  fAuto_->setChecked(!o.format);
  f24_->setChecked(o.format && o.format->intDigits == 2);
  f33_->setChecked(o.format && o.format->intDigits == 3 && o.format->decDigits == 3);
  f32_->setChecked(o.format && o.format->intDigits == 3 && o.format->decDigits == 2);
  newBoard_->setChecked(!o.intoCurrentBoard);
  currentBoard_->setChecked(o.intoCurrentBoard);
  createVias_->setChecked(o.createVias);
  optimize_->setChecked(o.mergeTracks);
}

// The paths are taken exactly as typed. Trimming and checking happen in CheckImportFiles during
// accept.
GerberImportOptions TGerberImport_Dlg::Options() const {
  GerberImportOptions o;
  for (int i = 0; i < kGerberFieldCount; ++i) o.gerberFiles[size_t(i)] = files_[size_t(i)]->text().toStdString();
  o.drillFile = drill_->text().toStdString();
  for (size_t k = 0; k < 2; ++k) o.maskFiles[k] = masks_[k]->text().toStdString();
  // Inch wins over Mm, and only when neither is checked does the unit become Auto.
  o.unit = inch_->isChecked() ? ExcellonUnit::Inch : mm_->isChecked() ? ExcellonUnit::Mm : ExcellonUnit::Auto;
  // The format stays unset unless a fixed format is checked, so "From the file" yields no format.
  if (f24_->isChecked()) o.format = kExcellonFormat24;
  if (f33_->isChecked()) o.format = kExcellonFormat33;
  if (f32_->isChecked()) o.format = kExcellonFormat32;
  o.intoCurrentBoard = currentBoard_->isChecked();
  o.createVias = createVias_->isChecked();
  o.mergeTracks = optimize_->isChecked();
  return o;
}

// The checked options are written back whether or not the check passed, so even after a refusal
// the fields show what the check made of them. The dialog closes only on a pass.
void TGerberImport_Dlg::accept() {
  GerberImportOptions o = Options();
  DialogImportUi ui(this);
  const bool passed = CheckImportFiles(o, ui);
  SetOptions(o);  // the fields show their trimmed names
  if (passed) QDialog::accept();
}

// The dialog starts at the field's current path, or at the documents folder when the field is
// empty.
void TGerberImport_Dlg::BrowseGerber(QLineEdit* field) {
  QFileDialog dialog(this, QString(), field->text(), QtFilter(Text("ImportDlg.GerberFilter", language_)));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the preview follows the selection
  if (field->text().isEmpty()) dialog.setDirectory(DocumentsFolder());
  // This connection lives only as long as the local dialog, so it ends with this call.
  connect(&dialog, &QFileDialog::currentChanged, preview_, &TGerberVorschau::ShowFile);
  if (const QScreen* s = screen()) preview_->move(s->availableGeometry().topLeft());
  // Empties the preview first so the previous file's picture is not shown for a new browse.
  preview_->ShowFile(QString());
  preview_->show();
  // The field changes only on an accepted dialog with at least one selected file. In every case
  // the preview is hidden again once the dialog returns.
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  preview_->hide();
  if (chosen) field->setText(dialog.selectedFiles().first());
}

// The drill file is browsed without a preview. A cancelled dialog returns an empty path, which
// leaves the field as it was.
void TGerberImport_Dlg::BrowseDrill() {
  const QString start = drill_->text().isEmpty() ? DocumentsFolder() : drill_->text();
  const QString path = AskOpenFile(this, QString(), start, Text("ImportDlg.DrillFilter", language_));
  if (!path.isEmpty()) drill_->setText(path);
}

}  // namespace tf::app

// The colour page of the options dialog: the scheme choice and the swatches of the editable
#include "app/dialogs/dialog_parts.h"

// entries; changes show on the board at once.
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/options_dialog.h"
#include "app/ui_text.h"

namespace tf::app {

namespace {

// Links a colour-scheme entry index to its swatch button's object name and its label's catalogue
// id.
struct Swatch {
  int entry;
  const char* name;
  const char* label;
};
// Entries 9 and 11 have no swatch.
constexpr Swatch kSwatches[] = {{0, "BK", "OptDlg.ColBK"},          {1, "Raster", "OptDlg.ColRaster"},
                                {2, "K1", "OptDlg.ColK1"},          {3, "B1", "OptDlg.ColB1"},
                                {4, "K2", "OptDlg.ColK2"},          {5, "B2", "OptDlg.ColB2"},
                                {6, "I1", "OptDlg.ColI1"},          {7, "I2", "OptDlg.ColI2"},
                                {8, "Umriss", "OptDlg.ColUmriss"}, {10, "Luftlinie", "OptDlg.ColLuftlinie"}};

// The colour dialog's custom colours, one "#rrggbb" line each.
void LoadCustomColours(const QString& path) {
  // Fills the custom colour slots in order, up to customCount(). Lines that do not parse as a
  // colour are skipped without using up a slot. A file that cannot be opened leaves every slot as
  // it was.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  int i = 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QColor c(QString::fromLatin1(line.trimmed()));
    if (c.isValid() && i < QColorDialog::customCount()) QColorDialog::setCustomColor(i++, c);
  }
}

// Writes every slot, changed or not, as its name() string with CRLF endings. If the file cannot be
// opened, nothing is written and no error is shown.
void SaveCustomColours(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    f.write(QColorDialog::customColor(i).name().toLatin1() + "\r\n");
}

}  // namespace

QWidget* TOptionsDlg::BuildColourPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(Text("OptDlg.Scheme", language_), page));
  scheme_ = new QComboBox(page);
  scheme_->setObjectName("CB_Farben");
  for (const char* id : {"OptDlg.Scheme0", "OptDlg.Scheme1", "OptDlg.Scheme2", "OptDlg.Scheme3"})
    scheme_->addItem(Text(id, language_));
  row->addWidget(scheme_);
  row->addStretch(1);
  layout->addLayout(row);
  auto* grid = new QGridLayout();
  int line = 0;
  // Swatches fill grid rows in table order, but swatches_ and swatchLabels_ are indexed by entry,
  // so the unlisted entries stay null there.
  for (const Swatch& s : kSwatches) {
    auto* button = new QToolButton(page);
    button->setObjectName(s.name);
    button->setFixedSize(40, 20);
    auto* label = new QLabel(Text(s.label, language_), page);
    grid->addWidget(button, line, 0);
    grid->addWidget(label, line, 1);
    swatches_[size_t(s.entry)] = button;
    swatchLabels_[size_t(s.entry)] = label;
    const int entry = s.entry;
    connect(button, &QToolButton::clicked, this, [this, entry] { SwatchClicked(entry); });
    ++line;
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  default_ = new QPushButton(Text("OptDlg.Default", language_), page);
  default_->setObjectName("B_Default");
  layout->addWidget(default_, 0, Qt::AlignLeft);
  layout->addStretch(1);
  // Connected only after the items are added, so filling the combo does not run SchemeChosen.
  connect(scheme_, &QComboBox::currentIndexChanged, this, [this](int i) { SchemeChosen(i); });
  connect(default_, &QPushButton::clicked, this, [this] { ResetScheme(); });
  return page;
}

void TOptionsDlg::ShowSwatches() {
  // Index 0 is the standard scheme: its swatches still show its colours, but they, their labels
  // and the Default button are disabled.
  const bool user = schemes_.current > 0;  // the standard scheme cannot be edited
  const ColorScheme& s = schemes_.Current();
  for (size_t i = 0; i < swatches_.size(); ++i) {
    // Skips the entries that BuildColourPage left without a button.
    if (!swatches_[i]) continue;
    swatches_[i]->setStyleSheet(QString("background-color: %1; border: 1px solid gray;").arg(ToQColor(s[i]).name()));
    swatches_[i]->setEnabled(user);
    swatchLabels_[i]->setEnabled(user);
  }
  default_->setEnabled(user);
}

void TOptionsDlg::SwatchClicked(int entry) {
  // The custom colours are loaded before each pick and saved after an accepted one, so the colour
  // dialog's custom slots carry over between runs through COLORS.DAT in the program folder.
  const QString customFile = programFolder_ + "/COLORS.DAT";
  LoadCustomColours(customFile);
  QColorDialog dialog(ToQColor(schemes_.Current()[size_t(entry)]), this);
  // Cancel leaves the scheme, the board and the custom colour file untouched.
  if (dialog.exec() != QDialog::Accepted) return;
  // Edits only the in-memory copy of the current scheme. The board is updated at once through
  // ShowScheme, but nothing is written to the scheme folder here.
  schemes_.schemes[size_t(schemes_.current)][size_t(entry)] = FromQColor(dialog.selectedColor());
  ShowSwatches();
  emit ShowScheme(schemes_);
  SaveCustomColours(customFile);
  coloursChanged_ = true;
}

void TOptionsDlg::SchemeChosen(int index) {
  // When switching away from an edited user scheme, the user is offered a save under that scheme's
  // own index before the new scheme loads. Edits to index 0 never trigger the question.
  if (coloursChanged_ && shownScheme_ > 0) {
    const auto answer = ShowMessage(this, QMessageBox::Question, "Traceforge", Text("OptDlg.SaveColours", language_)
                                                                                   .replace('\r', '\n'),
                                    QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
      SaveUserScheme(schemeFolder_.toStdString(), shownScheme_, schemes_.schemes[size_t(shownScheme_)]);
  }
  coloursChanged_ = false;
  // Reloading from the scheme folder discards every unsaved in-memory edit, including one the user
  // declined to save.
  schemes_ = LoadColorSchemes(schemeFolder_.toStdString(), index);
  shownScheme_ = index;
  ShowSwatches();
  emit ShowScheme(schemes_);
}

void TOptionsDlg::ResetScheme() {
  // Replaces only the current scheme with the defaults and marks it changed, so SchemeChosen later
  // offers to save it. No ShowScheme is emitted here.
  schemes_.schemes[size_t(schemes_.current)] = DefaultColorScheme();
  ShowSwatches();
  coloursChanged_ = true;
}

}  // namespace tf::app

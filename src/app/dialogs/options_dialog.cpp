/*
 * Builds the seven-page options dialog: a tree of page names on the left selects a page in a
 * stacked widget and sets a bold title above it. Open copies an OptionsValues and the colour
 * schemes into every control and keeps the input in opened_. Values starts from that copy and
 * overwrites only what the controls show, so settings without a control pass through unchanged.
 * The colour page shares schemes_, shownScheme_ and coloursChanged_ with Open and Values. Open
 * must run before Values, because the remembered values and the hotkey cells come from it.
 */
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "util/messages.h"

namespace tf::app {

namespace {

// Catalogue texts with their line breaks as the labels of this dialog show them.
QString LinesText(const char* id, int language) {
  // CRLF is replaced first so it becomes one line break rather than two; a lone CR then becomes LF
  // as well.
  return QString::fromStdString(Tr(id, language)).replace("\r\n", "\n").replace('\r', '\n');
}

// Must match the number of tree items, the pages added in the constructor and the bounds check in
// ShowPage.
constexpr int kPageCount = 7;
// Upper bound of the undo spin box, also used by Values to tell a stored depth beyond the field
// apart from a real change.
constexpr int kUndoMax = 50;
// Object names of the five folder line edits, in the same order as FolderField.
const char* const kFolderNames[5] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
const char* const kFolderLabels[5] = {"OptDlg.Layout", "OptDlg.Gerber", "OptDlg.Bitmap", "OptDlg.Scans",
                                      "OptDlg.Hpgl2"};

// Maps folder row i (0..4) to its FolderSettings member; an i outside that range is not checked.
std::string* FolderField(FolderSettings& f, int i) {
  std::string* fields[5] = {&f.Layout, &f.Gerber, &f.Bitmap, &f.Vorlage, &f.PLT};
  return fields[i];
}

// "C:/pcb" becomes "C:/pcb/", a folder already ending in '/' is kept, and an empty field stays
// empty rather than becoming "/".
QString WithSeparator(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  return folder;
}

}  // namespace

TOptionsDlg::TOptionsDlg(int language, QString schemeFolder, QString programFolder, QWidget* parent)
    : QDialog(parent), language_(language), schemeFolder_(std::move(schemeFolder)),
      programFolder_(std::move(programFolder)) {
  setObjectName("TOptionsDlg");
  setWindowTitle(LinesText("OptDlg.Caption", language));
  tabs_ = Named(new QTreeWidget(this), "TV_Tabs");
  tabs_->setHeaderHidden(true);
  tabs_->setRootIsDecorated(false);
  // One top-level item per page, so an item's row is also its page index in ShowPage.
  for (int i = 0; i < kPageCount; ++i)
    tabs_->addTopLevelItem(new QTreeWidgetItem({LinesText(("OptDlg.Page" + std::to_string(i)).c_str(), language)}));
  tabs_->setFixedWidth(170);
  title_ = Named(new QLabel(this), "P_Titel");
  QFont bold = title_->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  title_->setFont(bold);
  title_->setFrameShape(QFrame::StyledPanel);
  title_->setMargin(4);
  pages_ = new QStackedWidget(this);
  // This order fixes the page indices: 0 general, 1 colours, 2 folders, 3 macros, 4 undo, 5 Imax,
  // 6 hotkeys. ShowPage's kPageColours check and Open's page argument rely on it.
  for (QWidget* page : {BuildGeneralPage(), BuildColourPage(), BuildFolderPage(), BuildMacroPage(), BuildUndoPage(),
                        BuildImaxPage(), BuildHotkeyPage()})
    pages_->addWidget(page);

  auto* right = new QVBoxLayout();
  right->addWidget(title_);
  right->addWidget(pages_, 1);
  auto* top = new QHBoxLayout();
  top->addWidget(tabs_);
  top->addLayout(right, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* ok = Named(new QPushButton(LinesText("OptDlg.Ok", language), this), "B_OK");
  ok->setDefault(true);
  auto* cancel = Named(new QPushButton(LinesText("OptDlg.Cancel", language), this), "B_Abbrechen");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A current item not found in the tree gives -1, which ShowPage ignores.
  connect(tabs_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { ShowPage(tabs_->indexOfTopLevelItem(item)); });
}

QWidget* TOptionsDlg::BuildGeneralPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout();
  unit_ = Named(new QComboBox(page), "CB_Einheit");
  unit_->addItems({LinesText("OptDlg.UnitMm", language_), LinesText("OptDlg.UnitMil", language_)});
  drill_ = Named(new QComboBox(page), "CB_Bohrung");
  drill_->addItems({LinesText("OptDlg.DrillBack", language_), LinesText("OptDlg.DrillWhite", language_)});
  form->addRow(LinesText("OptDlg.Unit", language_), unit_);
  form->addRow(LinesText("OptDlg.Drill", language_), drill_);
  // Each language under its own name, in the order of the language index.
  uiLanguage_ = Named(new QComboBox(page), "CB_Sprache");
  // The entries are not translated, so each reads the same in every language; the row index is the
  // stored language value.
  uiLanguage_->addItems({QString::fromUtf8("中文"), "English", QString::fromUtf8("Français")});
  form->addRow(LinesText("OptDlg.Language", language_), uiLanguage_);
  form->addRow(QString(), Named(new QLabel(LinesText("OptDlg.LanguageNote", language_), page), "L_Sprache"));
  layout->addLayout(form);
  // The check boxes are added below the form in the order of the calls that follow.
  auto check = [&](const char* name, const char* text) {
    auto* c = Named(new QCheckBox(LinesText(text, language_), page), name);
    layout->addWidget(c);
    return c;
  };
  virtualNodes_ = check("CB_VirtuelleKnoten", "OptDlg.VirtualNodes");
  crosshair_ = check("CB_Fadenkreuz", "OptDlg.Crosshair");
  autoMirror_ = check("CB_AutoSpiegeln", "OptDlg.AutoMirror");
  boardZoom_ = check("CB_Zoomfenster", "OptDlg.BoardZoom");
  hints_ = check("CB_Hint", "OptDlg.Hints");
  textLimit_ = check("CB_SchrifthoeheBegrenzen", "OptDlg.TextLimit");
  ctrlCapture_ = check("CB_StrgZumFangen", "OptDlg.CtrlCapture");
  hpgl_ = check("CB_HPGLSonderFaktor", "OptDlg.Hpgl");
  darkPlane_ = check("CB_AutoMasseDunkel", "OptDlg.DarkPlane");
  camOrigin_ = check("CB_CAM_Nullpunkt", "OptDlg.CamOrigin");
  layout->addStretch(1);
  return page;
}

QWidget* TOptionsDlg::BuildFolderPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  for (int i = 0; i < 5; ++i) {
    folderLabels_[size_t(i)] = new QLabel(LinesText(kFolderLabels[i], language_), page);
    folders_[size_t(i)] = Named(new QLineEdit(page), kFolderNames[i]);
    folders_[size_t(i)]->setMinimumWidth(280);
    auto* browse = new QPushButton("...", page);
    browse->setObjectName(QString("B_Ordner%1").arg(i + 1));
    // The tag holds the 1-based folder number, while the click itself reaches BrowseFolder through
    // the lambda with the 0-based index.
    browse->setProperty("tag", i + 1);
    browse->setFixedWidth(32);
    connect(browse, &QPushButton::clicked, this, [this, i] { BrowseFolder(i); });
    // Each folder takes two grid rows: the label at 2i, and the edit and button at 2i+1. The five
    // folders fill rows 0..9, and the note goes in row 10.
    grid->addWidget(folderLabels_[size_t(i)], i * 2, 0, 1, 2);
    grid->addWidget(folders_[size_t(i)], i * 2 + 1, 0);
    grid->addWidget(browse, i * 2 + 1, 1);
  }
  grid->addWidget(new QLabel(LinesText("OptDlg.FolderNote", language_), page), 10, 0, 1, 2);
  grid->setRowStretch(11, 1);
  return page;
}

QWidget* TOptionsDlg::BuildMacroPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  macroFolder_ = Named(new QLabel(page), "L_MakroDir");
  macroFolder_->setFrameShape(QFrame::StyledPanel);
  macroFolder_->setWordWrap(true);
  layout->addWidget(macroFolder_);
  auto* change = Named(new QPushButton(LinesText("OptDlg.MacroChange", language_), page), "Button1");
  auto* reset = Named(new QPushButton(LinesText("OptDlg.MacroReset", language_), page), "Button4");
  auto* grid = new QGridLayout();
  grid->addWidget(change, 0, 0);
  grid->addWidget(new QLabel(LinesText("OptDlg.MacroNote1", language_), page), 0, 1);
  grid->addWidget(reset, 1, 0);
  grid->addWidget(new QLabel(LinesText("OptDlg.MacroNote2", language_), page), 1, 1);
  layout->addLayout(grid);
  layout->addStretch(1);
  connect(change, &QPushButton::clicked, this, [this] { BrowseMacroFolder(); });
  connect(reset, &QPushButton::clicked, this,
          [this] { macroFolder_->setText(WithSeparator(programFolder_) + "Makros"); });
  return page;
}

QWidget* TOptionsDlg::BuildUndoPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  undo_ = Named(new QSpinBox(page), "SE_Undo");
  undo_->setRange(1, kUndoMax);
  undo_->setFixedWidth(80);
  layout->addWidget(undo_);
  layout->addWidget(new QLabel(LinesText("OptDlg.UndoNote", language_), page));
  layout->addStretch(1);
  return page;
}

QWidget* TOptionsDlg::BuildImaxPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout();
  cuWidth_ = Named(new QSpinBox(page), "SE_CUWidth");
  deltaTemp_ = Named(new QSpinBox(page), "SE_DeltaTemp");
  // Both fields accept 1 to 299, and a stored value outside that range is clamped when Open sets
  // it.
  for (QSpinBox* s : {cuWidth_, deltaTemp_}) s->setRange(1, 299);
  form->addRow(LinesText("OptDlg.CuWidth", language_), cuWidth_);
  form->addRow(LinesText("OptDlg.DeltaTemp", language_), deltaTemp_);
  layout->addLayout(form);
  layout->addWidget(new QLabel(LinesText("OptDlg.ImaxNote", language_), page));
  layout->addStretch(1);
  return page;
}

void TOptionsDlg::ShowPage(int page) {
  // Ignores the -1 from the tree signal and any index past the last page.
  if (page < 0 || page >= kPageCount) return;
  pages_->setCurrentIndex(page);
  title_->setText(tabs_->topLevelItem(page)->text(0));
  // The swatches are refreshed each time the colour page becomes visible.
  if (page == kPageColours) ShowSwatches();
}

void TOptionsDlg::Open(OptionsPage page, const OptionsValues& values, const ColorSchemes& schemes) {
  // Kept so that Values can return every setting the controls do not cover.
  opened_ = values;
  const OptionSettings& o = values.options;
  unit_->setCurrentIndex(o.MIL ? 1 : 0);
  drill_->setCurrentIndex(o.BohrungenWeiss ? 1 : 0);
  // A negative Sprache means no stored choice, so the field shows the running language.
  uiLanguage_->setCurrentIndex(o.Sprache >= 0 ? o.Sprache : language_);
  virtualNodes_->setChecked(o.VirtuelleKnoten);
  crosshair_->setChecked(o.Fadenkreuz);
  autoMirror_->setChecked(o.AutoSpiegeln);
  boardZoom_->setChecked(o.PlatinenZoom);
  hints_->setChecked(o.Kurzhilfe);
  textLimit_->setChecked(o.SchrifthoeheBegrenzen);
  ctrlCapture_->setChecked(o.StrgZumFangen);
  hpgl_->setChecked(o.HPGLSonderFaktor);
  darkPlane_->setChecked(o.AutoMasseDunkel);
  camOrigin_->setChecked(o.CAM_Nullpunkt);
  // Stored depth is zero-based and the field one-based, so Undo 9 shows 10. A stored 80 is shown
  // as the field's maximum of 50.
  undo_->setValue(o.Undo + 1);
  cuWidth_->setValue(o.Imax_CU);
  deltaTemp_->setValue(o.Imax_DT);
  // Copied because FolderField needs a non-const reference.
  FolderSettings folders = values.folders;
  for (int i = 0; i < 5; ++i) folders_[size_t(i)]->setText(QString::fromStdString(*FolderField(folders, i)));
  macroFolder_->setText(QString::fromStdString(values.macroFolder));
  // Table rows 1..kHotkeyCount hold Hotkeys[row-1], and a zero character shows as an empty cell.
  for (int row = 1; row <= kHotkeyCount; ++row) {
    const char key = o.Hotkeys[size_t(row - 1)];
    hotkeys_->item(row, 1)->setText(key ? QString(QChar(key)) : QString());
  }
  hotkeys_->setCurrentCell(0, 0);
  HotkeyRowChanged();
  schemes_ = schemes;
  shownScheme_ = schemes.current;
  coloursChanged_ = false;
  {
    const QSignalBlocker block(scheme_);
    scheme_->setCurrentIndex(shownScheme_);
  }
  ShowSwatches();
  // Setting the item fires currentItemChanged only when it changes, so the direct ShowPage call
  // also covers a page that was already current.
  tabs_->setCurrentItem(tabs_->topLevelItem(page));
  ShowPage(page);
}

OptionsValues TOptionsDlg::Values() const {
  OptionsValues v = opened_;
  OptionSettings& o = v.options;
  o.MIL = unit_->currentIndex() == 1;
  o.BohrungenWeiss = drill_->currentIndex() == 1;
  // Only a language the user picked is kept for the next start; an untouched field leaves the
  // choice to the language file or the system.
  const int shownLanguage = opened_.options.Sprache >= 0 ? opened_.options.Sprache : language_;
  // Example: with a stored Sprache of -1 and a running language of 1, leaving the field at 1
  // stores nothing and picking 2 stores 2. Picking the shown value back never stores it.
  if (uiLanguage_->currentIndex() != shownLanguage) o.Sprache = uiLanguage_->currentIndex();
  o.VirtuelleKnoten = virtualNodes_->isChecked();
  o.Fadenkreuz = crosshair_->isChecked();
  o.AutoSpiegeln = autoMirror_->isChecked();
  o.PlatinenZoom = boardZoom_->isChecked();
  o.Kurzhilfe = hints_->isChecked();
  o.SchrifthoeheBegrenzen = textLimit_->isChecked();
  o.StrgZumFangen = ctrlCapture_->isChecked();
  o.HPGLSonderFaktor = hpgl_->isChecked();
  o.AutoMasseDunkel = darkPlane_->isChecked();
  o.CAM_Nullpunkt = camOrigin_->isChecked();
  // A depth above what the field can show stays as it was unless the field was changed.
  if (undo_->value() != std::min(opened_.options.Undo + 1, kUndoMax)) o.Undo = undo_->value() - 1;
  o.Imax_CU = cuWidth_->value();
  o.Imax_DT = deltaTemp_->value();
  // Every folder is stored with a trailing separator added by WithSeparator.
  for (int i = 0; i < 5; ++i) *FolderField(v.folders, i) = WithSeparator(folders_[size_t(i)]->text()).toStdString();
  v.macroFolder = macroFolder_->text().toStdString();
  for (int row = 1; row <= kHotkeyCount; ++row) {
    const QString key = hotkeys_->item(row, 1)->text();
    // Only the first character is kept, converted to Latin-1.
    if (!key.isEmpty()) o.Hotkeys[size_t(row - 1)] = key[0].toLatin1();  // an empty cell keeps the key
  }
  // Takes the current index of schemes_, which the colour page updates when a scheme is picked.
  o.Farbschema = schemes_.current;
  return v;
}

void TOptionsDlg::BrowseFolder(int field) {
  const QString caption = LinesText("OptDlg.BrowseCaption", language_) + folderLabels_[size_t(field)]->text();
  const QString chosen = QFileDialog::getExistingDirectory(this, caption, folders_[size_t(field)]->text());
  // Cancel returns an empty string and leaves the field; a chosen folder gets a trailing slash.
  if (!chosen.isEmpty()) folders_[size_t(field)]->setText(WithSeparator(chosen));
}

void TOptionsDlg::BrowseMacroFolder() {
  // The caption reuses the button text with its "..." removed.
  const QString chosen = QFileDialog::getExistingDirectory(this, LinesText("OptDlg.MacroChange", language_).remove("..."),
                                                           macroFolder_->text());
  // Unlike the folder fields, the macro folder is stored without an added separator.
  if (!chosen.isEmpty()) macroFolder_->setText(chosen);
}

}  // namespace tf::app

#pragma once
// The options dialog: seven pages chosen in a tree (general switches, colours, working folders,
// macro folder, undo depth, current estimate, tool hotkeys). It edits copies; the window applies
// Values() and Schemes() on OK and nothing on Cancel.
#include <QDialog>
#include <array>

#include "files/settings.h"
#include "view/color_scheme.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTableWidget;

namespace tf::app {

// What the dialog edits besides the colours.
struct OptionsValues {
  OptionSettings options;
  FolderSettings folders;
  std::string macroFolder;  // the macro root
};

enum OptionsPage { kPageGeneral = 0, kPageColours, kPageFolders, kPageMacros, kPageUndo, kPageImax, kPageHotkeys };

class TOptionsDlg : public QDialog {
  Q_OBJECT
 public:
  // `schemeFolder` holds the user colour schemes; `programFolder` the colour dialog's custom colours.
  TOptionsDlg(int language, QString schemeFolder, QString programFolder, QWidget* parent = nullptr);

  // Fills every page from the program state and selects `page`; then exec().
  void Open(OptionsPage page, const OptionsValues& values, const ColorSchemes& schemes);
  OptionsValues Values() const;
  // The schemes as chosen: the working copy is the current one.
  const ColorSchemes& Schemes() const { return schemes_; }
  bool ColoursChanged() const { return coloursChanged_; }

 signals:
  // The board shows the scheme at once (a swatch or the scheme choice changed).
  void ShowScheme(const tf::ColorSchemes& schemes);

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildColourPage();
  QWidget* BuildFolderPage();
  QWidget* BuildMacroPage();
  QWidget* BuildUndoPage();
  QWidget* BuildImaxPage();
  QWidget* BuildHotkeyPage();
  void ShowPage(int page);
  // Colours.
  void ShowSwatches();
  void SwatchClicked(int entry);
  void SchemeChosen(int index);
  void ResetScheme();
  // Folders and hotkeys.
  void BrowseFolder(int field);
  void BrowseMacroFolder();
  void HotkeyRowChanged();
  void HotkeyChosen(QChar letter);

  int language_;
  QString schemeFolder_, programFolder_;
  QTreeWidget* tabs_;
  QLabel* title_;
  QStackedWidget* pages_;
  // General.
  QComboBox *unit_, *drill_, *uiLanguage_;
  QCheckBox *virtualNodes_, *crosshair_, *autoMirror_, *boardZoom_, *hints_, *textLimit_, *ctrlCapture_, *hpgl_,
      *darkPlane_, *camOrigin_;
  // Colours.
  QComboBox* scheme_;
  std::array<QToolButton*, kSchemeEntries> swatches_{};
  std::array<QLabel*, kSchemeEntries> swatchLabels_{};
  QPushButton* default_;
  ColorSchemes schemes_;
  int shownScheme_ = 0;
  bool coloursChanged_ = false;
  // Folders, macro root, undo, current estimate, hotkeys.
  std::array<QLineEdit*, 5> folders_{};
  std::array<QLabel*, 5> folderLabels_{};
  QLabel* macroFolder_;
  QSpinBox *undo_, *cuWidth_, *deltaTemp_;
  QTableWidget* hotkeys_;
  QLabel* hotkeyTool_;
  QToolButton* hotkeyButton_;
  OptionsValues opened_;
};

}  // namespace tf::app

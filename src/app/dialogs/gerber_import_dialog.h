#pragma once
// The Gerber import dialog: seven layer files, the drill file with its unit and number format, the
// target board and two options. OK closes only when the core's file checks pass.
#include <QDialog>
#include <array>

#include "import/gerber_import.h"
#include "view/color_scheme.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tf::app {

class TGerberVorschau;

// The import's questions and warnings as the program's message boxes.
struct DialogImportUi : GerberImportUi {
  explicit DialogImportUi(QWidget* parent) : parent(parent) {}
  void Warn(const std::string& caption, const Message& text) override;
  bool AskYesNo(const std::string& caption, const Message& text) override;
  bool ConfirmOkCancel(const std::string& caption, const Message& text) override;
  QWidget* parent;
};

// After the import: the error that stopped it and every warning, each naming file and line, in one
// message box; nothing when the files were followed exactly.
QString ImportResultText(const GerberImportResult& r);
void ShowImportResult(QWidget* parent, const GerberImportResult& r);

class TGerberImport_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TGerberImport_Dlg(int language, QWidget* parent = nullptr);
  void SetColours(const ColorScheme& colours);
  GerberImportOptions Options() const;  // the fields as typed
  TGerberVorschau* Preview() const { return preview_; }

  void accept() override;

 private:
  void BrowseGerber(QLineEdit* field);
  void BrowseDrill();
  void SetOptions(const GerberImportOptions& o);

  int language_;
  std::array<QLineEdit*, kGerberFieldCount> files_{};
  std::array<QLabel*, kGerberFieldCount> swatches_{};
  std::array<QLineEdit*, 2> masks_{};  // solder masks of C1 and C2
  QLineEdit* drill_;
  QRadioButton *unitAuto_, *inch_, *mm_, *fAuto_, *f24_, *f33_, *f32_, *newBoard_, *currentBoard_;
  QCheckBox *createVias_, *optimize_;
  TGerberVorschau* preview_;
};

}  // namespace tf::app

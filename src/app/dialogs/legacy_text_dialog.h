#pragma once
// The small dialog of legacy font texts (kind 3): string, height and one of four orientations.
#include <QDialog>

#include "text/text_dialog.h"

class QLineEdit;
class QRadioButton;

namespace tf::app {

class TVurSpinEdit;

class TTXT_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TTXT_Dlg(int language, QWidget* parent = nullptr);
  void SetValues(const LegacyTextDialogValues& v);
  LegacyTextDialogValues Values() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* text_;
  TVurSpinEdit* height_;
  QRadioButton* angles_[4];
};

// Shows the dialog with `values`; on OK writes the dialog's values back and returns true.
bool RunLegacyTextDialog(QWidget* parent, LegacyTextDialogValues& values, int language);

}  // namespace tf::app

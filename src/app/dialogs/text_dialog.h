#pragma once
// The text dialog: fills the values a new or double-clicked text takes (TextDialogValues).
#include <QDialog>

#include "text/text_dialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tf::app {

class TVurSpinEdit;

class TLinienText_Dlg : public QDialog {
  Q_OBJECT
 public:
  // limitHeight: the option SchrifthoeheBegrenzen, applied when the height field is left.
  TLinienText_Dlg(int language, bool limitHeight, QWidget* parent = nullptr);
  void SetValues(const TextDialogValues& v);
  TextDialogValues Values() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  int Weight() const;
  void LimitHeight();

  bool limitHeight_;
  QLineEdit* text_;
  TVurSpinEdit* height_;
  QRadioButton* weights_[3];
  QRadioButton* styles_[3];
  QSpinBox* angle_;
  QCheckBox* mirrorH_;
  QCheckBox* mirrorV_;
  QCheckBox* autoNumber_;
  QSpinBox* start_;
};

// Shows the dialog with `values`; on OK writes the dialog's values back and returns true.
bool RunTextDialog(QWidget* parent, TextDialogValues& values, int language, bool limitHeight);

}  // namespace tf::app

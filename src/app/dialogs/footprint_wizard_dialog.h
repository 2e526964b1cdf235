#pragma once
// The footprint wizard: pad arrangements of standard packages, previewed as they change; on OK
// the caller hands the pads to paste placing.
#include <QDialog>

#include "edit/shape_generators.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tf::app {

class TVurSpinEdit;

class TBTWizardDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TBTWizardDlg(QWidget* parent = nullptr);
  void SetParams(const FootprintParams& f);
  FootprintParams Params() const;
  void SetMil(bool mil);
  QWidget* Preview() const { return preview_; }

 private:
  void UpdateEnabled();
  void Defaults();
  QComboBox* type_;
  QLabel* image_;
  QToolButton *round_, *smd_;
  TVurSpinEdit *outer_, *drill_, *smdX_, *smdY_, *d_, *y_, *x_;
  QSpinBox *hCount_, *vCount_;
  QWidget* preview_;
};

}  // namespace tf::app

#pragma once
// `TRasterDlg`: the value of a new user grid step, in millimetres (shown in the drawing unit).
#include <QDialog>

namespace tf::app {

class TVurSpinEdit;

class TRasterDlg : public QDialog {
  Q_OBJECT
 public:
  TRasterDlg(bool mil, QWidget* parent = nullptr);
  double ValueMm() const;
  void SetValueMm(double mm);

 private:
  TVurSpinEdit* value_;
};

}  // namespace tf::app

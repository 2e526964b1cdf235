#pragma once
// Printer calibration: the two correction factors of the print run, kept for the session only.
#include <QDialog>

class QLineEdit;

namespace tf::app {

class TKorrekturDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TKorrekturDlg(int language, QWidget* parent = nullptr);
  double FactorX() const { return x_; }
  double FactorY() const { return y_; }
  void SetFactors(double x, double y);
  void done(int result) override;  // OK with a factor out of range is refused and stays open

 private:
  int language_;
  double x_ = 1, y_ = 1;
  QLineEdit *editX_, *editY_;
};

}  // namespace tf::app

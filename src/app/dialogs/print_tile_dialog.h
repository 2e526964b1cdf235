#pragma once
// Copies of the board side by side on the sheet: how many each way and the distance between them.
#include <QDialog>

#include "output/print_options.h"

class QSpinBox;

namespace tf::app {

class TVurSpinEdit;

class TPrintTileDlg : public QDialog {
  Q_OBJECT
 public:
  TPrintTileDlg(int language, bool mil, QWidget* parent = nullptr);
  void SetOptions(const PrintOptions& o);
  void Apply(PrintOptions& o);

 private:
  QSpinBox *countX_, *countY_;
  TVurSpinEdit* spacing_;
};

}  // namespace tf::app

#pragma once
// The print options: solder-mask offsets and the object kinds that get openings, and the
// drill-plan text height.
#include <QDialog>

#include "output/print_options.h"

class QCheckBox;

namespace tf::app {

class TVurSpinEdit;

class TPrintOptionsDlg : public QDialog {
  Q_OBJECT
 public:
  TPrintOptionsDlg(int language, bool mil, QWidget* parent = nullptr);
  void SetOptions(const PrintOptions& o);
  // The dialog's values written into `o` (lengths in board units, rounded).
  void Apply(PrintOptions& o);

 private:
  QCheckBox *pads_, *smd_, *others_;
  TVurSpinEdit *padOffset_, *smdOffset_, *othersOffset_, *textHeight_;
};

}  // namespace tf::app

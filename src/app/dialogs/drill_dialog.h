#pragma once
// The Excellon export dialog: which pads are drilled, from which side, the unit and number format
// and the three dialect switches the settings file keeps.
#include <QDialog>

#include "output/excellon.h"

class QCheckBox;
class QRadioButton;

namespace tf::app {

class TLochDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TLochDlg(int language, QWidget* parent = nullptr);
  void SetOptions(const DrillExportOptions& o);
  DrillExportOptions Options() const;

 private:
  QCheckBox *simple_, *vias_, *sort_, *leadingZero_, *m71_, *noG90_, *noComments_;
  QRadioButton *top_, *bottomGerber_, *bottomHpgl_, *mm32_, *mm33_, *inch_;
};

}  // namespace tf::app

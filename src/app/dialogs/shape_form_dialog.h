#pragma once
// The special-shapes dialog: a regular polygon or a spiral for the special-shapes tool.
#include <QDialog>

#include "edit/tools/shape_form_tool.h"

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;
class QTabWidget;

namespace tf::app {

class TVurSpinEdit;

class TVielEckDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TVielEckDlg(QWidget* parent = nullptr);
  void SetShape(const SpecialShape& s);
  SpecialShape Shape() const;
  void SetMil(bool mil);

 private:
  QTabWidget* pages_;
  TVurSpinEdit *radius_, *lineWidth_, *start_, *distance_, *spiralWidth_;
  QSpinBox* corners_;
  QDoubleSpinBox *offset_, *turns_;
  QCheckBox* filled_;
};

}  // namespace tf::app

#pragma once
// The tiling dialog: spacing and either a grid of copies or a row.
#include <QDialog>

#include "edit/shape_generators.h"

class QRadioButton;
class QSpinBox;

namespace tf::app {

class TVurSpinEdit;

class TKachel2Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TKachel2Dlg(QWidget* parent = nullptr);
  void SetParams(const TileParams& t);
  TileParams Params() const;
  void SetMil(bool mil);

 private:
  void UpdateEnabled();
  TVurSpinEdit *dx_, *dy_;
  QRadioButton *grid_, *row_;
  QSpinBox *countX_, *countY_, *rowCount_;
};

}  // namespace tf::app

#pragma once
// The outline-milling dialog: all or only selected outline elements, mirror, reference holes.
#include <QDialog>

#include "output/hpgl.h"

class QRadioButton;

namespace tf::app {

class RefHoleButtons;

class TKonturFraesenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TKonturFraesenDlg(int language, QWidget* parent = nullptr);
  // "Selected elements" is offered only when some outline element is selected.
  void Prepare(bool anySelected, const std::array<bool, 4>& refHoles);
  HpglOutlineOptions Options() const;  // the caller adds the HPGL scale

 private:
  QRadioButton *all_, *selected_, *mirrorNone_, *mirrorX_, *mirrorY_;
  RefHoleButtons* refs_;
};

}  // namespace tf::app

#pragma once
// `TLayerInfo`: what the layers mean, as four example parts (through-hole and SMD, on either side)
// in cross-section and seen from above, and the layer stack, in the current colours.
#include <QDialog>

#include "view/color_scheme.h"

namespace tf::app {

class TLayerInfo : public QDialog {
  Q_OBJECT
 public:
  TLayerInfo(const ColorScheme& scheme, int language, QWidget* parent = nullptr);

 signals:
  void helpRequested(int context);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace tf::app

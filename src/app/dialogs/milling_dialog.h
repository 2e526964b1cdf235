#pragma once
// The isolation-milling dialog: copper layer, tool width, text modes, mirror, selected elements,
// pilot holes, reference holes and the extra drill files. Kept for the run.
#include <QDialog>
#include <array>

#include "output/hpgl.h"
#include "view/color_scheme.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

namespace tf::app {

class TVurSpinEdit;

// What the board offers: unselected and selected copper texts, selected copper objects, drilled pads.
struct MillingBoardContent {
  bool texts = false, selectedTexts = false, selectedObjects = false, pads = false;
};

// The four reference-hole buttons, shared with the outline-milling dialog.
class RefHoleButtons : public QWidget {
  Q_OBJECT
 public:
  RefHoleButtons(int language, QWidget* parent);
  std::array<bool, 4> Down() const;
  void SetDown(const std::array<bool, 4>& down);

 private:
  void Refresh();
  std::array<QToolButton*, 4> buttons_{};
  std::array<QLabel*, 4> labels_{};
};

class TUmrissDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TUmrissDlg(int language, QWidget* parent = nullptr);
  void Prepare(const MillingBoardContent& board, const ColorScheme& colours, bool mil);
  HpglContourOptions Options() const;  // the caller adds the HPGL scale
  std::array<bool, 4> RefHoles() const { return refs_->Down(); }
  void SetRefHoles(const std::array<bool, 4>& down) { refs_->SetDown(down); }

 private:
  void Refresh();

  std::array<QRadioButton*, 4> layers_{};
  std::array<QLabel*, 4> swatches_{};
  QCheckBox *include_, *selectedOnly_, *pilot_, *ownLayers_, *layer2_;
  TVurSpinEdit *width_, *drillWidth_;
  QGroupBox *textBox_, *drillBox_;
  QLabel* markedLabel_;
  QRadioButton *textOut_, *textSingle_, *mTextOut_, *mTextSingle_, *mirrorNone_, *mirrorX_, *mirrorY_;
  QRadioButton *drillNone_, *drillOne_, *drillEach_, *drillMill_;
  RefHoleButtons* refs_;
  MillingBoardContent board_;
};

}  // namespace tf::app

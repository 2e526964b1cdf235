#pragma once
// The Gerber export dialog: one layer button per file kind with its colour swatch, and the options
// of the chosen layer. Kept for the whole run so its choices carry over from file to file.
#include <QColor>
#include <QDialog>
#include <array>

#include "output/gerber_export.h"
#include "view/color_scheme.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tf::app {

class TVurSpinEdit;

class TGerberDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TGerberDlg(int language, QWidget* parent = nullptr);

  // Before each export run: the swatch colours, the buttons the board has something for (a checked
  // button that is no longer enabled gives way to the first enabled one) and the length unit.
  void Prepare(const GerberLayerSet& enabled, const ColorScheme& colours, bool mil);
  // The dialog's choices (layer and options); the caller adds what the dialog does not show.
  GerberExportOptions Options() const;
  std::optional<GerberLayer> Layer() const;  // none while "All layers" is chosen
  // "All layers": the whole set (every layer the board uses and the drill file) in one go.
  bool AllLayers() const;

 private:
  void LayerClicked();
  void PunchClicked();
  void ShowOptions(const GerberExportOptions& o, const GerberOptionControls& c);
  void SelectLayer(std::optional<GerberLayer> layer);

  std::array<QRadioButton*, kGerberLayerCount> layers_{};
  std::array<QLabel*, kGerberLayerCount> swatches_{};
  QRadioButton* all_;
  QButtonGroup* group_;
  QCheckBox *mirror_, *outline_, *punch_, *mark_, *pads_, *smd_, *others_, *invert_;
  TVurSpinEdit *padOffset_, *smdOffset_, *othersOffset_;
  QPushButton* ok_;
};

}  // namespace tf::app

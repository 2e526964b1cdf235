#pragma once
// The G-code dialog: tool, passes, depth, feeds, dialect, what to write, a preview of the paths
// over the board, the estimated time, and progress with Abort. It fills a GcodeJobSet; the work
// itself is done by its owner through the signals.
#include <QDialog>
#include <QWidget>
#include <array>
#include <vector>

#include "output/gcode_options.h"
#include "view/color_scheme.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tf::app {

// The board with tool paths over it: cuts as thin white lines, air moves dashed.
class GcodePreview : public QWidget {
  Q_OBJECT
 public:
  explicit GcodePreview(QWidget* parent = nullptr);
  struct Paths {
    std::vector<std::vector<TFloatPoint>> cuts, air;  // board coordinates
  };
  void Show(const TPlatine* board, const ColorScheme& scheme, Paths paths);
  const Paths& Shown() const { return paths_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const TPlatine* board_ = nullptr;
  BoardSettings settings_;  // the board's, without ground planes: the paths show over the objects
  ColorScheme scheme_;
  Paths paths_;
};

class TGcodeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TGcodeDlg(QWidget* parent = nullptr);
  GcodeJobSet Choices() const;
  void SetChoices(const GcodeJobSet& set);
  GcodePreview* Preview() const { return preview_; }

  // Progress of a long job: the bar, and whether Abort was pressed since Begin.
  void BeginWork();
  void Progress(double fraction);
  bool Aborted() const { return aborted_; }
  void EndWork();
  void SetEstimate(const QString& text);

 signals:
  void PreviewRequested();
  void WriteRequested();
  void VerifyRequested();
  void ExportProfileRequested();
  void ImportProfileRequested();

 private:
  void Refresh();

  QCheckBox *isoC1_, *isoC2_, *drill_, *outline_, *clearing_, *climb_, *fileEach_;
  std::array<QCheckBox*, 4> refs_{};
  QRadioButton *endMill_, *vBit_;
  QDoubleSpinBox *diameter_, *tip_, *angle_, *depth_, *stepDown_, *overlap_, *feed_, *plunge_, *spindle_;
  QDoubleSpinBox *throughTool_, *throughDepth_, *tabWidth_, *tabHeight_;
  QSpinBox *passes_, *tabs_;
  QComboBox *dialect_, *mirror_;
  QLabel *width_, *estimate_;
  QProgressBar* bar_;
  QPushButton *abort_, *write_, *verify_, *preview_button_;
  GcodePreview* preview_;
  GcodeProfile profile_;  // the values the dialog does not show (heights, dwell, rapid rate)
  bool aborted_ = false;
};

}  // namespace tf::app

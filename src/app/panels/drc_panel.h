#pragma once
// The design rule check panel: the switches and limits, the two run buttons, the progress bar and
// the list of findings whose selected lines are marked on the board. The check runs on a copy of
// the board in a worker thread, so the window stays responsive and Escape can stop it.
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "connect/drc.h"
#include "edit/view_state.h"
#include "model/projekt.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tf::app {

class TVurSpinEdit;

class DrcPanel : public QWidget {
  Q_OBJECT
 public:
  // The check works on the shown board of `project` and takes the visible part from `view`.
  DrcPanel(TProjekt& project, const ViewState& view, QWidget* parent = nullptr);
  ~DrcPanel() override;

  void SetLimits(const DrcLimits& l);
  DrcLimits Limits() const;
  void SetMil(bool mil);
  // Colours of the layer squares: C1, S1, C2, S2, I1, I2, O (0x00BBGGRR).
  void SetLayerColors(const std::array<uint32_t, 7>& colors, uint32_t background);

  // "Complete..." (whole board) or "Window..." (the visible part).
  void Run(bool window);
  void Abort();
  bool Running() const { return bool(job_); }
  // Results and markers go; a running check is stopped.
  void Clear();
  // Called after board changes: the results belong to one board and are dropped on another.
  void BoardShown(const void* board);

  const std::vector<DrcFinding>& Findings() const { return findings_; }
  std::vector<const DrcFinding*> SelectedFindings() const;
  qint64 LastRunMs() const { return lastRunMs_; }

 signals:
  void markersChanged();         // the selected lines changed: repaint the board
  void zoomRequested(IntRect r); // double click on a line
  void finished();
  void closeRequested();  // the panel's own button (SB_DRCFenster)

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Job;
  void Build();
  void Finish();
  void ShowProgress(int percent, const QString& caption);

  TProjekt& project_;
  const ViewState& view_;
  const void* board_ = nullptr;
  std::vector<DrcFinding> findings_;
  std::shared_ptr<Job> job_;
  QElapsedTimer timer_;
  qint64 lastRunMs_ = -1;
  std::array<uint32_t, 7> layerColors_{};
  uint32_t background_ = 0;

  struct Check {
    QCheckBox* box = nullptr;
    TVurSpinEdit* value = nullptr;
  };
  std::array<Check, 11> checks_{};
  QPushButton* complete_ = nullptr;
  QPushButton* window_ = nullptr;
  QPushButton* selectAll_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* progressCaption_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace tf::app

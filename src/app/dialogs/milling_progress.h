#pragma once
// The progress window of the contour computation: five steps with a bullet each, a bar, and an
// Abort button the computation polls.
#include <QDialog>
#include <QElapsedTimer>
#include <array>

class QLabel;
class QProgressBar;

namespace tf::app {

class TF_VAnzeige : public QDialog {
  Q_OBJECT
 public:
  explicit TF_VAnzeige(int language, QWidget* parent = nullptr);
  // Called by the computation: stage 0..4 and its fraction done; keeps the window responsive.
  void Progress(int stage, double fraction);
  bool Aborted() const { return aborted_; }

 private:
  void ShowStage(int stage);

  std::array<QLabel*, 5> bullets_{}, captions_{};
  QProgressBar* bar_;
  int stage_ = -1;
  bool blink_ = false, aborted_ = false;
  QElapsedTimer sinceBlink_;
};

}  // namespace tf::app

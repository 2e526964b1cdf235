#pragma once
// The small windows of the shell: the about window (also the splash), the autosave dialog and
// the project information dialog.
#include <QDialog>

#include "model/projekt.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace tf::app {

// Shows "TITEL.BMP" of the program folder when present, else the program's own picture.
class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  AboutWindow(const QString& programFolder, bool splash, QWidget* parent = nullptr);
};

class TAutoSaveDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TAutoSaveDlg(QWidget* parent = nullptr);
  void SetState(bool enabled, int intervalMs);
  bool Enabled() const;
  int IntervalMs() const;  // minutes x 60000
  QCheckBox* Check() const { return check_; }
  QSpinBox* Minutes() const { return minutes_; }

 private:
  QCheckBox* check_;
  QSpinBox* minutes_;
};

class TProjektInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TProjektInfoDlg(QWidget* parent = nullptr);
  void SetInfo(const ProjectInfo& info);
  ProjectInfo Info() const;

 private:
  QLineEdit* title_;
  QLineEdit* author_;
  QLineEdit* company_;
  QPlainTextEdit* comment_;
};

}  // namespace tf::app

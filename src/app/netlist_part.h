#pragma once
// The window's netlist import: the dialog, the job on the shown board with one undo step, and
// the report. The window only routes the menu command here and repaints when told.
#include <QObject>
#include <functional>

#include "design/netlist_job.h"
#include "files/settings_ini.h"
#include "model/projekt.h"

class QWidget;

namespace tf::app {

class NetlistPart : public QObject {
 public:
  // `changed` runs after the board was changed (repaint, states, show the new parts).
  NetlistPart(QWidget* window, TProjekt& project, IniFile& ini, std::function<void()> changed);
  // "Import netlist...".
  void Run();
  // The job without the dialog (what OK does); returns the report text shown.
  QString RunJob(const NetlistJob& job, bool* failed = nullptr);

 private:
  QWidget* window_;
  TProjekt& project_;
  IniFile& ini_;
  std::function<void()> changed_;
  NetlistJob last_;
  bool librariesLoaded_ = false;
};

}  // namespace tf::app

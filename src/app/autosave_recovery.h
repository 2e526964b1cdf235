#pragma once
// The window's side of the periodic backup: the backup session and the two offers to recover,
// when a file with a newer backup is opened and at start after a crash. The choices are the
// user's; what is read and where the backup goes are the core's (files/autosave.h).
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "files/autosave.h"

class QWidget;

namespace tf::app {

// Lives as a child of the main window for the whole run.
class AutoSaveRecovery : public QObject {
  Q_OBJECT

 public:
  AutoSaveRecovery(QWidget* window, const std::string& settingsFolder);
  static AutoSaveRecovery* Of(const QObject* window);

  AutoSaveSession& Session() { return session_; }

  // What to read when `file` is opened: its newer backup when the user wants it, else the file.
  QString ChooseOnOpen(const QString& file);
  // At start: the newest backup a crashed session left, when the user wants it recovered.
  std::optional<PendingBackup> ChooseAfterCrash();

 private:
  QWidget* window_;
  AutoSaveSession session_;
};

}  // namespace tf::app

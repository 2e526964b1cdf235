/*
 * Asks the user, with a yes/no message, whether to recover a backup, and reports every answer back
 * to the backup session, which picks what is offered.
 */
#include "app/autosave_recovery.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include "app/ui_text.h"
#include <QWidget>

namespace tf::app {

namespace {

// The time shown in the question is the backup file's last modification time, in the current
// locale's short format.
QString SavedAt(const std::string& backup) {
  return QLocale().toString(QFileInfo(QString::fromStdString(backup)).lastModified(), QLocale::ShortFormat);
}

bool Ask(QWidget* window, const QString& text) {
  return ShowMessage(window, QMessageBox::Question, "Traceforge", text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace

AutoSaveRecovery::AutoSaveRecovery(QWidget* window, const std::string& settingsFolder)
    : QObject(window), window_(window), session_(settingsFolder) {}

// Searches only the window's direct children, so the window must be the parent, as the constructor
// makes it; null when none was created.
AutoSaveRecovery* AutoSaveRecovery::Of(const QObject* window) {
  return window->findChild<AutoSaveRecovery*>(QString(), Qt::FindDirectChildrenOnly);
}

QString AutoSaveRecovery::ChooseOnOpen(const QString& file) {
  const std::optional<std::string> backup = session_.OfferOnOpen(file.toStdString());
  if (!backup) return file;
  const QString name = QFileInfo(file).fileName();
  const bool recover = Ask(window_, T("App.RecoverNewer", {name.toStdString(), SavedAt(*backup).toStdString()}));
  // The answer goes back with the session's id, the backup and the opened file, whether the user
  // said yes or no.
  session_.Answered({session_.Id(), *backup, file.toStdString()}, recover);
  return recover ? QString::fromStdString(*backup) : file;
}

std::optional<PendingBackup> AutoSaveRecovery::ChooseAfterCrash() {
  const std::vector<PendingBackup> left = session_.LeftBehind();
  if (left.empty()) return std::nullopt;
  // Each call offers only the first backup left behind; an empty file name stands for an untitled
  // project.
  const PendingBackup& e = left.front();
  const std::string name =
      e.file.empty() ? T("App.RecoverUntitled").toStdString() : QFileInfo(QString::fromStdString(e.file)).fileName().toStdString();
  const bool recover = Ask(window_, T("App.RecoverAfterCrash", {name, SavedAt(e.backup).toStdString()}));
  session_.Answered(e, recover);
  if (!recover) return std::nullopt;
  return e;
}

}  // namespace tf::app

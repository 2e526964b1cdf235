#pragma once
// The periodic backup of the open project: where it goes, whether a backup newer than a file is
// waiting to be recovered, and the list of backups with unsaved work that a session keeps in the
// settings folder. A session that ends normally takes its entries out again, so an entry of a
// session that no longer runs was left by a crash or a kill.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tf {

// The backup of `file`: beside it with the extension ".bak" when its folder takes new files,
// otherwise in `fallbackFolder` under the file's name and a digest of its full path (two files of
// one name never share a backup). An untitled project ("") goes to `fallbackFolder` as
// "untitled-<session>.bak". Empty for a file that is itself a ".bak".
std::string AutoSavePath(const std::string& file, const std::string& fallbackFolder, long session);

// The backup to offer when `file` is opened: one of its backups (beside it, or in
// `fallbackFolder`) that is newer than the file and holds other bytes.
std::optional<std::string> NewerBackup(const std::string& file, const std::string& fallbackFolder);

// After the user declined a backup (or discarded the changes in it): it stays, but is no longer
// newer than its file, so it is not offered again.
void SetBackAsOld(const std::string& backup, const std::string& file);

struct PendingBackup {
  long session = 0;
  std::string backup;
  std::string file;  // empty for an untitled project
  bool operator==(const PendingBackup&) const = default;
};

// The list file, one line per backup: session, backup path and file path, separated by tabs.
class PendingBackups {
 public:
  explicit PendingBackups(std::string listPath) : path_(std::move(listPath)) {}
  std::vector<PendingBackup> Read() const;
  // Enters (or renews) the entry of `backup`.
  void Note(const PendingBackup& entry);
  // Takes out the entries for which `drop` holds.
  void Forget(const std::function<bool(const PendingBackup&)>& drop);
  // Entries of sessions that no longer run, whose backup still exists, newest backup first.
  std::vector<PendingBackup> LeftBehind(const std::function<bool(long)>& sessionRuns) const;

 private:
  bool Write(const std::vector<PendingBackup>& entries) const;
  std::string path_;
};

// Whether the process `session` still runs (any process of that id).
bool SessionRuns(long session);
long CurrentSession();

// One editor session's side of it: the backups go to their place, the list in the settings folder
// follows what the session does with its project.
class AutoSaveSession {
 public:
  // Backups that cannot go beside their file, and the list, live in `settingsFolder`/autosave.
  explicit AutoSaveSession(const std::string& settingsFolder, long session = CurrentSession());

  // Where the timer writes the open project's backup; empty when there is nothing to protect
  // (no changes) or nowhere to write (a project opened from a backup).
  std::string Target(const std::string& currentFile, bool modified) const;
  // The backup was written: a crash from now on leaves it in the list.
  void Written(const std::string& backup, const std::string& currentFile);
  // The changes are in `file` now (a completed normal save): the entries go, and backups in the
  // settings folder, which only this session made, are removed.
  void Saved(const std::string& file);
  // The user threw the changes away: the entries go; a backup beside the file stays but is not
  // offered again, an untitled one is removed.
  void Discarded();
  // A normal end of the session.
  void End();

  std::optional<std::string> OfferOnOpen(const std::string& file) const { return NewerBackup(file, folder_); }
  // Backups of sessions that ended without taking their entries out (a crash, a kill).
  std::vector<PendingBackup> LeftBehind() const;
  // The user answered the offer of `entry`. Recovered, this session takes the entry over (a later
  // save or discard settles it); declined, it is kept on disk but not offered again.
  void Answered(const PendingBackup& entry, bool recovered);

  const std::string& Folder() const { return folder_; }
  long Id() const { return session_; }

 private:
  void Settle(bool saved);
  std::string folder_;
  long session_;
  mutable PendingBackups list_;
};

}  // namespace tf

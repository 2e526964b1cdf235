/*
 * Chooses where automatic backups of open work are written and finds a backup newer than a file
 * being opened. It also keeps a list file of backups tagged by session, so that backups left by a
 * session that no longer runs can be offered later. AutoSaveSession ties this together for one
 * session id, which is the process id on POSIX: Target gives the path and Written records it,
 * while Saved, Discarded and End settle the session's entries. PendingBackups rereads and rewrites
 * the whole list on every change, one tab-separated line of session, backup and file per entry.
 */
#include "files/autosave.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "files/file_io.h"
#include "util/output_file.h"

#if __has_include(<unistd.h>)
#include <signal.h>
#include <unistd.h>
#define TF_HAVE_POSIX_PROCESS 1
#endif

namespace tf {

namespace fs = std::filesystem;

namespace {

bool FolderTakesFiles(const fs::path& folder) {
#ifdef TF_HAVE_POSIX_PROCESS
  // On POSIX the folder must be writable by this process; elsewhere any existing directory counts.
  return ::access(folder.c_str(), W_OK) == 0;
#else
  std::error_code ec;
  return fs::is_directory(folder, ec);
#endif
}

std::string Digest(const std::string& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  // The 64-bit hash becomes a fixed part of 16 lowercase hexadecimal digits for the fallback name.
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::optional<fs::file_time_type> ModifiedTime(const fs::path& p) {
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return t;
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::vector<uint8_t> x, y;
  // A read failure on either file counts as different bytes.
  return ReadWholeFile(a, x) && ReadWholeFile(b, y) && x == y;
}

fs::path BesidePath(const fs::path& file) {
  fs::path p = file;
  return p.replace_extension(".bak");
}

fs::path FallbackPath(const fs::path& file, const fs::path& fallbackFolder) {
  std::error_code ec;
  const fs::path full = fs::absolute(file, ec);
  // The file's stem is joined with a hash of its normalised absolute path, so same-named files
  // from different folders get separate names in the one fallback folder; if absolute fails, the
  // path as given is hashed.
  return fallbackFolder /
         (BesidePath(file).stem().string() + "-" + Digest((ec ? file : full).lexically_normal().string()) + ".bak");
}

}  // namespace

std::string AutoSavePath(const std::string& file, const std::string& fallbackFolder, long session) {
  // Untitled work gets a name that carries the session id, so separate sessions do not write the
  // same untitled backup.
  if (file.empty()) return (fs::path(fallbackFolder) / ("untitled-" + std::to_string(session) + ".bak")).string();
  // A file that is itself a backup gets no backup, and the empty result means there is no target.
  if (LowerExtension(file) == ".bak") return {};
  const fs::path p(file);
  // A bare file name has an empty parent, so the current directory is tested instead.
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (FolderTakesFiles(folder)) return BesidePath(p).string();
  return FallbackPath(p, fallbackFolder).string();
}

std::optional<std::string> NewerBackup(const std::string& file, const std::string& fallbackFolder) {
  const std::optional<fs::file_time_type> own = ModifiedTime(file);
  // A file that cannot be found, or one that is itself a backup, has no newer backup.
  if (!own || LowerExtension(file) == ".bak") return std::nullopt;
  std::optional<std::string> best;
  fs::file_time_type bestTime{};
  for (const fs::path& candidate : {BesidePath(file), FallbackPath(file, fallbackFolder)}) {
    const std::optional<fs::file_time_type> t = ModifiedTime(candidate);
    // Only candidates strictly newer than the file and than any earlier candidate are kept, so the
    // later of the beside and fallback backups wins.
    if (!t || *t <= *own || (best && *t <= bestTime)) continue;
    // A newer backup whose bytes equal the file's is skipped, as it holds nothing to recover.
    if (SameBytes(candidate.string(), file)) continue;
    best = candidate.string();
    bestTime = *t;
  }
  return best;
}

void SetBackAsOld(const std::string& backup, const std::string& file) {
  // The backup takes the file's modification time, so NewerBackup's strictly-newer test no longer
  // picks it.
  if (const std::optional<fs::file_time_type> t = ModifiedTime(file)) {
    std::error_code ec;
    fs::last_write_time(backup, *t, ec);
  }
}

std::vector<PendingBackup> PendingBackups::Read() const {
  std::vector<uint8_t> bytes;
  std::vector<PendingBackup> out;
  if (!ReadWholeFile(path_, bytes)) return out;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
    // Lines with fewer than two tabs are skipped; the file part takes the rest of the line,
    // further tabs included.
    if (b == std::string::npos) continue;
    PendingBackup e;
    e.session = std::strtol(line.substr(0, a).c_str(), nullptr, 10);
    e.backup = line.substr(a + 1, b - a - 1);
    e.file = line.substr(b + 1);
    // Entries whose session is not positive, which includes text that fails to parse, or whose
    // backup path is empty, are dropped.
    if (e.session > 0 && !e.backup.empty()) out.push_back(std::move(e));
  }
  return out;
}

bool PendingBackups::Write(const std::vector<PendingBackup>& entries) const {
  std::string text;
  for (const PendingBackup& e : entries) text += std::to_string(e.session) + "\t" + e.backup + "\t" + e.file + "\n";
  return WriteFileAtomically(path_, text).ok;
}

void PendingBackups::Note(const PendingBackup& entry) {
  std::vector<PendingBackup> all = Read();
  // An entry for the same backup path is replaced, so each backup appears once with its latest
  // session and file.
  std::erase_if(all, [&](const PendingBackup& e) { return e.backup == entry.backup; });
  all.push_back(entry);
  Write(all);
}

void PendingBackups::Forget(const std::function<bool(const PendingBackup&)>& drop) {
  std::vector<PendingBackup> all = Read();
  const size_t before = all.size();
  std::erase_if(all, drop);
  // The list is rewritten only when something was actually dropped.
  if (all.size() != before) Write(all);
}

std::vector<PendingBackup> PendingBackups::LeftBehind(const std::function<bool(long)>& sessionRuns) const {
  std::vector<std::pair<fs::file_time_type, PendingBackup>> found;
  for (PendingBackup& e : Read()) {
    // Entries of running sessions are skipped, and backups with no readable modification time are
    // dropped. The rest are ordered newest first, with ties keeping their list order.
    if (sessionRuns(e.session)) continue;
    if (const std::optional<fs::file_time_type> t = ModifiedTime(e.backup)) found.push_back({*t, std::move(e)});
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<PendingBackup> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

AutoSaveSession::AutoSaveSession(const std::string& settingsFolder, long session)
    : folder_((fs::path(settingsFolder) / "autosave").string()),
      session_(session),
      list_((fs::path(settingsFolder) / "autosave" / "pending.lst").string()) {}

std::string AutoSaveSession::Target(const std::string& currentFile, bool modified) const {
  if (!modified) return {};
  std::error_code ec;
  // Errors from creating the folder are ignored; it is created before the path is chosen so that
  // untitled and fallback backups have somewhere to go.
  fs::create_directories(folder_, ec);
  return AutoSavePath(currentFile, folder_, session_);
}

void AutoSaveSession::Written(const std::string& backup, const std::string& currentFile) {
  list_.Note({session_, backup, currentFile});
}

// The session's entries leave the list. Backups in the settings folder are this program's own:
// once the work is saved, or thrown away untitled, they go; a backup of a file that is thrown
// away stays, set back so that it is not offered again.
void AutoSaveSession::Settle(bool saved) {
  std::error_code ec;
  for (const PendingBackup& e : list_.Read()) {
    if (e.session != session_) continue;
    // A backup counts as this program's own when it sits directly in the autosave folder.
    const bool own = fs::path(e.backup).parent_path() == fs::path(folder_);
    if (own && (saved || e.file.empty())) fs::remove(e.backup, ec);
    else if (!saved && !e.file.empty()) SetBackAsOld(e.backup, e.file);
  }
  list_.Forget([&](const PendingBackup& e) { return e.session == session_; });
}

void AutoSaveSession::Saved(const std::string& file) {
  Settle(true);
  std::error_code ec;
  // The untitled backup and this file's fallback backup are removed even when the list does not
  // name them.
  fs::remove(AutoSavePath("", folder_, session_), ec);
  fs::remove(FallbackPath(file, folder_), ec);
}

void AutoSaveSession::Discarded() {
  Settle(false);
  std::error_code ec;
  fs::remove(AutoSavePath("", folder_, session_), ec);
}

// Only the list entries go; the backup files themselves stay on disk.
void AutoSaveSession::End() { list_.Forget([&](const PendingBackup& e) { return e.session == session_; }); }

std::vector<PendingBackup> AutoSaveSession::LeftBehind() const {
  // The own session counts as running, so its own entries are never offered back to it.
  return list_.LeftBehind([this](long s) { return s == session_ || SessionRuns(s); });
}

void AutoSaveSession::Answered(const PendingBackup& entry, bool recovered) {
  list_.Forget([&](const PendingBackup& e) { return e == entry; });
  // A recovered backup is taken over by this session and settled with its work; a declined one is
  // set back to the file's time so it is not offered again.
  if (recovered) list_.Note({session_, entry.backup, entry.file});
  else if (!entry.file.empty()) SetBackAsOld(entry.backup, entry.file);
}

#ifdef TF_HAVE_POSIX_PROCESS
// Signal 0 only checks that the process exists; EPERM means it exists but belongs to someone else.
bool SessionRuns(long session) { return session > 0 && (::kill(pid_t(session), 0) == 0 || errno == EPERM); }
long CurrentSession() { return long(::getpid()); }
#else
// Without POSIX process calls, no other session counts as running and the session id is 1.
bool SessionRuns(long) { return false; }
long CurrentSession() { return 1; }
#endif

}  // namespace tf

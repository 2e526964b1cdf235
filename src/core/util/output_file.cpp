#include "util/output_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define TF_HAVE_POSIX_IO 1
#endif

namespace tf {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempInfix = ".tmp";
constexpr int kMaxLinkDepth = 40;

// The file a path finally names: symbolic links are followed, so saving replaces what the link
// points to instead of the link itself.
bool FollowLinks(fs::path& p) {
  std::error_code ec;
  for (int depth = 0; fs::is_symlink(fs::symlink_status(p, ec)); ++depth) {
    if (depth == kMaxLinkDepth) return false;
    fs::path target = fs::read_symlink(p, ec);
    if (ec) return false;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return true;
}

bool MayWrite(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  if (!fs::exists(st)) return true;  // a new file; whether the folder takes it shows when it is created
  if (fs::is_directory(st)) return false;
  // The permission bits count even for a user whom the system would let through: a file marked
  // read-only is one its owner protected.
  constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((st.permissions() & anyWrite) == fs::perms::none) return false;
#ifdef TF_HAVE_POSIX_IO
  if (::access(p.c_str(), W_OK) != 0) return false;
#endif
  return true;
}

std::string TempNameFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::string name = "." + target.filename().string() + std::string(kTempInfix) + std::to_string(stamp & 0xFFFFFF) +
                     "-" + std::to_string(counter++);
  return (target.parent_path() / name).string();
}

void RemoveStaleTemporaries(const fs::path& target) {
  std::error_code ec;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string name = target.filename().string();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsTemporaryOf(it->path().filename().string(), name)) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

bool Flush(std::FILE* f) {
  bool ok = std::fflush(f) == 0;
#ifdef TF_HAVE_POSIX_IO
  ok = ok && ::fsync(::fileno(f)) == 0;
#endif
  return ok;
}

// After the rename the folder entry itself must reach the disk, or a crash may bring back the old file.
void SyncFolder(const fs::path& target) {
#ifdef TF_HAVE_POSIX_IO
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  (void)target;
#endif
}

}  // namespace

void SyncFolderOf(const std::string& path) { SyncFolder(fs::path(path)); }

bool IsTemporaryOf(std::string_view name, std::string_view target) {
  if (name.size() <= target.size() + 1 + kTempInfix.size() || name[0] != '.') return false;
  name.remove_prefix(1);
  if (!name.starts_with(target)) return false;
  name.remove_prefix(target.size());
  if (!name.starts_with(kTempInfix)) return false;
  name.remove_prefix(kTempInfix.size());
  if (name.empty()) return false;
  for (char c : name)
    if (!(c >= '0' && c <= '9') && c != '-') return false;
  return true;
}

FileWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicOutputFile out(path);
  out.Write(bytes);
  return out.Commit();
}

#ifdef TF_HAVE_POSIX_IO
// Devices and pipes are written through; a temporary renamed over them would replace the node
// (as root) or fail in a folder like /dev. Returns false when the target is a plain file or
// does not exist yet.
bool AtomicOutputFile::OpenThrough() {
  int fd = -1;
  if (path_ == kStandardOutput) {
    std::fflush(stdout);
    fd = ::dup(STDOUT_FILENO);
  } else {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
      // Without waiting: a FIFO nobody reads fails here instead of blocking the program.
      fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
  }
  through_ = true;  // refused or opened, the target is not one to replace
  if (fd >= 0) file_ = ::fdopen(fd, "wb");
  if (fd >= 0 && !file_) ::close(fd);
  ok_ = file_ != nullptr;
  return true;
}
#else
bool AtomicOutputFile::OpenThrough() { return false; }
#endif

AtomicOutputFile::AtomicOutputFile(std::string path) : path_(std::move(path)) {
  if (path_.empty() || OpenThrough()) return;
  fs::path target(path_);
  if (path_.empty() || !FollowLinks(target) || target.filename().empty() || !MayWrite(target)) return;
  RemoveStaleTemporaries(target);
  target_ = target.string();
  for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
    temp_ = TempNameFor(target);
    file_ = std::fopen(temp_.c_str(), "wbx");  // never reuse an existing file
  }
  ok_ = file_ != nullptr;
}

AtomicOutputFile::~AtomicOutputFile() { Discard(); }

bool AtomicOutputFile::Write(std::string_view bytes) {
  if (!ok_) return false;
  ok_ = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  return ok_;
}

void AtomicOutputFile::Discard() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  ok_ = false;
  if (through_) return;  // what a device or pipe took cannot be taken back
  std::error_code ec;
  fs::remove(temp_, ec);
}

FileWriteResult AtomicOutputFile::Commit() {
  const FileWriteResult failed{false, {"FileNotWritable", {path_}}};
  if (!file_) return failed;
  if (through_) {
    bool ok = ok_ && std::fflush(file_) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok ? FileWriteResult{} : failed;
  }
  bool ok = ok_ && Flush(file_);
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  std::error_code ec;
  if (ok) {
    // The replacement keeps the permissions of the file it replaces.
    auto perms = fs::status(target_, ec).permissions();
    if (!ec && perms != fs::perms::unknown) fs::permissions(temp_, perms, ec);
    fs::rename(temp_, target_, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp_, ec);
    return failed;
  }
  SyncFolder(target_);
  return {};
}

}  // namespace tf

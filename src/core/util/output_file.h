#pragma once
// Every file the program writes (layouts, Gerber, drill and plot files, job files, settings) goes
// through here: the bytes go to a temporary file in the target's folder, are flushed to disk, and
// only then replace the target. A kill, a full disk or any write error leaves the previous file as
// it was; the temporaries of earlier, killed saves of the same target are removed.
#include <cstdio>
#include <string>
#include <string_view>

#include "util/messages.h"

namespace tf {

struct FileWriteResult {
  bool ok = true;
  Message error;  // "FileNotWritable" with the path the user named
};

// A target that is read-only (or a folder) is refused. A symbolic link is followed: the file it
// points to is replaced and the link stays.
// Targets that are not files are never replaced: a character device or a pipe (/dev/null,
// /dev/stdout, a terminal, a FIFO with a reader) is written through as it stands, and "-" names
// standard output. Block devices, sockets and FIFOs without a reader are refused; nothing waits.
FileWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// The name of standard output as an output path.
inline constexpr std::string_view kStandardOutput = "-";

// The same for outputs written piece by piece (pictures row by row), so that no second copy of a
// large file has to be held in memory. Nothing replaces the target before Commit(); a writer that
// is destroyed without committing removes its temporary file.
class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(std::string path);
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  bool Ok() const { return ok_; }
  // False once any write failed; later writes are then skipped.
  bool Write(std::string_view bytes);
  bool Write(const void* data, size_t size) { return Write(std::string_view(static_cast<const char*>(data), size)); }
  // Flushes, closes and renames the temporary file over the target.
  FileWriteResult Commit();
  // Drops what was written (a retry starts over with a new writer).
  void Discard();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;    // as the user named it
  std::string target_;  // after following links
  std::string temp_;
  std::FILE* file_ = nullptr;
  bool ok_ = false;
  bool through_ = false;  // written straight into a device or pipe: no temporary, no rename

  bool OpenThrough();
};

// Makes the entries of the folder holding `path` reach the disk (after renames into it).
void SyncFolderOf(const std::string& path);

// Whether `name` (without folder) is a temporary file of a save to the target named `target`.
bool IsTemporaryOf(std::string_view name, std::string_view target);

}  // namespace tf

/*
 * Reads and writes whole files. ReadWholeFile allocates once for the size the file has when it is
 * opened, then reads on to the real end. On POSIX, ReadRegularFile opens without blocking and uses
 * fstat on the open descriptor to check that the file is regular and within the limit. It then
 * reads no more than maxBytes plus one byte, so a file that grows past the limit is still caught.
 * Elsewhere it uses filesystem checks followed by ReadWholeFile. The name helpers split paths on
 * both kinds of slash.
 */
#include "files/file_io.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "util/output_file.h"

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define TF_HAVE_POSIX_IO 1
#endif

namespace tf {

namespace fs = std::filesystem;

// One allocation of the size the file has when opened: a large layout is read without the buffer
// being moved while it grows. A file that grows meanwhile is still read to its end.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // A folder is refused before fopen is tried.
  if (fs::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  uintmax_t known = fs::file_size(path, ec);
  // When the size cannot be found, reading starts from an empty buffer and the loop below reads
  // everything.
  size_t size = ec ? 0 : size_t(known);
  bytes.resize(size);
  size_t got = size == 0 ? 0 : std::fread(bytes.data(), 1, size, f);
  // This trims the buffer if the file shrank after its size was taken.
  bytes.resize(got);
  // Only a first read that filled the buffer can have more data behind it; a short read means end
  // of file or an error.
  if (got == size) {
    uint8_t buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  }
  // ferror tells a read error apart from end of file, so a file that grew is still read
  // successfully.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

#ifdef TF_HAVE_POSIX_IO
NamedFileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return NamedFileRead::kUnreadable;
  struct stat st {};
  NamedFileRead res = NamedFileRead::kOk;
  // fstat looks at the descriptor that is being read, not at whatever the name points to by now.
  if (::fstat(fd, &st) != 0) res = NamedFileRead::kUnreadable;
  else if (!S_ISREG(st.st_mode)) res = NamedFileRead::kNotRegular;
  else if (uint64_t(st.st_size) > maxBytes) res = NamedFileRead::kTooLarge;
  if (res == NamedFileRead::kOk) {
    // A file that grows while it is read stops at the limit all the same.
    bytes.assign(size_t(st.st_size), 0);
    size_t got = 0;
    for (;;) {
      if (got == bytes.size()) {
        // With maxBytes 100 and a 100-byte file, a full buffer grows to 101 bytes. If one more
        // byte arrives, got becomes 101, the loop stops and the result is kTooLarge.
        if (bytes.size() > maxBytes) break;
        bytes.resize(std::min(maxBytes + 1, bytes.size() + (size_t(1) << 16)));
      }
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0) {
        res = NamedFileRead::kUnreadable;
        break;
      }
      // A read of zero bytes is end of file. A short read that is not zero just loops again.
      if (n == 0) break;
      got += size_t(n);
    }
    bytes.resize(got);
    if (res == NamedFileRead::kOk && got > maxBytes) res = NamedFileRead::kTooLarge;
  }
  ::close(fd);
  // On any failure the buffer is cleared, so callers never see partial data.
  if (res != NamedFileRead::kOk) bytes.clear();
  return res;
}
#else
NamedFileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::error_code ec;
  // An error code means the path could not be checked. No error but not a regular file gives
  // kNotRegular.
  if (!fs::is_regular_file(path, ec)) return ec ? NamedFileRead::kUnreadable : NamedFileRead::kNotRegular;
  if (fs::file_size(path, ec) > maxBytes) return NamedFileRead::kTooLarge;
  if (!ReadWholeFile(path, bytes)) return NamedFileRead::kUnreadable;
  // The file can grow between the size check and the read.
  return bytes.size() > maxBytes ? NamedFileRead::kTooLarge : NamedFileRead::kOk;
}
#endif

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok;
}

std::string FileNameOf(const std::string& path) {
  // Both separators are accepted. A name without any separator is returned whole.
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LowerExtension(const std::string& path) {
  std::string name = FileNameOf(path);
  // Only the file name is searched, so a dot in a folder name is ignored. "a.tar.gz" gives ".gz",
  // and ".hidden" gives ".hidden".
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  // Only ASCII letters are lowered.
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

}  // namespace tf

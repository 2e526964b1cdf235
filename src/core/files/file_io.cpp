#include "files/file_io.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define TF_HAVE_FSYNC 1
#endif

namespace tf {

namespace fs = std::filesystem;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  uint8_t buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

static std::string TempNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  fs::path p(path);
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::string name = "." + p.filename().string() + ".tmp" + std::to_string(stamp & 0xFFFFFF) + "-" +
                     std::to_string(counter++);
  return (p.parent_path() / name).string();
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (path.empty() || fs::is_directory(path, ec)) return false;
  std::string temp;
  std::FILE* f = nullptr;
  for (int attempt = 0; attempt < 16 && !f; ++attempt) {
    temp = TempNameFor(path);
    f = std::fopen(temp.c_str(), "wbx");  // never reuse an existing file
  }
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
#ifdef TF_HAVE_FSYNC
  ok = ok && fsync(fileno(f)) == 0;
#endif
  ok = std::fclose(f) == 0 && ok;
  if (ok) {
    // Keep the permissions of the file being replaced.
    auto perms = fs::status(path, ec).permissions();
    if (!ec && perms != fs::perms::unknown) fs::permissions(temp, perms, ec);
    fs::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(temp, ec);
  return ok;
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LowerExtension(const std::string& path) {
  std::string name = FileNameOf(path);
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

}  // namespace tf

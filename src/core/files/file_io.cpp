#include "files/file_io.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "util/output_file.h"

namespace tf {

namespace fs = std::filesystem;

// One allocation of the size the file has when opened: a large layout is read without the buffer
// being moved while it grows. A file that grows meanwhile is still read to its end.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  uintmax_t known = fs::file_size(path, ec);
  size_t size = ec ? 0 : size_t(known);
  bytes.resize(size);
  size_t got = size == 0 ? 0 : std::fread(bytes.data(), 1, size, f);
  bytes.resize(got);
  if (got == size) {
    uint8_t buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  }
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).ok;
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

/*
 * Reads a design text file whole once its size is within the limit, and reports a missing path or
 * a directory as missing.
 */
#include "design/design_file.h"

#include <cstdio>
#include <filesystem>

namespace tf {

Message ReadDesignFile(const std::string& path, std::string& text) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || std::filesystem::is_directory(path)) return {"DesignFileMissing", {path}};
  if (size > kMaxDesignFileBytes) return {"DesignFileTooLarge", {path, std::to_string(kMaxDesignFileBytes >> 20)}};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {"DesignFileMissing", {path}};
  text.resize(size_t(size));
  size_t n = size ? std::fread(text.data(), 1, text.size(), f) : 0;
  std::fclose(f);
  // Shrinks the text to the bytes actually read if the file got shorter or the read fell short.
  text.resize(n);
  return {};
}

}  // namespace tf

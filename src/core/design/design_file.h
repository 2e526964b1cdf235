#pragma once
// Reading the text files of designs (netlists, footprints, mapping files) whole, with a size
// limit checked before anything is read, so a huge file is refused instead of filling memory.
#include <string>

#include "util/messages.h"

namespace tf {

inline constexpr size_t kMaxDesignFileBytes = 64u << 20;

// Empty message on success; "DesignFileMissing" or "DesignFileTooLarge" (file, limit in MB).
Message ReadDesignFile(const std::string& path, std::string& text);

}  // namespace tf

#pragma once
// Reading one Gerber file into an object list, and loading import files from disk.
#include <cstdint>
#include <string>
#include <string_view>

#include "import/import_types.h"
#include "model/objekt.h"

namespace tf {

// Files are read whole; anything larger is refused rather than loaded.
inline constexpr size_t kMaxImportFileBytes = size_t(1) << 30;

// Loads a whole file; false (status.error set) when it cannot be read.
bool LoadImportFile(const std::string& path, std::string& text, ImportStatus& status);

// Reads one Gerber file's text onto `layer`, appending to `target`; every object gets Clearance 0.
ImportStatus ReadGerberText(std::string_view text, const std::string& fileName, uint8_t layer, ObjectList& target);
ImportStatus ReadGerberFile(const std::string& path, uint8_t layer, ObjectList& target);

}  // namespace tf

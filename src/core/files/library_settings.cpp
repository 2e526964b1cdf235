/*
 * Loads and saves the footprint library folder list in its settings section, under keys starting
 * "Ordner"; saving numbers them from 1 and reports failure if any step fails.
 */
#include "files/library_settings.h"

namespace tf {

std::vector<std::string> LoadLibraryFolders(const IniFile& ini) {
  std::vector<std::string> out;
  for (const auto& [key, value] : ini.ReadSectionValues(kLibrarySection))
    if (key.rfind("Ordner", 0) == 0 && !value.empty()) out.push_back(value);
  return out;
}

bool SaveLibraryFolders(IniFile& ini, const std::vector<std::string>& folders) {
  // Erasing first drops entries beyond the new count.
  bool ok = ini.EraseSection(kLibrarySection);
  for (size_t i = 0; i < folders.size(); ++i)
    ok = ini.WriteString(kLibrarySection, "Ordner" + std::to_string(i + 1), folders[i]) && ok;
  return ok;
}

}  // namespace tf

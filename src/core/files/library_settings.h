#pragma once
// Section "Bibliotheken" of the settings file: the footprint library folders (KiCad .pretty
// folders or folders holding them) listed beside our own macros, keys "Ordner1", "Ordner2", ...
#include <string>
#include <vector>

#include "files/settings_ini.h"

namespace tf {

inline constexpr const char* kLibrarySection = "Bibliotheken";

std::vector<std::string> LoadLibraryFolders(const IniFile& ini);
bool SaveLibraryFolders(IniFile& ini, const std::vector<std::string>& folders);

}  // namespace tf

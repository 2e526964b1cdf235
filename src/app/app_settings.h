#pragma once
// The settings the main window holds for the whole run: the typed sections of the settings file
// and its value lists, read and written together at the moments the window needs them.
#include <cstdint>
#include <string>
#include <vector>

#include "files/settings.h"
#include "files/settings_companion.h"
#include "files/settings_ini.h"
#include "files/settings_lists.h"

namespace tf::app {

struct AppSettings {
  WindowSettings window;
  OptionSettings options;
  PanelSettings panels;  // read at the deferred start
  DefaultSizes sizes;
  FolderSettings folders;
  HistorySettings history;
  std::vector<int32_t> trackWidths, padSizes, smdSizes, gridSteps;  // as stored
};

// The UI language of this run, read before anything else: the options dialog's choice in the
// settings file, else the language file, else the system locale.
int StartLanguage(const ConfigLocation& location);

// Start: everything but the panel keys. Folders default to the program folder.
AppSettings ReadAppSettings(const IniFile& ini, const std::string& programFolder);
// Deferred start: the panel keys and the macro sub-folder.
void ReadDeferredSettings(const IniFile& ini, AppSettings& s);
// Close: everything but "History" (written whenever it changes). False on a write error; the
// remaining sections are still written.
bool WriteAppSettings(IniFile& ini, const AppSettings& s);

}  // namespace tf::app

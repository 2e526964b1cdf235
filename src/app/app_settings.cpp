/*
 * Reads and writes the main window's settings in one settings file, in two passes at start and one
 * at close. ReadAppSettings fills every typed section and the four value lists.
 * ReadDeferredSettings adds the panel keys later. WriteAppSettings writes the sections back.
 */
#include "app/app_settings.h"

#include <QLocale>

namespace tf::app {

AppSettings ReadAppSettings(const IniFile& ini, const std::string& programFolder) {
  AppSettings s;
  s.window.Load(ini);
  s.options.Load(ini);
  // The editor keeps work in backups until the user switches that off: a settings file that never
  // held the choice (a first start) turns autosave on.
  if (!ini.ValueExists("Optionen", "AutoSave")) s.options.AutoSave = true;
  s.sizes.Load(ini);
  s.folders.Load(ini, programFolder);
  s.history.Load(ini);
  s.trackWidths = ReadValueList(ini, kTrackWidthList);
  s.padSizes = ReadValueList(ini, kPadSizeList);
  s.smdSizes = ReadValueList(ini, kSmdSizeList);
  s.gridSteps = ReadValueList(ini, kGridList);
  return s;
}

void ReadDeferredSettings(const IniFile& ini, AppSettings& s) { s.panels.Load(ini); }

bool WriteAppSettings(IniFile& ini, const AppSettings& s) {
  bool ok = s.window.Save(ini);
  // Each Save runs before the `&& ok` test, so a failed section does not stop the later ones, and
  // the result is false if any of them failed.
  ok = s.options.Save(ini) && ok;
  ok = s.panels.Save(ini) && ok;
  ok = s.sizes.Save(ini) && ok;
  ok = s.folders.Save(ini) && ok;
  ok = WriteValueList(ini, kTrackWidthList, s.trackWidths) && ok;
  ok = WriteValueList(ini, kPadSizeList, s.padSizes) && ok;
  ok = WriteValueList(ini, kSmdSizeList, s.smdSizes) && ok;
  ok = WriteValueList(ini, kGridList, s.gridSteps) && ok;
  return ok;
}

int StartLanguage(const ConfigLocation& location) {
  OptionSettings chosen;
  chosen.Load(IniFile(location.SettingsFile()));
  // A negative Sprache means the settings file holds no choice, so the language file and then the
  // system locale decide.
  return ChooseLanguage(chosen.Sprache >= 0 ? std::optional<int>(chosen.Sprache) : std::nullopt,
                        ReadLanguageFile(location.LanguageFile()), QLocale::system().name().toStdString());
}

}  // namespace tf::app

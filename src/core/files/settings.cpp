/*
 * Reads and writes each settings struct as one section, or one group of keys, of the settings
 * file. Every Load takes a fresh IniDocument from the IniFile and reads each key with the struct's
 * own default as fallback, resetting a few out-of-range values. Every Save loads the current
 * document, overwrites only its own keys and stores the whole file, so keys of other structs and
 * unknown keys survive. The DRC, print and Excellon sections each have one key list, walked by a
 * Reader or a Writer visitor, so reading and writing use the same names.
 */
#include "files/settings.h"

#include <filesystem>

#include "files/settings_companion.h"
#include "util/rounding.h"

namespace tf {
namespace {

// Section names as they appear in the file; IniDocument matches them ignoring ASCII case.
constexpr const char* kWindow = "Window";
constexpr const char* kOptionen = "Optionen";
constexpr const char* kSettings = "Settings";
constexpr const char* kOrdner = "Ordner";
constexpr const char* kHistory = "History";
constexpr const char* kDrc = "DRC";
constexpr const char* kDrucken = "Drucken";
constexpr const char* kExcellon = "Excellon";

// A hotkey is a printable ASCII character other than space and '_', since '_' is the written form
// of no key.
bool IsHotkeyChar(char c) { return c > ' ' && c < 127 && c != '_'; }

// Adds '/' unless the folder already ends in '/' or '\\'; an empty folder stays empty rather than
// becoming '/'.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

// Copies at most kHotkeyCount characters and maps anything that is not a hotkey character to 0;
// positions past the end of s stay 0. Example: "ZL_S" gives Z, L, 0, S followed by ten zeros.
HotkeyTable ParseHotkeys(std::string_view s) {
  HotkeyTable keys{};
  for (size_t i = 0; i < keys.size() && i < s.size(); ++i) keys[i] = IsHotkeyChar(s[i]) ? s[i] : 0;
  return keys;
}

// Always yields exactly kHotkeyCount characters, so ParseHotkeys of the result gives back the same
// table.
std::string FormatHotkeys(const HotkeyTable& keys) {
  std::string s;
  for (char c : keys) s += IsHotkeyChar(c) ? c : '_';
  return s;
}

// Example: 22.5 degrees becomes 225, and 1.234 mm becomes 123 after rounding by RoundI.
int32_t AngleToTenths(double degrees) { return RoundI(degrees * 10); }
int32_t MmToHundredths(double mm) { return RoundI(mm * 100); }

// Resets every field first, so values from an earlier Load do not carry over. When WindowMax is
// true, which is also the default for a missing key, the position and size keys are not read and
// keep their defaults.
void WindowSettings::Load(const IniFile& ini) {
  const IniDocument d = ini.Load();
  *this = WindowSettings{};
  WindowMax = d.ReadBool(kWindow, "WindowMax", WindowMax);
  if (WindowMax) return;
  WindowX = d.ReadInteger(kWindow, "WindowX", WindowX);
  WindowY = d.ReadInteger(kWindow, "WindowY", WindowY);
  WindowW = d.ReadInteger(kWindow, "WindowW", WindowW);
  WindowH = d.ReadInteger(kWindow, "WindowH", WindowH);
}

// Writes all five keys whatever WindowMax is; Load decides which of them to use.
bool WindowSettings::Save(IniFile& ini) const {
  IniDocument d = ini.Load();
  d.WriteInteger(kWindow, "WindowX", WindowX);
  d.WriteInteger(kWindow, "WindowY", WindowY);
  d.WriteInteger(kWindow, "WindowW", WindowW);
  d.WriteInteger(kWindow, "WindowH", WindowH);
  d.WriteBool(kWindow, "WindowMax", WindowMax);
  return ini.Store(d);
}

// A missing key, or one whose value is not a valid integer, falls back to the default-constructed
// value; some keys are then range-checked and reset to that default.
void OptionSettings::Load(const IniFile& ini) {
  const IniDocument d = ini.Load();
  const OptionSettings def;
  auto b = [&](const char* key, bool v) { return d.ReadBool(kOptionen, key, v); };
  auto i = [&](const char* key, int32_t v) { return d.ReadInteger(kOptionen, key, v); };
  Kurzhilfe = b("Kurzhilfe", def.Kurzhilfe);
  AutoSave = b("AutoSave", def.AutoSave);
  AutoSaveTime = i("AutoSaveTime", def.AutoSaveTime);
  if (AutoSaveTime <= 0) AutoSaveTime = def.AutoSaveTime;  // a zero interval would never wait
  Farbschema = i("Farbschema", def.Farbschema);
  // Only the standard scheme 0 and the user schemes 1..3 are accepted.
  if (Farbschema < 0 || Farbschema > 3) Farbschema = def.Farbschema;
  PlatinenZoom = b("PlatinenZoom", def.PlatinenZoom);
  Undo = i("Undo", def.Undo);
  // A negative undo depth resets to the default; 0 is kept.
  if (Undo < 0) Undo = def.Undo;
  Imax_CU = i("Imax_CU", def.Imax_CU);
  Imax_DT = i("Imax_DT", def.Imax_DT);
  BohrungenWeiss = b("BohrungenWeiss", def.BohrungenWeiss);
  Fadenkreuz = b("Fadenkreuz", def.Fadenkreuz);
  AutoSpiegeln = b("AutoSpiegeln", def.AutoSpiegeln);
  VirtuelleKnoten = b("VirtuelleKnoten", def.VirtuelleKnoten);
  SchrifthoeheBegrenzen = b("SchrifthoeheBegrenzen", def.SchrifthoeheBegrenzen);
  StrgZumFangen = b("StrgZumFangen", def.StrgZumFangen);
  HPGLSonderFaktor = b("HPGLSonderFaktor", def.HPGLSonderFaktor);
  AutoMasseDunkel = b("AutoMasseDunkel", def.AutoMasseDunkel);
  CAM_Nullpunkt = b("CAM_Nullpunkt", def.CAM_Nullpunkt);
  AutoUpdate = b("AutoUpdate", def.AutoUpdate);
  // The default string is passed as the fallback, so a missing key gives the standard table.
  Hotkeys = ParseHotkeys(d.ReadString(kOptionen, "Hotkeys", kDefaultHotkeys));
  Transparent = b("Transparent", def.Transparent);
  RasterMarkierung = i("RasterMarkierung", def.RasterMarkierung);
  // Only the marker spacings 0, 2, 4, 5 and 10 are accepted; for example, 3 becomes 4.
  if (RasterMarkierung != 0 && RasterMarkierung != 2 && RasterMarkierung != 4 && RasterMarkierung != 5 &&
      RasterMarkierung != 10)
    RasterMarkierung = def.RasterMarkierung;
  RasterSichtbar = b("RasterSichtbar", def.RasterSichtbar);
  // Read as integer tenths and divided by 10, so 225 in the file gives 22.5; the default is passed
  // in tenths as well.
  RotWinkel = i("RotWinkel", AngleToTenths(def.RotWinkel)) / 10.0;
  UserRotWinkel = i("UserRotWinkel", AngleToTenths(def.UserRotWinkel)) / 10.0;
  MIL = b("MIL", def.MIL);
  Sprache = i("Sprache", def.Sprache);
  // -1 (none chosen) is kept; anything outside -1..2 resets to -1.
  if (Sprache < -1 || Sprache > 2) Sprache = def.Sprache;
}

// Starts from the file's current document, so other keys in Optionen stay; an existing key is
// replaced where it stands, and a new one goes at the end of the section.
bool OptionSettings::Save(IniFile& ini) const {
  IniDocument d = ini.Load();
  auto b = [&](const char* key, bool v) { d.WriteBool(kOptionen, key, v); };
  auto i = [&](const char* key, int32_t v) { d.WriteInteger(kOptionen, key, v); };
  b("AutoUpdate", AutoUpdate);
  b("Kurzhilfe", Kurzhilfe);
  b("AutoSave", AutoSave);
  i("AutoSaveTime", AutoSaveTime);
  i("RasterMarkierung", RasterMarkierung);
  b("RasterSichtbar", RasterSichtbar);
  i("Farbschema", Farbschema);
  b("PlatinenZoom", PlatinenZoom);
  i("Undo", Undo);
  b("MIL", MIL);
  i("RotWinkel", AngleToTenths(RotWinkel));
  i("UserRotWinkel", AngleToTenths(UserRotWinkel));
  i("Imax_CU", Imax_CU);
  i("Imax_DT", Imax_DT);
  b("BohrungenWeiss", BohrungenWeiss);
  b("Fadenkreuz", Fadenkreuz);
  b("AutoSpiegeln", AutoSpiegeln);
  b("VirtuelleKnoten", VirtuelleKnoten);
  b("SchrifthoeheBegrenzen", SchrifthoeheBegrenzen);
  b("StrgZumFangen", StrgZumFangen);
  b("HPGLSonderFaktor", HPGLSonderFaktor);
  b("AutoMasseDunkel", AutoMasseDunkel);
  b("CAM_Nullpunkt", CAM_Nullpunkt);
  b("Transparent", Transparent);
  d.Set(kOptionen, "Hotkeys", FormatHotkeys(Hotkeys));
  // With no language chosen (-1) the key is not written, so a value already in the file stays as
  // it is.
  if (Sprache >= 0) i("Sprache", Sprache);
  return ini.Store(d);
}

// No reset and no range checks: missing keys take the struct defaults, and MakroOrdner, read from
// section Ordner, defaults to empty.
void PanelSettings::Load(const IniFile& ini) {
  const IniDocument d = ini.Load();
  const PanelSettings def;
  MakroBreite = d.ReadInteger(kOptionen, "MakroBreite", def.MakroBreite);
  MakroHoehe = d.ReadInteger(kOptionen, "MakroHoehe", def.MakroHoehe);
  Makro = d.ReadBool(kOptionen, "Makro", def.Makro);
  DRC = d.ReadBool(kOptionen, "DRC", def.DRC);
  Eigenschaften = d.ReadBool(kOptionen, "Eigenschaften", def.Eigenschaften);
  MakroOrdner = d.ReadString(kOrdner, "MakroOrdner", "");
}

bool PanelSettings::Save(IniFile& ini) const {
  IniDocument d = ini.Load();
  d.WriteBool(kOptionen, "Makro", Makro);
  d.WriteInteger(kOptionen, "MakroBreite", MakroBreite);
  d.WriteInteger(kOptionen, "MakroHoehe", MakroHoehe);
  d.WriteBool(kOptionen, "DRC", DRC);
  d.WriteBool(kOptionen, "Eigenschaften", Eigenschaften);
  d.Set(kOrdner, "MakroOrdner", MakroOrdner);
  return ini.Store(d);
}

// Each call reads or rewrites the whole file through IniFile; the DPI defaults to 300 and is not
// range-checked.
int32_t LoadExportBitmapDpi(const IniFile& ini) { return ini.ReadInteger(kOptionen, "ExportBitmapDPI", 300); }
bool SaveExportBitmapDpi(IniFile& ini, int32_t dpi) { return ini.WriteInteger(kOptionen, "ExportBitmapDPI", dpi); }

// Sizes are not range-checked; a missing or non-numeric key keeps its default.
void DefaultSizes::Load(const IniFile& ini) {
  const IniDocument d = ini.Load();
  const DefaultSizes def;
  Track = d.ReadInteger(kSettings, "Track", def.Track);
  Circle1 = d.ReadInteger(kSettings, "Circle1", def.Circle1);
  Circle2 = d.ReadInteger(kSettings, "Circle2", def.Circle2);
  SMDX = d.ReadInteger(kSettings, "SMDX", def.SMDX);
  SMDY = d.ReadInteger(kSettings, "SMDY", def.SMDY);
}

bool DefaultSizes::Save(IniFile& ini) const {
  IniDocument d = ini.Load();
  d.WriteInteger(kSettings, "Track", Track);
  d.WriteInteger(kSettings, "Circle1", Circle1);
  d.WriteInteger(kSettings, "Circle2", Circle2);
  d.WriteInteger(kSettings, "SMDX", SMDX);
  d.WriteInteger(kSettings, "SMDY", SMDY);
  return ini.Store(d);
}

// Every folder defaults to the program folder with a separator. The macro folder moves under the
// shared data folder when IsInstalledProgramFolder finds one; for example, /usr/bin/ gives
// /usr/bin/../share/traceforge/Makros/.
FolderSettings FolderSettings::Defaults(const std::string& programFolder) {
  const std::string p = WithSeparator(programFolder);
  // An installed program finds its library under the prefix.
  const std::string macros = IsInstalledProgramFolder(p) ? p + "../share/traceforge/Makros/" : p + "Makros/";
  return {p, p, p, p, p, macros};
}

// Only the macro folder is checked on disk; the other folders are taken as stored.
void FolderSettings::Load(const IniFile& ini, const std::string& programFolder) {
  const IniDocument d = ini.Load();
  const FolderSettings def = Defaults(programFolder);
  Layout = d.ReadString(kOrdner, "Layout", def.Layout);
  Gerber = d.ReadString(kOrdner, "Gerber", def.Gerber);
  Bitmap = d.ReadString(kOrdner, "Bitmap", def.Bitmap);
  Vorlage = d.ReadString(kOrdner, "Vorlage", def.Vorlage);
  PLT = d.ReadString(kOrdner, "PLT", def.PLT);
  Makro = d.ReadString(kOrdner, "Makro", def.Makro);
  // The error_code overload keeps a missing or unreadable path from throwing. An empty or failing
  // path counts as not a directory and falls back to the default.
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(Makro), ec)) Makro = def.Makro;
}

// Folders are written with Set, which quotes values that have leading or trailing blanks, so they
// read back unchanged.
bool FolderSettings::Save(IniFile& ini) const {
  IniDocument d = ini.Load();
  d.Set(kOrdner, "Layout", Layout);
  d.Set(kOrdner, "Gerber", Gerber);
  d.Set(kOrdner, "Bitmap", Bitmap);
  d.Set(kOrdner, "Vorlage", Vorlage);
  d.Set(kOrdner, "PLT", PLT);
  d.Set(kOrdner, "Makro", Makro);
  return ini.Store(d);
}

// Keys D1..D4 map to files[0..3]; a missing key gives an empty entry.
void HistorySettings::Load(const IniFile& ini) {
  const IniDocument d = ini.Load();
  for (int i = 0; i < kHistoryCount; ++i) files[size_t(i)] = d.ReadString(kHistory, "D" + std::to_string(i + 1), "");
}

// Empty entries are written as empty values rather than removed, so every key D1..D4 is present
// after a save.
bool HistorySettings::Save(IniFile& ini) const {
  IniDocument d = ini.Load();
  for (int i = 0; i < kHistoryCount; ++i) d.Set(kHistory, "D" + std::to_string(i + 1), files[size_t(i)]);
  return ini.Store(d);
}

namespace {

// The one list of DRC key names and fields. Reader and Writer both walk it, so a key added here is
// read and written under the same name and in the same order.
template <class F>
void ForEachDrcKey(F&& f, DrcSettings& s) {
  f("Kupfer", s.Kupfer);
  f("Bohrungen", s.Bohrungen);
  f("BohrMin", s.BohrMin);
  f("BohrMax", s.BohrMax);
  f("TrackMin", s.TrackMin);
  f("RingMin", s.RingMin);
  f("BestMin", s.BestMin);
  f("SilkOnPad", s.SilkOnPad);
  f("HoleOnSMD", s.HoleOnSMD);
  f("PadOhneLS", s.PadOhneLS);
  f("LSFremd", s.LSFremd);
  f("WKupfer", s.WKupfer);
  f("WBohrungen", s.WBohrungen);
  f("WBohrMin", s.WBohrMin);
  f("WBohrMax", s.WBohrMax);
  f("WTrackMin", s.WTrackMin);
  f("WRingMin", s.WRingMin);
  f("WBestMin", s.WBestMin);
}

// The key list for section Drucken, used by both Load and Save in the same way as the DRC list.
template <class F>
void ForEachPrintKey(F&& f, PrintSettings& s) {
  f("K1", s.K1);
  f("K2", s.K2);
  f("B1", s.B1);
  f("B2", s.B2);
  f("I1", s.I1);
  f("I2", s.I2);
  f("U", s.U);
  f("LS1", s.LS1);
  f("LS2", s.LS2);
  f("BP1", s.BP1);
  f("LS_LA", s.LS_LA);
  f("LS_SMD", s.LS_SMD);
  f("LS_Sonstige", s.LS_Sonstige);
  f("BP_Height", s.BP_Height);
  f("Gitter", s.Gitter);
  f("Infozeile", s.Infozeile);
}

// The key list for section Excellon.
template <class F>
void ForEachExcellonKey(F&& f, ExcellonSettings& s) {
  f("M71", s.M71);
  f("G90", s.G90);
  f("Kommentare", s.Kommentare);
}

// Reads each key with the field's current value as fallback. LoadSection resets the struct first,
// so that fallback is the struct's default.
struct Reader {
  const IniDocument& d;
  const char* section;
  void operator()(const char* key, bool& v) const { v = d.ReadBool(section, key, v); }
  void operator()(const char* key, int32_t& v) const { v = d.ReadInteger(section, key, v); }
};

// Takes fields by non-const reference only to match Reader, so the same ForEach functions can
// drive both visitors; it never changes a field.
struct Writer {
  IniDocument& d;
  const char* section;
  void operator()(const char* key, bool& v) const { d.WriteBool(section, key, v); }
  void operator()(const char* key, int32_t& v) const { d.WriteInteger(section, key, v); }
};

template <class S, class ForEach>
void LoadSection(S& s, const IniFile& ini, const char* section, ForEach forEach) {
  const IniDocument d = ini.Load();
  // Reset first, so keys missing from the file yield the defaults and not values from a previous
  // Load.
  s = S{};
  forEach(Reader{d, section}, s);
}

template <class S, class ForEach>
bool SaveSection(const S& s, IniFile& ini, const char* section, ForEach forEach) {
  IniDocument d = ini.Load();
  // The ForEach functions take S&, so the const struct is copied to give the Writer something it
  // can bind to.
  S copy = s;
  forEach(Writer{d, section}, copy);
  return ini.Store(d);
}

}  // namespace

// Each Load/Save pair passes its key list through a generic lambda, so one LoadSection and one
// SaveSection serve all three sections.
void DrcSettings::Load(const IniFile& ini) {
  LoadSection(*this, ini, kDrc, [](auto&& f, DrcSettings& s) { ForEachDrcKey(f, s); });
}
bool DrcSettings::Save(IniFile& ini) const {
  return SaveSection(*this, ini, kDrc, [](auto&& f, DrcSettings& s) { ForEachDrcKey(f, s); });
}
void PrintSettings::Load(const IniFile& ini) {
  LoadSection(*this, ini, kDrucken, [](auto&& f, PrintSettings& s) { ForEachPrintKey(f, s); });
}
bool PrintSettings::Save(IniFile& ini) const {
  return SaveSection(*this, ini, kDrucken, [](auto&& f, PrintSettings& s) { ForEachPrintKey(f, s); });
}
void ExcellonSettings::Load(const IniFile& ini) {
  LoadSection(*this, ini, kExcellon, [](auto&& f, ExcellonSettings& s) { ForEachExcellonKey(f, s); });
}
bool ExcellonSettings::Save(IniFile& ini) const {
  return SaveSection(*this, ini, kExcellon, [](auto&& f, ExcellonSettings& s) { ForEachExcellonKey(f, s); });
}

}  // namespace tf

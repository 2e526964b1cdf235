#pragma once
// The typed contents of the settings file, one struct per section (or per moment of reading), each
// with its defaults, Load from and Save to an IniFile. The callers decide when (see each struct).
#include <array>
#include <cstdint>
#include <string>

#include "files/settings_ini.h"

namespace tf {

inline constexpr const char* kSettingsFileName = "TFORGE50.INI";
inline constexpr int kHotkeyCount = 14;
inline constexpr const char* kDefaultHotkeys = "ZLPSRFNTCAXMVO";
using HotkeyTable = std::array<char, kHotkeyCount>;  // 0 = no key

// The first 14 characters; "_" and characters beyond the end are no key.
HotkeyTable ParseHotkeys(std::string_view s);
std::string FormatHotkeys(const HotkeyTable& keys);  // no key is written as "_"

// Section "Window": read at window creation, written at close.
struct WindowSettings {
  bool WindowMax = true;
  int32_t WindowX = 10;  // X..H are read only when the window is not maximized
  int32_t WindowY = 10;
  int32_t WindowW = 600;
  int32_t WindowH = 400;
  void Load(const IniFile& ini);
  bool Save(IniFile& ini) const;
  bool operator==(const WindowSettings&) const = default;
};

// Section "Optionen", the keys read at window creation and written at close.
struct OptionSettings {
  bool Kurzhilfe = true;
  bool AutoSave = false;
  int32_t AutoSaveTime = 300000;  // ms
  int32_t Farbschema = 0;         // 0 standard, 1..3 user
  bool PlatinenZoom = true;
  int32_t Undo = 50;  // N: the undo list holds N + 1 steps; the options dialog shows N + 1
  int32_t Imax_CU = 35;
  int32_t Imax_DT = 20;
  bool BohrungenWeiss = false;
  bool Fadenkreuz = true;
  bool AutoSpiegeln = true;
  bool VirtuelleKnoten = true;
  bool SchrifthoeheBegrenzen = false;
  bool StrgZumFangen = true;
  bool HPGLSonderFaktor = false;
  bool AutoMasseDunkel = true;
  bool CAM_Nullpunkt = false;
  bool AutoUpdate = false;
  HotkeyTable Hotkeys = ParseHotkeys(kDefaultHotkeys);
  bool Transparent = false;
  int32_t RasterMarkierung = 4;  // 0, 2, 4, 5 or 10
  bool RasterSichtbar = true;
  double RotWinkel = 45.0;      // degrees; stored in tenths
  double UserRotWinkel = 22.5;  // degrees; stored in tenths
  bool MIL = false;
  // The UI language chosen in the options dialog (0 zh, 1 en, 2 fr) for the next start; -1 when
  // none was chosen (the language file or the system locale decides).
  int32_t Sprache = -1;
  void Load(const IniFile& ini);
  bool Save(IniFile& ini) const;
  bool operator==(const OptionSettings&) const = default;
};

// The panel keys of "Optionen" and "Ordner"/"MakroOrdner": read at the deferred start, written at
// close.
struct PanelSettings {
  int32_t MakroBreite = 176;
  int32_t MakroHoehe = 164;
  bool Makro = false;
  bool DRC = false;
  bool Eigenschaften = false;
  std::string MakroOrdner;
  void Load(const IniFile& ini);
  bool Save(IniFile& ini) const;
  bool operator==(const PanelSettings&) const = default;
};

// "Optionen"/"ExportBitmapDPI": read when the image export opens, written when it ends.
int32_t LoadExportBitmapDpi(const IniFile& ini);
bool SaveExportBitmapDpi(IniFile& ini, int32_t dpi);

// Section "Settings": default object sizes in board units (hundredths of a millimetre).
struct DefaultSizes {
  int32_t Track = 80;
  int32_t Circle1 = 180;
  int32_t Circle2 = 60;
  int32_t SMDX = 90;
  int32_t SMDY = 180;
  void Load(const IniFile& ini);
  bool Save(IniFile& ini) const;
  bool operator==(const DefaultSizes&) const = default;
};

// Section "Ordner" (but MakroOrdner, see PanelSettings). An empty folder means: the folder last used
// in the file dialog. Folders are stored with a trailing separator.
struct FolderSettings {
  std::string Layout, Gerber, Bitmap, Vorlage, PLT, Makro;
  static FolderSettings Defaults(const std::string& programFolder);
  // A stored macro folder that does not exist falls back to the program folder + "Makros".
  void Load(const IniFile& ini, const std::string& programFolder);
  bool Save(IniFile& ini) const;
  bool operator==(const FolderSettings&) const = default;
};

// Section "History": the recent files D1..D4, newest first; written whenever the list changes.
inline constexpr int kHistoryCount = 4;
struct HistorySettings {
  std::array<std::string, kHistoryCount> files;
  void Load(const IniFile& ini);
  bool Save(IniFile& ini) const;
  bool operator==(const HistorySettings&) const = default;
};

// Section "DRC": read when the check panel is created, written at close. Distances in board units.
struct DrcSettings {
  bool Kupfer = true, Bohrungen = true, BohrMin = true, BohrMax = true, TrackMin = true, RingMin = true,
       BestMin = true, SilkOnPad = true, HoleOnSMD = true, PadOhneLS = true, LSFremd = true;
  int32_t WKupfer = 15, WBohrungen = 50, WBohrMin = 30, WBohrMax = 800, WTrackMin = 20, WRingMin = 20, WBestMin = 15;
  void Load(const IniFile& ini);
  bool Save(IniFile& ini) const;
  bool operator==(const DrcSettings&) const = default;
};

// Section "Drucken": read when the print dialog is created, written when it closes. Colours are
// 0x00BBGGRR.
struct PrintSettings {
  int32_t K1 = 0, K2 = 0;
  int32_t B1 = 255, B2 = 255;
  int32_t I1 = 0x808000;
  int32_t I2 = 0x800080;
  int32_t U = 0x00FF00;
  int32_t LS1 = 0, LS2 = 0;
  int32_t BP1 = 0;
  int32_t LS_LA = 30;
  int32_t LS_SMD = 10;
  int32_t LS_Sonstige = 1;
  int32_t BP_Height = 100;
  bool Gitter = true;
  bool Infozeile = true;
  void Load(const IniFile& ini);
  bool Save(IniFile& ini) const;
  bool operator==(const PrintSettings&) const = default;
};

// Section "Excellon": read when the drill-export dialog is created, written on its OK.
struct ExcellonSettings {
  bool M71 = false, G90 = false, Kommentare = false;
  void Load(const IniFile& ini);
  bool Save(IniFile& ini) const;
  bool operator==(const ExcellonSettings&) const = default;
};

// Angles and sizes as the file holds them.
int32_t AngleToTenths(double degrees);  // round(degrees * 10)
int32_t MmToHundredths(double mm);      // round(mm * 100)

}  // namespace tf

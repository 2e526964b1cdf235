#pragma once
// Where the settings live, and the small files beside the settings file: the language file (read
// only), the three user colour-scheme files and the colour dialog's custom colours.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

inline constexpr const char* kLanguageFileName = "SPRACHE.INI";
inline constexpr const char* kCustomColoursFileName = "COLORS.DAT";
inline constexpr int kUserSchemeCount = 3;
inline constexpr int kSchemeColours = 12;
inline constexpr int kCustomColourCount = 16;

// The program folder when it is writable (a portable install, the build folder); otherwise
// $XDG_CONFIG_HOME/traceforge/, or ~/.config/traceforge/ without it.
struct ConfigLocation {
  std::string programFolder;  // with a trailing separator
  std::string folder;         // where the settings, colour and language files are, trailing separator

  std::string SettingsFile() const;          // TFORGE50.INI
  std::string UserSchemeFile(int n) const;   // C_USER<n>.DAT, n = 1..3
  std::string CustomColoursFile() const;     // COLORS.DAT
  // The language file of the settings folder when there is one, else the one installed with the
  // program.
  std::string LanguageFile() const;
  // Creates the settings folder when it is missing (the config folder case); false on failure.
  bool EnsureFolder() const;
};

ConfigLocation ResolveConfigLocation(const std::string& programFolder, bool programFolderWritable,
                                     const char* xdgConfigHome, const char* home);
// Whether the program runs from an installation (<prefix>/bin beside <prefix>/share/traceforge).
bool IsInstalledProgramFolder(const std::string& programFolder);
// The same from the running system: the folder's write permission and the environment; an
// installed program counts as not writable.
ConfigLocation ResolveConfigLocation(const std::string& programFolder);

// "SPRACHE.INI": section "Sprache", key "Sprache", default 0; the low byte is the language index.
// None when the file does not exist. An index other than 0, 1 or 2 reads as 0.
std::optional<int> ReadLanguageFile(const std::string& path);

// The language of a locale name ("zh_CN", "fr_CA.UTF-8", "de_DE"): 0 Chinese, 2 French, else 1
// English.
int LanguageOfLocale(std::string_view locale);
// The UI language of a run: the one chosen in the options dialog, else the language file's, else
// the system locale's.
int ChooseLanguage(std::optional<int> chosen, std::optional<int> languageFile, std::string_view systemLocale);

// "C_USER<n>.DAT": twelve 32-bit little-endian colours in scheme order. None when the file is
// missing or shorter than 48 bytes.
using SchemeColours = std::array<int32_t, kSchemeColours>;
std::optional<SchemeColours> ReadUserSchemeFile(const std::string& path);
bool WriteUserSchemeFile(const std::string& path, const SchemeColours& colours);
// After reading: negative colours become black, except those of I1, I2 and O (entries 6, 7, 8).
void SanitizeUserScheme(SchemeColours& colours);

// "COLORS.DAT": the custom colours of the colour dialog as lines "ColorA=BBGGRR" .. "ColorP=..."
// (hexadecimal 0x00BBGGRR); an unset entry is "FFFFFFFF" as the platform writes it.
using CustomColours = std::array<std::optional<uint32_t>, kCustomColourCount>;
CustomColours ReadCustomColours(const std::string& path);
bool WriteCustomColours(const std::string& path, const CustomColours& colours);

}  // namespace tf

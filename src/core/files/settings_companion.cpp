/*
 * Decides where the settings folder is, and reads and writes the small files kept there.
 * ResolveConfigLocation picks the folder from write permission, the installed layout and the
 * environment; ConfigLocation then builds each file path from that folder. The UI language is
 * taken from the options choice, then ReadLanguageFile, then LanguageOfLocale, in that order,
 * inside ChooseLanguage. The scheme and custom colour functions convert between the model arrays
 * and their file formats.
 */
#include "files/settings_companion.h"

#include <cctype>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "files/file_io.h"
#include "files/settings.h"
#include "files/settings_ini.h"
#include "util/byte_io.h"

namespace tf {

// Unlike the helper in settings.cpp, this one turns an empty folder into "./" and counts only '/'
// as a separator.
static std::string WithSeparator(std::string folder) {
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string ConfigLocation::SettingsFile() const { return folder + kSettingsFileName; }
std::string ConfigLocation::UserSchemeFile(int n) const { return folder + "C_USER" + std::to_string(n) + ".DAT"; }
std::string ConfigLocation::CustomColoursFile() const { return folder + kCustomColoursFileName; }

// Prefers a language file in the settings folder. When that folder is the program folder, or holds
// no such file, the program folder's path is returned even if no file exists there.
std::string ConfigLocation::LanguageFile() const {
  std::string own = folder + kLanguageFileName;
  std::error_code ec;
  if (folder != programFolder && std::filesystem::exists(own, ec)) return own;
  return programFolder + kLanguageFileName;
}

// Also returns true when the folder already existed; errors go to ec instead of throwing, and only
// the final is_directory check decides the result.
bool ConfigLocation::EnsureFolder() const {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

// Takes the permission and the environment as arguments, so the choice can be made without
// touching the system. Example: not writable with XDG_CONFIG_HOME "/x" gives "/x/traceforge/";
// with that unset and HOME "/home/u" it gives "/home/u/.config/traceforge/".
ConfigLocation ResolveConfigLocation(const std::string& programFolder, bool programFolderWritable,
                                     const char* xdgConfigHome, const char* home) {
  ConfigLocation loc;
  loc.programFolder = WithSeparator(programFolder);
  if (programFolderWritable) {
    loc.folder = loc.programFolder;
  } else if (xdgConfigHome && *xdgConfigHome == '/') {  // a relative value is to be ignored
    loc.folder = WithSeparator(xdgConfigHome) + "traceforge/";
  } else if (home && *home) {
    loc.folder = WithSeparator(home) + ".config/traceforge/";
  } else {
    loc.folder = loc.programFolder;  // nowhere better: reads still work, writes fail quietly
  }
  return loc;
}

// True when <folder>/../share/traceforge is a directory; any filesystem error counts as false.
bool IsInstalledProgramFolder(const std::string& programFolder) {
  std::error_code ec;
  return std::filesystem::is_directory(WithSeparator(programFolder) + "../share/traceforge", ec);
}

ConfigLocation ResolveConfigLocation(const std::string& programFolder) {
  const std::string dir = WithSeparator(programFolder);
  // An installed program keeps its settings with the user even where it could write beside itself.
  const bool writable = !IsInstalledProgramFolder(dir) && ::access(dir.c_str(), W_OK) == 0;
  return ResolveConfigLocation(dir, writable, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

// Only the low byte counts: 257 reads as 1, while -1 becomes 255 and therefore 0.
std::optional<int> ReadLanguageFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const int lang = IniFile(path).ReadInteger("Sprache", "Sprache", 0) & 0xFF;
  return lang <= 2 ? lang : 0;
}

// Matches the first two letters ignoring case, provided no third letter follows: "ZH_tw" gives 0,
// while "fra" and "C" both give 1.
int LanguageOfLocale(std::string_view locale) {
  auto starts = [&](std::string_view code) {
    return locale.size() >= 2 && std::tolower(static_cast<unsigned char>(locale[0])) == code[0] &&
           std::tolower(static_cast<unsigned char>(locale[1])) == code[1] &&
           (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2])));
  };
  if (starts("zh")) return 0;
  if (starts("fr")) return 2;
  return 1;
}

// A chosen value outside 0..2, such as -1, defers to the language file, whose value is used as
// given; ReadLanguageFile only ever yields 0..2.
int ChooseLanguage(std::optional<int> chosen, std::optional<int> languageFile, std::string_view systemLocale) {
  if (chosen && *chosen >= 0 && *chosen <= 2) return *chosen;
  if (languageFile) return *languageFile;
  return LanguageOfLocale(systemLocale);
}

std::optional<SchemeColours> ReadUserSchemeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  // Any bytes past the first 48 are ignored.
  if (!ReadWholeFile(path, bytes) || bytes.size() < 4 * kSchemeColours) return std::nullopt;
  SchemeColours c{};
  for (int i = 0; i < kSchemeColours; ++i) c[size_t(i)] = GetI32(bytes.data() + 4 * i);
  return c;
}

bool WriteUserSchemeFile(const std::string& path, const SchemeColours& colours) {
  std::vector<uint8_t> bytes(4 * kSchemeColours);
  for (int i = 0; i < kSchemeColours; ++i) PutI32(bytes.data() + 4 * i, colours[size_t(i)]);
  return WriteFileReplacing(path, bytes);
}

void SanitizeUserScheme(SchemeColours& colours) {
  for (int i = 0; i < kSchemeColours; ++i)
    if (i < 6 || i > 8) colours[size_t(i)] = std::max(colours[size_t(i)], 0);
}

// Index 0 gives ColorA and index 15 gives ColorP.
static std::string CustomColourKey(int i) { return std::string("Color") + char('A' + i); }

CustomColours ReadCustomColours(const std::string& path) {
  CustomColours out{};
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return out;
  // The lines have no section of their own: read them as one under a made-up header.
  const IniDocument d = IniDocument::Parse("[c]\n" + std::string(bytes.begin(), bytes.end()));
  for (int i = 0; i < kCustomColourCount; ++i) {
    auto v = d.Value("c", CustomColourKey(i));
    // Empty values and values longer than eight characters are skipped; the '$' prefix makes
    // ParseIniInteger read hexadecimal. "FFFFFFFF" parses as -1, which as uint32 exceeds 0xFFFFFF,
    // so that entry stays unset, while "1A2B3C" gives 0x1A2B3C.
    if (!v || v->empty() || v->size() > 8) continue;
    auto n = ParseIniInteger("$" + *v);
    if (n && uint32_t(*n) <= 0xFFFFFF) out[size_t(i)] = uint32_t(*n);
  }
  return out;
}

// Writes all 16 keys, each set entry as six upper-case hex digits of its low 24 bits, and replaces
// the file as a whole.
bool WriteCustomColours(const std::string& path, const CustomColours& colours) {
  std::string text;
  for (int i = 0; i < kCustomColourCount; ++i) {
    std::string value = "FFFFFFFF";
    if (const auto& c = colours[size_t(i)]) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%06X", unsigned(*c & 0xFFFFFF));
      value = buf;
    }
    text += CustomColourKey(i) + "=" + value + "\n";
  }
  return WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace tf

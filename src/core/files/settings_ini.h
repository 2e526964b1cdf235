#pragma once
// The profile (INI) text format of the settings file: "[Section]" lines open sections, "Key=Value"
// lines hold values; section and key names compare without regard to ASCII case. Every read and
// every write of an IniFile goes straight to the file, as the platform's profile functions do.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

bool SameIniName(std::string_view a, std::string_view b);  // ASCII case-insensitive

// A parsed profile text. Lines are kept as they were (comments and unknown lines survive a write).
class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);
  std::string Serialize() const;

  // The first occurrence of the section, and of the key in it, counts.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::vector<std::pair<std::string, std::string>> SectionValues(std::string_view section) const;
  bool HasSection(std::string_view section) const;

  // Typed reads with the file's rules: the default for a missing key or an unreadable value; a bool
  // is any non-zero integer; a string that is not UTF-8 is read as Windows-1252.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"

  // Replaces the value or adds the key at the end of its section (the section at the end of the
  // text when it is new). Line breaks in names and values become blanks; a value whose blanks or
  // quotes at its ends would be lost on reading is written in double quotes.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  void EraseSection(std::string_view section);  // every section of that name
  void EraseKey(std::string_view section, std::string_view key);

 private:
  struct SectionRange {
    size_t header;  // index of the "[...]" line
    size_t end;     // one past the section's last line
  };
  std::optional<SectionRange> FindSection(std::string_view section, size_t from = 0) const;
  std::vector<std::string> lines_;
};

// Decimal integer with an optional sign (also "$1F" and "0x1F" hexadecimal), blanks around allowed;
// nothing else, and nothing outside 32 bits.
std::optional<int32_t> ParseIniInteger(std::string_view s);

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // A missing file, section or key, or an unreadable value gives the default.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;  // any non-zero integer
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Every key and value of a section in file order, in one read.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;

  // Each write rewrites the file (created when missing); false when it could not be written.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"
  bool EraseSection(std::string_view section);
  bool DeleteKey(std::string_view section, std::string_view key);

  IniDocument Load() const;
  bool Store(const IniDocument& doc);

 private:
  std::string path_;
};

}  // namespace tf

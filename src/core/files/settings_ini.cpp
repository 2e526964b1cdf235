/*
 * Keeps an INI file as its list of text lines, so editing one key leaves comments, blank lines,
 * order and unknown keys as they were. Parse splits text into lines and Serialize joins them
 * again. Lookups first find a section's line range, then the first matching key line in it, with
 * names compared ignoring ASCII case. IniFile ties a document to a path: each read loads and
 * parses the whole file, and each write loads, edits and stores it whole. Typed reads parse
 * integers through ParseIniInteger and fall back to the caller's default when a value is missing
 * or malformed.
 */
#include "files/settings_ini.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "files/file_io.h"
#include "util/codepage.h"

namespace tf {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// "[name]" -> name; a header without its closing bracket names the rest of the line.
bool SectionHeader(std::string_view line, std::string_view& name) {
  std::string_view t = Trim(line);
  if (t.empty() || t[0] != '[') return false;
  t.remove_prefix(1);
  size_t close = t.find(']');
  name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
  return true;
}

// After trimming, a key line is not a comment (';') and not a header, and it has an '=' with a
// non-empty key before it. Only the first '=' splits, so "a=b=c" gives the value "b=c"; one pair
// of matching quotes around the value is removed.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(t.substr(0, eq));
  if (key.empty()) return false;
  value = Trim(t.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return true;
}

// CR and LF become spaces, so a key, value or section name can never split into more lines.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// A value with leading or trailing blanks, or one already wrapped in matching quotes, gets double
// quotes so that KeyLine gives back the same text. For example, " a" is stored quoted, and a value
// already in single quotes gains an outer pair that KeyLine strips again.
bool NeedsQuotes(std::string_view v) {
  if (v.empty()) return false;
  if (Trim(v).size() != v.size()) return true;
  return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

// Checks only the lead-byte ranges and that n continuation bytes (10xxxxxx) follow; lead bytes
// 0x80..0xC1 and 0xF5..0xFF fail.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = uint8_t(s[i]);
    size_t n = 0;
    if (c >= 0x80) {
      if (c >= 0xC2 && c <= 0xDF) n = 1;
      else if (c >= 0xE0 && c <= 0xEF) n = 2;
      else if (c >= 0xF0 && c <= 0xF4) n = 3;
      else return false;
    }
    // Fails when fewer than n bytes remain after the lead byte.
    if (s.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

// Case-insensitive for ASCII letters only; all other bytes must match exactly.
bool SameIniName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Splits on LF and drops trailing CRs. A final newline adds no empty line, so "a", LF, "b", LF
// gives two lines; empty text gives none.
IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    doc.lines_.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return doc;
}

// Ends every line with LF, so CRLF files are written back with LF, and a missing final newline is
// added.
std::string IniDocument::Serialize() const {
  std::string out;
  for (const std::string& l : lines_) {
    out += l;
    out += '\n';
  }
  return out;
}

// Returns the first header with that name at or after from; the range ends at the next header of
// any name, or at the end of the file.
std::optional<IniDocument::SectionRange> IniDocument::FindSection(std::string_view section, size_t from) const {
  for (size_t i = from; i < lines_.size(); ++i) {
    std::string_view name;
    if (!SectionHeader(lines_[i], name) || !SameIniName(name, section)) continue;
    size_t end = i + 1;
    std::string_view other;
    while (end < lines_.size() && !SectionHeader(lines_[end], other)) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

// The first matching key in the first such section wins; later duplicates are not seen.
std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
  auto r = FindSection(section);
  if (!r) return std::nullopt;
  for (size_t i = r->header + 1; i < r->end; ++i) {
    std::string_view k, v;
    if (KeyLine(lines_[i], k, v) && SameIniName(k, key)) return std::string(v);
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> IniDocument::SectionValues(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  auto r = FindSection(section);
  if (!r) return out;
  for (size_t i = r->header + 1; i < r->end; ++i) {
    std::string_view k, v;
    if (KeyLine(lines_[i], k, v)) out.emplace_back(k, v);
  }
  return out;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section).has_value(); }

// Key and value are flattened to one line, and the value is quoted when NeedsQuotes asks for it.
// An existing key is replaced where it stands.
void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string k = OneLine(Trim(key));
  std::string v = OneLine(value);
  if (NeedsQuotes(v)) v = "\"" + v + "\"";
  const std::string line = k + "=" + v;
  auto r = FindSection(section);
  if (!r) {
    // A missing section is appended at the end, after a blank line unless the file already ends
    // with one.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + OneLine(section) + "]");
    lines_.push_back(line);
    return;
  }
  size_t lastContent = r->header;
  for (size_t i = r->header + 1; i < r->end; ++i) {
    std::string_view lk, lv;
    if (KeyLine(lines_[i], lk, lv) && SameIniName(lk, k)) {
      lines_[i] = line;
      return;
    }
    if (!Trim(lines_[i]).empty()) lastContent = i;
  }
  // A new key goes right after the section's last non-blank line, so blank lines before the next
  // header stay after it.
  lines_.insert(lines_.begin() + long(lastContent + 1), line);
}

// Loops because FindSection returns only the first match, so every section of that name is
// removed.
void IniDocument::EraseSection(std::string_view section) {
  while (auto r = FindSection(section)) lines_.erase(lines_.begin() + long(r->header), lines_.begin() + long(r->end));
}

// Removes only the first matching line.
void IniDocument::EraseKey(std::string_view section, std::string_view key) {
  auto r = FindSection(section);
  if (!r) return;
  for (size_t i = r->header + 1; i < r->end; ++i) {
    std::string_view k, v;
    if (KeyLine(lines_[i], k, v) && SameIniName(k, key)) {
      lines_.erase(lines_.begin() + long(i));
      return;
    }
  }
}

// Accepts an optional sign, then '$' or 0x for hexadecimal, then digits only.
std::optional<int32_t> ParseIniInteger(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // The length cap and the check against 2^32 after each digit keep v far from int64 overflow.
  if (s.empty() || s.size() > 20) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                          : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = v * base + d;
    if (v > int64_t(1) << 32) return std::nullopt;
  }
  if (negative) v = -v;
  // Hexadecimal colours may use all 32 bits.
  if (base == 16 && v > std::numeric_limits<int32_t>::max() && v <= std::numeric_limits<uint32_t>::max())
    v -= int64_t(1) << 32;
  // Example: "$FFFFFFFF" is 4294967295 and wraps to -1 above, while decimal 4294967295 is not
  // wrapped and fails here; "-$FFFFFFFF" also fails, because the wrap applies only to positive
  // values.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return int32_t(v);
}

// A missing or unreadable file yields an empty document, so every read from it returns its
// default.
IniDocument IniFile::Load() const {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path_, bytes)) return {};
  return IniDocument::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Replaces the whole file with the serialized lines.
bool IniFile::Store(const IniDocument& doc) {
  std::string text = doc.Serialize();
  return WriteFileReplacing(path_, std::vector<uint8_t>(text.begin(), text.end()));
}

// A key present with an empty value returns an empty string, not def.
std::string IniDocument::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  auto v = Value(section, key);
  if (!v) return std::string(def);
  // Files written by older versions hold Windows-1252 text; ours hold UTF-8.
  return ValidUtf8(*v) ? *v : Cp1252ToUtf8(*v);
}

int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  auto v = Value(section, key);
  if (!v) return def;
  return ParseIniInteger(*v).value_or(def);
}

// Any nonzero integer is true; a value that is not an integer gives def.
bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  Set(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  Set(section, key, value ? "1" : "0");
}

// Each of these reads loads and parses the whole file; the settings structs instead call Load once
// and read many keys from that document.
std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  return Load().ReadString(section, key, def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  return Load().ReadInteger(section, key, def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return Load().ReadBool(section, key, def);
}

bool IniFile::SectionExists(std::string_view section) const { return Load().HasSection(section); }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Load().Value(section, key).has_value();
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const {
  return Load().SectionValues(section);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  IniDocument doc = Load();
  doc.Set(section, key, value);
  return Store(doc);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

// Returns true without writing when there is nothing to remove, so the file is left untouched.
bool IniFile::EraseSection(std::string_view section) {
  IniDocument doc = Load();
  if (!doc.HasSection(section)) return true;
  doc.EraseSection(section);
  return Store(doc);
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  IniDocument doc = Load();
  if (!doc.Value(section, key)) return true;
  doc.EraseKey(section, key);
  return Store(doc);
}

}  // namespace tf

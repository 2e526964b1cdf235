/*
 * Builds, reads and writes the twelve-entry colour schemes. User schemes are 48-byte files holding
 * one little-endian 32-bit word per entry, in entry order, and each loaded scheme passes through
 * SanitizeScheme. A missing file or one of any other length falls back to the built-in scheme.
 * Saving goes through WriteFileAtomically, so a failed save leaves the previous file in place.
 */
#include "view/color_scheme.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "util/byte_io.h"
#include "util/output_file.h"
#include "util/rounding.h"

namespace tf {

ColorScheme DefaultColorScheme() {
  return {0x000000, 0x464646, 0xFF1E1E, 0x0000FF, 0x00BA00, 0x04D7E1,
          0x0066D7, 0x44A8EA, 0xFFFFFF, 0x800000, 0x00FF00, 0xFF0000};
}

uint32_t LayerColor(const ColorScheme& s, int layer) {
  if (layer < 1 || layer > 7) return 0;
  // Layer 1 maps to entry 2 (C1) and layer 7 to entry 8 (O).
  return s[size_t(layer + 1)];
}

uint32_t ViaColor(const ColorScheme& s) {
  const uint32_t a = s[2], b = s[4];
  uint32_t out = 0;
  // Mixes the red, green and blue bytes of entries 2 and 4. For example, 0xFF and 0x00 sum to 255,
  // giving 150; 0xFF and 0xFF sum to 510, giving 300, capped at 255.
  for (int shift = 0; shift <= 16; shift += 8) {
    int sum = int((a >> shift) & 0xFF) + int((b >> shift) & 0xFF);
    out |= uint32_t(std::min(255, RoundI(sum / 1.7))) << shift;
  }
  return out;
}

void SanitizeScheme(ColorScheme& s) {
  for (int i : {0, 1, 2, 3, 4, 5, 9, 10, 11})
    if (int32_t(s[size_t(i)]) < 0) s[size_t(i)] = 0;
}

ColorScheme SchemeFromBytes(const uint8_t* data, size_t size) {
  if (!data || size != kSchemeFileSize) return DefaultColorScheme();
  ColorScheme s;
  // The size is exactly 48 here, so twelve four-byte reads stay within the data.
  for (size_t i = 0; i < s.size(); ++i) s[i] = GetU32(data + 4 * i);
  SanitizeScheme(s);
  return s;
}

std::string UserSchemeFileName(int number) { return "C_USER" + std::to_string(number) + ".DAT"; }

static std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

ColorScheme LoadUserScheme(const std::string& folder, int number) {
  std::ifstream in(JoinPath(folder, UserSchemeFileName(number)), std::ios::binary);
  if (!in) return DefaultColorScheme();
  // Read one byte past the record so a longer file is recognised and rejected.
  std::vector<uint8_t> bytes(kSchemeFileSize + 1);
  // A short read sets the fail state, but gcount still gives the bytes read, and any count other
  // than 48 falls back to the default.
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return SchemeFromBytes(bytes.data(), size_t(in.gcount()));
}

bool SaveUserScheme(const std::string& folder, int number, const ColorScheme& s) {
  uint8_t bytes[kSchemeFileSize];
  for (size_t i = 0; i < s.size(); ++i) PutU32(bytes + 4 * i, s[i]);
  const std::string path = JoinPath(folder, UserSchemeFileName(number));
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes)).ok;
}

ColorSchemes LoadColorSchemes(const std::string& folder, int current) {
  ColorSchemes out;
  out.schemes[0] = DefaultColorScheme();
  for (int n = 1; n < kSchemeCount; ++n) out.schemes[size_t(n)] = LoadUserScheme(folder, n);
  // An out-of-range current selects scheme 0.
  out.current = current >= 0 && current < kSchemeCount ? current : 0;
  return out;
}

}  // namespace tf

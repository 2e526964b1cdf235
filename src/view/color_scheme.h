#pragma once
// Colour schemes: twelve 0x00BBGGRR colours (background, grid, C1, S1, C2, S2, I1, I2, O, a spare,
// connections, a spare); scheme 0 is built in, 1 to 3 are the user's "C_USER<n>.DAT" files.
#include <array>
#include <cstdint>
#include <string>

#include <QColor>

namespace tf {

inline constexpr int kSchemeEntries = 12;
inline constexpr int kSchemeCount = 4;
inline constexpr size_t kSchemeFileSize = 48;

enum SchemeEntry : int { kColBackground = 0, kColGrid = 1, kColConnections = 10 };

using ColorScheme = std::array<uint32_t, kSchemeEntries>;

ColorScheme DefaultColorScheme();
// Entry of a layer (1..7); layer 0 or an unknown layer is black.
uint32_t LayerColor(const ColorScheme& s, int layer);
// Through-plated pads: per channel min(255, round((C1 + C2) / 1.7)).
uint32_t ViaColor(const ColorScheme& s);
// Negative values (as a signed 32-bit colour) become black, except in entries 6, 7 and 8.
void SanitizeScheme(ColorScheme& s);

// 48 raw bytes, little-endian; anything but exactly 48 bytes gives the default scheme.
ColorScheme SchemeFromBytes(const uint8_t* data, size_t size);
std::string UserSchemeFileName(int number);  // "C_USER1.DAT"
// Reads user scheme 1..3 from `folder`; a missing or malformed file gives the default scheme.
ColorScheme LoadUserScheme(const std::string& folder, int number);
bool SaveUserScheme(const std::string& folder, int number, const ColorScheme& s);

struct ColorSchemes {
  std::array<ColorScheme, kSchemeCount> schemes;
  int current = 0;  // `Farbschema`
  const ColorScheme& Current() const { return schemes[size_t(current >= 0 && current < kSchemeCount ? current : 0)]; }
};
ColorSchemes LoadColorSchemes(const std::string& folder, int current);

inline QColor ToQColor(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
inline uint32_t FromQColor(const QColor& c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}
inline constexpr uint32_t Bgr(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

}  // namespace tf

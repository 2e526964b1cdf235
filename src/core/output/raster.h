#pragma once
// A picture as the image writers see it: rows of 32-bit pixels 0xAARRGGBB (the alpha byte is
// ignored), borrowed from whoever drew them. Keeps the writers free of any toolkit.
#include <cstddef>
#include <cstdint>

namespace tf {

struct RasterView {
  int width = 0;
  int height = 0;
  const uint8_t* bits = nullptr;  // first byte of the top row
  std::ptrdiff_t bytesPerLine = 0;

  const uint32_t* Row(int y) const { return reinterpret_cast<const uint32_t*>(bits + y * bytesPerLine); }
  bool Empty() const { return width <= 0 || height <= 0 || !bits; }
};

inline constexpr uint32_t kRasterRgbMask = 0x00FFFFFF;
inline constexpr uint32_t kRasterWhite = 0x00FFFFFF;

// Pixels per metre for a resolution in dots per inch.
inline int32_t PixelsPerMetre(int dpi) { return int32_t(dpi / 0.0254 + 0.5); }

}  // namespace tf

#pragma once
// The photo view: the board as the manufactured board looks from one side, solder resist over the
// substrate, bare copper where the mask is open, white silkscreen, black outline and white holes.
// Side 2 is seen mirrored (the caller's mapping does the mirroring); X-ray adds the far side and
// the inner layers in a dark tone.
#include <cstdint>

#include <QPainter>
#include <QRect>

#include "view/renderer.h"

namespace tf {

struct PhotoViewOptions {
  int side = 1;           // 1: C1/S1 towards the viewer; 2: C2/S2, seen mirrored
  bool xray = false;      // far side and inner layers too
  bool silkscreen = true;
  friend bool operator==(const PhotoViewOptions&, const PhotoViewOptions&) = default;
};

// The fixed colours of the photo view (0x00BBGGRR).
namespace photo {
inline constexpr uint32_t kBoard = 0x167516;    // solder resist over the substrate
inline constexpr uint32_t kCopper = 0x00BE00;   // copper under the resist; a ground-plane board
inline constexpr uint32_t kOpening = 0x14AADC;  // copper where the solder mask is open
inline constexpr uint32_t kSilk = 0xDCDCDC;
inline constexpr uint32_t kXray = 0x006400;     // far side and inner layers
inline constexpr uint32_t kOutline = 0x000000;
}  // namespace photo

// Draws the whole photo view of `job`'s board inside `deviceClip`. Only the board, its objects,
// the scheme's size margin (`drawingArea`) are taken from the job; its options do not apply.
void PaintPhotoView(QPainter& p, const DeviceMap& map, const RenderJob& job, const PhotoViewOptions& o,
                    const QRect& deviceClip);

// Makes `job` draw the photo view in place of its paint sequence.
void UsePhotoView(RenderJob& job, const PhotoViewOptions& o);

}  // namespace tf

#pragma once
// Draws a tool's temporary figure over a copy of the cached board picture: rubber bands and node
// previews in the inverting pen, frames, circle previews and snap markers in xor, object previews,
// the measure label, the hover name and the crosshair.
#include <QPainter>
#include <QPoint>
#include <QString>

#include "edit/tools/overlay.h"
#include "view/renderer.h"
#include "view/view_mapping.h"

namespace tf {

// Positions of the floating labels come in viewport pixels; `viewport` says where the viewport lies
// in the painter's pixels.
struct OverlayExtras {
  bool redPen = false;  // the active layer is not C1 or C2
  QRect viewport;
  std::optional<QPoint> crosshair;  // viewport pixels
  QString name;                     // hover name label
  QPoint nameAt;                    // its top-left, viewport pixels
  uint32_t labelColor = 0xE1FFFF;   // background of floating labels (0x00BBGGRR)
};

void DrawOverlay(QPainter& p, const DeviceMap& map, const RenderJob& job, const Overlay& o, const OverlayExtras& x);

// Where the hover name label goes: 16 pixels right of and below the mouse, or left of and above
// it when it would not fit in the visible area.
QPoint NameLabelPosition(QPoint mouse, QSize label, QSize visible);

}  // namespace tf

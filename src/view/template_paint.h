#pragma once
// Template bitmaps: a scanned copy of a board shown under the layout as a tracing aid, one for
// side 1 (shown with C1 and S1 active) and one for side 2 (C2 and S2). The state of both is a plain
// struct kept for the shown board and exchanged with the board record's template fields.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <QImage>
#include <QPainter>

#include "model/projekt.h"
#include "model/units.h"
#include "view/view_mapping.h"

namespace tf {

inline constexpr int kTemplateMinDpi = 20;
inline constexpr int kTemplateMaxDpi = 2400;
inline constexpr int kTemplateOffsetLimit = 3000;  // 1/10 mm either way

struct TemplateSlot {
  QImage picture;    // empty: nothing is drawn
  std::string file;  // full path (UTF-8); empty when none
  bool shown = false;
  int dpi = 600;
  int offsetX = 0;  // 1/10 mm, positive moves right
  int offsetY = 0;  // 1/10 mm, positive moves down
  uint32_t color = 0x00FF00;  // 0x00BBGGRR; black pixels of a two-colour picture
};

struct TemplateState {
  std::array<TemplateSlot, 2> sides;  // side 1, side 2
  TemplateSlot& Slot(int number) { return sides[size_t(number == 2 ? 1 : 0)]; }
  const TemplateSlot& Slot(int number) const { return sides[size_t(number == 2 ? 1 : 0)]; }
};

// Template number of the side an active layer belongs to: 1 for C1/S1, 2 for C2/S2, else 0.
int TemplateForLayer(int activeLayer);
// The template the normal view draws: of the active side, ticked and with a picture; else nothing.
const TemplateSlot* ChosenTemplate(const TemplateState& s, int activeLayer);
// The status-bar template buttons show while the active side has a picture (ticked or not).
bool TemplateButtonsShown(const TemplateState& s, int activeLayer);

// The picture's rectangle in board units: its upper-left corner on the board's (0, 0) moved by
// the offsets, its size the true size at the resolution (kept within 20 ... 2400 dpi).
struct TemplateArea {
  IntPoint topLeft, bottomRight;  // bottomRight.y < topLeft.y
  friend bool operator==(const TemplateArea&, const TemplateArea&) = default;
};
TemplateArea TemplateRect(QSize pixels, int dpi, int offsetX, int offsetY);

// Step 3 of the normal paint: the chosen template stretched into its rectangle. A two-colour
// picture is drawn with its dark pixels in the template colour and its light ones in `background`;
// other pictures keep their colours.
void PaintTemplate(QPainter& p, const DeviceMap& map, const TemplateState& s, int activeLayer, uint32_t background);

// Reading a template file. `dpi` is the horizontal resolution the file states, when it is one the
// template can use (20 ... 2400); many files state none (0).
struct TemplatePicture {
  QImage picture;
  std::optional<int> dpi;
};
std::optional<TemplatePicture> ReadTemplatePicture(const std::string& path);
// Resolution from pixels per metre: round(ppm * 2.54 / 100); nothing outside 20 ... 2400.
std::optional<int> DpiFromPixelsPerMetre(double pixelsPerMetre);

// Loads template `number` from `path` as the dialog does: on success the picture, file name and
// the file's resolution (when usable) are taken and the template is ticked; on failure nothing
// changes and false is returned.
bool LoadTemplateFile(TemplateSlot& slot, const std::string& path);
// Removes the picture and the name, and unticks.
void ClearTemplate(TemplateSlot& slot);

// The board record's template fields <-> the state. Loading reads both pictures again; a picture
// that cannot be read leaves its template without name and unticked, in the settings too.
void StoreTemplateState(const TemplateState& s, BoardSettings& b);
void LoadTemplateState(BoardSettings& b, TemplateState& s);

}  // namespace tf

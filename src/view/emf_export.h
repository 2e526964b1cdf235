#pragma once
// The board as an enhanced metafile: the view's picture (background, board, objects) at the view's
// zoom, selection not shown, painted by the same board painting as the screen.
#include <optional>
#include <string>

#include <QImage>
#include <QSize>

#include "model/projekt.h"
#include "output/export_result.h"
#include "view/color_scheme.h"
#include "view/emf_writer.h"
#include "view/renderer.h"
#include "view/view_mapping.h"

namespace tf {

// Longest side of the picture in device pixels (the view's largest drawing window); a higher zoom
// is lowered to fit.
inline constexpr int kEmfMaxPixels = 64000;

struct EmfExportOptions {
  std::optional<double> zoom;  // pixels per board unit; none: the zoom stored with the board
  bool mirrored = false;       // the board seen from below
  RenderOptions render;        // the view's colour switches (transparency, white holes, dark plane)
  std::string title;           // names the picture in the file's description (UTF-8)
};

// The picture's size in device pixels and its mapping: the metafile's logical units are board
// units, 1000 of them map to ViewportExtent(zoom) pixels, y up, the board's top-left corner at the
// picture's origin. `map` is the same for the painter.
struct EmfCanvas {
  QSize size;
  DeviceMap map;
  EmfMapping mapping;
};
EmfCanvas BoardEmfCanvas(const BoardSettings& board, const EmfExportOptions& o);

// The metafile's bytes.
std::string BoardEmfBytes(const BoardSettings& board, const ObjectList& objects, const ColorScheme& scheme,
                          const EmfExportOptions& o);
// Written atomically; "FileNotWritable" with the path on failure.
ExportResult WriteBoardEmf(const std::string& path, const BoardSettings& board, const ObjectList& objects,
                           const ColorScheme& scheme, const EmfExportOptions& o);
// The same picture as a bitmap for programs that take no metafile, scaled down to at most
// `maxPixels` pixels in all.
QImage BoardEmfImage(const BoardSettings& board, const ObjectList& objects, const ColorScheme& scheme,
                     const EmfExportOptions& o, qint64 maxPixels = 16'000'000);

}  // namespace tf

#pragma once
// The ground plane of the active layer as the drawing area shows it (the board fill, the clearance
// silhouettes and the thermal spokes), kept as a picture of the surface being painted. A repaint
// that leaves the plane alone (selection, tools, layers drawn over it) copies the plane from the
// picture instead of drawing thousands of silhouettes again; only what the picture does not hold
// yet is painted into it. The picture covers exactly the painted surface (the visible part of the
// drawing area), so it never holds more than one more window-sized image.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "view/view_mapping.h"

namespace tf {

// Everything but the objects the plane's pixels depend on; a different key starts the picture over.
struct PlaneKey {
  DeviceMap map;
  uint32_t fill = 0, background = 0;
  int32_t boardWidth = 0, boardHeight = 0;
  double margin = 0;
  friend bool operator==(const PlaneKey& a, const PlaneKey& b) {
    return a.map.sx == b.map.sx && a.map.sy == b.map.sy && a.map.ox == b.map.ox && a.map.oy == b.map.oy &&
           a.fill == b.fill && a.background == b.background && a.boardWidth == b.boardWidth &&
           a.boardHeight == b.boardHeight && a.margin == b.margin;
  }
};

// The objects under the plane, as a digest per square cell of a fixed grid of the painter's
// coordinates: a cell's digest changes when an object that can draw into it changes, comes or
// goes, so an edit repaints only the cells around it.
class PlaneCells {
 public:
  static constexpr int kSize = 64;  // pixels

  PlaneCells() = default;
  explicit PlaneCells(const QRect& area);  // the cells covering the area, every digest alike
  // Mixes an object's digest into the cells meeting `rect` (painter coordinates), in list order.
  void Add(const QRectF& rect, uint64_t objectDigest);
  // The cells of this grid whose digest differs from `before` or that `before` does not cover.
  QRegion ChangedFrom(const PlaneCells& before) const;

 private:
  const uint64_t* At(int cx, int cy) const;
  int x0_ = 0, y0_ = 0, columns_ = 0, rows_ = 0;  // in cells
  std::vector<uint64_t> digest_;
};

class PlanePicture {
 public:
  using PaintFn = std::function<void(QPainter&, const QRect& deviceClip)>;

  // Larger surfaces (big image exports) are painted directly.
  static constexpr qint64 kMaxPixels = 16 * 1024 * 1024;

  // The part of the drawing surface (in the painter's coordinates) the picture would cover, when
  // the surface can be pictured: a 32-bit image painted with at most a whole-pixel translation.
  static std::optional<QRect> SurfaceArea(QPainter& p);

  // Copies the plane inside `deviceClip` onto the painter's surface, first painting into the
  // picture (through `paintPlane`, with the painter's transform and a clip) whatever part of the
  // clip it does not hold for `key` and `cells` (over SurfaceArea). False, with nothing drawn,
  // when the surface cannot be pictured.
  bool Draw(QPainter& p, const QRect& deviceClip, const PlaneKey& key, PlaneCells cells, const PaintFn& paintPlane);

  // Frees the picture (the plane is not shown).
  void Clear();
  qint64 Bytes() const { return image_.sizeInBytes(); }
  // Pixels painted into the picture so far (what the picture saved is the rest of the repaints).
  qint64 PaintedPixels() const { return painted_; }

 private:
  // Follows a scrolled surface: keeps the pixels that stay in view, drops the rest.
  void Follow(const QPoint& translation);

  QImage image_;
  QPoint translation_;  // the painter's translation when the picture was painted
  QRegion held_;        // painter coordinates
  std::optional<PlaneKey> key_;
  PlaneCells cells_;
  qint64 painted_ = 0;
};

}  // namespace tf

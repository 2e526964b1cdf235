/*
 * Keeps an off-screen copy of the ground-plane picture, the same size and format as the painter's
 * target image, and repaints only what is missing. PlaneCells divides the area into square cells
 * of kSize pixels, each holding a digest of the objects over it; comparing two sets of cells gives
 * the pixels to throw away. Draw discards the copy when the size, format or key changes and shifts
 * it when the translation changes. It then paints the missing rectangles through the callback and
 * copies the wanted part onto the target.
 */
#include "view/plane_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "util/rounding.h"
#include "view/direct_raster.h"

namespace tf {

std::optional<QRect> PlanePicture::SurfaceArea(QPainter& p) {
  // Only a whole-pixel shift keeps the picture's pixels those of a direct paint.
  const std::optional<PlainImage> plain = PlainImageOf(p);
  // When the painter is not on a plain image, or that image is larger than kMaxPixels, there is no
  // area and Draw returns false.
  if (!plain || qint64(plain->image->width()) * plain->image->height() > kMaxPixels) return std::nullopt;
  return plain->image->rect().translated(-plain->shift);
}

PlaneCells::PlaneCells(const QRect& area) {
  if (area.isEmpty()) return;
  // FloorDiv rounds toward minus infinity, so a pixel just left of 0 falls in cell −1 rather than
  // 0.
  x0_ = int(FloorDiv(area.left(), kSize));
  y0_ = int(FloorDiv(area.top(), kSize));
  // QRect::right() is inclusive, so the count covers every cell the area touches.
  columns_ = int(FloorDiv(area.right(), kSize)) - x0_ + 1;
  rows_ = int(FloorDiv(area.bottom(), kSize)) - y0_ + 1;
  // Every cell starts from the same seed as PlaneDigestBuilder, so cells that no object touches
  // compare equal between two frames.
  digest_.assign(size_t(columns_) * size_t(rows_), 0x9E3779B97F4A7C15ull);
}

void PlaneCells::Add(const QRectF& rect, uint64_t objectDigest) {
  // The negated tests also reject NaN sizes, which compare false.
  if (digest_.empty() || !(rect.width() >= 0) || !(rect.height() >= 0)) return;
  // Whole cells only; a pixel's worth more on every side for the rounding of the shapes.
  auto cell = [](double v) { return int(std::clamp(std::floor(v / kSize), -1e9, 1e9)); };
  const int c0 = std::max(cell(rect.left() - 1), x0_), c1 = std::min(cell(rect.right() + 1), x0_ + columns_ - 1);
  const int r0 = std::max(cell(rect.top() - 1), y0_), r1 = std::min(cell(rect.bottom() + 1), y0_ + rows_ - 1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      uint64_t& h = digest_[size_t(r - y0_) * size_t(columns_) + size_t(c - x0_)];
      // The mix is the builder's, so the result depends on the order in which objects are added to
      // each cell.
      h = (h ^ objectDigest) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 29;
    }
}

const uint64_t* PlaneCells::At(int cx, int cy) const {
  // Outside the grid there is no cell, and ChangedFrom treats that as changed.
  if (cx < x0_ || cy < y0_ || cx >= x0_ + columns_ || cy >= y0_ + rows_) return nullptr;
  return &digest_[size_t(cy - y0_) * size_t(columns_) + size_t(cx - x0_)];
}

QRegion PlaneCells::ChangedFrom(const PlaneCells& before) const {
  // Runs of changed cells along each row of cells, rows top to bottom (cheap for QRegion to add).
  QRegion out;
  for (int r = y0_; r < y0_ + rows_; ++r) {
    int start = -1;
    // The loop runs one past the last column, so a run still open at the end of a row gets closed.
    for (int c = x0_; c <= x0_ + columns_; ++c) {
      const bool inside = c < x0_ + columns_;
      const uint64_t* was = inside ? before.At(c, r) : nullptr;
      const bool changed = inside && (!was || *was != *At(c, r));
      if (changed && start < 0) start = c;
      if (!changed && start >= 0) {
        // Cell indices times kSize give the run's rectangle back in pixels.
        out += QRect(start * kSize, r * kSize, (c - start) * kSize, kSize);
        start = -1;
      }
    }
  }
  return out;
}

bool PlanePicture::Draw(QPainter& p, const QRect& deviceClip, const PlaneKey& key, PlaneCells cells,
                        const PaintFn& paintPlane) {
  const std::optional<QRect> area = SurfaceArea(p);
  if (!area) return false;
  const auto* surface = static_cast<const QImage*>(p.device());
  const QPoint shift = -area->topLeft();
  // A new buffer has nothing valid in it, and its translation is taken as is rather than followed.
  if (image_.size() != surface->size() || image_.format() != surface->format()) {
    image_ = QImage(surface->size(), surface->format());
    held_ = QRegion();
    translation_ = shift;
  } else if (shift != translation_) {
    Follow(shift);
  }
  // A different key makes everything invalid. With the same key, only cells whose digest differs
  // from the last call's are dropped.
  if (!key_ || !(*key_ == key)) {
    held_ = QRegion();
    key_ = key;
  } else {
    // This compares against the previous call's cells, before they are replaced on the next line.
    held_ -= cells.ChangedFrom(cells_);
  }
  cells_ = std::move(cells);
  const QRect want = deviceClip.intersected(*area);
  if (want.isEmpty()) return true;
  QRegion missing = QRegion(want).subtracted(held_);
  if (!missing.isEmpty()) {
    // A fragmented gap is painted as one rectangle: each paint walks the whole object list.
    if (missing.rectCount() > 4) missing = QRegion(missing.boundingRect());
    QPainter cp(&image_);
    // The shift maps device coordinates onto the buffer's pixels, so the callback paints in device
    // coordinates.
    cp.setTransform(QTransform::fromTranslate(shift.x(), shift.y()));
    for (const QRect& r : missing) {
      cp.save();
      paintPlane(cp, r);
      // painted_ adds up the pixels repainted: a 100×50 rectangle adds 5000.
      painted_ += qint64(r.width()) * r.height();
      cp.restore();
    }
    held_ += missing;
  }
  p.save();
  // Source mode copies the buffer's pixels, alpha included, instead of blending them.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // The source rectangle is the wanted device rectangle moved into buffer coordinates.
  p.drawImage(want.topLeft(), image_, want.translated(shift));
  p.restore();
  return true;
}

void PlanePicture::Follow(const QPoint& translation) {
  const QPoint delta = translation - translation_;
  translation_ = translation;
  // A move as large as the buffer or larger leaves none of the old pixels in view.
  if (std::abs(delta.x()) >= image_.width() || std::abs(delta.y()) >= image_.height()) {
    held_ = QRegion();
    return;
  }
  QImage moved(image_.size(), image_.format());
  {
    QPainter mp(&moved);
    mp.setCompositionMode(QPainter::CompositionMode_Source);
    // The parts of `moved` that the old image does not cover stay unset, and the intersection
    // below keeps them out of held_.
    mp.drawImage(delta, image_);
  }
  image_ = std::move(moved);
  // held_ is in device coordinates; the buffer now covers the rectangle at −translation, and only
  // that part stays valid.
  held_ = held_.intersected(QRect(-translation, image_.size()));
}

void PlanePicture::Clear() {
  image_ = QImage();
  held_ = QRegion();
  key_.reset();
  cells_ = PlaneCells();
}

}  // namespace tf

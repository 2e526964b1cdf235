#include "view/plane_picture.h"

#include <cmath>
#include <cstdlib>

namespace tf {

std::optional<QRect> PlanePicture::SurfaceArea(QPainter& p) {
  QPaintDevice* dev = p.device();
  if (!dev || dev->devType() != QInternal::Image) return std::nullopt;
  const auto* img = static_cast<const QImage*>(dev);
  const QImage::Format f = img->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    return std::nullopt;
  if (img->devicePixelRatio() != 1.0 || qint64(img->width()) * img->height() > kMaxPixels) return std::nullopt;
  // Only a whole-pixel shift keeps the picture's pixels those of a direct paint.
  const QTransform t = p.combinedTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
    return std::nullopt;
  return img->rect().translated(-int(t.dx()), -int(t.dy()));
}

bool PlanePicture::Draw(QPainter& p, const QRect& deviceClip, const PlaneKey& key, const PaintFn& paintPlane) {
  const std::optional<QRect> area = SurfaceArea(p);
  if (!area) return false;
  const auto* surface = static_cast<const QImage*>(p.device());
  const QPoint shift = -area->topLeft();
  if (image_.size() != surface->size() || image_.format() != surface->format()) {
    image_ = QImage(surface->size(), surface->format());
    held_ = QRegion();
    translation_ = shift;
  } else if (shift != translation_) {
    Follow(shift);
  }
  if (!key_ || !(*key_ == key)) {
    held_ = QRegion();
    key_ = key;
  }
  const QRect want = deviceClip.intersected(*area);
  if (want.isEmpty()) return true;
  QRegion missing = QRegion(want).subtracted(held_);
  if (!missing.isEmpty()) {
    // A fragmented gap is painted as one rectangle: each paint walks the whole object list.
    if (missing.rectCount() > 4) missing = QRegion(missing.boundingRect());
    QPainter cp(&image_);
    cp.setTransform(QTransform::fromTranslate(shift.x(), shift.y()));
    for (const QRect& r : missing) {
      cp.save();
      paintPlane(cp, r);
      painted_ += qint64(r.width()) * r.height();
      cp.restore();
    }
    held_ += missing;
  }
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(want.topLeft(), image_, want.translated(shift));
  p.restore();
  return true;
}

void PlanePicture::Follow(const QPoint& translation) {
  const QPoint delta = translation - translation_;
  translation_ = translation;
  if (std::abs(delta.x()) >= image_.width() || std::abs(delta.y()) >= image_.height()) {
    held_ = QRegion();
    return;
  }
  QImage moved(image_.size(), image_.format());
  {
    QPainter mp(&moved);
    mp.setCompositionMode(QPainter::CompositionMode_Source);
    mp.drawImage(delta, image_);
  }
  image_ = std::move(moved);
  held_ = held_.intersected(QRect(-translation, image_.size()));
}

void PlanePicture::Clear() {
  image_ = QImage();
  held_ = QRegion();
  key_.reset();
}

}  // namespace tf

#pragma once
// A paint device that records what QPainter draws as an enhanced metafile. The painter draws in
// device pixels; the records hold logical units of the given mapping (the board's own units for a
// board picture), so the picture stays exact when another program scales it. Text arrives as
// outlines, curves as polygons, images as device-independent bitmaps, raster operations as ROP2
// modes.
#include <memory>
#include <string>

#include <QPaintDevice>
#include <QSize>

#include "view/emf_writer.h"

namespace tf {

class EmfPaintEngine;

class EmfPaintDevice : public QPaintDevice {
 public:
  // `description` names the picture in the header (after the program's name).
  EmfPaintDevice(QSize pixels, const EmfMapping& mapping, const std::u16string& description);
  ~EmfPaintDevice() override;
  EmfPaintDevice(const EmfPaintDevice&) = delete;
  EmfPaintDevice& operator=(const EmfPaintDevice&) = delete;

  QPaintEngine* paintEngine() const override;
  // The metafile, once the painter has ended; empty before.
  const std::string& Bytes() const;

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  QSize size_;
  std::unique_ptr<EmfPaintEngine> engine_;
};

}  // namespace tf

#pragma once
// Drawing a board offscreen the way the drawing area does, and reading colours back by board point.
#include <QImage>
#include <QPainter>

#include "edit/view_state.h"
#include "view/board_canvas.h"
#include "view/renderer.h"

namespace tf {

// The board of `job` painted into an image of the view's client size (gray beforehand).
inline QImage RenderView(const ViewState& view, const RenderJob& job) {
  QImage img(view.clientWidth, view.clientHeight, QImage::Format_RGB32);
  img.fill(Qt::gray);
  QPainter p(&img);
  PaintBoard(p, ViewDeviceMap(view), job, img.rect());
  return img;
}

// The colour (0xBBGGRR) of the pixel showing a board point.
inline uint32_t At(const QImage& img, TFloatPoint boardPoint, const ViewState& v) {
  const IntPoint d = BoardToClient(v, boardPoint);
  return FromQColor(img.pixelColor(d.x, d.y));
}

}  // namespace tf

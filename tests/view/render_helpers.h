#pragma once
// Drawing a board offscreen the way the drawing area does, and reading colours back by board point.
#include <QImage>
#include <QPainter>

#include <memory>

#include "edit/view_state.h"
#include "model/projekt.h"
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

// `full` with the rectangle `r` greyed and painted again, as a partial repaint of the view does.
inline QImage Repainted(const QImage& full, const ViewState& view, const RenderJob& job, QRect r) {
  QImage part = full.copy();
  QPainter p(&part);
  p.fillRect(r, Qt::gray);
  PaintBoard(p, ViewDeviceMap(view), job, r);
  p.end();
  return part;
}

// A 20 x 15 mm board at zoom 0.5 (one pixel = 2 units) in a view of `width` x `height` pixels,
// with the job the drawing area would paint. The job points into the scene, so it stays put.
struct BoardScene {
  BoardSettings board;
  ObjectList objects;
  ViewState view;
  RenderJob job;

  explicit BoardScene(int activeLayer, int width = 1100, int height = 800) {
    board.SizeX = 2000;
    board.SizeY = 1500;
    board.ActiveLayer = uint8_t(activeLayer);
    view.zoom = 0.5;
    view.clientWidth = width;
    view.clientHeight = height;
    view.boardWidth = board.SizeX;
    view.boardHeight = board.SizeY;
    job.board = &board;
    job.objects = &objects;
  }
  BoardScene(const BoardScene&) = delete;
  BoardScene& operator=(const BoardScene&) = delete;

  TObjekt& Add(std::unique_ptr<TObjekt> o) {
    objects.push_back(std::move(o));
    return *objects.back();
  }
};

// The colour (0xBBGGRR) of the pixel showing a board point.
inline uint32_t At(const QImage& img, TFloatPoint boardPoint, const ViewState& v) {
  const IntPoint d = BoardToClient(v, boardPoint);
  return FromQColor(img.pixelColor(d.x, d.y));
}

}  // namespace tf

// Repaints of the drawing area: the whole of a generated board zoomed to fit a full-HD window,
// and a small partial repaint at high zoom (what a moved object or a scroll step costs); the
// board as a metafile at the view's zoom.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "boardgen/boardgen.h"
#include "edit/view_state.h"
#include "view/emf_export.h"
#include "view/photo_view.h"
#include "view/plane_picture.h"
#include "view/renderer.h"
#include "view/template_paint.h"
#include "worker_threads.h"

namespace {

struct Scene {
  tf::TPlatine board;
  tf::ViewState view;
  tf::RenderJob job;

  Scene(size_t n, bool groundPlane) {
    tf::boardgen::GenerateBoard(board, n, 1);
    if (groundPlane) board.GroundPlaneLayers[tf::kC2 - 1] = 1;
    view.clientWidth = view.boxWidth = 1920;
    view.clientHeight = view.boxHeight = 1080;
    view.boardWidth = board.SizeX;
    view.boardHeight = board.SizeY;
    std::vector<tf::ZoomHistoryEntry> history;
    tf::ZoomToBoard(view, history);
    job.board = &board;
    job.objects = &board.Objects;
    job.grid.visible = true;
  }
};

// How the ground plane reaches a full repaint: drawn directly (printing, image export), copied from
// the drawing area's picture of it, or with the plane changed before every repaint (an edit).
enum class Plane { None, Direct, Pictured, Edited };

// Objects, then threads (1 or 0 = every core): the steps are drawn in bands on the cores.
void FullRepaint(benchmark::State& state, Plane plane) {
  tf::bench::RunThreads threads(state, 1);
  Scene s(size_t(state.range(0)), plane != Plane::None);
  QImage img(1920, 1080, QImage::Format_RGB32);
  const tf::DeviceMap map = tf::ViewDeviceMap(s.view);
  tf::PlanePicture picture;
  if (plane == Plane::Pictured || plane == Plane::Edited) s.job.planePicture = &picture;
  // A pad of the active layer whose clearance the edit toggles.
  tf::TObjekt* edited = nullptr;
  for (const auto& o : s.board.Objects)
    if (o->Kind == tf::kPad && tf::OnLayer(*o, s.board.ActiveLayer)) edited = o.get();
  for (auto _ : state) {
    if (plane == Plane::Edited && edited) edited->Clearance = edited->Clearance == 20 ? 30 : 20;
    QPainter p(&img);
    tf::PaintBoard(p, map, s.job, img.rect());
  }
  state.counters["zoom"] = s.view.zoom;
  state.counters["pictureMB"] = double(picture.Bytes()) / 1e6;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FullRepaintZoomToBoard(benchmark::State& state) { FullRepaint(state, Plane::None); }
BENCHMARK(BM_FullRepaintZoomToBoard)->Apply([](auto* b) { tf::bench::ObjectsAndThreads(b, {20'000}); });

// The drawing area's repaint with the plane shown (selection, tools, layers changed; plane not).
void BM_FullRepaintGroundPlane(benchmark::State& state) { FullRepaint(state, Plane::Pictured); }
BENCHMARK(BM_FullRepaintGroundPlane)->Apply([](auto* b) { tf::bench::ObjectsAndThreads(b, {20'000}); });

// The photo view from below with X-ray and the viewed side's ground plane: every pass at once.
void BM_PhotoViewRepaint(benchmark::State& state) {
  Scene s(size_t(state.range(0)), true);
  s.view.mirrored = true;
  tf::UsePhotoView(s.job, {2, true, true});
  QImage img(1920, 1080, QImage::Format_RGB32);
  const tf::DeviceMap map = tf::ViewDeviceMap(s.view);
  for (auto _ : state) {
    QPainter p(&img);
    tf::PaintBoard(p, map, s.job, img.rect());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhotoViewRepaint)->Arg(20'000)->Unit(benchmark::kMillisecond);

// A scanned A4 page (two colours, 600 dpi) under the layout, the whole page in view.
void BM_TemplateA4Scan(benchmark::State& state) {
  tf::TemplateState t;
  tf::TemplateSlot& slot = t.Slot(1);
  slot.picture = QImage(4960, 7016, QImage::Format_Mono);
  slot.picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  slot.picture.fill(1);
  slot.shown = true;
  tf::ViewState v;
  v.clientWidth = v.boxWidth = 1920;
  v.clientHeight = v.boxHeight = 1080;
  v.boardWidth = 21000;
  v.boardHeight = 29700;
  std::vector<tf::ZoomHistoryEntry> history;
  tf::ZoomToBoard(v, history);
  QImage img(1920, 1080, QImage::Format_RGB32);
  const tf::DeviceMap map = tf::ViewDeviceMap(v);
  for (auto _ : state) {
    QPainter p(&img);
    p.setClipRect(img.rect());
    tf::PaintTemplate(p, map, t, tf::kC1, 0);
  }
}
BENCHMARK(BM_TemplateA4Scan)->Unit(benchmark::kMillisecond);
void BM_FullRepaintGroundPlaneEdited(benchmark::State& state) { FullRepaint(state, Plane::Edited); }
BENCHMARK(BM_FullRepaintGroundPlaneEdited)->Apply([](auto* b) { tf::bench::ObjectsAndThreads(b, {20'000}); });

void BM_FullRepaintGroundPlaneDirect(benchmark::State& state) { FullRepaint(state, Plane::Direct); }
BENCHMARK(BM_FullRepaintGroundPlaneDirect)->Apply([](auto* b) { tf::bench::ObjectsAndThreads(b, {20'000}); });

void BM_PartialRepaintHighZoom(benchmark::State& state) {
  Scene s(size_t(state.range(0)), false);
  tf::SetZoom(s.view, 1.0);
  s.view.hpos = tf::ContentWidth(s.view) / 2;
  s.view.vpos = tf::ContentHeight(s.view) / 2;
  tf::ClampScroll(s.view);
  QImage img(1920, 1080, QImage::Format_RGB32);
  const tf::DeviceMap map = tf::ViewDeviceMap(s.view);
  const QRect clip(860, 440, 200, 200);
  for (auto _ : state) {
    QPainter p(&img);
    p.setClipRect(clip);
    tf::PaintBoard(p, map, s.job, clip);
  }
  state.counters["zoom"] = s.view.zoom;
}
BENCHMARK(BM_PartialRepaintHighZoom)->Arg(20'000)->Unit(benchmark::kMicrosecond);

void BM_EmfExportZoomToBoard(benchmark::State& state) {
  Scene s(size_t(state.range(0)), state.range(1) != 0);
  tf::EmfExportOptions o;
  o.zoom = s.view.zoom;
  size_t bytes = 0;
  for (auto _ : state) bytes = tf::BoardEmfBytes(s.board, s.board.Objects, s.job.scheme, o).size();
  state.counters["zoom"] = s.view.zoom;
  state.counters["MB"] = double(bytes) / 1e6;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmfExportZoomToBoard)->Args({20'000, 0})->Args({20'000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

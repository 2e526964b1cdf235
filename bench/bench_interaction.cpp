// The drawing area under the mouse on a generated 20,000-object board in a full-HD window: a hover
// pick of the edit tool, one mouse-move step while dragging a 1,000-object selection (the tool's
// step and the overlay drawn over a copy of the board picture), and one step of the track tool's
// rubber band.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>

#include "boardgen/boardgen.h"
#include "edit/tools/tool.h"
#include "model/geometry.h"
#include "view/board_canvas.h"
#include "view/overlay_painter.h"
#include "view/renderer.h"

namespace {

struct Scene {
  tf::TProjekt project;
  tf::ClipboardList clipboard;
  tf::ToolValues values;
  tf::ViewState view;
  tf::PickIndex index;
  tf::ToolContext ctx;
  tf::RenderJob job;
  tf::BoardCanvas picture;

  explicit Scene(size_t n)
      : project(tf::boardgen::GenerateProject(n, 1)), ctx{project, clipboard, values, view, index, {}, nullptr, nullptr} {
    view.clientWidth = view.boxWidth = 1920;
    view.clientHeight = view.boxHeight = 1080;
    view.boardWidth = project.working.SizeX;
    view.boardHeight = project.working.SizeY;
    std::vector<tf::ZoomHistoryEntry> history;
    tf::ZoomToBoard(view, history);
    job.board = &project.working;
    job.objects = &project.Objects();
    picture.Resize(QSize(1920, 1080));
    picture.Update(view, job);
  }
  tf::ToolEvent At(tf::TFloatPoint p, int button, int buttons) {
    return tf::MakeToolEvent(view, project.working, tf::BoardToClient(view, p), button, buttons, {});
  }
  // The overlay over a copy of the picture, as the canvas paints it.
  void Compose(tf::Tool& tool) {
    const tf::DeviceMap map = tf::ViewDeviceMap(view);
    const QImage& frame = picture.Compose([&](QPainter& p) { tf::DrawOverlay(p, map, job, tool.Figure(), {}); });
    benchmark::DoNotOptimize(frame.constBits());
  }
  std::vector<tf::TFloatPoint> RandomPoints(size_t count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, float(project.working.SizeX)), y(-float(project.working.SizeY), 0);
    std::vector<tf::TFloatPoint> pts;
    for (size_t i = 0; i < count; ++i) pts.push_back({x(rng), y(rng)});
    return pts;
  }
};

void BM_HoverPick(benchmark::State& state) {
  Scene s(size_t(state.range(0)));
  auto tool = tf::MakeTool(tf::kToolEdit);
  const auto pts = s.RandomPoints(1024);
  size_t i = 0;
  tf::ToolOutput warm;
  tool->Move(s.ctx, s.At(pts[0], 0, 0), warm);  // builds the index once
  for (auto _ : state) {
    tf::ToolOutput out;
    tool->Move(s.ctx, s.At(pts[i++ % pts.size()], 0, 0), out);
    benchmark::DoNotOptimize(out.nameLabel);
  }
}
BENCHMARK(BM_HoverPick)->Arg(20'000)->Unit(benchmark::kMicrosecond);

void BM_DragSelectionStep(benchmark::State& state) {
  Scene s(20'000);
  tf::ObjectList& list = s.project.Objects();
  const size_t selected = size_t(state.range(0));
  for (size_t i = 0; i < selected && i < list.size(); ++i) list[i]->Selected = 1;
  auto tool = tf::MakeTool(tf::kToolEdit);
  const tf::TFloatPoint start = tf::PadCentre(*list[0]);
  tf::ToolOutput out;
  tool->Press(s.ctx, s.At(start, tf::kLeftButton, tf::kLeftButton), out);
  tool->Move(s.ctx, s.At(start, 0, tf::kLeftButton), out);  // the first move after a press is ignored
  const double step = s.project.working.GridStep;
  int k = 0;
  for (auto _ : state) {
    // Alternating grid steps, so every step changes the move vector and redraws the preview.
    const float dx = float(step * (1 + (k++ & 1)));
    tf::ToolOutput o;
    tool->Move(s.ctx, s.At({start.x + dx, start.y}, 0, tf::kLeftButton), o);
    s.Compose(*tool);
  }
}
BENCHMARK(BM_DragSelectionStep)->Arg(1'000)->Unit(benchmark::kMillisecond);

void BM_TrackRubberBand(benchmark::State& state) {
  Scene s(size_t(state.range(0)));
  auto tool = tf::MakeTool(tf::kToolTrack);
  const auto pts = s.RandomPoints(1024);
  tf::ToolOutput out;
  tool->Press(s.ctx, s.At(pts[0], tf::kLeftButton, tf::kLeftButton), out);
  size_t i = 1;
  for (auto _ : state) {
    tf::ToolOutput o;
    tool->Move(s.ctx, s.At(pts[i++ % pts.size()], 0, 0), o);
    s.Compose(*tool);
  }
}
BENCHMARK(BM_TrackRubberBand)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace

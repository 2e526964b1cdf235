// Isolation-milling contours of one copper layer of a generated board, and how the time grows with
// the number of objects on that layer.
#include <benchmark/benchmark.h>

#include "boardgen/boardgen.h"
#include "output/hpgl.h"
#include "output/milling_contours.h"
#include "output/object_clone.h"
#include "util/messages.h"

namespace {

// The first n objects on `layer` (vias count for every copper layer) of a generated board, in
// board order; the board is made large enough to hold them.
tf::ObjectList LayerObjects(size_t n, int layer) {
  tf::TPlatine board;
  tf::ObjectList out;
  for (size_t total = n * 3 / 2 + 16; out.size() < n; total += total / 4) {
    tf::boardgen::GenerateBoard(board, total, 1);
    out.clear();
    for (const auto& o : board.Objects) {
      if (out.size() == n) break;
      if (tf::OnLayer(*o, layer)) out.push_back(tf::CloneObject(*o));
    }
  }
  return out;
}

void BM_MillingContours(benchmark::State& state) {
  const int layer = int(state.range(1));
  tf::ObjectList objects = LayerObjects(size_t(state.range(0)), layer);
  tf::MillingOptions opt;
  opt.layer = layer;
  opt.millingWidth = 20;  // a 0.2 mm tool
  size_t contours = 0;
  for (auto _ : state) {
    tf::MillingResult r = tf::ComputeContours(objects, opt);
    contours = r.contours.size();
    benchmark::DoNotOptimize(r.contours.data());
  }
  state.counters["layerObjects"] = double(objects.size());
  state.counters["contours"] = double(contours);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MillingContours)
    ->ArgsProduct({{500, 1000, 2000, 4000}, {tf::kC1}})
    ->Args({2000, tf::kC2})
    ->ArgNames({"n", "layer"})
    ->Unit(benchmark::kMillisecond);

// Writing the contour file of a 2,000-object layer with every drill in one extra file.
void BM_MillingHpglFiles(benchmark::State& state) {
  tf::TPlatine board;
  tf::boardgen::GenerateBoard(board, 3000, 1);
  tf::HpglContourOptions opt;
  opt.milling.millingWidth = 20;
  opt.pilotHoles = true;
  opt.drills = tf::HpglDrills::OneFile;
  tf::MillingResult contours = tf::ComputeContours(board.Objects, opt.milling);
  size_t bytes = 0;
  for (auto _ : state) {
    auto files = tf::MakeContourFiles(board, contours, opt, tf::kLangEn);
    bytes = files[0].text.size() + files[1].text.size();
    benchmark::DoNotOptimize(files.data());
  }
  state.counters["fileKB"] = double(bytes) / 1e3;
}
BENCHMARK(BM_MillingHpglFiles)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();

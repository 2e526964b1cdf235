// Gerber export of a generated board's copper layer with its ground plane (clearance pass,
// spokes, objects), and the Excellon file of the same board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "boardgen/boardgen.h"
#include "output/excellon.h"
#include "output/gerber_export.h"

namespace {

std::string OutPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Counts the objects for which OnLayer holds on the given layer, and this count sets the item rate
// of the ground-plane benchmark.
size_t ObjectsOn(const tf::TPlatine& b, int layer) {
  size_t n = 0;
  for (const auto& o : b.Objects) n += tf::OnLayer(*o, layer) ? 1 : 0;
  return n;
}

void BM_GerberCopperWithGroundPlane(benchmark::State& state) {
  tf::TPlatine board;
  tf::boardgen::GenerateBoard(board, size_t(state.range(0)), 1);
  // GroundPlaneLayers is indexed by layer minus one, so this switches the plane on for C2, the
  // layer exported below.
  board.GroundPlaneLayers[tf::kC2 - 1] = 1;
  tf::GerberExportOptions o;
  o.layer = tf::GerberLayer::K2;
  const std::string path = OutPath("traceforge-bench-c2.gbr");
  for (auto _ : state) {
    // Every iteration writes the same file again, and the file size reported afterwards is that of
    // the last write.
    tf::ExportResult r = tf::PlotteGerberfile(board, o, path);
    if (!r.ok) state.SkipWithError("cannot write the Gerber file");
  }
  const size_t onLayer = ObjectsOn(board, tf::kC2);
  state.counters["layerObjects"] = double(onLayer);
  state.counters["fileMB"] = double(std::filesystem::file_size(path)) / 1e6;
  // Items are the objects on C2 only, so the rate is per exported layer object rather than per
  // board object.
  state.SetItemsProcessed(int64_t(state.iterations() * onLayer));
}
// Total objects; the counter layerObjects says how many are on C2 (about 20,000 at 40,000).
BENCHMARK(BM_GerberCopperWithGroundPlane)->Arg(10'000)->Arg(40'000)->Arg(80'000)->Unit(benchmark::kMillisecond);

void BM_GerberAllLayers(benchmark::State& state) {
  tf::TPlatine board;
  tf::boardgen::GenerateBoard(board, size_t(state.range(0)), 1);
  // This is computed once before timing, so each iteration writes only the layers the set marks as
  // enabled, all to one path.
  const tf::GerberLayerSet enabled = tf::GerberLayersEnabled(board.Objects);
  const std::string path = OutPath("traceforge-bench-layer.gbr");
  for (auto _ : state) {
    for (size_t i = 0; i < tf::kGerberLayerCount; ++i) {
      if (!enabled[i]) continue;
      tf::GerberExportOptions o;
      o.layer = tf::GerberLayer(i);
      // GerberLayerClick is applied to fresh options after the layer is chosen, so each file uses
      // the options it leaves for that layer.
      tf::GerberLayerClick(o);
      if (!tf::PlotteGerberfile(board, o, path).ok) state.SkipWithError("cannot write the Gerber file");
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GerberAllLayers)->Arg(20'000)->Unit(benchmark::kMillisecond);

void BM_ExcellonSorted(benchmark::State& state) {
  tf::TPlatine board;
  tf::boardgen::GenerateBoard(board, size_t(state.range(0)), 1);
  tf::DrillExportOptions o;
  size_t holes = 0;
  for (auto _ : state) {
    tf::ExcellonText e = tf::MakeExcellon(board, o);
    // The holes counter is the number of 'X' characters in the Excellon text of the last
    // iteration.
    holes = size_t(std::count(e.text.begin(), e.text.end(), 'X'));
    benchmark::DoNotOptimize(e.text.data());
  }
  state.counters["holes"] = double(holes);
}
BENCHMARK(BM_ExcellonSorted)->Arg(5'000)->Arg(20'000)->Arg(80'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Reading back a copper layer of 20,000 objects written by our own Gerber export.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "boardgen/boardgen.h"
#include "import/gerber_reader.h"
#include "import/merge_tracks.h"
#include "output/gerber_export.h"

namespace {

// The function recurses into Strokes, so every nested object moves to C1 along with its owner.
void PutOnC1(tf::TObjekt& o) {
  o.Layer = tf::kC1;
  for (auto& s : o.Strokes) PutOnC1(*s);
}

// The Gerber text of a generated board with every object moved onto C1.
const std::string& CopperLayerText(size_t n) {
  // The text is built on the first call and then kept: later calls return it whatever n they pass,
  // and an empty text, left by a failed export, is built again on the next call.
  static std::string text;
  if (!text.empty()) return text;
  tf::TPlatine board;
  tf::boardgen::GenerateBoard(board, n, 7);
  for (auto& o : board.Objects) PutOnC1(*o);
  const auto path = std::filesystem::temp_directory_path() / "tf_bench_import_c1.gbr";
  tf::GerberExportOptions options;
  options.layer = tf::GerberLayer::K1;
  // A failed export leaves the text empty, which BM_ImportGerberLayer reports as a skipped run.
  if (!tf::PlotteGerberfile(board, options, path.string()).ok) return text;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  // The file only carries the text, so the timed reads start from memory and file access stays out
  // of the loop.
  std::filesystem::remove(path);
  return text;
}

void BM_ImportGerberLayer(benchmark::State& state) {
  const std::string& text = CopperLayerText(size_t(state.range(0)));
  if (text.empty()) {
    state.SkipWithError("export failed");
    return;
  }
  size_t objects = 0;
  for (auto _ : state) {
    tf::ObjectList list;
    // A fresh list each iteration keeps earlier reads from piling up, and the objects counter
    // keeps the count from the last read.
    tf::ImportStatus status = tf::ReadGerberText(text, "c1.gbr", tf::kC1, list);
    if (!status.ok()) state.SkipWithError("import failed");
    objects = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["objects"] = double(objects);
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ImportGerberLayer)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ImportAndMergeGerberLayer(benchmark::State& state) {
  const std::string& text = CopperLayerText(size_t(state.range(0)));
  for (auto _ : state) {
    tf::ObjectList list;
    tf::ReadGerberText(text, "c1.gbr", tf::kC1, list);
    // The timed step includes the read, so the merge alone costs the difference from
    // BM_ImportGerberLayer at the same size.
    tf::MergeImportedTracks(list);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_ImportAndMergeGerberLayer)->Arg(20000)->Unit(benchmark::kMillisecond);

// A ground-plane layer: the dark board, every clearance in clear polarity, then the copper. The
// reader composes the plane through the region engine.
void BM_ImportGroundPlaneLayer(benchmark::State& state) {
  tf::TPlatine board;
  tf::boardgen::GenerateBoard(board, size_t(state.range(0)), 7);
  for (auto& o : board.Objects) PutOnC1(*o);
  // The array is indexed by layer minus one, so this switches the plane on for C1, the layer all
  // objects were moved to.
  board.GroundPlaneLayers[tf::kC1 - 1] = 1;
  tf::GerberExportOptions options;
  options.layer = tf::GerberLayer::K1;
  // The text is made in memory once, before timing, so only the reading of the plane is measured.
  const std::string text = tf::GerberLayerText(board, options);
  size_t objects = 0;
  for (auto _ : state) {
    tf::ObjectList list;
    tf::ReadGerberText(text, "c1.gbr", tf::kC1, list);
    objects = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["objects"] = double(objects);
}
BENCHMARK(BM_ImportGroundPlaneLayer)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

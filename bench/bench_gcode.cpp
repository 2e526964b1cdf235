// G-code isolation of one side of a generated board beside the plain HPGL contours of the same
// layer, and the verification of that G-code, as the board grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include "boardgen/boardgen.h"
#include "output/gcode_verify.h"
#include "output/gcode_writer.h"
#include "output/milling_contours.h"

namespace {

const tf::TPlatine& BoardOf(size_t n) {
  static std::map<size_t, tf::TPlatine> boards;
  auto it = boards.find(n);
  if (it == boards.end()) {
    it = boards.emplace(n, tf::TPlatine{}).first;
    tf::boardgen::GenerateBoard(it->second, n, 1);
  }
  return it->second;
}

// The contours alone, at the width the default V-bit isolation asks of the engine.
void BM_HpglContours(benchmark::State& state) {
  const tf::TPlatine& board = BoardOf(size_t(state.range(0)));
  tf::MillingOptions opt;
  opt.layer = tf::kC1;
  opt.millingWidth = int32_t(std::ceil(tf::ToolWidthAt(tf::MillTool{}, 0.1) * 100)) + 2;
  for (auto _ : state) {
    tf::MillingResult r = tf::ComputeContours(board.Objects, opt);
    benchmark::DoNotOptimize(r.contours.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// Contours, order, and the GRBL text.
void BM_GcodeIsolation(benchmark::State& state) {
  const tf::TPlatine& board = BoardOf(size_t(state.range(0)));
  tf::GcodeOptions o;
  size_t bytes = 0;
  for (auto _ : state) {
    auto files = tf::WriteGcode(tf::MakeGcodeProgram(board, o), o, "isolation C1");
    bytes = files[0].text.size();
    benchmark::DoNotOptimize(files.data());
  }
  state.counters["fileMB"] = double(bytes) / 1e6;
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_VerifyGcode(benchmark::State& state) {
  const tf::TPlatine& board = BoardOf(size_t(state.range(0)));
  tf::GcodeOptions o;
  const std::string text = tf::WriteGcode(tf::MakeGcodeProgram(board, o), o, "isolation C1")[0].text;
  size_t findings = 0;
  for (auto _ : state) {
    tf::VerifyResult r = tf::VerifyGcode(board, {text}, {});
    findings = r.findings.size();
    benchmark::DoNotOptimize(r.findings.data());
  }
  state.counters["findings"] = double(findings);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_HpglContours)->Arg(5000)->Arg(20000)->Arg(100000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GcodeIsolation)->Arg(5000)->Arg(20000)->Arg(100000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VerifyGcode)->Arg(5000)->Arg(20000)->Arg(100000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();

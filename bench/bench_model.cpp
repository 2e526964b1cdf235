// Whole-board copies: taking and restoring undo snapshots and the board copy command, on generated boards.
#include <benchmark/benchmark.h>

#include "boardgen/boardgen.h"
#include "model/undo.h"

namespace {

void BM_SnapshotTakeAndRestore(benchmark::State& state) {
  tf::TProjekt p = tf::boardgen::GenerateProject(size_t(state.range(0)), 1);
  p.undoLimit = 0;  // keep one snapshot alive, as a long editing session would at its limit
  tf::TakeSnapshot(p);  // reach the limit first: measure the steady state
  for (auto _ : state) {
    tf::TakeSnapshot(p);
    tf::RestoreSnapshot(p.Objects(), p.ShownBoard().undo.back());
    benchmark::DoNotOptimize(p.Objects().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SnapshotTakeAndRestore)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_TakeSnapshot(benchmark::State& state) {
  tf::TProjekt p = tf::boardgen::GenerateProject(size_t(state.range(0)), 1);
  p.undoLimit = 0;
  tf::TakeSnapshot(p);
  for (auto _ : state) tf::TakeSnapshot(p);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TakeSnapshot)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Below the undo limit every snapshot is newly allocated; the dropped ones are freed untimed.
void BM_TakeSnapshotFresh(benchmark::State& state) {
  tf::TProjekt p = tf::boardgen::GenerateProject(size_t(state.range(0)), 1);
  p.undoLimit = 50;
  for (auto _ : state) {
    tf::TakeSnapshot(p);
    state.PauseTiming();
    p.ShownBoard().undo.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TakeSnapshotFresh)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Below the undo limit in a session: every snapshot is kept, so each one needs memory that was
// never used before (nothing freed to reuse). Few iterations, as each keeps a whole copy.
void BM_TakeSnapshotKept(benchmark::State& state) {
  tf::TProjekt p = tf::boardgen::GenerateProject(size_t(state.range(0)), 1);
  p.undoLimit = 50;
  for (auto _ : state) tf::TakeSnapshot(p);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TakeSnapshotKept)->Arg(100'000)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeSnapshotKept)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CopyBoard(benchmark::State& state) {
  tf::TProjekt p = tf::boardgen::GenerateProject(size_t(state.range(0)), 1);
  // One copy of every object; showing the copy takes no snapshot.
  for (auto _ : state) {
    tf::CopyBoard(p);
    state.PauseTiming();
    tf::DeleteBoard(p, 1);  // back to one board shown, outside the measurement
    p.boards[0].undo.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyBoard)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

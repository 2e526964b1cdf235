// Connectivity on generated boards: the continuity walk, the ground plane and clear connections.
#include <benchmark/benchmark.h>

#include "boardgen/boardgen.h"
#include "connect/connections.h"
#include "connect/continuity.h"
#include "connect/ground_plane.h"
#include "worker_threads.h"

namespace {

using namespace tf;

// n tracks on C1, each overlapping the next: one net of n objects.
void ChainBoard(TPlatine& board, size_t n) {
  board.Objects.clear();
  const size_t perRow = 200;
  board.SizeX = int32_t(perRow * 100 + 400);
  board.SizeY = int32_t((n / perRow + 2) * 200);
  for (size_t i = 0; i < n; ++i) {
    size_t row = i / perRow, col = i % perRow;
    float y = -100.f - float(row) * 200;
    // Rows run alternately right and left; a vertical link joins the end of a row to the next.
    float x = row % 2 == 0 ? 200.f + float(col) * 100 : 200.f + float(perRow - 1 - col) * 100;
    auto t = NewTrack(30, kC1);
    t->Clearance = 40;
    AddPoint(*t, {x, y});
    if (col + 1 == perRow)
      AddPoint(*t, {x, y - 200});
    else
      AddPoint(*t, {row % 2 == 0 ? x + 100 : x - 100, y});
    board.Objects.push_back(std::move(t));
  }
}

size_t Walk(TPlatine& board, size_t start) {
  for (auto& o : board.Objects) o->Selected = 0;
  return MarkConnected(board.Objects, board, start);
}

void BM_WalkChain(benchmark::State& state) {
  TPlatine board;
  ChainBoard(board, size_t(state.range(0)));
  size_t reached = 0;
  for (auto _ : state) reached = Walk(board, 0);
  state.counters["reached"] = double(reached);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkChain)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

// A generated board: the start pad's net is small, everything else is not connected to it.
void BM_WalkUnconnected(benchmark::State& state) {
  TPlatine board;
  boardgen::GenerateBoard(board, size_t(state.range(0)), 7);
  size_t start = board.Objects.size() / 2;
  size_t reached = 0;
  for (auto _ : state) reached = Walk(board, start);
  state.counters["reached"] = double(reached);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkUnconnected)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

// The plane's tiles are worked out on WorkerThreads() threads: "threads" 1 measures the work
// itself, 0 every core of the machine; "Time" is the wall-clock time, "CPU" that of all threads.
void PlaneArgs(benchmark::internal::Benchmark* b) { bench::ObjectsAndThreads(b, {2'000, 20'000, 100'000}); }

// The same with the ground plane of C2 on: the plane is computed once per walk.
void BM_WalkWithGroundPlane(benchmark::State& state) {
  bench::RunThreads threads(state, 1);
  TPlatine board;
  boardgen::GenerateBoard(board, size_t(state.range(0)), 7);
  size_t start = boardgen::WithGroundPlane(board);
  size_t reached = 0;
  for (auto _ : state) reached = Walk(board, start);
  state.counters["reached"] = double(reached);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkWithGroundPlane)->Apply(PlaneArgs);

void BM_GroundPlane(benchmark::State& state) {
  bench::RunThreads threads(state, 1);
  TPlatine board;
  boardgen::GenerateBoard(board, size_t(state.range(0)), 7);
  for (auto _ : state) {
    Region plane = GroundPlane(board.Objects, board.SizeX, board.SizeY, kC2);
    benchmark::DoNotOptimize(plane);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GroundPlane)->Apply(PlaneArgs);

// Only which piece of the plane each pad lies on, as the continuity walk needs it (same board).
void BM_GroundPlanePieces(benchmark::State& state) {
  bench::RunThreads threads(state, 1);
  TPlatine board;
  boardgen::GenerateBoard(board, size_t(state.range(0)), 7);
  boardgen::WithGroundPlane(board);
  for (auto _ : state) {
    GroundPlanePieces pieces(board.Objects, board.SizeX, board.SizeY, kC2);
    benchmark::DoNotOptimize(pieces);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GroundPlanePieces)->Apply(PlaneArgs);

size_t CountConnections(const ObjectList& list) {
  size_t n = 0;
  for (const auto& o : list) n += o->ConnectionList.size();
  return n / 2;
}

// Generated boards of range(0) objects; about 1,000 connections at 4,000 objects.
void BM_ClearConnections(benchmark::State& state) {
  TPlatine source;
  boardgen::GenerateBoard(source, size_t(state.range(0)), 11);
  size_t connections = CountConnections(source.Objects);
  ClearConnectionsResult result;
  for (auto _ : state) {
    state.PauseTiming();
    TPlatine board;
    static_cast<BoardSettings&>(board) = source;
    AppendCopies(source.Objects, board.Objects);
    state.ResumeTiming();
    result = ClearConnections(board.Objects, board);
  }
  state.counters["connections"] = double(connections);
  state.counters["removed"] = result.removed;
  state.counters["remaining"] = result.remaining;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClearConnections)->Arg(4'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

}  // namespace

BENCHMARK_MAIN();

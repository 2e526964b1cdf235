// Design rule check and autorouter on generated boards.
#include <benchmark/benchmark.h>

#include <random>

#include "boardgen/boardgen.h"
#include "connect/autorouter.h"
#include "connect/connections.h"
#include "connect/drc.h"

namespace {

using namespace tf;

// Each iteration checks the whole generated board with default limits, and the findings counter
// keeps the count from the last iteration.
void BM_DrcComplete(benchmark::State& state) {
  TProjekt p = boardgen::GenerateProject(size_t(state.range(0)), 1);
  size_t findings = 0;
  for (auto _ : state) {
    DrcResult r = RunDrc(p.Objects(), p.working, DrcLimits{}, DrcCompleteArea(p.working));
    findings = r.findings.size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["findings"] = double(findings);
  state.SetComplexityN(state.range(0));
}
// Two fixed iterations per size replace the library's own choice, and the complexity fit is made
// against N log N of the object count.
BENCHMARK(BM_DrcComplete)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity(benchmark::oNLogN);

// A 160 x 100 mm board with 2,000 short tracks and pads scattered over both copper layers, and
// one connection from the left edge to the right edge.
TProjekt ObstacleBoard() {
  TProjekt p;
  NewProject(p, nullptr);
  p.working.SizeX = 16000;
  p.working.SizeY = 10000;
  p.working.ActiveLayer = kC2;
  ObjectList& list = p.Objects();
  // The fixed seed gives the same obstacle layout on every run, so timings compare across runs.
  std::mt19937 rng(2);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const TFloatPoint a{300, -5000}, b{15700, -5000};
  // The loop stops at exactly 2,000 objects when the list starts with fewer, so the two end pads
  // pushed next land at indices 2000 and 2001, which Connect and the routing benchmark address
  // directly.
  while (list.size() < 2000) {
    // Obstacles start at x 800 and a horizontal track is at most 250 long, so none reaches past x
    // 15,450 towards the end pads at x 300 and 15,700.
    float x = float(uni(800, 15200)), y = float(-uni(300, 9700));
    // One draw in four puts the object on C1 and the rest go to C2, while a pad is drawn one time
    // in five.
    uint8_t layer = uni(0, 3) == 0 ? kC1 : kC2;
    if (uni(0, 4) == 0) {
      list.push_back(NewPad({x, y}, layer, kShapeRound, 60, 25));
    } else {
      auto t = NewTrack(30, layer);
      AddPoint(*t, {x, y});
      bool horizontal = uni(0, 1) == 0;
      float len = float(uni(100, 250));
      AddPoint(*t, horizontal ? TFloatPoint{x + len, y} : TFloatPoint{x, y - len});
      list.push_back(std::move(t));
    }
  }
  list.push_back(NewPad(a, kC2, kShapeRound, 80, 30));
  list.push_back(NewPad(b, kC2, kShapeRound, 80, 30));
  Connect(*list[2000], *list[2001]);
  return p;
}

void BM_RouteAcrossBoard(benchmark::State& state) {
  TProjekt p = ObstacleBoard();
  ObjectList& list = p.Objects();
  bool found = false;
  for (auto _ : state) {
    // Only the route search is timed: selecting the two end pads beforehand, and resolving the
    // found track and clearing the undo list afterwards, run with the timer paused.
    state.PauseTiming();
    for (auto& o : list) o->Selected = 0;
    list[2000]->Selected = list[2001]->Selected = 1;
    state.ResumeTiming();
    RouteOutcome r = AutoRoute(p, RouteParams{});
    found = r.found;
    state.PauseTiming();
    if (found) {
      for (auto& o : list) o->Selected = 0;
      r.track->Selected = 1;
      ResolveRoute(p);
    }
    p.ShownBoard().undo.clear();
    state.ResumeTiming();
  }
  state.counters["found"] = found ? 1 : 0;
}
BENCHMARK(BM_RouteAcrossBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The hostile layouts of boardgen/crafted.h through the jobs they used to stall: continuity, the
// design rule check and isolation milling, each at three sizes so the growth shows. A job that
// refuses a family (too many crossings, too many findings) still counts: the refusal must come
// quickly too.
#include <benchmark/benchmark.h>

#include "crafted/crafted_layouts.h"
#include "connect/continuity.h"
#include "connect/drc.h"
#include "model/hatch.h"
#include "output/milling_contours.h"
#include "util/job_limit.h"

namespace {

using tf::crafted::Crafted;

// The layout of the family at size n, made once per benchmark run.
struct Layout {
  explicit Layout(Crafted kind, size_t n) : project(tf::crafted::CraftedProject(kind, n)) {}
  tf::TProjekt project;
  tf::ObjectList& Objects() { return project.boards[0].rec.Objects; }
  const tf::BoardSettings& Board() { return project.working; }
};

void Net(benchmark::State& state, Crafted kind) {
  Layout l(kind, size_t(state.range(0)));
  size_t reached = 0;
  for (auto _ : state) {
    for (auto& o : l.Objects()) o->Selected = 0;
    reached = tf::MarkConnected(l.Objects(), l.Board(), 0);
  }
  state.counters["reached"] = double(reached);
}

void Drc(benchmark::State& state, Crafted kind) {
  Layout l(kind, size_t(state.range(0)));
  size_t findings = 0;
  bool stopped = false;
  for (auto _ : state) {
    tf::DrcResult r = tf::RunDrc(l.Objects(), l.Board(), tf::DrcLimits{}, tf::DrcCompleteArea(l.Board()));
    findings = r.findings.size();
    stopped = !r.stopped.empty();
  }
  state.counters["findings"] = double(findings);
  state.counters["stopped"] = stopped;
}

void Milling(benchmark::State& state, Crafted kind) {
  Layout l(kind, size_t(state.range(0)));
  tf::MillingOptions opt;
  opt.millingWidth = 20;
  size_t contours = 0;
  bool refused = false;
  for (auto _ : state) {
    try {
      contours = tf::ComputeContours(l.Objects(), opt).contours.size();
    } catch (const tf::JobLimitExceeded&) {
      refused = true;
    }
  }
  state.counters["contours"] = double(contours);
  state.counters["refused"] = refused;
}

#define CRAFTED(job, kind, a, b, c)                                  \
  BENCHMARK_CAPTURE(job, kind, Crafted::kind)->Arg(a)->Arg(b)->Arg(c)->Unit(benchmark::kMillisecond)

CRAFTED(Net, PadsAtSpot, 5000, 10000, 20000);
CRAFTED(Net, TracksAtSpot, 5000, 10000, 20000);
CRAFTED(Net, OverlappingPads, 2500, 5000, 10000);
CRAFTED(Net, StarZone, 2000, 4000, 8000);
CRAFTED(Net, WideRings, 25, 50, 100);
CRAFTED(Drc, PadsAtSpot, 5000, 10000, 20000);
CRAFTED(Drc, TracksAtSpot, 5000, 10000, 20000);
CRAFTED(Drc, OverlappingPads, 2500, 5000, 10000);
CRAFTED(Drc, StarZone, 2000, 4000, 8000);
CRAFTED(Drc, WideRings, 25, 50, 100);
CRAFTED(Milling, PadsAtSpot, 5000, 10000, 20000);
CRAFTED(Milling, TracksAtSpot, 5000, 10000, 20000);
CRAFTED(Milling, StarZone, 2000, 4000, 8000);
CRAFTED(Milling, ZigzagTrack, 25000, 50000, 100000);
CRAFTED(Milling, WideRings, 25, 50, 100);
CRAFTED(Milling, RingAtLimit, 1, 2, 4);

// What the picture and Gerber writers ask of a zone hatched at the finest spacing across the whole
// coordinate range: the lines within a 10 cm window, and the size estimate of the whole.
void HatchWindow(benchmark::State& state) {
  Layout l(Crafted::HatchedZoneAtLimit, 1);
  const tf::TObjekt& zone = *l.Objects()[0];
  const tf::IntRect window{0, -int32_t(state.range(0)), int32_t(state.range(0)), 0};
  size_t lines = 0;
  for (auto _ : state) {
    lines = tf::HatchLines(zone, 10, &window).size();
    benchmark::DoNotOptimize(tf::HatchScanlines(zone.Points, 10));
  }
  state.counters["lines"] = double(lines);
}
BENCHMARK(HatchWindow)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

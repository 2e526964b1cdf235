#pragma once
// Benchmarks of work spread over the cores run twice: on one thread (the work itself) and on every
// core (what the user waits for). Their `threads` argument chooses; they report process CPU time
// beside wall time.
#include <benchmark/benchmark.h>

#include "util/parallel.h"

namespace tf::bench {

// Sets the worker threads from the run's argument `arg` (1 = one thread, 0 = every core) for the
// length of the run.
struct RunThreads : ScopedWorkerThreads {
  RunThreads(const benchmark::State& state, int arg) : ScopedWorkerThreads(size_t(state.range(arg))) {}
};

inline void ObjectsAndThreads(benchmark::internal::Benchmark* b, std::vector<int64_t> objects) {
  b->ArgNames({"objects", "threads"})->ArgsProduct({std::move(objects), {1, 0}});
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

}  // namespace tf::bench

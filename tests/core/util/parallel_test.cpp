// Spreading independent work over threads.
#include "util/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tf {
namespace {

// ScopedWorkerThreads sets the thread count for its scope; atomic counters let calls on several
// threads record their index, and each must end at 1, including the empty run.
TEST(ParallelFor, EveryIndexRunsExactlyOnceWhateverTheThreads) {
  for (size_t threads : {1u, 2u, 4u, 8u}) {
    ScopedWorkerThreads use(threads);
    EXPECT_EQ(WorkerThreads(), threads);
    for (size_t count : {0u, 1u, 3u, 1000u}) {
      std::vector<std::atomic<int>> runs(count);
      ParallelFor(count, [&](size_t i) { runs[i].fetch_add(1); });
      for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << threads << " threads, " << i;
    }
  }
}

TEST(ParallelFor, OneThreadRunsInOrderOnTheCaller) {
  ScopedWorkerThreads use(1);
  std::vector<size_t> order;
  const auto caller = std::this_thread::get_id();
  ParallelFor(5, [&](size_t i) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(i);
  });
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

TEST(ParallelFor, AnExceptionReachesTheCallerAfterTheOthersStop) {
  for (size_t threads : {1u, 4u}) {
    ScopedWorkerThreads use(threads);
    std::atomic<int> running{0};
    EXPECT_THROW(ParallelFor(200,
                             [&](size_t i) {
                               running.fetch_add(1);
                               if (i == 7) throw std::runtime_error("broken");
                               running.fetch_sub(1);
                             }),
                 std::runtime_error);
    // Each call that returned decremented again, so 1 means only the throwing call stayed counted
    // and no other was still inside the lambda when ParallelFor rethrew.
    EXPECT_EQ(running.load(), 1) << "only the failed call is left unfinished";
  }
}

}  // namespace
}  // namespace tf

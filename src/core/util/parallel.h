#pragma once
// Running independent pieces of work on the machine's cores.
#include <cstddef>
#include <functional>

namespace tf {

// How many threads ParallelFor uses: the cores the machine reports (at least 1, at most 8), or
// what SetWorkerThreads chose (0 goes back to the cores).
size_t WorkerThreads();
void SetWorkerThreads(size_t n);
// Sets the worker threads for its lifetime, then goes back to the cores (tests, benchmarks).
struct ScopedWorkerThreads {
  explicit ScopedWorkerThreads(size_t n) { SetWorkerThreads(n); }
  ~ScopedWorkerThreads() { SetWorkerThreads(0); }
  ScopedWorkerThreads(const ScopedWorkerThreads&) = delete;
  ScopedWorkerThreads& operator=(const ScopedWorkerThreads&) = delete;
};

// Calls body(i) for every i below count, spread over WorkerThreads() threads (the caller's among
// them), each i exactly once and in no particular order. Returns when all calls have; the first
// exception a call throws is thrown here after the others have finished or been skipped.
void ParallelFor(size_t count, const std::function<void(size_t)>& body);

}  // namespace tf

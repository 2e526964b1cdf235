/*
 * Runs index loops across threads that take the next index from a shared atomic counter, with the
 * calling thread working alongside its helpers. The thread count is read from a process-wide
 * setting on each call.
 */
#include "util/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tf {

namespace {
std::atomic<size_t> chosenThreads{0};
}

size_t WorkerThreads() {
  if (size_t n = chosenThreads.load()) return n;
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void SetWorkerThreads(size_t n) { chosenThreads.store(n); }

void ParallelFor(size_t count, const std::function<void(size_t)>& body) {
  const size_t threads = std::min(WorkerThreads(), count);
  if (threads <= 1) {
    for (size_t i = 0; i < count; ++i) body(i);
    return;
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorLock;
  auto work = [&] {
    // Once any call has thrown, no thread takes a new index; calls already running still finish.
    for (size_t i; !failed.load() && (i = next.fetch_add(1)) < count;) {
      try {
        body(i);
      } catch (...) {
        std::lock_guard lock(errorLock);
        if (!error) error = std::current_exception();
        failed.store(true);
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  try {
    // If creating a helper throws, the threads already started and the caller still cover every
    // index.
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (...) {  // no thread to be had: the caller does the rest alone
  }
  work();
  for (std::thread& h : helpers) h.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace tf

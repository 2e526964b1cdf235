#include "model/object_pool.h"

#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "model/objekt.h"

#if defined(__SANITIZE_ADDRESS__)
#define TF_POOL_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_POOL_USES_HEAP 1
#endif
#endif

namespace tf::object_pool {

#ifdef TF_POOL_USES_HEAP
void* Allocate(size_t size) { return ::operator new(size); }
// Unsized: clang does not enable sized deallocation by default.
void Free(void* block, size_t) noexcept { ::operator delete(block); }
#else
namespace {

constexpr size_t kBlock = (sizeof(TObjekt) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                          alignof(std::max_align_t);
constexpr size_t kSlabBlocks = 4096;

class Pool {
 public:
  void* Allocate() {
    Guard g(busy_);
    if (free_) {
      Free* f = free_;
      free_ = f->next;
      return f;
    }
    if (left_ == 0) {
      next_ = static_cast<std::byte*>(::operator new(kBlock * kSlabBlocks));
      slabs_.push_back(next_);
      left_ = kSlabBlocks;
    }
    void* p = next_;
    next_ += kBlock;
    --left_;
    return p;
  }
  void Release(void* p) noexcept {
    Guard g(busy_);
    free_ = ::new (p) Free{free_};
  }

 private:
  struct Free {
    Free* next;
  };
  // Allocation is a few instructions; a spin lock costs far less than a mutex, and other threads
  // (background checks) rarely allocate at the same moment.
  class Guard {
   public:
    explicit Guard(std::atomic_flag& f) : f_(f) {
      while (f_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~Guard() { f_.clear(std::memory_order_release); }

   private:
    std::atomic_flag& f_;
  };

  std::atomic_flag busy_;
  Free* free_ = nullptr;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
  std::vector<std::byte*> slabs_;  // reachable, so leak checkers do not report them
};

// Never destroyed: records in static lists may still be freed during program exit.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void* Allocate(size_t size) { return size <= kBlock ? ThePool().Allocate() : ::operator new(size); }
void Free(void* block, size_t size) noexcept {
  if (!block) return;
  if (size <= kBlock) ThePool().Release(block);
  else ::operator delete(block, size);
}
#endif

}  // namespace tf::object_pool

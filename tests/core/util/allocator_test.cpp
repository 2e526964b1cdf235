// The programs run on mimalloc (tf_fast_allocator in cmake/TraceforgeModule.cmake). A build that
// lost it would still work, only markedly slower at loading, snapshots and polygon work, so check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#ifdef TF_MIMALLOC
#include <mimalloc.h>

TEST(Allocator, MallocAndNewComeFromMimalloc) {
  void* block = std::malloc(24);
  auto points = std::make_unique<std::vector<int>>(1000);
  EXPECT_TRUE(mi_is_in_heap_region(block));
  EXPECT_TRUE(mi_is_in_heap_region(points.get()));
  EXPECT_TRUE(mi_is_in_heap_region(points->data()));
  std::free(block);
}
#endif

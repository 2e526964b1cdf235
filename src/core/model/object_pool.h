#pragma once
// Storage of TObjekt records: fixed-size blocks carved from large slabs and recycled through a
// free list. Loading, copying or restoring a board then makes no heap call per object and per
// stroke, and records made together lie together. Slabs are kept for reuse, never returned.
// Sanitizer builds use the heap instead, so a freed record stays detectable.
#include <cstddef>

namespace tf::object_pool {

void* Allocate(size_t size);
void Free(void* block, size_t size) noexcept;

}  // namespace tf::object_pool

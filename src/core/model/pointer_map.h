#pragma once
// Open-addressing map from an object of one list to its counterpart: copies and snapshots map
// every pad of a board, and this is several times faster than a node-based map.
#include <cstdint>
#include <vector>

namespace tf {

template <typename Value>
class PointerMap {
 public:
  explicit PointerMap(size_t count, Value none) : none_(none) {
    size_t cap = 16;
    while (cap < count * 2) cap <<= 1;
    slots_.assign(cap, {nullptr, none});
    mask_ = cap - 1;
  }
  void Insert(const void* key, Value value) {
    size_t i = Hash(key);
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask_;
    slots_[i] = {key, value};
  }
  Value Find(const void* key) const {
    for (size_t i = Hash(key); slots_[i].key; i = (i + 1) & mask_)
      if (slots_[i].key == key) return slots_[i].value;
    return none_;
  }

 private:
  struct Slot {
    const void* key;
    Value value;
  };
  size_t Hash(const void* p) const {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  Value none_;
};

}  // namespace tf

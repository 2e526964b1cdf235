#pragma once
// Sets of numbered elements merged pairwise: which element belongs with which.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace tf {

class UnionFind {
 public:
  explicit UnionFind(size_t n = 0) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0u); }
  uint32_t Add() {  // a new element in a set of its own
    parent_.push_back(uint32_t(parent_.size()));
    return parent_.back();
  }
  size_t Size() const { return parent_.size(); }
  // The set's representative: its smallest element.
  uint32_t Find(uint32_t a) {
    while (parent_[a] != a) a = parent_[a] = parent_[parent_[a]];
    return a;
  }
  void Join(uint32_t a, uint32_t b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<uint32_t> parent_;
};

}  // namespace tf

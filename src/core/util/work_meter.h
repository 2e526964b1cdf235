#pragma once
// Counts the elementary steps of the searches that could grow faster than their input (index
// nodes visited, pieces and edges compared), per thread. Tests read it to bound how the work grows
// with the size of a layout, without timing anything; it costs one addition per step.
#include <cstdint>

namespace tf::work {

inline thread_local uint64_t steps = 0;
inline void Step(uint64_t n = 1) { steps += n; }

}  // namespace tf::work

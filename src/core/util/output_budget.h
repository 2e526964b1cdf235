#pragma once
// Limits on what one object or one job may produce. A few bytes of layout can ask for gigabytes of
// output (a hatched zone across the whole coordinate range); such jobs are refused up front with a
// message naming the object instead of filling the disk or the memory.
#include <cstdint>
#include <cstdio>
#include <string>

namespace tf {

// The most one output file may grow to, and the most one object may add to it.
inline constexpr int64_t kOutputLimitBytes = int64_t(64) << 20;

// "850 KB", "64 MB", "1.8 GB": sizes for messages (powers of 1024).
inline std::string ByteSize(int64_t bytes) {
  const char* units[] = {"bytes", "KB", "MB", "GB", "TB"};
  double v = double(bytes);
  int u = 0;
  while (v >= 1024 && u < 4) {
    v /= 1024;
    ++u;
  }
  char buf[32];
  if (u == 0 || v >= 10 || v == double(int64_t(v)))
    std::snprintf(buf, sizeof buf, "%.0f %s", v, units[u]);
  else
    std::snprintf(buf, sizeof buf, "%.1f %s", v, units[u]);
  return buf;
}

}  // namespace tf

// Layout reader: any bytes give an error or a project that can be written again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  for (tf::ReadMode mode : {tf::ReadMode::kOpen, tf::ReadMode::kImport}) {
    tf::TProjekt p;
    tf::NewProject(p, nullptr);
    if (tf::ReadLayoutBytes(bytes, p, mode, "fuzz.tfl").ok) {
      std::vector<uint8_t> again = tf::LayoutToBytes(p, true);
      tf::TProjekt q;
      if (!tf::ReadLayoutBytes(again, q, tf::ReadMode::kOpen, "again.tfl").ok) __builtin_trap();
    }
  }
  return 0;
}

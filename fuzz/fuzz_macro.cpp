// Macro reader: any bytes give an error or objects that can be written as a macro again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/macro_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  tf::MacroContent m;
  if (tf::ReadMacroBytes(bytes, m, "fuzz.tfm").ok) {
    std::vector<uint8_t> again = tf::MacroToBytes(m.objects, false, m.line1, m.line2);
    tf::MacroContent back;
    if (!tf::ReadMacroBytes(again, back, "again.tfm").ok) __builtin_trap();
  }
  return 0;
}

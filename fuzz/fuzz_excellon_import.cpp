// libFuzzer target for the Excellon reader, drilling into a few pads on both copper layers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "import/excellon_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  if (size < 1) return 0;
  // The first byte picks the options; the rest is the file.
  const uint8_t pick = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  ExcellonOptions options;
  options.unit = ExcellonUnit(pick % 3);
  // A fourth of the picks leave the number format to the file's header.
  const int format = (pick / 3) % 4;
  if (format < 3) options.format = format == 0 ? kExcellonFormat24 : format == 1 ? kExcellonFormat33 : kExcellonFormat32;
  (void)ExcellonHeaderFormat(text, options.format, (pick & 0x40) != 0);
  options.createVias = (pick & 0x80) != 0;
  ObjectList list;
  for (float x : {0.0f, 2540.0f, 100.0f})
    for (uint8_t layer : {kC1, kC2}) list.push_back(NewPad({x, x}, layer, kShapeRound, 50, 0));
  const size_t before = list.size();
  ImportStatus status = ReadExcellonText(text, "fuzz.drl", options, list);
  if (ValidateObjects(list)) std::abort();
  if (!status.ok() && status.error.args.size() < 2) std::abort();
  // Hits only join C1/C2 pairs: at most one pad of each of the three pairs goes.
  size_t pads = 0;
  for (const auto& o : list) pads += o->Kind == kPad;
  if (pads + 3 < before) std::abort();
  (void)IsExcellonText(text);
  return 0;
}

// libFuzzer target for the Gerber reader: any text, any layer, then merging and placement.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "import/gerber_import.h"
#include "import/gerber_reader.h"
#include "import/merge_tracks.h"
#include "model/geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ObjectList list;
  ImportStatus status = ReadGerberText(text, "fuzz.gbr", kC1, list);
  // Whatever the reader made must be a valid record; nothing may be dropped by validation.
  if (ValidateObjects(list)) std::abort();
  if (!status.ok() && status.error.args.size() < 2) std::abort();  // errors name file and line
  MergeImportedTracks(list);
  BoardSettings board;
  PlaceImportedObjects(list, board);
  for (const auto& o : list) (void)BoundingRect(*o);
  return 0;
}

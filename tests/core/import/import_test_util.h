#pragma once
// Small helpers shared by the import tests.
#include <string>

#include "import/gerber_reader.h"
#include "model/objekt.h"

namespace tf::test {

inline ObjectList ReadGerber(const std::string& text, ImportStatus* status = nullptr, uint8_t layer = kC1) {
  ObjectList list;
  ImportStatus s = ReadGerberText(text, "board.gbr", layer, list);
  if (status) *status = s;
  return list;
}

inline size_t CountKind(const ObjectList& list, int kind) {
  size_t n = 0;
  for (const auto& o : list) n += o->Kind == kind;
  return n;
}

}  // namespace tf::test

#pragma once
// Small helpers shared by the import tests.
#include <string>

#include "import/gerber_reader.h"
#include "model/objekt.h"
#include "model/region.h"

namespace tf::test {

inline ObjectList ReadGerber(const std::string& text, ImportStatus* status = nullptr, uint8_t layer = kC1) {
  ObjectList list;
  ImportStatus s = ReadGerberText(text, "board.gbr", layer, list);
  if (status) *status = s;
  return list;
}

// The area a zone of width 0 covers: its polygon, holes joined by bridges, filled even-odd.
inline Region ZoneArea(const TObjekt& zone) {
  std::vector<DPoint> pts;
  for (TFloatPoint p : zone.Points) pts.push_back({p.x, p.y});
  return Region::FromPolygonD(pts);
}

inline size_t CountKind(const ObjectList& list, int kind) {
  size_t n = 0;
  for (const auto& o : list) n += o->Kind == kind;
  return n;
}

}  // namespace tf::test

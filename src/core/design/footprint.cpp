/*
 * Copies footprints object by object, lists their pads' pin numbers, and reads macro files into
 * footprints with numbered pads.
 */
#include "design/footprint.h"

#include <unordered_set>

#include "files/macro_file.h"

namespace tf {

Footprint Footprint::Clone() const {
  Footprint f;
  f.name = name;
  for (const auto& o : objects) f.objects.push_back(CopyObject(*o));
  f.referenceAt = referenceAt;
  f.referenceHeight = referenceHeight;
  f.referenceAngle = referenceAngle;
  f.notes = notes;
  return f;
}

std::vector<std::string> Footprint::Pins() const {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& o : objects)
    if (o->IsPadLike() && !o->Pin.empty() && seen.insert(o->Pin).second) out.push_back(o->Pin);
  return out;
}

void NumberMacroPads(ObjectList& objects) {
  int n = 0;
  for (auto& o : objects) {
    // Bare holes get no pin and do not advance n: pad, hole, unnamed pad gives the last pad pin 2.
    if (!o->IsPadLike() || IsBareHole(*o)) continue;
    ++n;
    if (o->Pin.empty()) o->Pin = o->Name.empty() ? std::to_string(n) : o->Name;
  }
}

FootprintResult ReadMacroFootprint(const std::string& path) {
  FootprintResult res;
  MacroContent m;
  MacroReadResult r = ReadMacroFile(path, m);
  if (!r.ok) {
    res.error = r.error;
    return res;
  }
  res.footprint.objects = std::move(m.objects);
  for (auto& o : res.footprint.objects) {
    // Group membership and selection from the macro file are cleared before the pads are numbered.
    o->Groups.clear();
    o->Selected = 0;
  }
  NumberMacroPads(res.footprint.objects);
  res.ok = true;
  return res;
}

}  // namespace tf

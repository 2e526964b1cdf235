/*
 * Lookups over an object list keyed by the shared Component record pointer: members, pins,
 * reference text and side. Records are compared by address, not content, so two equal records are
 * still two components. SeparateCopiedComponents gives copied members fresh records of their own.
 */
#include "model/component.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tf {

std::string Component::Field(const std::string& name) const {
  // Linear search; with duplicate names the first field wins.
  for (const auto& [k, v] : Fields)
    if (k == name) return v;
  return {};
}

std::vector<const Component*> ListComponents(const ObjectList& list) {
  std::vector<const Component*> out;
  std::unordered_set<const Component*> seen;
  for (const auto& o : list)
    if (o->Part && seen.insert(o->Part.get()).second) out.push_back(o->Part.get());
  return out;
}

const Component* FindComponent(const ObjectList& list, const std::string& reference) {
  for (const auto& o : list)
    if (o->Part && o->Part->Reference == reference) return o->Part.get();
  return nullptr;
}

std::vector<size_t> ComponentMembers(const ObjectList& list, const Component* part) {
  std::vector<size_t> out;
  for (size_t i = 0; i < list.size(); ++i)
    if (part && list[i]->Part.get() == part) out.push_back(i);
  return out;
}

std::vector<TObjekt*> ComponentPins(const ObjectList& list, const Component* part, const std::string& pin) {
  std::vector<TObjekt*> out;
  for (const auto& o : list)
    if (o->Part.get() == part && o->IsPadLike() && o->Pin == pin) out.push_back(o.get());
  return out;
}

TObjekt* ReferenceText(const ObjectList& list, const Component* part) {
  for (const auto& o : list)
    if (o->Part.get() == part && o->Kind == kText && o->Text == part->Reference) return o.get();
  return nullptr;
}

bool ComponentOnBottom(const ObjectList& list, const Component* part) {
  bool top = false, bottom = false;
  for (const auto& o : list) {
    // Through vias and non-copper layers say nothing about the side.
    if (o->Part.get() != part || !IsCopperLayer(o->Layer) || IsThroughVia(*o)) continue;
    top |= o->Layer == kC1;
    bottom |= o->Layer == kC2;
  }
  // Copper on exactly one side decides; with copper on both or neither, a reference text on S2
  // means bottom, and no reference text means top.
  if (top != bottom) return bottom;
  const TObjekt* ref = ReferenceText(list, part);
  return ref && ref->Layer == kS2;
}

void SeparateCopiedComponents(ObjectList& list, size_t first) {
  std::unordered_map<const Component*, ComponentRef> fresh;
  for (size_t i = first; i < list.size(); ++i) {
    TObjekt& o = *list[i];
    if (!o.Part) continue;
    // One new record per original record, copied from it, so the members of one copied component
    // still share a record with each other.
    auto [it, added] = fresh.try_emplace(o.Part.get());
    if (added) it->second = std::make_shared<const Component>(*o.Part);
    o.Part = it->second;
  }
}

bool HasComponentData(const ObjectList& list) {
  return std::any_of(list.begin(), list.end(), [](const auto& o) { return o->Part || !o->Pin.empty() || !o->Net.empty(); });
}

}  // namespace tf

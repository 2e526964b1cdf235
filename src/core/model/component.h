#pragma once
// Components: a placed footprint with a reference ("R1"), a value ("10k"), the name of its
// footprint and optional fields (a manufacturer part number...). The component's objects are one
// group, so moving, rotating, mirroring, switching side and deleting act on all of them; each of
// them points at the same immutable record, and its pads carry their pin numbers (TObjekt::Pin).
// A change of the record replaces the pointer on every member.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/objekt.h"

namespace tf {

struct Component {
  std::string Reference;
  std::string Value;
  std::string Footprint;
  std::vector<std::pair<std::string, std::string>> Fields;  // name, value; in the order given

  std::string Field(const std::string& name) const;  // empty when absent
  bool operator==(const Component&) const = default;
};
using ComponentRef = std::shared_ptr<const Component>;

// The distinct components of a list, in the order of their first member.
std::vector<const Component*> ListComponents(const ObjectList& list);
// First component with this reference, or nullptr.
const Component* FindComponent(const ObjectList& list, const std::string& reference);
// Positions of the members of `part`, in list order.
std::vector<size_t> ComponentMembers(const ObjectList& list, const Component* part);
// The pads of `part` with pin number `pin` (usually one; a pin may have several pads).
std::vector<TObjekt*> ComponentPins(const ObjectList& list, const Component* part, const std::string& pin);
// The member text showing the reference, or nullptr.
TObjekt* ReferenceText(const ObjectList& list, const Component* part);
// Bottom side: its copper is on C2 only, or (pads through the board) its reference is on S2.
bool ComponentOnBottom(const ObjectList& list, const Component* part);
// Pasted or otherwise copied members get records of their own, so the copy is a component of its
// own and the original keeps its members. Applies to the objects from `first` on.
void SeparateCopiedComponents(ObjectList& list, size_t first);
// Whether anything in the list belongs to a component or carries a pin number or net.
bool HasComponentData(const ObjectList& list);

}  // namespace tf

#pragma once
// Selection (the Selected flag of each object), group membership and the commands on them.
// Functions that change flags return the indexes of the objects that changed, for repainting.
#include <cstdint>
#include <vector>

#include "model/objekt.h"
#include "model/projekt.h"

namespace tf {

// Sets object `index` to `on`; without Alt the whole outermost group of the object follows.
std::vector<size_t> SelectObject(ObjectList& list, size_t index, bool on, bool alt = false);
// Select all: every object shown under `layers`.
std::vector<size_t> SelectAll(ObjectList& list, const LayerContext& layers);
std::vector<size_t> DeselectAll(ObjectList& list);

// Largest outermost group id on the board plus 1; 1 when nothing is grouped.
int32_t NextGroupId(const ObjectList& list);
// Binds the selection into a new outermost group unless it already is one group (or a single
// object). Returns whether a group was made.
bool GroupSelection(ObjectList& list);
// Renumbers the ids in use to 1, 2, 3... in ascending order of their old values.
void RenumberGroups(ObjectList& list);
// Removes the outermost level of every selected grouped object; returns the ones changed.
std::vector<size_t> UngroupSelection(ObjectList& list);
// Deletes every selected object (links to them are cleared); returns how many.
size_t DeleteSelection(ObjectList& list);

// Commands on the shown board: each takes an undo snapshot first.
bool GroupCommand(TProjekt& p);
std::vector<size_t> UngroupCommand(TProjekt& p);
// Does nothing in the connection tool.
size_t DeleteCommand(TProjekt& p, bool connectionTool);

// What the selection contains, for enabling commands and panel pages.
struct SelectionKinds {
  bool any = false;
  bool trackOrZone = false;
  bool circle = false;
  bool pad = false;
  bool copperPad = false;  // a pad on layer 1, 3, 5 or 6
  bool smdPad = false;
};
SelectionKinds SelectedKinds(const ObjectList& list);

}  // namespace tf

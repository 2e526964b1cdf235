/*
 * Selection flags and group ids are kept on each object, where the last entry of Groups is the
 * object's outermost group. Each function walks the ObjectList in order and flips flags or edits
 * Groups in place. Each returns the changed indexes, a count or a bool for the caller. The command
 * wrappers take an undo snapshot before changing anything, and RenumberGroups compacts the ids in
 * use.
 */
#include "model/selection.h"

#include <algorithm>
#include <cstdint>

#include "model/undo.h"

namespace tf {

std::vector<size_t> SelectObject(ObjectList& list, size_t index, bool on, bool alt) {
  std::vector<size_t> changed;
  if (index >= list.size()) return changed;
  uint8_t flag = on ? 1 : 0;
  TObjekt& o = *list[index];
  // An object already in the wanted state returns an empty list, and its group is left as it is.
  if (o.Selected == flag) return changed;
  o.Selected = flag;
  changed.push_back(index);
  // The index itself was already flipped above, so the loop's flag test keeps it from being listed
  // twice.
  if (alt || o.Groups.empty()) return changed;
  int32_t g = o.Groups.back();
  for (size_t i = 0; i < list.size(); ++i) {
    TObjekt& m = *list[i];
    if (!m.Groups.empty() && m.Groups.back() == g && m.Selected != flag) {
      m.Selected = flag;
      changed.push_back(i);
    }
  }
  return changed;
}

std::vector<size_t> SelectAll(ObjectList& list, const LayerContext& layers) {
  std::vector<size_t> changed;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!ObjectShown(layers, *list[i])) continue;
    // An object already selected through an earlier group member returns nothing here, so no index
    // repeats. Hidden members of a shown object's group are selected too.
    for (size_t c : SelectObject(list, i, true)) changed.push_back(c);
  }
  return changed;
}

std::vector<size_t> DeselectAll(ObjectList& list) {
  std::vector<size_t> changed;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]->Selected) continue;
    list[i]->Selected = 0;
    changed.push_back(i);
  }
  return changed;
}

int32_t NextGroupId(const ObjectList& list) {
  int32_t top = 0;
  for (const auto& o : list)
    if (!o->Groups.empty()) top = std::max(top, o->Groups.back());
  return top + 1;
}

bool GroupSelection(ObjectList& list) {
  bool first = true, needed = false;
  int32_t b = -1;
  for (const auto& o : list) {
    if (!o->Selected) continue;
    // An ungrouped object counts as -1.
    int32_t last = o->Groups.empty() ? -1 : o->Groups.back();
    if (first) {
      b = last;
      first = false;
    } else if (last == -1 || last != b) {
      needed = true;
      break;
    }
  }
  if (!needed) return false;
  int32_t id = NextGroupId(list);
  // Every selected object gets the same fresh id.
  for (auto& o : list)
    if (o->Selected) AddGroup(*o, id);
  return true;
}

void RenumberGroups(ObjectList& list) {
  // Using 64 bits keeps hi - lo from overflowing for ids of opposite sign.
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  size_t count = 0;
  for (const auto& o : list)
    for (int32_t id : o->Groups) {
      lo = std::min<int64_t>(lo, id);
      hi = std::max<int64_t>(hi, id);
      ++count;
    }
  if (count == 0) return;
  // An id's new number is its rank among the ids in use, counted from 1. Saved files hold ids
  // 1..n, so a table over the range is the usual way; far-apart ids are sorted instead.
  uint64_t range = uint64_t(hi - lo) + 1;
  // Example: ids {3, 7, 7} give lo 3 and range 5, so rank becomes [1,0,0,0,2]. That maps 3 to 1
  // and 7 to 2.
  if (range <= 4 * count + 4096) {
    std::vector<int32_t> rank(range, 0);
    for (const auto& o : list)
      for (int32_t id : o->Groups) rank[size_t(id - lo)] = 1;
    int32_t next = 0;
    for (int32_t& r : rank)
      if (r) r = ++next;
    // If the ids are already 1..n, nothing is written.
    if (lo == 1 && uint64_t(next) == range) return;  // already 1..n
    for (auto& o : list)
      for (int32_t& id : o->Groups) id = rank[size_t(id - lo)];
    return;
  }
  std::vector<int32_t> ids;
  ids.reserve(count);
  for (const auto& o : list) ids.insert(ids.end(), o->Groups.begin(), o->Groups.end());
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (auto& o : list)
    for (int32_t& id : o->Groups) id = int32_t(std::lower_bound(ids.begin(), ids.end(), id) - ids.begin()) + 1;
}

std::vector<size_t> UngroupSelection(ObjectList& list) {
  std::vector<size_t> changed;
  for (size_t i = 0; i < list.size(); ++i) {
    TObjekt& o = *list[i];
    if (!o.Selected || o.Groups.empty()) continue;
    // Only the outermost level is removed, so inner groups stay.
    o.Groups.pop_back();
    changed.push_back(i);
  }
  return changed;
}

size_t DeleteSelection(ObjectList& list) {
  return DeleteObjects(list, [](const TObjekt& o) { return o.Selected != 0; });
}

bool GroupCommand(TProjekt& p) {
  // With shown negative, nothing happens and no snapshot is taken.
  if (p.shown < 0) return false;
  TakeSnapshot(p);
  return GroupSelection(p.Objects());
}

std::vector<size_t> UngroupCommand(TProjekt& p) {
  if (p.shown < 0) return {};
  TakeSnapshot(p);
  return UngroupSelection(p.Objects());
}

size_t DeleteCommand(TProjekt& p, bool connectionTool) {
  // Neither case takes a snapshot.
  if (connectionTool || p.shown < 0) return 0;
  TakeSnapshot(p);
  return DeleteSelection(p.Objects());
}

SelectionKinds SelectedKinds(const ObjectList& list) {
  SelectionKinds k;
  for (const auto& o : list) {
    if (!o->Selected) continue;
    k.any = true;
    switch (o->Kind) {
      case kTrack:
      case kZone: k.trackOrZone = true; break;
      case kCircle: k.circle = true; break;
      case kPad:
        k.pad = true;
        // copperPad is set only for kPad objects. An SMD pad sets smdPad alone.
        if (IsCopperLayer(o->Layer)) k.copperPad = true;
        break;
      case kSmdPad: k.smdPad = true; break;
      default: break;
    }
  }
  return k;
}

}  // namespace tf

#pragma once
// The three favourite lists of the tool panel (track widths, pad sizes, SMD sizes): their order,
// adding and removing, which item the current value checks, the menu's enabling and the captions
// in millimetres or mil.
#include <cstdint>
#include <string>
#include <vector>

#include "edit/tool_panel.h"

namespace tf {

// Track widths hold the width; pads hold outer x 10000 + drill, SMD sizes width x 10000 + height
// (diameters and sides in board units, each below 10000).
enum class FavouriteKind { TrackWidth = 1, Pad = 2, Smd = 3 };

// The item the panel's current sizes stand for.
int32_t FavouriteValue(FavouriteKind kind, const ToolSizes& shown);
// The sizes an item sets (the others as they were).
ToolSizes ApplyFavourite(FavouriteKind kind, int32_t value, ToolSizes shown);

// The item checked for the current value, -1 for none. In mil a track width within one board unit
// counts as equal, since the field's mil value comes back with a rounding error.
int CheckedFavourite(const std::vector<int32_t>& list, FavouriteKind kind, int32_t current, bool mil);

// Adds the current value, keeping the list sorted (a pair by its first number, then its second:
// the encoding sorts so); a value already present adds nothing. True when the list changed.
bool AddFavourite(std::vector<int32_t>& list, FavouriteKind kind, int32_t current, bool mil);
// Removes the item the current value checks. True when the list changed.
bool RemoveFavourite(std::vector<int32_t>& list, FavouriteKind kind, int32_t current, bool mil);

struct FavouriteMenuState {
  int checked = -1;
  bool addEnabled = true;      // "Add" only when no item is checked
  bool removeEnabled = false;  // "Delete" only when one is
  bool separatorVisible = false;
};
FavouriteMenuState FavouriteMenu(const std::vector<int32_t>& list, FavouriteKind kind, int32_t current, bool mil);

std::string FavouriteCaption(FavouriteKind kind, int32_t value, bool mil);

}  // namespace tf

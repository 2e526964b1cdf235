#pragma once
// The menus, pop-up menus and toolbar of the main window as data: built once from these tables.
#include <span>

namespace tf::app {

enum class EntryKind { Menu, Item, Check, Radio, Separator };

// One menu entry. Captions come from the catalogue as "Menu." + name unless `caption` is given
// (layer codes and numbers, the same in every language). `command` names the handler and the
// command-state rule; entries of different menus that do the same share it.
struct MenuEntry {
  const char* name;
  const char* parent;  // objectName of the menu it belongs to; a root pop-up when it ends in "Popup"
  EntryKind kind;
  const char* command = nullptr;
  const char* shortcut = nullptr;
  int tag = 0;
  const char* caption = nullptr;
};

struct ToolbarEntry {
  const char* name;  // nullptr: a separator
  const char* command = nullptr;
  const char* icon = nullptr;
  bool checkable = false;
  const char* popup = nullptr;  // drop-down menu
};

struct ToolEntry {
  const char* name;
  int mode;
  const char* icon;
};

std::span<const MenuEntry> MenuTable();
std::span<const ToolbarEntry> ToolbarTable();
std::span<const ToolEntry> ToolTable();
// The root pop-up menus (not in the main menu bar).
std::span<const char* const> PopupNames();

}  // namespace tf::app

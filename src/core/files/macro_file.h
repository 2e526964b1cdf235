#pragma once
// Component macro files (.tfm): the macro anchor, the writer, the reader of every version, the
// preview with its mirror / change-side / through-plate options, and the drop onto a board.
#include <cstdint>
#include <string>
#include <vector>

#include "files/layout_file.h"
#include "model/projekt.h"

namespace tf {

inline constexpr size_t kMacroLineCapacity = 50;

// What a macro file holds.
struct MacroContent {
  int version = kLayoutVersion;
  ObjectList objects;
  std::string line1, line2;  // description lines
};

// The grid the anchor of a macro without pads snaps to: the step in board units through the
// origin (given in 1/1000 board unit, as boards keep it).
struct GridSnap {
  double step = 127.0;
  IntPoint origin1000;
};
IntPoint SnapToGrid(TFloatPoint p, const GridSnap& grid);

// The anchor of the included objects (all, or the selected ones): the rounded centre of the
// first pad or SMD pad; without one, the upper-left corner of their bounding rectangles, snapped.
IntPoint MacroAnchor(const ObjectList& list, bool selectionOnly, const GridSnap& grid);

// Validates the list, then writes the included objects relative to the anchor.
WriteResult WriteMacro(const std::string& path, ObjectList& list, bool selectionOnly, const std::string& line1,
                       const std::string& line2, const GridSnap& grid = {});
std::vector<uint8_t> MacroToBytes(ObjectList& list, bool selectionOnly, const std::string& line1,
                                  const std::string& line2, const GridSnap& grid = {});

// Reads a macro of any version: old encodings converted, legacy font texts converted to stroke
// texts, layers 5 and 6 remapped below version 5, validated. `out` is only filled on success.
struct MacroReadResult {
  bool ok = false;
  Message error;
  int version = -1;
  std::vector<Message> leftOut;  // objects with damaged numbers that were not read
};
MacroReadResult ReadMacroBytes(const std::vector<uint8_t>& bytes, MacroContent& out,
                               const std::string& path = "<memory>");
MacroReadResult ReadMacroFile(const std::string& path, MacroContent& out);

// The macro panel's preview: the objects of the selected macro and the three option buttons.
struct MacroPreview {
  ObjectList objects;
  std::string currentFile;
  std::string line1, line2;
  bool edited = false;  // a description line was changed by the user
  bool mirror = false;
  bool changeSide = false;
  bool throughPlate = false;
};

struct MacroPreviewSettings {
  bool autoMirror = true;  // "AutoSpiegeln"
  int activeLayer = kC2;
  GridSnap grid;
};

// Loads `path` into the preview (after writing edited description lines back to the previous
// macro). Returns false, leaving the preview unchanged, when the path is not an existing .tfm
// file or cannot be read; `error` then tells why (empty for a folder or another extension).
bool LoadMacroPreview(MacroPreview& preview, const std::string& path, const MacroPreviewSettings& settings,
                      Message* error = nullptr);

// The option buttons: each toggles (or sets) its state and applies it to the preview objects.
void ToggleMacroMirror(MacroPreview& preview);
void ToggleMacroChangeSide(MacroPreview& preview);
void SetMacroThroughPlate(MacroPreview& preview, bool down);
// Mirrors and changes side when the macro's side differs from the active layer's side.
void AutoMirrorMacro(MacroPreview& preview, const MacroPreviewSettings& settings);

// Places the preview on the shown board with its anchor at `dropAt` (already snapped and kept on
// the board by the caller) as one new, selected group. Takes an undo snapshot first.
bool DropMacro(TProjekt& p, MacroPreview& preview, IntPoint dropAt);

}  // namespace tf

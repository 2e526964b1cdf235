#pragma once
// Which commands are enabled, computed from the project (shown board, its undo/redo lists and
// zoom history, the number of boards) and the clipboard in one pass over the shown board.
#include <bitset>
#include <cstddef>

#include "model/clipboard.h"
#include "model/projekt.h"

namespace tf {

enum class Command : size_t {
  // Need a selection.
  Copy,
  Cut,
  Delete,
  Duplicate,
  Tile,
  Rotate,
  MirrorLR,
  MirrorUD,
  AlignToGrid,
  ChangeLayer,
  SetToLayer,
  Name,
  ZoomToSelection,
  // Need a non-empty clipboard.
  Paste,
  // Group and the align tool share their condition.
  Group,
  AlignTool,
  Ungroup,
  RemoveSurplusConnections,
  SelectAll,
  ZoomToAll,
  Undo,
  Redo,
  PreviousZoom,
  // Need more than one board.
  DeleteBoard,
  MoveBoardToEnd,
  MoveBoardRight,
  MoveBoardToStart,
  MoveBoardLeft,
  kCount
};

class CommandSet {
 public:
  bool Has(Command c) const { return bits_.test(size_t(c)); }
  void Set(Command c, bool on = true) { bits_.set(size_t(c), on); }
  bool operator==(const CommandSet&) const = default;

 private:
  std::bitset<size_t(Command::kCount)> bits_;
};

CommandSet CommandStates(const TProjekt& p, const ClipboardList& clipboard);

}  // namespace tf

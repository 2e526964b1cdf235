/*
 * One pass over the shown board's objects gathers selection, group and connection facts, from
 * which each Command bit is set. Paste and the board-moving commands are set before the board
 * check, so they hold even with no shown board.
 */
#include "model/command_state.h"

namespace tf {

CommandSet CommandStates(const TProjekt& p, const ClipboardList& clipboard) {
  CommandSet s;
  s.Set(Command::Paste, !clipboard.empty());
  bool manyBoards = p.boards.size() > 1;
  for (Command c : {Command::DeleteBoard, Command::MoveBoardToEnd, Command::MoveBoardRight, Command::MoveBoardToStart,
                    Command::MoveBoardLeft})
    s.Set(c, manyBoards);
  // Without a valid shown board, only Paste and the board commands can be enabled.
  if (p.shown < 0 || size_t(p.shown) >= p.boards.size()) return s;

  const Board& board = p.boards[size_t(p.shown)];
  const ObjectList& list = board.rec.Objects;
  size_t selected = 0, counting = 0;
  bool anyGrouped = false, oneGroup = true, connections = false;
  int32_t firstLast = 0;
  for (const auto& o : list) {
    if (o->IsPadLike() && !o->ConnectionList.empty()) connections = true;
    if (!o->Selected) continue;
    ++selected;
    bool grouped = !o->Groups.empty();
    // Every selected object counts except the first grouped one.
    if (!grouped || anyGrouped) ++counting;
    if (!grouped) {
      oneGroup = false;
    } else if (!anyGrouped) {
      // Group identity is taken from the last entry of Groups; oneGroup stays true only while
      // every selected object shares it.
      firstLast = o->Groups.back();
    } else if (o->Groups.back() != firstLast) {
      oneGroup = false;
    }
    anyGrouped = anyGrouped || grouped;
  }
  bool anySelected = selected > 0;
  for (Command c : {Command::Copy, Command::Cut, Command::Delete, Command::Duplicate, Command::Tile, Command::Rotate,
                    Command::MirrorLR, Command::MirrorUD, Command::AlignToGrid, Command::ChangeLayer,
                    Command::SetToLayer, Command::Name, Command::ZoomToSelection})
    s.Set(c, anySelected);
  // Grouping is off when every selected object already has one last group id.
  bool canGroup = anySelected && !(anyGrouped && oneGroup) && counting >= 2;
  s.Set(Command::Group, canGroup);
  s.Set(Command::AlignTool, canGroup);
  s.Set(Command::Ungroup, anyGrouped);
  s.Set(Command::RemoveSurplusConnections, connections);
  s.Set(Command::SelectAll, !list.empty());
  s.Set(Command::ZoomToAll, !list.empty());
  s.Set(Command::Undo, !board.undo.empty());
  s.Set(Command::Redo, !board.redo.empty());
  s.Set(Command::PreviousZoom, !board.zoomHistory.empty());
  return s;
}

}  // namespace tf

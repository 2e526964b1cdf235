/*
 * Keeps per-board undo and redo stacks of Snapshots for the shown board. TakeSnapshot pushes the
 * current objects before a change and clears redo. Undo and Redo first push the current state onto
 * the opposite stack, then restore. DiscardLastStep restores without keeping anything for redo.
 */
#include "model/undo.h"

#include <algorithm>

namespace tf {

// The records of the list being replaced are reused for the copies.
void RestoreSnapshot(ObjectList& target, const Snapshot& snapshot) { snapshot.RestoreInto(target); }

void TakeSnapshot(TProjekt& p) {
  // No-op while undo is suspended or no board is shown.
  if (p.undoSuspended || p.shown < 0) return;
  Board& b = p.ShownBoard();
  Snapshot s;
  // With undoLimit 2 and three snapshots stored, the oldest is dropped and the new one pushed,
  // leaving three; a negative limit counts as 0.
  if (b.undo.size() > size_t(std::max(p.undoLimit, 0))) {
    s = std::move(b.undo.front());  // the dropped oldest snapshot; its arrays are reused
    b.undo.erase(b.undo.begin());
  }
  s.Take(b.rec.Objects);
  b.undo.push_back(std::move(s));
  b.redo.clear();
  p.modified = true;
}

static bool Swap(ObjectList& board, std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
  if (from.empty()) return false;
  Snapshot current;
  // The state being left is packed before restoring, so the opposite stack can step back to it.
  current.Take(board);
  to.push_back(std::move(current));
  RestoreSnapshot(board, from.back());
  from.pop_back();
  return true;
}

bool Undo(TProjekt& p) {
  if (p.undoSuspended || p.shown < 0) return false;
  Board& b = p.ShownBoard();
  return Swap(b.rec.Objects, b.undo, b.redo);
}

bool Redo(TProjekt& p) {
  if (p.undoSuspended || p.shown < 0) return false;
  Board& b = p.ShownBoard();
  return Swap(b.rec.Objects, b.redo, b.undo);
}

bool DiscardLastStep(TProjekt& p) {
  if (p.undoSuspended || p.shown < 0) return false;
  Board& b = p.ShownBoard();
  if (b.undo.empty()) return false;
  RestoreSnapshot(b.rec.Objects, b.undo.back());
  b.undo.pop_back();
  return true;
}

}  // namespace tf

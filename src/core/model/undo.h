#pragma once
// Whole-board snapshots: undo and redo swap a board's objects with packed copies.
#include "model/projekt.h"

namespace tf {

void RestoreSnapshot(ObjectList& target, const Snapshot& snapshot);
void TakeSnapshot(TProjekt& p);  // before every change of the shown board; sets the modified flag
bool Undo(TProjekt& p);          // false when there was nothing to undo
bool Redo(TProjekt& p);
// Takes back the newest step without keeping it for redo: a figure abandoned before it was made.
bool DiscardLastStep(TProjekt& p);

}  // namespace tf

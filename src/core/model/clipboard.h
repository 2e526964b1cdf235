#pragma once
// The program's clipboard list (shared by all boards), copy/cut/paste, and object names.
#include <string>
#include <vector>

#include "model/objekt.h"
#include "model/projekt.h"
#include "util/messages.h"

namespace tf {

// Deep copies of the objects last copied, cut or duplicated, in board order, linked among
// themselves only.
using ClipboardList = ObjectList;

// Replaces the clipboard with copies of the selected objects of `board`.
void CopySelection(ObjectList& board, ClipboardList& clipboard);
// Copy, then delete the selection (undo snapshot first); nothing is deleted in the connection tool.
size_t CutSelection(TProjekt& p, ClipboardList& clipboard, bool connectionTool);
// Appends the clipboard to the shown board, moved by `offset`, selected, in new groups, after an
// undo snapshot. Returns the index of the first pasted object.
size_t PasteClipboard(TProjekt& p, const ClipboardList& clipboard, TFloatPoint offset);

// Names: the name offered by the name dialog (first selected object with a name).
std::string SuggestedName(const ObjectList& list);
// Gives every selected object the trimmed text as its name (empty removes the names).
void NameSelection(ObjectList& list, const std::string& text);
// The name the context menu remembers: the object under the mouse (index, or -1) if it has one,
// else the first selected object with one, else empty.
std::string RememberedName(const ObjectList& list, int underMouse);
// The caption of the select-by-name menu item.
Message SelectByNameCaption(const std::string& name);
// Selects exactly the objects called `name` (case matters; groups are not followed).
std::vector<size_t> SelectByName(ObjectList& list, const std::string& name);

}  // namespace tf

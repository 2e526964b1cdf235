/*
 * Copying fills the clipboard with deep copies of the selected objects and remaps their links onto
 * the copies. Pasting copies them back onto the shown board after an undo snapshot, shifts their
 * group ids past the board's, gives copied components their own records and groups the result. The
 * name helpers read and set Name on selected objects.
 */
#include "model/clipboard.h"

#include "model/component.h"
#include "model/geometry.h"
#include "model/selection.h"
#include "model/undo.h"

namespace tf {

void CopySelection(ObjectList& board, ClipboardList& clipboard) {
  clipboard.clear();
  ClearCopyMarks(board);
  for (auto& o : board)
    if (o->Selected) clipboard.push_back(CopyObject(*o));
  RemapLinks(board, clipboard, 0);
}

size_t CutSelection(TProjekt& p, ClipboardList& clipboard, bool connectionTool) {
  // With no shown board nothing is copied or deleted and 0 is returned.
  if (p.shown < 0) return 0;
  CopySelection(p.Objects(), clipboard);
  return DeleteCommand(p, connectionTool);
}

size_t PasteClipboard(TProjekt& p, const ClipboardList& clipboard, TFloatPoint offset) {
  if (p.shown < 0) return 0;
  TakeSnapshot(p);
  ObjectList& board = p.Objects();
  int32_t a = NextGroupId(board);
  size_t n = board.size();
  DeselectAll(board);
  // Copy marks on the clipboard objects are reset before RemapLinks uses them for this paste.
  for (const auto& src : clipboard) src->CopyMark = 0;
  board.reserve(n + clipboard.size());
  for (const auto& src : clipboard) {
    auto c = CopyObject(*src);
    MoveObject(*c, offset.x, offset.y);
    c->Selected = 1;
    // Pasted objects drop their LegacyGroup and keep only the shifted group ids.
    c->LegacyGroup = 0;
    for (int32_t& id : c->Groups) id += a;  // pasted groups never merge with existing ones
    board.push_back(std::move(c));
  }
  // Links among the clipboard objects are mapped onto the pasted copies, which start at position
  // n.
  RemapLinks(clipboard, board, n);
  // Done before grouping so the pasted members point at records of their own, not at the
  // clipboard's.
  SeparateCopiedComponents(board, n);
  RenumberGroups(board);
  GroupSelection(board);
  return n;
}

std::string SuggestedName(const ObjectList& list) {
  for (const auto& o : list)
    if (o->Selected && !o->Name.empty()) return o->Name;
  return {};
}

static std::string Trim(const std::string& s) {
  // Only space, tab, CR and LF are trimmed; text of blanks alone becomes empty.
  const char* blanks = " \t\r\n";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}

void NameSelection(ObjectList& list, const std::string& text) {
  std::string name = Trim(text);
  for (auto& o : list)
    if (o->Selected) o->Name = name;
}

std::string RememberedName(const ObjectList& list, int underMouse) {
  // An index of -1 or past the list, or an object without a name, falls back to the first selected
  // named object.
  if (underMouse >= 0 && size_t(underMouse) < list.size() && !list[size_t(underMouse)]->Name.empty())
    return list[size_t(underMouse)]->Name;
  return SuggestedName(list);
}

Message SelectByNameCaption(const std::string& name) { return {"SelectByNameItem", {name}}; }

std::vector<size_t> SelectByName(ObjectList& list, const std::string& name) {
  std::vector<size_t> changed;
  // An empty name changes nothing; otherwise every unnamed object would be selected.
  if (name.empty()) return changed;
  for (size_t i = 0; i < list.size(); ++i) {
    // Objects with another name are deselected as well; only indices whose flag actually flipped
    // are returned.
    uint8_t want = list[i]->Name == name ? 1 : 0;
    if (list[i]->Selected == want) continue;
    list[i]->Selected = want;
    changed.push_back(i);
  }
  return changed;
}

}  // namespace tf

/*
 * Lays out the 499-byte board settings record and manages the project's boards. The project keeps
 * one BoardSettings copy, `working`, for the shown board. StoreBoardSettings writes it back into
 * that board's record, and LoadBoardSettings refreshes it from the record. So every step that
 * changes which board is shown, or where it sits, stores before it acts and loads after. Deleting,
 * copying and moving boards go through ShowBoard to keep `shown` and `working` in step.
 */
#include "model/projekt.h"

#include <algorithm>
#include <cstring>

#include "model/undo.h"
#include "util/byte_io.h"
#include "util/codepage.h"

namespace tf {

void WriteBoardRecord(const BoardSettings& s, uint8_t* p) {
  // Zeroing first leaves bytes 0 to 3, where the list pointer sits, and any byte not written below
  // as zero.
  std::memset(p, 0, kBoardRecordSize);
  PutI32(p + 4, s.SizeX);
  PutI32(p + 8, s.SizeY);
  for (int i = 0; i < kLayerCount; ++i) p[12 + i] = s.GroundPlaneLayers[size_t(i)];
  PutF64(p + 19, s.GridStep);
  PutF64(p + 27, s.Zoom);
  PutI32(p + 35, s.ScrollX);
  PutI32(p + 39, s.ScrollY);
  PutI32(p + 43, s.ActiveLayer);
  for (int i = 0; i < kLayerCount; ++i) p[47 + i] = s.LayerVisible[size_t(i)];
  p[54] = s.Template1On;
  p[55] = s.Template2On;
  // Each name takes 201 bytes of the record: the first starts at 56, the second at 257, and the
  // numbers follow at 458, the same spacing ReadTemplateFields reads.
  PutShortString(p + 56, kTemplateFileCapacity, Utf8ToCp1252(s.Template1File));
  PutShortString(p + 257, kTemplateFileCapacity, Utf8ToCp1252(s.Template2File));
  PutI32(p + 458, s.Template1Dpi);
  PutI32(p + 462, s.Template2Dpi);
  PutI32(p + 466, s.Template1OffsetX);
  PutI32(p + 470, s.Template2OffsetX);
  PutI32(p + 474, s.Template1OffsetY);
  PutI32(p + 478, s.Template2OffsetY);
  PutI32(p + 482, s.Template1Color);
  PutI32(p + 486, s.Template2Color);
  PutI32(p + 490, s.OriginX);
  PutI32(p + 494, s.OriginY);
  p[498] = s.InnerLayers;
}

// Offsets are relative to Template1On: with p at record byte 54, p + 404 is byte 458, where
// WriteBoardRecord puts Template1Dpi.
void ReadTemplateFields(const uint8_t* p, BoardSettings& s) {
  s.Template1On = p[0];
  s.Template2On = p[1];
  s.Template1File = Cp1252ToUtf8(GetShortString(p + 2, kTemplateFileCapacity));
  s.Template2File = Cp1252ToUtf8(GetShortString(p + 203, kTemplateFileCapacity));
  s.Template1Dpi = GetI32(p + 404);
  s.Template2Dpi = GetI32(p + 408);
  s.Template1OffsetX = GetI32(p + 412);
  s.Template2OffsetX = GetI32(p + 416);
  s.Template1OffsetY = GetI32(p + 420);
  s.Template2OffsetY = GetI32(p + 424);
  s.Template1Color = GetI32(p + 428);
  s.Template2Color = GetI32(p + 432);
}

void ReadBoardRecord(const uint8_t* p, BoardSettings& s) {
  s.SizeX = GetI32(p + 4);
  s.SizeY = GetI32(p + 8);
  for (int i = 0; i < kLayerCount; ++i) s.GroundPlaneLayers[size_t(i)] = p[12 + i];
  s.GridStep = GetF64(p + 19);
  s.Zoom = GetF64(p + 27);
  s.ScrollX = GetI32(p + 35);
  s.ScrollY = GetI32(p + 39);
  s.ActiveLayer = GetI32(p + 43);
  for (int i = 0; i < kLayerCount; ++i) s.LayerVisible[size_t(i)] = p[47 + i];
  ReadTemplateFields(p + 54, s);
  s.OriginX = GetI32(p + 490);
  s.OriginY = GetI32(p + 494);
  s.InnerLayers = p[498];
}

std::string Board::Name() const {
  // Trims blanks at both ends, so "Board 1 " gives "Board 1"; a name that is empty or only blanks
  // gives the empty string through the npos check.
  size_t end = tabName.find_last_not_of(' ');
  size_t start = tabName.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : tabName.substr(start, end - start + 1);
}

std::string BoardNameFor(int language, int number) { return Tr("BoardName", language, {std::to_string(number)}); }

int AddBoard(TProjekt& p, const std::string& name) {
  Board b;
  b.tabName = name + " ";
  p.boards.push_back(std::move(b));
  int index = int(p.boards.size()) - 1;
  // Showing the new board stores the working settings into the board shown so far and loads the
  // fresh board's defaults.
  if (p.shown != index) ShowBoard(p, index);
  return index;
}

void StoreBoardSettings(TProjekt& p) {
  if (TPlatine* b = p.Shown()) static_cast<BoardSettings&>(*b) = p.working;
}

// Showing a board takes no snapshot: every change takes its own before it changes anything, so
// a snapshot of an unchanged board would only make Undo look possible where there is nothing to undo.
void LoadBoardSettings(TProjekt& p) {
  if (TPlatine* b = p.Shown()) p.working = static_cast<const BoardSettings&>(*b);
}

void ShowBoard(TProjekt& p, int index) {
  if (index < 0 || index >= int(p.boards.size())) return;
  // Saves the edits to the board being left before `working` is overwritten with the new board's
  // settings.
  if (p.shown != -1) StoreBoardSettings(p);
  p.shown = index;
  LoadBoardSettings(p);
}

void DeleteBoard(TProjekt& p, int index, bool clearing) {
  if (index < 0 || index >= int(p.boards.size())) return;
  // The selected tab stays on the same board when another one is deleted; deleting the selected
  // one selects the tab that moves into its place (the new last one at the end).
  int selected = p.shown;
  // A shown board that survives keeps its working edits; when the shown board itself goes, its
  // working settings are dropped with it.
  if (selected >= 0 && selected != index) StoreBoardSettings(p);
  // With four boards and board 2 shown: deleting 1 selects 1, the same board; deleting 2 keeps 2,
  // the board that was third. With board 3 shown, deleting 3 gives min(3, 2) = 2.
  if (selected == index || selected < 0) selected = index;
  else if (selected > index) --selected;
  p.boards.erase(p.boards.begin() + index);
  // With shown cleared, ShowBoard below stores nothing into the board that now sits at the old
  // index.
  p.shown = -1;
  if (!clearing && !p.boards.empty()) ShowBoard(p, std::min(selected, int(p.boards.size()) - 1));
  p.modified = true;
}

Message DeleteBoardCommand(TProjekt& p, const std::function<bool(const Message&)>& confirm) {
  if (p.boards.size() <= 1) return {"LastBoardRefused", {}};
  if (p.shown < 0) return {};
  Message question{"DeleteBoardQuestion", {p.ShownBoard().Name()}};
  if (confirm && confirm(question)) DeleteBoard(p, p.shown);
  p.modified = true;
  return {};
}

int CopyBoard(TProjekt& p) {
  if (p.shown < 0) return -1;
  int source = p.shown;
  std::string name = Tr("CopyOfBoard", p.language, {p.boards[size_t(source)].Name()});
  // The source record must hold the current working settings before they are copied.
  StoreBoardSettings(p);
  int index = AddBoard(p, name);
  // References are taken only after AddBoard, since its push_back may move every board.
  Board& from = p.boards[size_t(source)];
  Board& to = p.boards[size_t(index)];
  // Only the settings part of the record is copied; the new board's tab name, redo list and zoom
  // history stay as AddBoard made them.
  static_cast<BoardSettings&>(to.rec) = static_cast<const BoardSettings&>(from.rec);
  to.undo.clear();
  AppendCopies(from.rec.Objects, to.rec.Objects);
  // AddBoard loaded the fresh board's defaults into `working`; this replaces them with the copied
  // settings.
  LoadBoardSettings(p);
  p.modified = true;
  return index;
}

bool ClearProject(TProjekt& p, ClearProjectUi* ui) {
  // Nothing worth asking about: at most one board, and either none shown or the shown one without
  // objects.
  bool trivial = p.boards.size() <= 1 && (p.shown < 0 || p.Objects().empty());
  if (!trivial && p.modified && ui) {
    switch (ui->AskSaveChanges()) {
      // Cancel, or a save that did not complete, leaves the project untouched.
      case SaveAnswer::Cancel: return false;
      case SaveAnswer::Yes:
        if (!ui->Save()) return false;
        break;
      case SaveAnswer::No: break;
    }
  }
  while (!p.boards.empty()) DeleteBoard(p, 0, true);
  // Deleting with clearing set never shows another board between deletions. Each deletion marks
  // the project modified, which NewProject clears after adding its first board.
  p.shown = -1;
  p.info = {};
  return true;
}

bool NewProject(TProjekt& p, ClearProjectUi* ui) {
  if (!ClearProject(p, ui)) return false;
  AddBoard(p, Tr("FirstBoardName", p.language));
  p.modified = false;
  return true;
}

Message NewBoardCommand(TProjekt& p) {
  // Numbers follow the board count: with two boards, the new name carries 3.
  std::string name = BoardNameFor(p.language, int(p.boards.size()) + 1);
  AddBoard(p, name);
  p.modified = true;
  return {"NewBoardAdded", {name}};
}

static bool MoveShownBoard(TProjekt& p, int to) {
  int from = p.shown;
  // Refused when no board is shown, the target is out of range, or the board is already there;
  // MoveBoardRight on the last board asks for index size and is refused here.
  if (from < 0 || to < 0 || to >= int(p.boards.size()) || to == from) return false;
  // The working settings are stored first; afterwards `shown` follows the board to its new index,
  // so `working` still belongs to it.
  StoreBoardSettings(p);
  Board b = std::move(p.boards[size_t(from)]);
  p.boards.erase(p.boards.begin() + from);
  p.boards.insert(p.boards.begin() + to, std::move(b));
  p.shown = to;
  p.modified = true;
  return true;
}

bool MoveBoardToEnd(TProjekt& p) { return MoveShownBoard(p, int(p.boards.size()) - 1); }
bool MoveBoardRight(TProjekt& p) { return MoveShownBoard(p, p.shown + 1); }
bool MoveBoardToStart(TProjekt& p) { return MoveShownBoard(p, 0); }
bool MoveBoardLeft(TProjekt& p) { return p.shown > 0 && MoveShownBoard(p, p.shown - 1); }

// Keeps at most maxChars characters, judging each one's length by its lead byte: below 0x80 one
// byte, 110xxxxx two, 1110xxxx three, anything else four. For "aé" and maxChars 1 it returns "a".
static std::string CutUtf8(const std::string& s, size_t maxChars) {
  size_t chars = 0, i = 0;
  while (i < s.size() && chars < maxChars) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    ++chars;
  }
  // A last sequence cut short by the end of the string can push i past the size, hence the min.
  return s.substr(0, std::min(i, s.size()));
}

void SetProjectInfo(TProjekt& p, ProjectInfo info) {
  // The limits count characters, not bytes, so a 100-character title may take up to 400 bytes.
  info.title = CutUtf8(info.title, ProjectInfo::kFieldLimit);
  info.author = CutUtf8(info.author, ProjectInfo::kFieldLimit);
  info.company = CutUtf8(info.company, ProjectInfo::kFieldLimit);
  info.comment = CutUtf8(info.comment, ProjectInfo::kCommentLimit);
  p.info = std::move(info);
}

bool LimitBoardSizes(TProjekt& p, int32_t limit) {
  bool cut = false;
  for (Board& b : p.boards) {
    if (b.rec.SizeX > limit) { b.rec.SizeX = limit; cut = true; }
    if (b.rec.SizeY > limit) { b.rec.SizeY = limit; cut = true; }
  }
  // The working copy is cut too, or the next StoreBoardSettings would write the old size back into
  // the shown board; this cut does not count towards the result.
  if (p.working.SizeX > limit) p.working.SizeX = limit;
  if (p.working.SizeY > limit) p.working.SizeY = limit;
  return cut;
}

}  // namespace tf

/*
 * Reads and writes the binary layout file, whose first four bytes are a magic number plus the
 * format version. LayoutToBytes prepares the shown board, stores the working settings and hands
 * the project to SerializeLayout, which writes every board, then the shown index, the info strings
 * and the comment. ReadLayoutBytes checks the header and parses into a separate ParsedLayout,
 * through ReadVersion5 or the legacy reader. It then drops damaged objects, and only after that
 * moves the boards into the project. EnterRecentFile keeps the four-entry recent list.
 */
#include "files/layout_file.h"

#include <algorithm>

#include "files/component_section.h"
#include "files/file_io.h"
#include "files/layout_legacy.h"
#include "files/object_block.h"
#include "model/board_area.h"
#include "model/component.h"
#include "model/geometry.h"
#include "model/object_numbers.h"
#include "model/selection.h"
#include "text/stroke_text.h"
#include "util/codepage.h"

namespace tf {

// --- version check ---

LayoutCheck CheckLayoutHeader(const uint8_t* data, size_t size, const std::string& path) {
  LayoutCheck c;
  std::string name = FileNameOf(path);
  if (size < 4) {
    c.message = {"NotLayoutFile", {name}};
    return c;
  }
  // Unsigned subtraction wraps, so bytes below the magic give a huge value. For example, magic + 6
  // gives version 6 (ok), magic + 8 is reported as a newer version 8, and magic − 1 wraps past 11
  // and is not a layout file.
  uint32_t v = GetU32(data) - kLayoutMagic;  // modulo 2^32
  if (v <= uint32_t(kNewestLayoutVersion)) {
    c.ok = true;
    c.version = int(v);
  } else if (v < 12) {
    c.version = int(v);
    c.message = {"NewerVersion", {name, std::to_string(v)}};
  } else {
    c.message = {"NotLayoutFile", {name}};
  }
  return c;
}

LayoutCheck CheckLayoutFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {false, -1, {"FileNotReadable", {path}}};
  uint8_t head[4];
  // A file shorter than four bytes gives n < 4, which CheckLayoutHeader reports as
  // "NotLayoutFile".
  size_t n = std::fread(head, 1, 4, f);
  std::fclose(f);
  return CheckLayoutHeader(head, n, path);
}

Message ReadErrorMessage(const ReadError& e, const std::string& path) {
  const char* id = "ReadTruncated";
  switch (e.kind) {
    // A reader with no recorded error still yields a message, worded as truncation.
    case ReadErrorKind::kNone:
    case ReadErrorKind::kTruncated: id = "ReadTruncated"; break;
    case ReadErrorKind::kBadCount: id = "ReadBadCount"; break;
    case ReadErrorKind::kBadPosition: id = "ReadBadPosition"; break;
    case ReadErrorKind::kBadLink: id = "ReadBadLink"; break;
    case ReadErrorKind::kStringTooLong: id = "ReadStringTooLong"; break;
    case ReadErrorKind::kCommentTooLong: id = "ReadCommentTooLong"; break;
    case ReadErrorKind::kBadShownBoard: id = "ReadBadShownBoard"; break;
  }
  return {id, {path, std::to_string(e.offset)}};
}

// --- writer ---

static void WriteInfoString(ByteWriter& w, const std::string& s, size_t capacity) {
  // The field always takes capacity + 1 bytes, whatever the length of s, so the records that
  // follow stay at fixed offsets.
  PutShortString(w.Grow(capacity + 1), capacity, ToFileString(s, capacity));
}

// Line breaks of the comment are CR LF in the file.
static std::string CommentBytes(const std::string& comment) {
  std::string s;
  s.reserve(comment.size());
  for (size_t i = 0; i < comment.size(); ++i) {
    // A CR is added only before a bare LF, so "a\nb" becomes "a\r\nb" while "a\r\nb" stays as it
    // is.
    if (comment[i] == '\n' && (i == 0 || comment[i - 1] != '\r')) s += '\r';
    s += comment[i];
  }
  s = Utf8ToCp1252(s);
  // The limit counts bytes after the Windows-1252 conversion.
  if (s.size() > kCommentLimit) s.resize(kCommentLimit);
  return s;
}

std::vector<uint8_t> SerializeLayout(const TProjekt& p) {
  // Sized once up front: a large layout's buffer is never moved while it is filled.
  bool components = std::any_of(p.boards.begin(), p.boards.end(),
                                [](const Board& b) { return HasComponentData(b.rec.Objects); });
  size_t size = 4 * kInfoCapacity + kCommentLimit + 64;
  for (const Board& b : p.boards) {
    size += kBoardNameCapacity + kBoardRecordSize + 8 + LinkSectionsBound(b.rec.Objects, true);
    if (components) size += ComponentSectionBound(b.rec.Objects);
    for (const auto& o : b.rec.Objects) size += ObjectBlockBound(*o);
  }
  ByteWriter w;
  w.bytes().reserve(size);
  w.U32(kLayoutMagic + uint32_t(components ? kComponentLayoutVersion : kLayoutVersion));
  w.I32(int32_t(p.boards.size()));
  for (const Board& b : p.boards) {
    WriteInfoString(w, b.Name(), kBoardNameCapacity);
    WriteBoardRecord(b.rec, w.Grow(kBoardRecordSize));
    w.I32(int32_t(b.rec.Objects.size()));
    for (const auto& o : b.rec.Objects) WriteObjectBlock(w, *o);
    WriteLinkSections(w, b.rec.Objects, true);
    if (components) WriteComponentSection(w, b.rec.Objects);
  }
  w.I32(p.shown);
  WriteInfoString(w, p.info.title, kInfoCapacity);
  WriteInfoString(w, p.info.author, kInfoCapacity);
  WriteInfoString(w, p.info.company, kInfoCapacity);
  std::string comment = CommentBytes(p.info.comment);
  // The comment is a 32-bit length followed by its bytes, with no terminator; the reader rejects
  // lengths above kCommentLimit.
  w.I32(int32_t(comment.size()));
  w.Str(comment);
  return std::move(w.bytes());
}

std::vector<uint8_t> LayoutToBytes(TProjekt& p, bool backupMode, size_t* removed) {
  if (p.Shown()) {
    ObjectList& list = p.Objects();
    if (!backupMode) {
      const BoardSettings& s = p.working;
      // Only the shown board's working list is prepared; the other boards are written as their
      // records stand.
      const size_t before = list.size();
      // Components wait beside the board until they are placed; they are kept.
      DeleteObjects(list, [&s](const TObjekt& o) { return !o.Part && OutsideBoard(o, s); });
      ValidateObjects(list);
      // Deleted and validated-away objects are counted together; in backup mode `removed` is left
      // as the caller set it.
      if (removed) *removed = before - list.size();
    }
    RenumberGroups(list);
  }
  // This runs in both modes and before serializing, so the shown board's record carries the
  // current working settings.
  StoreBoardSettings(p);
  return SerializeLayout(p);
}

WriteResult WriteLayout(TProjekt& p, const std::string& path, bool backupMode) {
  size_t removed = 0;
  std::vector<uint8_t> bytes = LayoutToBytes(p, backupMode, &removed);
  if (!WriteFileReplacing(path, bytes)) return {false, {"FileNotWritable", {path}}, removed};
  // A backup copy leaves the project marked as modified.
  if (!backupMode) p.modified = false;
  return {true, {}, removed};
}

// --- reader ---

// Versions 5 and 6; 6 adds the component section to every board.
static bool ReadVersion5(ByteReader& r, bool openMode, bool components, ParsedLayout& out) {
  // A board block takes at least name, record and an object count.
  size_t at = r.offset();
  // Count32 is given the smallest size of one board block (31 name bytes, the record and the
  // 4-byte object count). A file with zero boards is rejected as a bad count.
  size_t n = r.Count32(31 + kBoardRecordSize + 4);
  if (r.ok() && n < 1) r.Fail(ReadErrorKind::kBadCount, at);
  out.boards.reserve(n);
  for (size_t b = 0; b < n && r.ok(); ++b) {
    Board board;
    board.tabName = Cp1252ToUtf8(r.ShortString(kBoardNameCapacity)) + " ";
    const uint8_t* rec = r.Take(kBoardRecordSize);
    if (!rec) return false;
    ReadBoardRecord(rec, board.rec);
    // The smallest object block: head, text and name lengths, group count.
    size_t m = r.Count32(kHeadSize + 12);
    if (!ReadObjectBlocks(r, m, board.rec.Objects)) return false;
    if (!ReadLinkSections(r, board.rec.Objects, true)) return false;
    // Version 6 files carry the component section after the link sections of each board; version 5
    // files have none.
    if (components && !ReadComponentSection(r, board.rec.Objects)) return false;
    ValidateObjects(board.rec.Objects);
    out.boards.push_back(std::move(board));
  }
  return ReadLayoutTail(r, openMode, out);
}

bool ReadLayoutTail(ByteReader& r, bool openMode, ParsedLayout& out) {
  size_t at = r.offset();
  // The shown index is checked only when opening; an import reads it and ignores it.
  out.shown = r.I32();
  if (r.ok() && openMode && (out.shown < 0 || size_t(out.shown) >= out.boards.size()))
    r.Fail(ReadErrorKind::kBadShownBoard, at);
  out.hasInfo = true;
  out.info.title = Cp1252ToUtf8(r.ShortString(kInfoCapacity));
  out.info.author = Cp1252ToUtf8(r.ShortString(kInfoCapacity));
  out.info.company = Cp1252ToUtf8(r.ShortString(kInfoCapacity));
  at = r.offset();
  int32_t k = r.I32();
  // A negative length is a bad count and a length above kCommentLimit is too long; both failures
  // leave the comment empty.
  if (r.ok() && k < 0) r.Fail(ReadErrorKind::kBadCount, at);
  if (r.ok() && size_t(k) > kCommentLimit) r.Fail(ReadErrorKind::kCommentTooLong, at);
  if (r.ok()) out.info.comment = Cp1252ToUtf8(r.Bytes(size_t(k)));
  return r.ok();
}

std::vector<Message> LeftOutMessages(const std::vector<std::vector<LeftOutObject>>& perBoard,
                                     const std::string& path) {
  constexpr size_t kNamed = 10;  // a badly damaged file is summed up, not listed object by object
  std::vector<Message> out;
  size_t total = 0;
  // Only the first ten are named. For example, 13 left-out objects give 10 "ObjectLeftOut"
  // messages and one "ObjectsLeftOutMore" with 3.
  for (size_t b = 0; b < perBoard.size(); ++b)
    for (const LeftOutObject& o : perBoard[b])
      if (++total <= kNamed)
        out.push_back({"ObjectLeftOut", {path, std::to_string(b + 1), std::to_string(o.index + 1), o.field}});
  if (total > kNamed) out.push_back({"ObjectsLeftOutMore", {path, std::to_string(total - kNamed)}});
  return out;
}

static std::vector<Message> LeaveOutDamagedObjects(std::vector<Board>& boards, const std::string& path) {
  std::vector<std::vector<LeftOutObject>> perBoard;
  for (Board& b : boards) perBoard.push_back(LeaveOutDamaged(b.rec.Objects));
  return LeftOutMessages(perBoard, path);
}

static int CountLegacyTexts(const std::vector<Board>& boards) {
  int n = 0;
  for (const Board& b : boards)
    for (const auto& o : b.rec.Objects) n += o->Kind == kLegacyText;
  return n;
}

LayoutReadResult ReadLayoutBytes(const std::vector<uint8_t>& bytes, TProjekt& p, ReadMode mode,
                                 const std::string& path) {
  LayoutReadResult res;
  LayoutCheck check = CheckLayoutHeader(bytes.data(), bytes.size(), path);
  if (!check.ok) {
    res.error = check.message;
    return res;
  }
  res.version = check.version;
  bool openMode = mode == ReadMode::kOpen;
  ByteReader r(bytes.data(), bytes.size());
  // Skips the header already checked by CheckLayoutHeader.
  r.Skip(4);
  ParsedLayout parsed;
  parsed.version = check.version;
  bool ok = check.version >= kLayoutVersion
                ? ReadVersion5(r, openMode, check.version == kComponentLayoutVersion, parsed)
                : ReadLegacyLayout(r, check.version, openMode, p.language, parsed);
  if (!ok || r.failed() || parsed.boards.empty()) {
    ReadError e = r.error();
    // Some paths return false or leave no boards without recording an error; those are reported as
    // truncation at the offset reached.
    if (!e) e = {ReadErrorKind::kTruncated, r.offset()};
    res.error = ReadErrorMessage(e, path);
    return res;
  }

  // Damaged objects are dropped from the parsed boards while the project is still untouched.
  res.leftOut = LeaveOutDamagedObjects(parsed.boards, path);

  // Everything was read: only now does the open project change.
  if (openMode) {
    p.boards = std::move(parsed.boards);
    // No board counts as shown while the new set is loaded. The clamp keeps the index in range for
    // files whose shown value was not checked.
    p.shown = -1;
    p.working = BoardSettings{};
    p.info = parsed.hasInfo ? parsed.info : ProjectInfo{};
    ShowBoard(p, std::clamp(parsed.shown, 0, int(p.boards.size()) - 1));
  } else {
    // Before appending, the current working settings are saved into the board shown so far, since
    // the last imported board becomes the shown one.
    StoreBoardSettings(p);
    for (Board& b : parsed.boards) p.boards.push_back(std::move(b));
    p.shown = -1;
    ShowBoard(p, int(p.boards.size()) - 1);
  }
  if (p.Shown()) RenumberGroups(p.Objects());
  // An import changes the project, so it is marked modified; a freshly opened project is not.
  p.modified = !openMode;
  if (check.version < 4) res.copperNotice = {"CopperLayersExchanged", {}};
  // The count covers every board in the project, including boards that were present before an
  // import.
  res.legacyFontTexts = CountLegacyTexts(p.boards);
  res.ok = true;
  return res;
}

LayoutReadResult ReadLayout(const std::string& path, TProjekt& p, ReadMode mode) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    LayoutReadResult res;
    res.error = {"FileNotReadable", {path}};
    return res;
  }
  return ReadLayoutBytes(bytes, p, mode, path);
}

// --- recent files ---

static std::string Lower(std::string s) {
  // Only ASCII letters are folded; other bytes, including UTF-8 sequences, compare as they are.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

void EnterRecentFile(RecentFiles& recent, const std::string& path) {
  if (LowerExtension(path) == ".bak") return;
  std::string key = Lower(path);
  // A path already listed leaves the list, and its order, unchanged.
  for (const std::string& e : recent)
    if (Lower(e) == key) return;
  // Shifts entries 0..2 down by one; the old entry 3 is overwritten and drops out.
  for (size_t i = recent.size() - 1; i > 0; --i) recent[i] = recent[i - 1];
  recent[0] = path;
}

}  // namespace tf

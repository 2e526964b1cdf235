#pragma once
// The layout file (.tfl): the version check, the writer (version 5, normal and backup mode) and
// the reader of every version (open and import mode), plus the recent-files rule.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/byte_reader.h"
#include "model/object_numbers.h"
#include "model/projekt.h"
#include "util/messages.h"

namespace tf {

inline constexpr uint32_t kLayoutMagic = 0xFFAA3300u;
inline constexpr int kLayoutVersion = 5;
// Version 6 is version 5 plus a component section per board; it is written only when a board has
// components or pin numbers, so every other project keeps giving version-5 bytes.
inline constexpr int kComponentLayoutVersion = 6;
inline constexpr int kNewestLayoutVersion = kComponentLayoutVersion;
inline constexpr size_t kBoardNameCapacity = 30;
inline constexpr size_t kInfoCapacity = 100;
inline constexpr size_t kCommentLimit = 1900;

enum class ReadMode { kOpen, kImport };

// The version check: ok for versions 0..6; otherwise `message` is "NewerVersion" (file name,
// version) or "NotLayoutFile" (file name), or "FileNotReadable" when the file cannot be opened.
struct LayoutCheck {
  bool ok = false;
  int version = -1;
  Message message;
};
LayoutCheck CheckLayoutHeader(const uint8_t* data, size_t size, const std::string& path);
LayoutCheck CheckLayoutFile(const std::string& path);

struct LayoutReadResult {
  bool ok = false;
  Message error;         // what stopped the read; names the file (and the byte offset)
  int version = -1;      // format version of the file
  Message copperNotice;  // "CopperLayersExchanged" after versions 0..3, empty otherwise
  int legacyFontTexts = 0;  // legacy font texts in the project after the read (the caller offers
                            // their conversion)
  std::vector<Message> leftOut;  // objects with damaged numbers that were not read, one message each
};

// Reads a layout file into `p`. Open mode replaces the boards, the shown board, the project
// information and the modified flag; import mode appends the file's boards and shows the last.
// The file is read into a new project first: on any error `p` is left exactly as it was.
LayoutReadResult ReadLayout(const std::string& path, TProjekt& p, ReadMode mode);
// The same from bytes; `path` only names the data in messages.
LayoutReadResult ReadLayoutBytes(const std::vector<uint8_t>& bytes, TProjekt& p, ReadMode mode,
                                 const std::string& path = "<memory>");

struct WriteResult {
  bool ok = false;
  Message error;  // "FileNotWritable" (path)
  size_t removed = 0;  // objects a normal save deleted (outside the board, or malformed)
};

// Normal mode deletes the shown board's objects outside the board and validates them, then (both
// modes) renumbers its groups, stores the working settings and writes. The target is replaced
// only after the whole file was written. A completed normal save clears the modified flag.
WriteResult WriteLayout(TProjekt& p, const std::string& path, bool backupMode);
// The steps of WriteLayout without the file: the bytes it would write.
std::vector<uint8_t> LayoutToBytes(TProjekt& p, bool backupMode, size_t* removed = nullptr);
// Bytes of the project as its board records stand (no preparation step): version 5, or 6 when
// it has component data.
std::vector<uint8_t> SerializeLayout(const TProjekt& p);

// The recent-files rule: a path not ending in ".bak" that is not yet in the list (compared
// without regard to case) becomes entry 1, the others move down and the fourth drops out.
using RecentFiles = std::array<std::string, 4>;
void EnterRecentFile(RecentFiles& recent, const std::string& path);

// "ObjectLeftOut" (file, board number, object number, field; numbers from 1) for the first objects
// left out, then "ObjectsLeftOutMore" (file, how many more).
std::vector<Message> LeftOutMessages(const std::vector<std::vector<LeftOutObject>>& perBoard,
                                     const std::string& path);

// Message ids of the read errors, for callers that show them.
Message ReadErrorMessage(const ReadError& e, const std::string& path);

}  // namespace tf

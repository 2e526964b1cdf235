#pragma once
// Readers of the layout and macro encodings of versions 0..4 and their conversion into current
// objects and boards. Old versions are only read.
#include <vector>

#include "files/byte_reader.h"
#include "model/projekt.h"

namespace tf {

// What a layout file holds, read before it is merged into the open project.
struct ParsedLayout {
  int version = 5;
  std::vector<Board> boards;
  int shown = 0;
  bool hasInfo = false;
  ProjectInfo info;
};

// The boards of a file of version 0..4 (the header already read). `language` names the single
// board of versions 0..2.
bool ReadLegacyLayout(ByteReader& r, int version, bool openMode, int language, ParsedLayout& out);

// The tail of versions 4 and 5: shown board, title, author, company, comment.
bool ReadLayoutTail(ByteReader& r, bool openMode, ParsedLayout& out);

// The object part of each old encoding, appended to `list` with every conversion of that version
// (layer exchange below version 4, through-plated pad pairs, legacy outlines and lines).
bool ReadObjectsV012(ByteReader& r, int version, ObjectList& list);
bool ReadObjectsV3(ByteReader& r, ObjectList& list);
bool ReadObjectsV4(ByteReader& r, ObjectList& list);

void BuildLegacyOutlines(ObjectList& list);
void ConvertLegacyLines(ObjectList& list);
// Version-1 group numbers become group ids.
void ConvertLegacyGroups(ObjectList& list);

}  // namespace tf

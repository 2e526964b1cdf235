#pragma once
// The object block shared by the layout and macro files (77-byte head, text, name, group ids,
// points or strokes) and the two link sections that follow a board's objects.
#include <cstdint>

#include "files/byte_reader.h"
#include "model/objekt.h"
#include "util/byte_io.h"

namespace tf {

inline constexpr size_t kMaxObjectString = 256;  // text and name, bytes, on reading

// Writes one object block. Text and name are stored as Windows-1252, cut to 256 bytes so the
// block always reads back.
void WriteObjectBlock(ByteWriter& w, const TObjekt& o);
// At least the bytes WriteObjectBlock writes for `o`, so a writer can size its buffer once.
size_t ObjectBlockBound(const TObjekt& o);

// Reads one object block into a fresh object (Selected 0, Closed 1). On a structural error the
// reader fails and nullptr is returned. An object that is well formed in the file but unusable
// in the model (unknown kind or layer, pad of unknown shape) gets Layer 0, so
// ValidateObjects drops it after the link sections, which still count it, have been read.
std::unique_ptr<TObjekt> ReadObjectBlock(ByteReader& r);

// Gives Layer 0 (dropped by ValidateObjects) to an object of unknown kind or layer, or a pad of
// unknown shape.
void MarkIfUnusable(TObjekt& o);

// `count` object blocks appended to `list`.
bool ReadObjectBlocks(ByteReader& r, size_t count, ObjectList& list);

// Connection section: for every pad and SMD pad, its partners' positions; with `links`, then
// the autorouter link section (FromPad, ToPad of every autorouted track, -1 for none).
void WriteLinkSections(ByteWriter& w, const ObjectList& list, bool links);
// At least the bytes WriteLinkSections writes for `list`.
size_t LinkSectionsBound(const ObjectList& list, bool links);

// Reads the connection section into the ConnectionLists (and repairs missing thermal fields of
// pads); then, with `links`, the autorouter link section.
bool ReadLinkSections(ByteReader& r, ObjectList& list, bool links);

// Converts a model (UTF-8) string to file bytes, cut to `maxBytes`.
std::string ToFileString(const std::string& utf8, size_t maxBytes);

}  // namespace tf

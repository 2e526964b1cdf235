#pragma once
// The component section that version 6 of the layout file adds after each board's link sections:
// the board's component records and, for every object that has one, its component and pin number
// (docs/layout-file-v6.md).
#include "files/byte_reader.h"
#include "model/objekt.h"
#include "util/byte_io.h"

namespace tf {

inline constexpr size_t kMaxComponentString = 256;  // each string, bytes, on reading

void WriteComponentSection(ByteWriter& w, const ObjectList& list);
size_t ComponentSectionBound(const ObjectList& list);
// Gives the objects of `list` (read just before) their components and pins.
bool ReadComponentSection(ByteReader& r, ObjectList& list);

}  // namespace tf

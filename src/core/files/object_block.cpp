/*
 * Encodes one object as a fixed head, length-prefixed text and name in Windows-1252, its group
 * ids, its points when it has any and, for texts, each stroke's head and points; the reader walks
 * the same order. After all blocks come the link sections: for each pad its connections as list
 * positions, then, when links are on, each autorouted track's from and to pad positions. Links are
 * read after the blocks because positions index the finished list. The Bound functions give upper
 * byte sizes of what the writers emit.
 */
#include "files/object_block.h"

#include <algorithm>
#include <optional>

#include "model/pointer_map.h"
#include "util/codepage.h"

namespace tf {

std::string ToFileString(const std::string& utf8, size_t maxBytes) {
  // Conversion comes first so the cut counts file bytes; Windows-1252 has one byte per character,
  // so no character is split.
  std::string s = Utf8ToCp1252(utf8);
  if (s.size() > maxBytes) s.resize(maxBytes);
  return s;
}

static void WritePoints(ByteWriter& w, const std::vector<TFloatPoint>& points) {
  // A count, then 8 bytes per point: x and y as 32-bit floats.
  w.I32(int32_t(points.size()));
  uint8_t* p = w.Grow(points.size() * 8);
  for (const TFloatPoint& pt : points) {
    PutF32(p, pt.x);
    PutF32(p + 4, pt.y);
    p += 8;
  }
}

void WriteObjectBlock(ByteWriter& w, const TObjekt& o) {
  WriteHead(o, w.Grow(kHeadSize));
  // An empty string is written as length 0 with no bytes.
  std::string text = o.Text.empty() ? std::string() : ToFileString(o.Text, kMaxObjectString);
  std::string name = o.Name.empty() ? std::string() : ToFileString(o.Name, kMaxObjectString);
  w.I32(int32_t(text.size()));
  w.Str(text);
  w.I32(int32_t(name.size()));
  w.Str(name);
  w.I32(int32_t(o.Groups.size()));
  for (int32_t g : o.Groups) w.I32(g);
  if (o.HasPoints()) WritePoints(w, o.Points);
  if (o.Kind == kText) {
    w.I32(int32_t(o.Strokes.size()));
    for (const auto& s : o.Strokes) {
      WriteHead(*s, w.Grow(kHeadSize));
      WritePoints(w, s->Points);
    }
  }
}

// A Windows-1252 string never has more bytes than its UTF-8 form: one byte per character.
size_t ObjectBlockBound(const TObjekt& o) {
  // The 12 bytes are the text, name and group counts.
  size_t n = kHeadSize + 12 + std::min(o.Text.size(), kMaxObjectString) + std::min(o.Name.size(), kMaxObjectString) +
             4 * o.Groups.size();
  if (o.HasPoints()) n += 4 + 8 * o.Points.size();
  if (o.Kind == kText) {
    n += 4;
    for (const auto& s : o.Strokes) n += kHeadSize + 4 + 8 * s->Points.size();
  }
  return n;
}

static void ReadPoints(ByteReader& r, std::vector<TFloatPoint>& points) {
  size_t n = r.Count32(8);
  const uint8_t* p = r.Take(n * 8);
  // When Take fails the points stay empty and the reader is already failed.
  if (!p) return;
  points.resize(n);
  for (size_t i = 0; i < n; ++i, p += 8) points[i] = {GetF32(p), GetF32(p + 4)};
}

static std::string ReadObjectString(ByteReader& r) {
  size_t at = r.offset();
  int32_t len = r.I32();
  // A zero or negative length yields an empty string without reading bytes.
  if (len <= 0) return {};
  if (size_t(len) > kMaxObjectString) {
    // The error points at the length field, not at the text.
    r.Fail(ReadErrorKind::kStringTooLong, at);
    return {};
  }
  std::string bytes = r.Bytes(size_t(len));
  return Cp1252ToUtf8(bytes);
}

// Whether the model can hold the object as it came from the file (outlines of the wrong size are
// mended by ValidateObjects).
static bool Usable(const TObjekt& o) {
  if (o.Kind > kSmdPad || o.Layer > kLayerCount) return false;
  if (o.Kind == kPad && (o.Shape < kShapeRound || o.Shape > kShapeRectV)) return false;
  return true;
}

void MarkIfUnusable(TObjekt& o) {
  // Layer 0 marks an unusable object; it is still returned.
  if (!Usable(o)) o.Layer = 0;
}

std::unique_ptr<TObjekt> ReadObjectBlock(ByteReader& r) {
  const uint8_t* head = r.Take(kHeadSize);
  if (!head) return nullptr;
  auto o = std::make_unique<TObjekt>();
  ReadHead(head, *o);
  // Ghost, Selected and Closed are set here whatever the file holds.
  o->Ghost = 0;
  o->Text = ReadObjectString(r);
  o->Name = ReadObjectString(r);
  size_t groups = r.Count32(4);
  if (const uint8_t* g = r.Take(groups * 4)) {
    o->Groups.resize(groups);
    for (size_t i = 0; i < groups; ++i) o->Groups[i] = GetI32(g + 4 * i);
  }
  o->Selected = 0;
  o->Closed = 1;
  if (o->HasPoints()) ReadPoints(r, o->Points);
  if (o->Kind == kText) {
    // Each stroke takes at least its head and a point count.
    size_t strokes = r.Count32(kHeadSize + 4);
    o->Strokes.reserve(strokes);
    // Strokes that cannot be drawn are still read through, so the reader stays in step with the
    // file.
    for (size_t i = 0; i < strokes && r.ok(); ++i) {
      const uint8_t* sh = r.Take(kHeadSize);
      if (!sh) break;
      auto s = std::make_unique<TObjekt>();
      ReadHead(sh, *s);
      ReadPoints(r, s->Points);
      // A stroke is a track of at least two points; anything else cannot be drawn.
      if (s->Kind == kTrack && s->Points.size() >= 2) o->Strokes.push_back(std::move(s));
    }
  }
  // Any failure inside the block discards the whole object.
  if (r.failed()) return nullptr;
  MarkIfUnusable(*o);
  return o;
}

bool ReadObjectBlocks(ByteReader& r, size_t count, ObjectList& list) {
  list.reserve(list.size() + count);
  for (size_t i = 0; i < count; ++i) {
    auto o = ReadObjectBlock(r);
    // Stops at the first bad block; blocks read before it stay in `list`.
    if (!o) return false;
    list.push_back(std::move(o));
  }
  return true;
}

size_t LinkSectionsBound(const ObjectList& list, bool links) {
  size_t n = 0;
  for (const auto& o : list) {
    // Per pad a count and 4 bytes per connection; an upper bound, since partners missing from the
    // list are not written.
    if (o->IsPadLike()) n += 4 + 4 * o->ConnectionList.size();
    if (links && o->Kind == kTrack && o->Autorouted) n += 8;
  }
  return n;
}

void WriteLinkSections(ByteWriter& w, const ObjectList& list, bool links) {
  // Positions are indexed when the first link needs one; many lists have none.
  std::optional<PointerMap<int32_t>> index;
  auto positionOf = [&](const TObjekt* o) {
    if (!index) {
      // Every object is entered, so Find gives -1 only for objects outside the list.
      index.emplace(list.size(), -1);
      for (size_t i = 0; i < list.size(); ++i) index->Insert(list[i].get(), int32_t(i));
    }
    return index->Find(o);
  };
  std::vector<const TObjekt*> routed;  // the second section's tracks, found in the same walk
  for (const auto& o : list) {
    if (links && o->Kind == kTrack && o->Autorouted) routed.push_back(o.get());
    if (!o->IsPadLike()) continue;
    // A partner that is no longer in the list cannot be written; it is left out.
    int32_t n = 0;
    // The count matches the positions written below. Example: a pad with three partners, one no
    // longer in the list, writes 2 and then two positions.
    for (const TObjekt* c : o->ConnectionList) n += positionOf(c) >= 0;
    w.I32(n);
    for (const TObjekt* c : o->ConnectionList)
      if (int32_t at = positionOf(c); at >= 0) w.I32(at);
  }
  for (const TObjekt* o : routed) {
    // A null pad is written as -1.
    w.I32(o->FromPad ? positionOf(o->FromPad) : -1);
    w.I32(o->ToPad ? positionOf(o->ToPad) : -1);
  }
}

// The object at a file position; connections and autorouter links may only name pads.
static TObjekt* PadAt(ByteReader& r, ObjectList& list, int32_t at, size_t fieldOffset) {
  if (at < 0 || size_t(at) >= list.size()) {
    // fieldOffset is the file offset of the field, used for the error.
    r.Fail(ReadErrorKind::kBadPosition, fieldOffset);
    return nullptr;
  }
  TObjekt* o = list[size_t(at)].get();
  if (!o->IsPadLike()) {
    r.Fail(ReadErrorKind::kBadLink, fieldOffset);
    return nullptr;
  }
  return o;
}

bool ReadLinkSections(ByteReader& r, ObjectList& list, bool links) {
  std::vector<TObjekt*> routed;  // the second section's tracks, found in the same walk
  for (auto& o : list) {
    if (links && o->Kind == kTrack && o->Autorouted) routed.push_back(o.get());
    if (!o->IsPadLike()) continue;
    size_t n = r.Count32(4);
    o->ConnectionList.reserve(n);
    // r.ok() stops the loop at the first bad position.
    for (size_t i = 0; i < n && r.ok(); ++i) {
      size_t at = r.offset();
      if (TObjekt* partner = PadAt(r, list, r.I32(), at)) o->ConnectionList.push_back(partner);
    }
    if (r.failed()) return false;
    // Pads without the thermal tag get the default thermal settings and the tag.
    if (o->ThermalTag != kThermalTag) {
      o->Param = 100;
      o->Spokes = kDefaultSpokes;
      o->ThermalTag = kThermalTag;
      o->Option1 = 0;
    }
  }
  for (TObjekt* o : routed) {
    size_t at = r.offset();
    // Both fields are read before the check; a negative value means no pad and leaves that link
    // unset.
    int32_t from = r.I32();
    int32_t to = r.I32();
    if (r.failed()) return false;
    if (from >= 0) o->FromPad = PadAt(r, list, from, at);
    // The to field lies four bytes past the from field.
    if (to >= 0) o->ToPad = PadAt(r, list, to, at + 4);
    if (r.failed()) return false;
  }
  return true;
}

}  // namespace tf

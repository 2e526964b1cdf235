/*
 * ReadEmf copies the bytes and splits them into records by each record's size field. It checks the
 * header against the file and then replays the records in order. While replaying, it keeps the
 * created pens and brushes by handle slot, the selected pen and brush, the fill mode and the
 * raster operation. It snapshots these into an EmfDraw for every figure.
 */
#pragma once
// Reads a metafile back for the tests: checks every record against the format (sizes, counts,
// handles) and replays the object selections, so a test can ask what was drawn with which colours.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "util/byte_io.h"
#include "view/emf_writer.h"

namespace tf::testing {

// type and size are the record's first two 32-bit words. Offsets given to U32 and I32 count from
// the record's first byte, and at points into EmfFile::data.
struct EmfRecord {
  uint32_t type = 0;
  uint32_t size = 0;
  const uint8_t* at = nullptr;  // the record's first byte
  uint32_t U32(size_t off) const { return GetU32(at + off); }
  int32_t I32(size_t off) const { return GetI32(at + off); }
};

// A figure as drawn, with the state it was drawn in.
struct EmfDraw {
  uint32_t type = 0;
  EmfRect bounds;
  std::vector<std::vector<EmfPoint>> polys;  // for the poly records
  std::optional<uint32_t> brush, pen;        // colours; none: the null stock object
  // The last values set by SetPolyFillMode and SetRop2, zero before either appears.
  uint32_t fillMode = 0, rop = 0;
};

struct EmfFile {
  EmfFile() = default;
  EmfFile(EmfFile&&) = default;
  EmfFile& operator=(EmfFile&&) = default;
  EmfFile(const EmfFile&) = delete;  // the records point into `data`
  EmfFile& operator=(const EmfFile&) = delete;

  std::vector<uint8_t> data;  // a copy of the file: records point into it, and a moved vector keeps its buffer
  std::string error;  // the first offence against the format; empty when there is none
  std::vector<EmfRecord> records;
  std::vector<EmfDraw> draws;
  // The header's handle count; created objects must use slots 1 to handles - 1.
  uint32_t handles = 0;
  std::vector<const EmfRecord*> OfType(uint32_t type) const {
    std::vector<const EmfRecord*> out;
    for (const EmfRecord& r : records)
      if (r.type == type) out.push_back(&r);
    return out;
  }
  bool HasBrush(uint32_t color) const {
    for (const EmfDraw& d : draws)
      if (d.brush == color) return true;
    return false;
  }
  bool HasPen(uint32_t color) const {
    for (const EmfDraw& d : draws)
      if (d.pen == color) return true;
    return false;
  }
};

namespace emf_detail {

inline size_t Pad4(size_t n) { return (n + 3) & ~size_t(3); }
inline bool IsPoly(uint32_t t) {
  return t == emr::kPolygon || t == emr::kPolyline || t == emr::kPolygon16 || t == emr::kPolyline16;
}
inline bool IsPolyPoly(uint32_t t) {
  return t == emr::kPolyPolygon || t == emr::kPolyPolyline || t == emr::kPolyPolygon16 || t == emr::kPolyPolyline16;
}
// Counts any type from kPolygon16 up as a 16-bit form; only poly record types are passed in.
inline bool Small(uint32_t t) { return t >= emr::kPolygon16; }

// Records of a fixed size.
inline std::optional<uint32_t> FixedSize(uint32_t t) {
  // Sizes in bytes include the eight bytes of type and size. Types not listed, such as the header,
  // poly and bitmap records, vary in size and are checked elsewhere or not at all.
  static const std::map<uint32_t, uint32_t> kSizes = {
      {emr::kSetWindowExtEx, 16}, {emr::kSetWindowOrgEx, 16}, {emr::kSetViewportExtEx, 16},
      {emr::kSetViewportOrgEx, 16}, {emr::kEof, 20}, {emr::kSetPixelV, 20}, {emr::kSetMapMode, 12},
      {emr::kSetBkMode, 12}, {emr::kSetPolyFillMode, 12}, {emr::kSetRop2, 12}, {emr::kMoveToEx, 16},
      {emr::kIntersectClipRect, 24}, {emr::kSelectObject, 12}, {emr::kCreatePen, 28},
      {emr::kCreateBrushIndirect, 24}, {emr::kDeleteObject, 12}, {emr::kEllipse, 24}, {emr::kBeginPath, 8},
      {emr::kEndPath, 8}, {emr::kCloseFigure, 8}, {emr::kSelectClipPath, 12}, {emr::kExtCreatePen, 52}};
  auto it = kSizes.find(t);
  if (it == kSizes.end()) return std::nullopt;
  return it->second;
}

// Reads n points with no bounds check, so callers check the record size first. 16-bit points take
// 4 bytes and 32-bit ones take 8.
inline std::vector<EmfPoint> Points(const uint8_t* p, size_t n, bool small) {
  std::vector<EmfPoint> out;
  for (size_t i = 0; i < n; ++i)
    out.push_back(small ? EmfPoint{GetI16(p + 4 * i), GetI16(p + 4 * i + 2)}
                        : EmfPoint{GetI32(p + 8 * i), GetI32(p + 8 * i + 4)});
  return out;
}

}  // namespace emf_detail

inline EmfFile ReadEmf(const std::string& bytes) {
  using namespace emf_detail;
  EmfFile f;
  f.data.assign(bytes.begin(), bytes.end());
  const uint8_t* data = f.data.data();
  // Keeps only the first offence; later checks still run, so records and draws fill in as far as
  // they can.
  auto fail = [&](const std::string& why, size_t at) {
    if (f.error.empty()) f.error = why + " at byte " + std::to_string(at);
  };
  // Returns with no records, which callers must check before using front().
  if (bytes.size() < 108) {
    fail("shorter than a header", 0);
    return f;
  }
  for (size_t at = 0; at < bytes.size();) {
    if (bytes.size() - at < 8) {
      fail("truncated record", at);
      return f;
    }
    EmfRecord r{GetU32(data + at), GetU32(data + at + 4), data + at};
    // A size below 8 would not advance past the record, and zero would loop forever. A size beyond
    // the remaining bytes would read past the file.
    if (r.size < 8 || r.size % 4 != 0 || r.size > bytes.size() - at) {
      fail("bad record size", at);
      return f;
    }
    f.records.push_back(r);
    at += r.size;
  }
  const EmfRecord& h = f.records.front();
  if (h.type != emr::kHeader) fail("no header first", 0);
  if (h.U32(40) != 0x464D4520) fail("no signature", 40);
  if (h.U32(44) != 0x10000) fail("wrong version", 44);
  if (h.U32(48) != bytes.size()) fail("nBytes is not the file size", 48);
  if (h.U32(52) != f.records.size()) fail("nRecords is not the record count", 52);
  f.handles = GetU16(h.at + 56);
  if (f.handles < 1) fail("no handle table", 56);
  const uint32_t nDesc = h.U32(60), offDesc = h.U32(64);
  // The description is nDesc 16-bit characters. For example, 22 of them at offset 108 need a
  // header of at least 152 bytes.
  if (nDesc && (offDesc < 88 || offDesc + 2 * size_t(nDesc) > h.size)) fail("description outside the header", 64);
  if (h.I32(72) <= 0 || h.I32(76) <= 0 || h.I32(80) <= 0 || h.I32(84) <= 0) fail("no reference device", 72);
  if (h.I32(32) <= h.I32(24) || h.I32(36) <= h.I32(28)) fail("empty frame", 24);
  const EmfRecord& last = f.records.back();
  if (last.type != emr::kEof || last.U32(16) != last.size) fail("no end-of-file record last", 0);

  // Object kinds by handle; what is selected.
  std::map<uint32_t, std::pair<char, std::optional<uint32_t>>> live;  // 'p' or 'b', colour
  std::optional<uint32_t> pen, brush;
  uint32_t selPen = 0, selBrush = 0, fill = 0, rop = 0;
  // Nothing is selected at the start, so figures drawn before any SelectObject carry no brush or
  // pen.
  for (size_t i = 1; i < f.records.size(); ++i) {
    const EmfRecord& r = f.records[i];
    const size_t at = size_t(r.at - data);
    if (r.type == emr::kHeader || (r.type == emr::kEof && i + 1 != f.records.size())) fail("misplaced record", at);
    if (auto s = FixedSize(r.type); s && r.size != *s) fail("record " + std::to_string(r.type) + " of wrong size", at);
    if (IsPoly(r.type)) {
      // 28 bytes of head precede the points. A Polygon16 of 3 points is 28 + 3 * 4 = 40 bytes, and
      // a Polygon of 3 points is 28 + 3 * 8 = 52.
      const uint32_t n = r.U32(24);
      if (r.size != Pad4(28 + n * (Small(r.type) ? 4 : 8))) fail("poly record of wrong size", at);
      else {
        // Each figure takes the selection, fill mode and raster operation in force when it is
        // drawn; a record of wrong size adds no figure.
        f.draws.push_back({r.type, {r.I32(8), r.I32(12), r.I32(16), r.I32(20)},
                           {Points(r.at + 28, n, Small(r.type))}, brush, pen, fill, rop});
      }
    } else if (IsPolyPoly(r.type)) {
      const uint32_t np = r.U32(24), total = r.U32(28);
      // An array of np counts comes before the points. Two 16-bit rings of 4 points make 32 + 2 *
      // 4 + 8 * 4 = 72 bytes.
      if (r.size != Pad4(32 + 4 * size_t(np) + total * (Small(r.type) ? 4 : 8))) {
        fail("polypoly record of wrong size", at);
        continue;
      }
      EmfDraw d{r.type, {r.I32(8), r.I32(12), r.I32(16), r.I32(20)}, {}, brush, pen, fill, rop};
      size_t sum = 0;
      const uint8_t* pts = r.at + 32 + 4 * size_t(np);
      for (uint32_t k = 0; k < np; ++k) {
        const uint32_t c = r.U32(32 + 4 * k);
        d.polys.push_back(Points(pts + sum * (Small(r.type) ? 4 : 8), c, Small(r.type)));
        sum += c;
      }
      // The per-figure counts must add up to the total that the size was checked with.
      if (sum != total) fail("polygon counts do not add up", at);
      f.draws.push_back(d);
    } else if (r.type == emr::kEllipse) {
      f.draws.push_back({r.type, {r.I32(8), r.I32(12), r.I32(16), r.I32(20)}, {}, brush, pen, fill, rop});
    } else if (r.type == emr::kStretchDIBits) {
      // The bitmap header and the bits are each given as offset and size, and both must end inside
      // the record; no figure is recorded for them.
      if (r.size < 80 || size_t(r.U32(48)) + r.U32(52) > r.size || size_t(r.U32(56)) + r.U32(60) > r.size)
        fail("bitmap outside its record", at);
    } else if (r.type == emr::kCreatePen || r.type == emr::kExtCreatePen || r.type == emr::kCreateBrushIndirect) {
      const uint32_t ih = r.U32(8);
      if (ih == 0 || ih >= f.handles || live.count(ih)) fail("object created in a used or missing slot", at);
      // The colour sits at a different offset in each kind of creating record.
      const uint32_t color = r.type == emr::kCreatePen      ? r.U32(24)
                             : r.type == emr::kExtCreatePen ? r.U32(40)
                                                            : r.U32(16);
      live[ih] = {r.type == emr::kCreateBrushIndirect ? 'b' : 'p', color};
    } else if (r.type == emr::kSelectObject) {
      const uint32_t ih = r.U32(8);
      // The null stock pen and brush clear the colour. Any other stock object, marked by the high
      // bit, is refused.
      if (ih == emr::kNullPen) pen.reset(), selPen = 0;
      else if (ih == emr::kNullBrush) brush.reset(), selBrush = 0;
      else if (ih & 0x80000000u) fail("unexpected stock object", at);
      else if (!live.count(ih)) fail("selecting a missing object", at);
      else if (live[ih].first == 'p') pen = live[ih].second, selPen = ih;
      else brush = live[ih].second, selBrush = ih;
    } else if (r.type == emr::kDeleteObject) {
      const uint32_t ih = r.U32(8);
      if (!live.count(ih)) fail("deleting a missing object", at);
      // Deleting the pen or brush still selected is an offence, so a file must switch its
      // selection before it frees a slot.
      if (ih == selPen || ih == selBrush) fail("deleting a selected object", at);
      live.erase(ih);
    } else if (r.type == emr::kSetPolyFillMode) {
      fill = r.U32(8);
      if (fill != emr::kAlternate && fill != emr::kWinding) fail("unknown fill mode", at);
    } else if (r.type == emr::kSetRop2) {
      rop = r.U32(8);
      if (rop < 1 || rop > 16) fail("unknown raster operation", at);
    }
  }
  return f;
}

}  // namespace tf::testing

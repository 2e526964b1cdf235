/*
 * Assembles an enhanced metafile in two parts: the drawing records are appended to `out_` as they
 * arrive, and the header is built only in `Finish`, when the total size, the record count and the
 * handle count are known. Every record goes through `Begin`, which writes its type and size and
 * counts it; `Simple` serves records made only of 32-bit fields. Pen and brush objects get handle
 * numbers from a free list, so deleted handles are reused. The pen, brush, fill mode and ROP2 are
 * cached, so repeated requests for the same state write nothing.
 */
#include "view/emf_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tf {

namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kVersion = 0x10000;
constexpr size_t kHeaderSize = 108;  // with both header extensions
constexpr uint32_t kSrcCopy = 0x00CC0020;

// Rounds up to a multiple of 4, since every record size must be one: 29 gives 32, 28 stays 28.
size_t Padded(size_t n) { return (n + 3) & ~size_t(3); }

bool Fits16(const EmfPoint& p) {
  constexpr int32_t lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
  return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi;
}

// Widens `r` to cover the points. Starting from `kNoBounds` (minimums at INT32_MAX, maximums at
// INT32_MIN), the first point sets all four sides; with no points the rectangle stays inverted.
EmfRect BoundsOf(const std::vector<EmfPoint>& pts, EmfRect r) {
  for (const EmfPoint& p : pts) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

constexpr EmfRect kNoBounds{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};

void PutRect(uint8_t* p, const EmfRect& r) {
  PutI32(p, r.left);
  PutI32(p + 4, r.top);
  PutI32(p + 8, r.right);
  PutI32(p + 12, r.bottom);
}

// Writes the points at p, 16 or 32 bits per coordinate; returns the position after them.
uint8_t* PutPoints(uint8_t* p, const std::vector<EmfPoint>& pts, bool small) {
  for (const EmfPoint& q : pts) {
    if (small) {
      PutI16(p, int16_t(q.x));
      PutI16(p + 2, int16_t(q.y));
      p += 4;
    } else {
      PutI32(p, q.x);
      PutI32(p + 4, q.y);
      p += 8;
    }
  }
  return p;
}

}  // namespace

EmfWriter::EmfWriter() = default;

// Reserves `size` bytes at the end of the output and fills in the type and size fields; the caller
// writes the body from offset 8. The EOF record is counted here, while the header is added as one
// more in `Finish`.
uint8_t* EmfWriter::Begin(uint32_t type, size_t size) {
  uint8_t* p = out_.Grow(size);
  PutU32(p, type);
  PutU32(p + 4, uint32_t(size));
  ++records_;
  return p;
}

void EmfWriter::Simple(uint32_t type, std::initializer_list<uint32_t> fields) {
  // Eight bytes of type and size, then 4 bytes per field: a record with one field, such as the map
  // mode, is 12 bytes.
  uint8_t* p = Begin(type, 8 + 4 * fields.size()) + 8;
  for (uint32_t f : fields) {
    PutU32(p, f);
    p += 4;
  }
}

void EmfWriter::SetIsotropicMapping(const EmfMapping& m) {
  Simple(emr::kSetMapMode, {emr::kMmIsotropic});
  // The window's extent first: the isotropic mode fits the viewport to it.
  Simple(emr::kSetWindowOrgEx, {uint32_t(m.windowOrgX), uint32_t(m.windowOrgY)});
  Simple(emr::kSetWindowExtEx, {uint32_t(m.windowExtX), uint32_t(m.windowExtY)});
  Simple(emr::kSetViewportOrgEx, {0, 0});
  Simple(emr::kSetViewportExtEx, {uint32_t(m.viewportExtX), uint32_t(m.viewportExtY)});
}

void EmfWriter::SetBackgroundTransparent() { Simple(emr::kSetBkMode, {emr::kBkTransparent}); }

// The most recently freed handle is reused first; otherwise the next index, counting up from 1, is
// used.
uint32_t EmfWriter::NewHandle() {
  if (!freeHandles_.empty()) {
    const uint32_t h = freeHandles_.back();
    freeHandles_.pop_back();
    return h;
  }
  return handleCount_++;
}

void EmfWriter::FreeHandle(uint32_t h) {
  // Handle 0 marks a stock object, which is never created and so is never deleted.
  if (h == 0) return;
  Simple(emr::kDeleteObject, {h});
  freeHandles_.push_back(h);
}

void EmfWriter::SelectPen(std::optional<EmfPen> pen) {
  // `pen_` is empty until the first call, so that call always writes records, even when it asks
  // for the null pen.
  if (pen_ && *pen_ == pen) return;
  pen_ = pen;
  const uint32_t old = penHandle_;
  if (!pen) {
    Simple(emr::kSelectObject, {emr::kNullPen});
    penHandle_ = 0;
  } else {
    // The new handle is taken before the old one is freed, so the two differ, and the old object
    // is deleted only after the new one is selected.
    const uint32_t h = NewHandle();
    if (pen->width == 0) {
      // A cosmetic pen keeps only the dash style (low 4 bits); end cap and join bits are dropped.
      Simple(emr::kCreatePen, {h, pen->style & 0xF, 0, 0, pen->color});
    } else {
      // Solid brush, no brush bitmap, no user dash entries.
      Simple(emr::kExtCreatePen, {h, 0, 0, 0, 0, pen->style | emr::kPsGeometric, uint32_t(pen->width), 0,
                                  pen->color, 0, 0});
    }
    Simple(emr::kSelectObject, {h});
    penHandle_ = h;
  }
  FreeHandle(old);
}

void EmfWriter::SelectBrush(std::optional<uint32_t> color) {
  if (brush_ && *brush_ == color) return;
  brush_ = color;
  const uint32_t old = brushHandle_;
  if (!color) {
    Simple(emr::kSelectObject, {emr::kNullBrush});
    brushHandle_ = 0;
  } else {
    const uint32_t h = NewHandle();
    // Only the low 24 bits (0x00BBGGRR) of the colour are kept.
    Simple(emr::kCreateBrushIndirect, {h, 0 /* BS_SOLID */, *color & 0xFFFFFF, 0});
    Simple(emr::kSelectObject, {h});
    brushHandle_ = h;
  }
  FreeHandle(old);
}

void EmfWriter::SetPolyFillMode(uint32_t mode) {
  // `fillMode_` and `rop_` start at 0, so the first call with any non-zero mode always writes its
  // record.
  if (mode == fillMode_) return;
  fillMode_ = mode;
  Simple(emr::kSetPolyFillMode, {mode});
}

void EmfWriter::SetRop2(uint32_t rop) {
  if (rop == rop_) return;
  rop_ = rop;
  Simple(emr::kSetRop2, {rop});
}

void EmfWriter::ResetClip() {
  // No region data with RGN_COPY restores the default (unclipped) state.
  Simple(emr::kExtSelectClipRgn, {0, emr::kRgnCopy});
}

void EmfWriter::IntersectClipRect(const EmfRect& r) {
  Simple(emr::kIntersectClipRect, {uint32_t(r.left), uint32_t(r.top), uint32_t(r.right), uint32_t(r.bottom)});
}

void EmfWriter::ClipToFigures(const std::vector<std::vector<EmfPoint>>& figures) {
  Simple(emr::kBeginPath, {});
  for (const auto& f : figures) {
    // Figures with fewer than three points enclose no area and are skipped.
    if (f.size() < 3) continue;
    Simple(emr::kMoveToEx, {uint32_t(f[0].x), uint32_t(f[0].y)});
    const std::vector<EmfPoint> rest(f.begin() + 1, f.end());
    // The points after the first follow the move as 32-bit pairs: 28 bytes of header, bounds and
    // count, then 8 bytes per point, always a multiple of 4, so no padding is needed.
    uint8_t* p = Begin(emr::kPolylineTo, 28 + 8 * rest.size());
    PutRect(p + 8, BoundsOf(rest, kNoBounds));
    PutU32(p + 24, uint32_t(rest.size()));
    PutPoints(p + 28, rest, false);
    Simple(emr::kCloseFigure, {});
  }
  Simple(emr::kEndPath, {});
  // RGN_COPY makes the closed path the whole clip, replacing any earlier clip.
  Simple(emr::kSelectClipPath, {emr::kRgnCopy});
}

void EmfWriter::Poly(uint32_t type32, uint32_t type16, const std::vector<EmfPoint>& pts) {
  if (pts.empty()) return;
  // One point outside the 16-bit range makes the whole record use 32-bit coordinates.
  const bool small = std::all_of(pts.begin(), pts.end(), Fits16);
  // An odd count of 16-bit points needs padding: 3 points give 28 + 12 = 40, already aligned,
  // while 5 points give 48.
  const size_t size = Padded(28 + pts.size() * (small ? 4 : 8));
  uint8_t* p = Begin(small ? type16 : type32, size);
  PutRect(p + 8, BoundsOf(pts, kNoBounds));
  PutU32(p + 24, uint32_t(pts.size()));
  PutPoints(p + 28, pts, small);
}

void EmfWriter::PolyPoly(uint32_t type32, uint32_t type16, const std::vector<std::vector<EmfPoint>>& polys) {
  size_t total = 0, count = 0;
  bool small = true;
  EmfRect bounds = kNoBounds;
  for (const auto& poly : polys) {
    // Empty polygons are left out of the count, the total and the per-polygon counts; the point
    // loop below writes nothing for them.
    if (poly.empty()) continue;
    ++count;
    total += poly.size();
    small = small && std::all_of(poly.begin(), poly.end(), Fits16);
    bounds = BoundsOf(poly, bounds);
  }
  if (count == 0) return;
  // Header, bounds, polygon count and point total take 32 bytes, then one 32-bit count per
  // polygon, then the points. For polygons of 3 and 4 small points: 32 + 8 + 28 = 68.
  const size_t size = Padded(32 + 4 * count + total * (small ? 4 : 8));
  uint8_t* p = Begin(small ? type16 : type32, size);
  PutRect(p + 8, bounds);
  PutU32(p + 24, uint32_t(count));
  PutU32(p + 28, uint32_t(total));
  uint8_t* q = p + 32;
  for (const auto& poly : polys) {
    if (poly.empty()) continue;
    PutU32(q, uint32_t(poly.size()));
    q += 4;
  }
  for (const auto& poly : polys) q = PutPoints(q, poly, small);
}

void EmfWriter::Polygon(const std::vector<EmfPoint>& pts) { Poly(emr::kPolygon, emr::kPolygon16, pts); }
void EmfWriter::Polyline(const std::vector<EmfPoint>& pts) { Poly(emr::kPolyline, emr::kPolyline16, pts); }
void EmfWriter::PolyPolygon(const std::vector<std::vector<EmfPoint>>& polys) {
  PolyPoly(emr::kPolyPolygon, emr::kPolyPolygon16, polys);
}
void EmfWriter::PolyPolyline(const std::vector<std::vector<EmfPoint>>& polys) {
  PolyPoly(emr::kPolyPolyline, emr::kPolyPolyline16, polys);
}

void EmfWriter::Ellipse(const EmfRect& box) {
  Simple(emr::kEllipse, {uint32_t(box.left), uint32_t(box.top), uint32_t(box.right), uint32_t(box.bottom)});
}

void EmfWriter::SetPixel(EmfPoint p, uint32_t color) {
  Simple(emr::kSetPixelV, {uint32_t(p.x), uint32_t(p.y), color & 0xFFFFFF});
}

void EmfWriter::StretchPicture(const EmfRect& dest, int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
  // Nothing is written for an empty picture or a buffer shorter than width × height × 3 bytes.
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3) return;
  // Each bitmap row is padded to 4 bytes: width 5 gives 15 bytes, stored as 16.
  const size_t stride = Padded(size_t(width) * 3);
  const size_t bitsSize = stride * size_t(height);
  constexpr size_t kFixed = 80, kInfo = 40;
  uint8_t* p = Begin(emr::kStretchDIBits, kFixed + kInfo + bitsSize);
  // The bounds are put in order, because a turned axis can make `dest` run from right to left or
  // bottom to top.
  PutRect(p + 8, {std::min(dest.left, dest.right), std::min(dest.top, dest.bottom), std::max(dest.left, dest.right),
                  std::max(dest.top, dest.bottom)});
  PutI32(p + 24, dest.left);
  PutI32(p + 28, dest.top);
  PutI32(p + 32, 0);  // source origin
  PutI32(p + 36, 0);
  PutI32(p + 40, width);
  PutI32(p + 44, height);
  PutU32(p + 48, kFixed);
  PutU32(p + 52, kInfo);
  PutU32(p + 56, kFixed + kInfo);
  PutU32(p + 60, uint32_t(bitsSize));
  PutU32(p + 64, 0);  // DIB_RGB_COLORS
  PutU32(p + 68, kSrcCopy);
  // The destination extents keep their sign, so a turned axis flips the stretch, leaving the
  // picture upright on the device.
  PutI32(p + 72, dest.right - dest.left);
  PutI32(p + 76, dest.bottom - dest.top);
  uint8_t* info = p + kFixed;  // BITMAPINFOHEADER
  PutU32(info, kInfo);
  PutI32(info + 4, width);
  PutI32(info + 8, height);  // positive: rows from the bottom
  PutU16(info + 12, 1);
  PutU16(info + 14, 24);
  PutU32(info + 16, 0);  // BI_RGB
  PutU32(info + 20, uint32_t(bitsSize));
  uint8_t* bits = info + kInfo;
  // The bitmap stores rows bottom-up, so bitmap row y takes source row height − 1 − y, and each
  // pixel's bytes are swapped from red-green-blue to blue-green-red.
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = rgb.data() + size_t(height - 1 - y) * size_t(width) * 3;
    uint8_t* row = bits + size_t(y) * stride;
    for (int32_t x = 0; x < width; ++x) {
      row[3 * x] = src[3 * x + 2];  // blue, green, red
      row[3 * x + 1] = src[3 * x + 1];
      row[3 * x + 2] = src[3 * x];
    }
  }
}

std::string EmfWriter::Finish(const EmfFrame& f) {
  // A second call returns an empty string and writes nothing.
  if (done_) return {};
  done_ = true;
  // The EOF record is 8 + 3 × 4 = 20 bytes; the palette offset of 16 points just past the palette
  // count.
  Simple(emr::kEof, {0, 16, 20});  // no palette; the last field repeats the record size

  std::u16string desc = f.description;
  // Two zero characters end the description; with 10 characters, 12 UTF-16 units take 24 bytes,
  // giving a header of 108 + 24 = 132.
  desc.push_back(0);
  desc.push_back(0);
  const size_t headerSize = Padded(kHeaderSize + 2 * desc.size());
  ByteWriter head;
  uint8_t* h = head.Grow(headerSize);
  const size_t total = headerSize + out_.bytes().size();
  PutU32(h, emr::kHeader);
  PutU32(h + 4, uint32_t(headerSize));
  // Bounds are inclusive device pixels: a 100-pixel-wide picture runs from 0 to 99.
  PutRect(h + 8, {0, 0, f.widthPixels - 1, f.heightPixels - 1});
  // The frame in 0.01 mm, inclusive like the bounds.
  const auto hundredths = [&](int32_t px) { return int32_t(std::lround(px * 100.0 / f.pixelsPerMm)) - 1; };
  PutRect(h + 24, {0, 0, hundredths(f.widthPixels), hundredths(f.heightPixels)});
  PutU32(h + 40, kSignature);
  PutU32(h + 44, kVersion);
  PutU32(h + 48, uint32_t(total));
  // The header record is counted here, as `Begin` never saw it.
  PutU32(h + 52, records_ + 1);
  // The field is 16 bits wide, so the count is capped. `handleCount_` is one past the highest
  // handle ever handed out, with index 0 counted for the metafile itself.
  PutU16(h + 56, uint16_t(std::min<uint32_t>(handleCount_, 0xFFFF)));
  PutU16(h + 58, 0);
  PutU32(h + 60, uint32_t(desc.size()));
  PutU32(h + 64, uint32_t(kHeaderSize));
  PutU32(h + 68, 0);  // no palette
  // The reference device: a 508 x 254 mm screen (20 x 10 inches) at the picture's resolution.
  const int32_t devW = int32_t(std::lround(508 * f.pixelsPerMm)), devH = int32_t(std::lround(254 * f.pixelsPerMm));
  PutI32(h + 72, devW);
  PutI32(h + 76, devH);
  PutI32(h + 80, 508);
  PutI32(h + 84, 254);
  PutU32(h + 88, 0);  // no pixel format
  PutU32(h + 92, 0);
  PutU32(h + 96, 0);  // not OpenGL
  // The same 508 × 254 mm, given in micrometres.
  PutI32(h + 100, 508000);
  PutI32(h + 104, 254000);
  for (size_t i = 0; i < desc.size(); ++i) PutU16(h + kHeaderSize + 2 * i, uint16_t(desc[i]));

  std::string file;
  file.reserve(total);
  file.append(reinterpret_cast<const char*>(head.bytes().data()), head.bytes().size());
  file.append(reinterpret_cast<const char*>(out_.bytes().data()), out_.bytes().size());
  // The records are dropped once copied, which, together with `done_`, leaves the writer spent.
  out_.bytes().clear();
  return file;
}

}  // namespace tf

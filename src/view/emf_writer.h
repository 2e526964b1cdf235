#pragma once
// Builds an enhanced metafile record by record: every field little-endian at its offset, the
// header (sizes, record and handle counts) completed when the picture is finished. It keeps one
// pen and one brush selected and creates a new object only when the drawing asks for another.
// Knows nothing about boards or Qt; the paint engine in emf_paint_engine.h feeds it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/byte_io.h"

namespace tf {

namespace emr {
// Record types.
inline constexpr uint32_t kHeader = 1, kPolygon = 3, kPolyline = 4, kPolyPolyline = 7, kPolyPolygon = 8,
                          kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11,
                          kSetViewportOrgEx = 12, kEof = 14, kSetPixelV = 15, kSetMapMode = 17, kSetBkMode = 18,
                          kSetPolyFillMode = 19, kSetRop2 = 20, kMoveToEx = 27, kIntersectClipRect = 30,
                          kSelectObject = 37, kCreatePen = 38, kCreateBrushIndirect = 39, kDeleteObject = 40,
                          kEllipse = 42, kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kSelectClipPath = 67,
                          kExtSelectClipRgn = 75, kStretchDIBits = 81, kPolygon16 = 86, kPolyline16 = 87,
                          kPolyPolyline16 = 90, kPolyPolygon16 = 91, kPolylineTo = 6, kExtCreatePen = 95;
// Stock objects (high bit set).
inline constexpr uint32_t kNullBrush = 0x80000005, kNullPen = 0x80000008;
// Polygon fill modes.
inline constexpr uint32_t kAlternate = 1, kWinding = 2;
// Binary raster operations (ROP2).
inline constexpr uint32_t kR2Black = 1, kR2NotMergePen = 2, kR2MaskNotPen = 3, kR2NotCopyPen = 4,
                          kR2MaskPenNot = 5, kR2Not = 6, kR2XorPen = 7, kR2NotMaskPen = 8, kR2MaskPen = 9,
                          kR2NotXorPen = 10, kR2Nop = 11, kR2MergeNotPen = 12, kR2CopyPen = 13,
                          kR2MergePenNot = 14, kR2MergePen = 15, kR2White = 16;
// Pen styles.
inline constexpr uint32_t kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4,
                          kPsEndcapRound = 0, kPsEndcapSquare = 0x100, kPsEndcapFlat = 0x200,
                          kPsJoinRound = 0, kPsJoinBevel = 0x1000, kPsJoinMiter = 0x2000, kPsGeometric = 0x10000;
inline constexpr uint32_t kMmIsotropic = 7, kBkTransparent = 1, kRgnAnd = 1, kRgnCopy = 5;
}  // namespace emr

// Logical units to device pixels (isotropic): device = (logical - windowOrg) * viewportExt / windowExt.
// A negative window extent turns the axis (board y grows upwards, device y downwards).
struct EmfMapping {
  int32_t windowOrgX = 0, windowOrgY = 0;
  int32_t windowExtX = 1, windowExtY = 1;
  int32_t viewportExtX = 1, viewportExtY = 1;
};

struct EmfPoint {
  int32_t x = 0, y = 0;
  friend bool operator==(const EmfPoint&, const EmfPoint&) = default;
};
struct EmfRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A pen as the records describe it: cosmetic (one device pixel, EMR_CREATEPEN) or geometric
// with a width in logical units, caps and joins (EMR_EXTCREATEPEN).
struct EmfPen {
  uint32_t style = emr::kPsSolid;  // dash style | end cap | join (kPsGeometric is added when written)
  int32_t width = 0;               // logical units; 0: cosmetic
  uint32_t color = 0;              // 0x00BBGGRR
  friend bool operator==(const EmfPen&, const EmfPen&) = default;
};

// What the header says about the picture.
struct EmfFrame {
  int32_t widthPixels = 1, heightPixels = 1;  // the picture in device pixels
  double pixelsPerMm = 96 / 25.4;             // the reference device's resolution
  std::u16string description;                 // "program\0picture\0\0" without the final zeros
};

class EmfWriter {
 public:
  EmfWriter();

  void SetIsotropicMapping(const EmfMapping& m);
  void SetBackgroundTransparent();

  // State; records are written only when something changes. No value: the stock null object.
  void SelectPen(std::optional<EmfPen> pen);
  void SelectBrush(std::optional<uint32_t> color);
  void SetPolyFillMode(uint32_t mode);
  void SetRop2(uint32_t rop);
  void ResetClip();
  void IntersectClipRect(const EmfRect& r);
  // Clipping to closed figures (logical units), replacing the current clip.
  void ClipToFigures(const std::vector<std::vector<EmfPoint>>& figures);

  // Figures in logical units; the 16-bit record forms are used when every point fits.
  void Polygon(const std::vector<EmfPoint>& pts);
  void Polyline(const std::vector<EmfPoint>& pts);
  void PolyPolygon(const std::vector<std::vector<EmfPoint>>& polys);
  void PolyPolyline(const std::vector<std::vector<EmfPoint>>& polys);
  void Ellipse(const EmfRect& box);
  void SetPixel(EmfPoint p, uint32_t color);
  // A picture of width x height pixels, rows from the top, three bytes (red, green, blue) per pixel,
  // stretched from the destination's (left, top) corner to its (right, bottom) one: the logical
  // corners of the device's top-left and bottom-right, so a turned axis does not turn the picture.
  void StretchPicture(const EmfRect& dest, int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

  // The whole file: header, the records so far, end of file. The writer is spent afterwards.
  std::string Finish(const EmfFrame& frame);

 private:
  uint8_t* Begin(uint32_t type, size_t size);  // a record of `size` bytes (a multiple of 4)
  void Simple(uint32_t type, std::initializer_list<uint32_t> fields);
  uint32_t NewHandle();
  void FreeHandle(uint32_t h);
  void Poly(uint32_t type32, uint32_t type16, const std::vector<EmfPoint>& pts);
  void PolyPoly(uint32_t type32, uint32_t type16, const std::vector<std::vector<EmfPoint>>& polys);

  ByteWriter out_;
  uint32_t records_ = 0;
  std::vector<uint32_t> freeHandles_;
  uint32_t handleCount_ = 1;  // index 0 is the metafile itself
  uint32_t penHandle_ = 0, brushHandle_ = 0;  // 0: a stock object is selected
  std::optional<std::optional<EmfPen>> pen_;  // nothing selected yet
  std::optional<std::optional<uint32_t>> brush_;
  uint32_t fillMode_ = 0, rop_ = 0;
  bool done_ = false;
};

}  // namespace tf

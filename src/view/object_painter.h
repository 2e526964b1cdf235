#pragma once
// Internal: draws single objects by kind onto a QPainter through a DeviceMap, with the colour
// rules of the renderer. Used by renderer.cpp and the preview helpers; not part of the public API.
#include <vector>

#include <QPainter>
#include <QLineF>
#include <QPointF>
#include <QRect>

#include "model/objekt.h"
#include "model/region.h"
#include "view/direct_raster.h"
#include "view/renderer.h"

namespace tf {

struct PaintStyle {
  uint32_t color = 0;
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

class ObjectPainter {
 public:
  ObjectPainter(QPainter& p, const DeviceMap& map, const RenderJob& job);

  const RenderJob& Job() const { return job_; }
  const LayerContext& Layers() const { return layers_; }
  const DeviceMap& Map() const { return map_; }
  // The painter for direct drawing; pending batches are drawn first.
  QPainter& Painter() {
    Flush();
    return p_;
  }
  ~ObjectPainter();
  ObjectPainter(const ObjectPainter&) = delete;
  ObjectPainter& operator=(const ObjectPainter&) = delete;
  // Draws what was batched (small shapes and thin lines of one colour go out in one call).
  void Flush();

  uint32_t Background() const { return job_.scheme[kColBackground]; }
  void SetGroundFill(uint32_t c) { groundFill_ = c; }
  uint32_t GroundFill() const { return groundFill_; }
  // The macro preview draws selected objects in their layer colour.
  void IgnoreSelection(bool on) { ignoreSelection_ = on; }
  // Whether the object is drawn as selected.
  bool Sel(const TObjekt& o) const { return o.Selected && !ignoreSelection_; }

  // Colour rules for an object in its state (selection, side, via, solder-mask view, transparency).
  PaintStyle StyleFor(const TObjekt& o) const;
  bool OnOtherSide(const TObjekt& o) const;

  // Draws with the colour rules (Ghost cleared), or in one colour as a ghost preview.
  void Draw(const TObjekt& o);
  void DrawInColor(const TObjekt& o, uint32_t color);
  void DrawClearance(const TObjekt& o);
  void DrawSpokes(const TObjekt& o, uint32_t color);
  void DrawHandles(const TObjekt& o);

  // Primitives in board units.
  void Use(const PaintStyle& s);
  void Polyline(const std::vector<TFloatPoint>& pts, double width, bool closed = false);
  void Line(TFloatPoint a, TFloatPoint b, double width);
  // Outline width < 0: no outline. Pad outlines are convex and take the raster engine's fast path.
  void Polygon(const std::vector<TFloatPoint>& pts, double outlineWidth, bool convex = false);
  void Fill(const Region& r);  // a region in board units
  void Disc(TFloatPoint c, double r, bool outline = true);
  void Dot(const QRectF& deviceBox);  // a filled pixel block
  void HandleDot(TFloatPoint c, double r, bool hollow);

 private:
  // `ghost`: drawn as a preview in the colour already chosen. The extras are the print
  // adjustments: pad growth, SMD size growth, added pen width.
  void DrawKind(const TObjekt& o, bool ghost);
  void DrawPad(const TObjekt& o, double growth);
  void DrawSmd(const TObjekt& o, double grow2);
  void DrawCircle(const TObjekt& o, double extra, bool ghost);
  void DrawZone(const TObjekt& o, double extra);
  void DrawTrack(const TObjekt& o, double extra, bool ghost, bool selected, bool keepOut);
  void DrawLegacyText(const TObjekt& o);
  // The board area the painter can show (device and clip), grown by `margin` board units.
  IntRect PaintedArea(int32_t margin) const;
  // Clearance silhouettes and spokes (clearance_painter.cpp): the shapes of ClearanceRegion and
  // SpokeRegion, drawn directly.
  void ClearanceShape(const TObjekt& o);
  void PadClearance(const TObjekt& o, int32_t grow);
  void SmdClearance(const TObjekt& o, int32_t grow);
  void CircleClearance(const TObjekt& o, int32_t grow);
  void ZoneClearance(const TObjekt& o, int32_t grow);
  void RoundPen(const std::vector<TFloatPoint>& pts, int64_t width, bool closed);
  void Ellipse(IntPoint lo, IntPoint hi);

  QPainter& P() { return Painter(); }
  bool CanBatch() const;
  void BeginBatch();
  void FillConvex(const QPointF* pts, int n);

  QPainter& p_;
  DeviceMap map_;
  const RenderJob& job_;
  LayerContext layers_;
  uint32_t via_;
  uint32_t groundFill_ = 0;
  PaintStyle cur_;
  bool ignoreSelection_ = false;
  PaintStyle batch_;
  std::optional<DirectRaster> raster_;  // looked up at the first flush
  bool rasterChecked_ = false;
  std::vector<QRect> rects_;
  std::vector<QLineF> lines_;
};

}  // namespace tf

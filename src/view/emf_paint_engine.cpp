/*
 * Records QPainter drawing as enhanced metafile records through EmfWriter. The painter reports
 * state changes to updateState, which keeps the transform, pen, brush, composition mode and clip.
 * Each draw call maps its points by the painter transform and then by toLogical_ into the
 * metafile's logical units, selects pen, brush, ROP2 and fill mode through Use, and writes
 * polygons, polylines, ellipses, pixels or bitmaps. The clip is kept as a device-pixel path and
 * written only before the next drawing. end() finishes the writer into bytes_, after which begin
 * refuses a second recording.
 */
#include "view/emf_paint_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "view/emf_writer.h"

namespace tf {

namespace {

// Reported as the device's resolution and used for its physical size in millimetres.
constexpr double kPixelsPerInch = 96;
using Figure = std::vector<EmfPoint>;
using Figures = std::vector<Figure>;

// Packed with red in the low byte and blue in the third, as GDI's COLORREF; alpha is dropped.
uint32_t ColorRef(const QColor& c) {
  const QColor rgb = c.toRgb();
  return uint32_t(rgb.red()) | (uint32_t(rgb.green()) << 8) | (uint32_t(rgb.blue()) << 16);
}

// Rounds to the nearest logical unit; non-finite values become 0 and the rest is held within
// ±2^30.
int32_t ToLogical(double v) {
  if (!std::isfinite(v)) return 0;
  // Far beyond any picture, but safe for the reader's own arithmetic.
  constexpr double kLimit = 1 << 30;
  return int32_t(std::lround(std::clamp(v, -kLimit, kLimit)));
}

// Maps each of Qt's raster operations to the binary raster operation with the same effect.
uint32_t Rop2Of(QPainter::CompositionMode m) {
  switch (m) {
    case QPainter::RasterOp_SourceOrDestination: return emr::kR2MergePen;
    case QPainter::RasterOp_SourceAndDestination: return emr::kR2MaskPen;
    case QPainter::RasterOp_SourceXorDestination: return emr::kR2XorPen;
    case QPainter::RasterOp_NotSourceAndNotDestination: return emr::kR2NotMergePen;
    case QPainter::RasterOp_NotSourceOrNotDestination: return emr::kR2NotMaskPen;
    case QPainter::RasterOp_NotSourceXorDestination: return emr::kR2NotXorPen;
    case QPainter::RasterOp_NotSource: return emr::kR2NotCopyPen;
    case QPainter::RasterOp_NotSourceAndDestination: return emr::kR2MaskNotPen;
    case QPainter::RasterOp_SourceAndNotDestination: return emr::kR2MaskPenNot;
    case QPainter::RasterOp_NotSourceOrDestination: return emr::kR2MergeNotPen;
    case QPainter::RasterOp_SourceOrNotDestination: return emr::kR2MergePenNot;
    case QPainter::RasterOp_ClearDestination: return emr::kR2Black;
    case QPainter::RasterOp_SetDestination: return emr::kR2White;
    case QPainter::RasterOp_NotDestination: return emr::kR2Not;
    case QPainter::CompositionMode_Destination: return emr::kR2Nop;
    default: return emr::kR2CopyPen;  // the blend modes have no counterpart; draw opaque
  }
}

// Qt's dash styles map to their GDI counterparts, and any other style, custom dashes included,
// draws solid; caps and joins not listed become round.
uint32_t PenStyleBits(const QPen& pen) {
  uint32_t s = emr::kPsSolid;
  switch (pen.style()) {
    case Qt::DashLine: s = emr::kPsDash; break;
    case Qt::DotLine: s = emr::kPsDot; break;
    case Qt::DashDotLine: s = emr::kPsDashDot; break;
    case Qt::DashDotDotLine: s = emr::kPsDashDotDot; break;
    default: break;
  }
  switch (pen.capStyle()) {
    case Qt::FlatCap: s |= emr::kPsEndcapFlat; break;
    case Qt::SquareCap: s |= emr::kPsEndcapSquare; break;
    default: s |= emr::kPsEndcapRound; break;
  }
  switch (pen.joinStyle()) {
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin: s |= emr::kPsJoinMiter; break;
    case Qt::BevelJoin: s |= emr::kPsJoinBevel; break;
    default: s |= emr::kPsJoinRound; break;
  }
  return s;
}

EmfRect Box(const QRectF& r) {
  return {ToLogical(r.left()), ToLogical(r.top()), ToLogical(r.right()), ToLogical(r.bottom())};
}

bool IsClosed(const QPolygonF& poly) { return poly.size() > 2 && poly.isClosed(); }

// The figure without the repeated first point of a closed polygon.
Figure FigureOf(const QPolygonF& poly, bool dropClosingPoint) {
  Figure f;
  const qsizetype n = dropClosingPoint && IsClosed(poly) ? poly.size() - 1 : poly.size();
  f.reserve(size_t(n));
  for (qsizetype i = 0; i < n; ++i) f.push_back({ToLogical(poly[i].x()), ToLogical(poly[i].y())});
  return f;
}

// An axis-parallel rectangle, when the path is one.
std::optional<QRectF> AsRect(const QPainterPath& path) {
  // Accepted only when the path fills a single four-point polygon in which every point has its x
  // on the bounding box's left or right edge and its y on its top or bottom edge.
  const QList<QPolygonF> polys = path.toFillPolygons();
  if (polys.size() != 1) return std::nullopt;
  QPolygonF p = polys[0];
  if (p.isClosed()) p.removeLast();
  if (p.size() != 4) return std::nullopt;
  const QRectF box = p.boundingRect();
  for (const QPointF& q : p)
    if ((q.x() != box.left() && q.x() != box.right()) || (q.y() != box.top() && q.y() != box.bottom()))
      return std::nullopt;
  return box;
}

}  // namespace

class EmfPaintEngine : public QPaintEngine {
 public:
  // toLogical_ scales device pixels by window extent over viewport extent and adds the window
  // origin; with the board export's 1000 units to extent pixels, unitsPerPixel_ is 1000 / extent.
  EmfPaintEngine(QSize pixels, const EmfMapping& m, std::u16string description)
      : QPaintEngine(AllFeatures),
        size_(pixels),
        mapping_(m),
        toLogical_(double(m.windowExtX) / m.viewportExtX, 0, 0, double(m.windowExtY) / m.viewportExtY,
                   m.windowOrgX, m.windowOrgY),
        unitsPerPixel_(std::abs(double(m.windowExtX) / m.viewportExtX)),
        description_(std::move(description)) {}

  const std::string& Bytes() const { return bytes_; }

  // Sets the metafile's starting state: the mapping, a transparent background, alternate filling
  // and copy-pen mode.
  bool begin(QPaintDevice*) override {
    if (finished_) return false;  // a metafile is recorded once
    w_.SetIsotropicMapping(mapping_);
    w_.SetBackgroundTransparent();
    w_.SetPolyFillMode(emr::kAlternate);
    w_.SetRop2(emr::kR2CopyPen);
    return true;
  }

  // pixelsPerMm is 96 / 25.4 ≈ 3.78.
  bool end() override {
    EmfFrame frame;
    frame.widthPixels = size_.width();
    frame.heightPixels = size_.height();
    frame.pixelsPerMm = kPixelsPerInch / 25.4;
    frame.description = description_;
    bytes_ = w_.Finish(frame);
    finished_ = true;
    return true;
  }

  Type type() const override { return User; }

  // Flags are handled in this order, so a transform changed in the same update already applies to
  // a new clip path; enabling or disabling the clip only marks it for rewriting.
  void updateState(const QPaintEngineState& s) override {
    const DirtyFlags f = s.state();
    if (f & DirtyTransform) xf_ = s.transform();
    if (f & DirtyPen) pen_ = s.pen();
    if (f & DirtyBrush) brush_ = s.brush();
    if (f & DirtyCompositionMode) mode_ = s.compositionMode();
    if (f & DirtyClipEnabled) {
      clipEnabled_ = s.isClipEnabled();
      clipDirty_ = true;
    }
    if (f & DirtyClipRegion) {
      QPainterPath path;
      path.addRegion(s.clipRegion());
      Clip(path, s.clipOperation());
    }
    if (f & DirtyClipPath) Clip(s.clipPath(), s.clipOperation());
  }

  // The path is flattened to polygons in logical units; those with fewer than two points are
  // dropped, and the rest are split by whether they end where they start.
  void drawPath(const QPainterPath& path) override {
    const QList<QPolygonF> subs = path.toSubpathPolygons(Logical());
    const std::optional<EmfPen> pen = Pen();
    const std::optional<uint32_t> brush = Brush();
    Figures closed, open;
    for (const QPolygonF& poly : subs) {
      if (poly.size() < 2) continue;
      (IsClosed(poly) ? closed : open).push_back(FigureOf(poly, true));
    }
    const uint32_t rule = path.fillRule() == Qt::WindingFill ? emr::kWinding : emr::kAlternate;
    if (brush) {
      Figures all = closed;
      all.insert(all.end(), open.begin(), open.end());
      // Open figures are closed for filling but not for the outline.
      const bool penWithFill = pen && open.empty();
      // When there are open figures, the fill is drawn without a pen and the outline follows with
      // no brush: closed figures as polygons, open ones as polylines so that they stay open.
      Use(penWithFill ? pen : std::nullopt, brush, rule);
      Polygons(all);
      if (penWithFill) return;
    }
    if (!pen) return;
    Use(pen, std::nullopt, rule);
    Polygons(closed);
    if (open.size() == 1)
      w_.Polyline(open[0]);
    else if (!open.empty())
      w_.PolyPolyline(open);
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count < 2) return;
    const QTransform t = Logical();
    Figure f;
    f.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      const QPointF q = t.map(points[i]);
      f.push_back({ToLogical(q.x()), ToLogical(q.y())});
    }
    // Polyline mode draws only the outline; odd-even and convex modes fill by the alternate rule.
    if (mode == PolylineMode) {
      if (!Pen()) return;
      Use(Pen(), std::nullopt, emr::kAlternate);
      w_.Polyline(f);
      return;
    }
    if (!Pen() && !Brush()) return;
    Use(Pen(), Brush(), mode == WindingMode ? emr::kWinding : emr::kAlternate);
    w_.Polygon(f);
  }

  void drawRects(const QRectF* rects, int count) override {
    if (!Pen() && !Brush()) return;
    if (xf_.type() > QTransform::TxScale) {
      QPaintEngine::drawRects(rects, count);  // turned: as polygons
      return;
    }
    // Under a transform that at most scales, a rectangle maps to an axis-parallel one, so its four
    // corners are exact.
    const QTransform t = Logical();
    Figures figs;
    figs.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      const QRectF r = t.mapRect(rects[i].normalized());
      const int32_t l = ToLogical(r.left()), tp = ToLogical(r.top()), rt = ToLogical(r.right()),
                    b = ToLogical(r.bottom());
      figs.push_back({{l, tp}, {rt, tp}, {rt, b}, {l, b}});
    }
    if (Pen()) {
      // Each outline lies over the rectangles before it, as on screen.
      Use(Pen(), Brush(), emr::kAlternate);
      for (const Figure& f : figs) w_.Polygon(f);
      return;
    }
    // All turn the same way, so the winding rule fills overlaps instead of cutting them out.
    Use(std::nullopt, Brush(), emr::kWinding);
    Polygons(figs);
  }

  void drawLines(const QLineF* lines, int count) override {
    if (!Pen() || count <= 0) return;
    const QTransform t = Logical();
    Figures figs;
    figs.reserve(size_t(count));
    // Each line becomes a two-point figure, written as one polyline record, or as one
    // poly-polyline when there are several.
    for (int i = 0; i < count; ++i) {
      const QLineF l = t.map(lines[i]);
      figs.push_back({{ToLogical(l.x1()), ToLogical(l.y1())}, {ToLogical(l.x2()), ToLogical(l.y2())}});
    }
    Use(Pen(), std::nullopt, emr::kAlternate);
    if (figs.size() == 1)
      w_.Polyline(figs[0]);
    else
      w_.PolyPolyline(figs);
  }

  void drawEllipse(const QRectF& r) override {
    // A rotated or sheared ellipse goes through drawPath, because the metafile ellipse is bounded
    // by an axis-parallel box.
    if (xf_.type() > QTransform::TxScale) {
      QPainterPath path;
      path.addEllipse(r);
      drawPath(path);
      return;
    }
    if (!Pen() && !Brush()) return;
    Use(Pen(), Brush(), emr::kAlternate);
    w_.Ellipse(Box(Logical().mapRect(r.normalized())));
  }

  // Each point is one pixel in the pen's colour, whatever the pen's width; the clip is flushed
  // here because Use is not called.
  void drawPoints(const QPointF* points, int count) override {
    if (!Pen()) return;
    FlushClip();
    const QTransform t = Logical();
    for (int i = 0; i < count; ++i) {
      const QPointF q = t.map(points[i]);
      w_.SetPixel({ToLogical(q.x()), ToLogical(q.y())}, Pen()->color);
    }
  }

  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
  }

  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
    // sr is widened to whole pixels before copying.
    const QImage part = image.copy(sr.toAlignedRect());
    if (part.isNull()) return;
    // Transparent parts show white: the bitmap has no alpha.
    QImage rgb(part.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
      QPainter p(&rgb);
      p.drawImage(0, 0, part);
    }
    // Rows are packed top row first, three bytes per pixel in Format_RGB888's byte order, with no
    // row padding.
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    for (int y = 0; y < rgb.height(); ++y) {
      const uchar* line = rgb.constScanLine(y);
      bytes.insert(bytes.end(), line, line + size_t(rgb.width()) * 3);
    }
    // The device's top-left corner comes first, whichever way the mapping turns the axes.
    const QRectF dev = xf_.mapRect(r.normalized());
    const QPointF a = toLogical_.map(dev.topLeft()), b = toLogical_.map(dev.bottomRight());
    FlushClip();
    w_.StretchPicture({ToLogical(a.x()), ToLogical(a.y()), ToLogical(b.x()), ToLogical(b.y())}, rgb.width(),
                      rgb.height(), bytes);
  }

 private:
  // Painter coordinates to logical units of the metafile.
  QTransform Logical() const { return xf_ * toLogical_; }

  std::optional<EmfPen> Pen() const {
    if (pen_.style() == Qt::NoPen || pen_.brush().style() == Qt::NoBrush || pen_.color().alpha() == 0)
      return std::nullopt;
    EmfPen p;
    p.color = ColorRef(pen_.color());
    p.style = PenStyleBits(pen_);
    const double w = pen_.widthF();
    if (pen_.isCosmetic()) {
      // A cosmetic pen of at most one pixel becomes width 0, the thinnest line; a wider one keeps
      // its pixel width, so 3 pixels at 4 units per pixel gives 12 units.
      p.width = w <= 1 ? 0 : std::max(1, ToLogical(w * unitsPerPixel_));
    } else {
      // A scaled pen's width follows the transform's mean scale, the square root of its area
      // factor: a 2 by 2 scale gives 2, so width 0.5 at 4 units per pixel is 4 units, and such a
      // pen is never narrower than 1 unit.
      const double scale = std::sqrt(std::abs(xf_.determinant()));
      p.width = std::max(1, ToLogical(w * scale * unitsPerPixel_));
    }
    if (p.width == 0) p.style &= 0xF;  // caps and joins belong to wide pens
    return p;
  }

  // A gradient draws solid in its first stop's colour; only the brush's own colour is checked for
  // transparency.
  std::optional<uint32_t> Brush() const {
    if (brush_.style() == Qt::NoBrush || brush_.color().alpha() == 0) return std::nullopt;
    if (const QGradient* g = brush_.gradient(); g && !g->stops().isEmpty()) return ColorRef(g->stops().first().second);
    return ColorRef(brush_.color());
  }

  // Writes any pending clip first, then selects the raster operation of the current composition
  // mode, the pen, the brush and the fill rule.
  void Use(std::optional<EmfPen> pen, std::optional<uint32_t> brush, uint32_t fillMode) {
    FlushClip();
    w_.SetRop2(Rop2Of(mode_));
    w_.SelectPen(pen);
    w_.SelectBrush(brush);
    w_.SetPolyFillMode(fillMode);
  }

  // One figure is written as a polygon, several as one poly-polygon, and none as nothing.
  void Polygons(const Figures& figs) {
    if (figs.size() == 1)
      w_.Polygon(figs[0]);
    else if (!figs.empty())
      w_.PolyPolygon(figs);
  }

  void Clip(const QPainterPath& logicalPath, Qt::ClipOperation op) {
    // Clip paths arrive in painter coordinates and are kept in device pixels, mapped by the
    // transform current at the update.
    const QPainterPath path = xf_.map(logicalPath);
    if (op == Qt::NoClip) {
      clip_.reset();
    } else if (op == Qt::IntersectClip && clip_) {
      clip_ = clip_->intersected(path);
    } else {
      clip_ = path;
    }
    if (op != Qt::NoClip) clipEnabled_ = true;
    clipDirty_ = true;
  }

  // The clip is written when something is drawn, so save/restore pairs without drawing cost nothing.
  void FlushClip() {
    if (!clipDirty_) return;
    clipDirty_ = false;
    w_.ResetClip();
    // The reset alone stands when clipping is off or no clip is set.
    if (!clipEnabled_ || !clip_) return;
    // A rectangular clip is written as one clip rectangle; any other shape becomes its fill
    // polygons in logical units.
    if (const std::optional<QRectF> r = AsRect(*clip_)) {
      w_.IntersectClipRect(Box(toLogical_.mapRect(*r)));
      return;
    }
    Figures figs;
    for (const QPolygonF& poly : clip_->toFillPolygons(toLogical_)) figs.push_back(FigureOf(poly, true));
    if (figs.empty()) {
      w_.IntersectClipRect({0, 0, 0, 0});  // nothing visible
      return;
    }
    w_.ClipToFigures(figs);
  }

  QSize size_;
  EmfMapping mapping_;
  QTransform toLogical_;  // device pixels -> logical units
  double unitsPerPixel_;
  std::u16string description_;
  EmfWriter w_;
  std::string bytes_;
  bool finished_ = false;
  QTransform xf_;
  QPen pen_;
  QBrush brush_;
  QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
  std::optional<QPainterPath> clip_;  // device pixels
  bool clipEnabled_ = false;
  bool clipDirty_ = false;
};

EmfPaintDevice::EmfPaintDevice(QSize pixels, const EmfMapping& mapping, const std::u16string& description)
    : size_(pixels.expandedTo(QSize(1, 1))), engine_(std::make_unique<EmfPaintEngine>(size_, mapping, description)) {}

EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine* EmfPaintDevice::paintEngine() const { return engine_.get(); }

const std::string& EmfPaintDevice::Bytes() const { return engine_->Bytes(); }

// Sizes in millimetres follow from 96 pixels per inch, so 960 pixels give 254 mm.
int EmfPaintDevice::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    case PdmWidthMM: return int(std::lround(size_.width() * 25.4 / kPixelsPerInch));
    case PdmHeightMM: return int(std::lround(size_.height() * 25.4 / kPixelsPerInch));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return int(kPixelsPerInch);
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return QPaintDevice::metric(m);
  }
}

}  // namespace tf

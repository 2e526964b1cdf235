/*
 * Draws single board objects with a QPainter through a DeviceMap from board units to device
 * pixels. Draw chooses a PaintStyle from the object's layer, its selection and the render options,
 * and DrawKind sends the object to the routine for its kind. Those routines come down to Polyline,
 * Polygon, Disc, Fill and Dot. In modes where painting a pixel twice does no harm, small convex
 * shapes, dots and one-pixel lines are gathered in rects_ and lines_ under one batch colour and
 * mode. Flush writes them either straight into the raster through DirectRaster or through the
 * painter. A change of colour or mode flushes the waiting batch, and the destructor flushes the
 * rest.
 */
#include "view/object_painter.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QVarLengthArray>

#include "model/geometry.h"
#include "model/hatch.h"
#include "model/object_region.h"
#include "util/rounding.h"
#include "view/device_shapes.h"
#include "view/direct_raster.h"

namespace tf {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = Bgr(0, 0, 255);
constexpr uint32_t kSelected = 0xFF00FF;
constexpr uint32_t kSelectedOtherSide = 0xA000A0;

// The sum runs from 0 for black to 765 for white.
int ChannelSum(uint32_t c) { return int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF); }

uint32_t Contrast(uint32_t c) {
  // Colours darker than half of 765 are lightened by 150 per channel, lighter ones darkened:
  // 0x0000FF sums to 255, so it becomes 0x9696FF after clamping.
  const int d = ChannelSum(c) < 383 ? 150 : -150;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    out |= uint32_t(std::clamp(int((c >> shift) & 0xFF) + d, 0, 255)) << shift;
  return out;
}

bool IsLine(const TObjekt& o) { return o.Kind == kTrack || o.Kind == kZone; }

// Below this many pixels a wide pen is drawn as a one-pixel line and a disc or polygon as a dot:
// the shapes look the same, and stroking thousands of sub-pixel curves dominates a zoomed-out repaint.
constexpr double kThinPixels = 1.5;
// Shapes this small fill a block of pixels; only their size shows at this scale.
constexpr double kDotPixels = 2.5;
// Convex shapes up to this size are filled as rows of pixels in a batch.
constexpr double kSpanPixels = 40;

}  // namespace

ObjectPainter::ObjectPainter(QPainter& p, const DeviceMap& map, const RenderJob& job)
    : p_(p), map_(map), job_(job), via_(ViaColor(job.scheme)) {
  // Without a board, layers_ keeps its default, so OnOtherSide tests against the default active
  // layer.
  if (job.board) layers_ = job.board->Layers();
  groundFill_ = Background();
  ignoreSelection_ = job.options.ignoreSelection;
}

bool ObjectPainter::OnOtherSide(const TObjekt& o) const {
  const int a = layers_.activeLayer;
  // With kC1 or kS1 active, objects on layers above 2 are on the other side; otherwise objects on
  // kC1 or kS1 are.
  if (a == kC1 || a == kS1) return o.Layer > 2;
  return o.Layer == kC1 || o.Layer == kS1;
}

PaintStyle ObjectPainter::StyleFor(const TObjekt& o) const {
  const RenderOptions& opt = job_.options;
  // The ground-plane mask paints every object opaque white, ignoring selection and layer.
  if (opt.groundPlaneMask) return {kWhite, QPainter::CompositionMode_SourceOver};
  uint32_t c;
  bool white = false;
  const bool selected = Sel(o);
  if (selected) {
    c = OnOtherSide(o) ? kSelectedOtherSide : kSelected;
  } else {
    c = LayerColor(job_.scheme, o.Layer);
    if (opt.solderMaskView && HasMaskOpening(o)) {
      c = kWhite;
      white = true;
    }
  }
  if (o.Kind == kPad) {
    // A through via takes the via colour unless it is selected, a ghost, in photo view, or already
    // white for a mask opening; an override colour then replaces any pad colour.
    if (IsThroughVia(o) && !selected && !o.Ghost && !opt.photoView && !white) c = via_;
    if (opt.overrideColor) c = *opt.overrideColor;
  }
  PaintStyle s{c, QPainter::CompositionMode_SourceOver};
  // On a white background (0xFFFFFF) the colour xored with it, combined by NOT source AND
  // destination, leaves exactly c on bare background while overlaps combine by AND. Dark
  // backgrounds mix overlapping colours by OR instead.
  if (opt.transparent && !opt.notXorPreview && !opt.photoView) {
    const uint32_t bg = Background();
    if (ChannelSum(bg) > 384) {
      s.color = c ^ bg;
      s.mode = QPainter::RasterOp_NotSourceAndDestination;
    } else {
      s.mode = QPainter::RasterOp_SourceOrDestination;
    }
  }
  return s;
}

void ObjectPainter::Use(const PaintStyle& s) {
  cur_ = s;
  p_.setCompositionMode(s.mode);  // pending batches keep their own mode
}

ObjectPainter::~ObjectPainter() { Flush(); }

// The device rectangle is mapped back through the inverse world transform, cut down to the clip,
// and turned into board units grown by `margin`; it bounds the hatch lines DrawZone asks for.
IntRect ObjectPainter::PaintedArea(int32_t margin) const {
  const QPaintDevice* d = p_.device();
  QRectF area = d ? p_.worldTransform().inverted().mapRect(QRectF(0, 0, d->width(), d->height())) : QRectF();
  if (p_.hasClipping()) area = area.isEmpty() ? p_.clipBoundingRect() : area.intersected(p_.clipBoundingRect());
  return DeviceRectToBoard(map_, area.toAlignedRect(), margin);
}

bool ObjectPainter::CanBatch() const {
  // Drawing a pixel twice is harmless in every mode but the xor ones.
  return cur_.mode != QPainter::RasterOp_NotSourceXorDestination && cur_.mode != QPainter::RasterOp_SourceXorDestination;
}

void ObjectPainter::BeginBatch() {
  // Shapes of the same colour and mode keep collecting; any other style first sends out the
  // waiting batch. Anything pushed into rects_ or lines_ has to follow a BeginBatch.
  if (batch_.color == cur_.color && batch_.mode == cur_.mode) return;
  Flush();
  batch_ = cur_;
}

void ObjectPainter::Flush() {
  if (rects_.empty() && lines_.empty()) return;
  // DirectRaster is looked up only once per painter, at the first flush that has something to
  // draw.
  if (!rasterChecked_) {
    raster_ = DirectRaster::For(p_);
    rasterChecked_ = true;
  }
  if (raster_ && DirectRaster::Supports(batch_.mode)) {
    raster_->FillRects(rects_, batch_.color, batch_.mode);
    raster_->Lines(lines_, batch_.color, batch_.mode);
    rects_.clear();
    lines_.clear();
    return;
  }
  // The painter's current mode belongs to the current style, so it is swapped for the batch's mode
  // and restored afterwards.
  const QPainter::CompositionMode mode = p_.compositionMode();
  p_.setCompositionMode(batch_.mode);
  const QColor col = ToQColor(batch_.color);
  if (!rects_.empty()) {
    p_.setPen(Qt::NoPen);
    p_.setBrush(col);
    p_.drawRects(rects_.data(), int(rects_.size()));
    rects_.clear();
  }
  if (!lines_.empty()) {
    p_.setPen(QPen(col, 0));
    p_.drawLines(lines_.data(), int(lines_.size()));
    lines_.clear();
  }
  p_.setCompositionMode(mode);
}

// Small convex shapes become pixel rows (sampled at pixel centres, as the raster engine fills
// aliased polygons) collected into one rectangle batch per colour; larger ones go to the engine.
void ObjectPainter::FillConvex(const QPointF* pts, int n) {
  // Fewer than three points cover no area and draw nothing.
  if (n < 3) return;
  double minX = pts[0].x(), maxX = minX, minY = pts[0].y(), maxY = minY;
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, pts[i].x());
    maxX = std::max(maxX, pts[i].x());
    minY = std::min(minY, pts[i].y());
    maxY = std::max(maxY, pts[i].y());
  }
  // Only small shapes at pixel positions an int holds become rows (NaN fails every test here).
  const bool small = maxX - minX <= kSpanPixels && maxY - minY <= kSpanPixels && std::fabs(minX) < 1e9 &&
                     std::fabs(maxX) < 1e9 && std::fabs(minY) < 1e9 && std::fabs(maxY) < 1e9;
  // Xor modes, large or far-off shapes, and jobs asking for exact shapes are drawn by the paint
  // engine instead.
  if (!CanBatch() || !small || job_.options.exactShapes) {
    P().setPen(Qt::NoPen);
    P().setBrush(ToQColor(cur_.color));
    P().drawConvexPolygon(pts, n);
    return;
  }
  BeginBatch();
  // Rows are those whose centre y + 0.5 lies between minY and maxY: for minY 2.3 and maxY 5.9
  // these are rows 2 to 5.
  const int y0 = int(std::ceil(minY - 0.5)), y1 = int(std::floor(maxY - 0.5));
  for (int y = y0; y <= y1; ++y) {
    const double yc = y + 0.5;
    double xl = 1e300, xr = -1e300;
    for (int i = 0; i < n; ++i) {
      const QPointF& a = pts[i];
      const QPointF& b = pts[i + 1 < n ? i + 1 : 0];
      // The half-open test counts each crossing once and skips horizontal edges, so the division
      // below never divides by zero.
      if ((a.y() <= yc) == (b.y() <= yc)) continue;  // edge does not cross this row
      const double x = a.x() + (yc - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (!(xl <= xr)) continue;  // no edge crosses this row's centre (a flat or damaged polygon)
    // Pixels whose centre lies in [xl, xr) are filled: xl 3.2 and xr 7.5 give pixels 3 to 6, with
    // centres 3.5 to 6.5.
    const int left = int(std::ceil(xl - 0.5)), right = int(std::ceil(xr - 0.5)) - 1;
    if (right >= left) rects_.push_back(QRect(left, y, right - left + 1, 1));
  }
}


void ObjectPainter::Polyline(const std::vector<TFloatPoint>& pts, double width, bool closed) {
  if (pts.size() < 2) return;
  // A width of zero or less becomes a one-pixel line.
  const double dw = width > 0 ? map_.Len(width) : 0.0;
  // A closed outline takes one more step, and the modulo leads it back to the first point.
  const size_t n = closed ? pts.size() + 1 : pts.size();
  if (CanBatch()) {
    // Wide pens: one capsule per segment gives the round ends and joins of the round pen (a pixel
    // covered twice is harmless in these modes). One-pixel lines of one colour go out together.
    DevicePolygon poly;
    QPointF prev = map_.Map(pts[0]);
    // Thin lines join the batch once here; each wide segment goes through FillConvex, which opens
    // its own batch.
    if (dw < kThinPixels) BeginBatch();
    for (size_t i = 1; i < n; ++i) {
      const QPointF cur = map_.Map(pts[i % pts.size()]);
      if (dw >= kThinPixels) {
        CapsulePolygon(prev, cur, dw / 2, poly);
        FillConvex(poly.data(), int(poly.size()));
      } else {
        lines_.push_back(QLineF(prev, cur));
      }
      prev = cur;
    }
    return;
  }
  // In xor modes the whole polyline is stroked in one call, so segment ends that meet are not
  // painted twice and cancelled.
  QPen pen(ToQColor(cur_.color));
  if (dw >= kThinPixels) {
    pen.setWidthF(dw);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  } else {
    pen.setWidth(0);
  }
  P().setPen(pen);
  P().setBrush(Qt::NoBrush);
  QVarLengthArray<QPointF, 64> dev;
  dev.reserve(qsizetype(n));
  for (size_t i = 0; i < n; ++i) dev.push_back(map_.Map(pts[i % pts.size()]));
  P().drawPolyline(dev.data(), int(dev.size()));
}

// A line is an open polyline of two points.
void ObjectPainter::Line(TFloatPoint a, TFloatPoint b, double width) { Polyline({a, b}, width); }

void ObjectPainter::Dot(const QRectF& box) {
  const QPointF c = box.center();
  // The dot is at least one pixel each way and centred on the box: a box 1.6 wide centred at x
  // 10.4 becomes two pixels, 9 and 10.
  const int w = std::max(1, int(std::round(box.width()))), h = std::max(1, int(std::round(box.height())));
  const QRect r(int(std::floor(c.x() - (w - 1) / 2.0)), int(std::floor(c.y() - (h - 1) / 2.0)), w, h);
  if (!CanBatch()) {
    P().fillRect(r, ToQColor(cur_.color));
    return;
  }
  BeginBatch();
  rects_.push_back(r);
}

void ObjectPainter::Polygon(const std::vector<TFloatPoint>& pts, double outlineWidth, bool convex) {
  if (pts.size() < 2) return;
  const QColor col = ToQColor(cur_.color);
  QVarLengthArray<QPointF, 64> dev;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const TFloatPoint& q : pts) {
    // Vertices are rounded with RoundEven before mapping, like the outlines of zones in DrawZone.
    const QPointF d = map_.Map(double(RoundEven(q.x)), double(RoundEven(q.y)));
    minX = std::min(minX, d.x());
    maxX = std::max(maxX, d.x());
    minY = std::min(minY, d.y());
    maxY = std::max(maxY, d.y());
    dev.push_back(d);
  }
  const double pen = outlineWidth > 0 ? map_.Len(outlineWidth) : 0.0;
  // A polygon smaller than 2.5 pixels, its outline included, shows only its size, so it becomes a
  // dot.
  if (maxX - minX + pen < kDotPixels && maxY - minY + pen < kDotPixels) {
    Dot(QRectF(QPointF(minX, minY), QPointF(maxX, maxY)));
    return;
  }
  // A negative outline width means fill only; filled convex shapes can use the row batch, while
  // outlined or concave ones go to the engine with odd-even fill.
  if (convex && outlineWidth < 0) {
    FillConvex(dev.data(), int(dev.size()));
    return;
  }
  if (outlineWidth < 0) {
    P().setPen(Qt::NoPen);
  } else {
    QPen qpen(col);
    if (pen >= kThinPixels) {
      qpen.setWidthF(pen);
      qpen.setJoinStyle(Qt::RoundJoin);
      qpen.setCapStyle(Qt::RoundCap);
    } else {
      qpen.setWidth(0);
    }
    P().setPen(qpen);
  }
  P().setBrush(col);
  if (convex)
    P().drawConvexPolygon(dev.data(), int(dev.size()));
  else
    P().drawPolygon(dev.data(), int(dev.size()), Qt::OddEvenFill);
}

void ObjectPainter::Fill(const Region& r) {
  // All outlines go into one path, so holes are cut out by the winding fill; outlines with fewer
  // than three points are skipped.
  if (r.Empty()) return;
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);  // holes run the other way round
  QVarLengthArray<QPointF, 128> dev;
  for (const std::vector<DPoint>& outline : r.Outlines()) {
    if (outline.size() < 3) continue;
    dev.clear();
    for (const DPoint& q : outline) dev.push_back(map_.Map(q.x, q.y));
    path.addPolygon(QPolygonF(QList<QPointF>(dev.begin(), dev.end())));
    path.closeSubpath();
  }
  P().setPen(Qt::NoPen);
  P().setBrush(ToQColor(cur_.color));
  P().drawPath(path);
}

void ObjectPainter::Disc(TFloatPoint c, double r, bool outline) {
  (void)outline;  // the filled polygon covers the one-pixel outline as well
  const double rr = map_.Len(r);
  const QPointF d = map_.Map(c);
  // Below a radius of 1.25 pixels the disc becomes a dot of its diameter.
  if (rr < kDotPixels / 2) {
    Dot(QRectF(d.x() - rr, d.y() - rr, 2 * rr, 2 * rr));
    return;
  }
  DevicePolygon poly;
  // The circle is approximated by a polygon, so it can join the row batch.
  CirclePolygon(d, rr, poly);
  FillConvex(poly.data(), int(poly.size()));
}

void ObjectPainter::HandleDot(TFloatPoint c, double r, bool hollow) {
  // Handles are always drawn opaque, whatever the style; the style's mode is restored after.
  p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const double rr = map_.Len(r);
  if (hollow) {
    P().setPen(QPen(ToQColor(kBlue), 0));
    P().setBrush(Qt::NoBrush);
  } else {
    P().setPen(QPen(ToQColor(kWhite), 0));
    P().setBrush(ToQColor(kBlue));
  }
  P().drawEllipse(map_.Map(c), rr, rr);
  p_.setCompositionMode(cur_.mode);
}

void ObjectPainter::Draw(const TObjekt& o) {
  if (o.Ghost) const_cast<TObjekt&>(o).Ghost = 0;  // written only when set: bands draw objects at once
  const QPainter::CompositionMode before = p_.compositionMode();
  Use(StyleFor(o));
  DrawKind(o, false);
  p_.setCompositionMode(before);
}

void ObjectPainter::DrawInColor(const TObjekt& o, uint32_t color) {
  // The object is drawn as an unselected ghost in the painter's current mode; both flags are put
  // back afterwards.
  TObjekt& m = const_cast<TObjekt&>(o);
  const uint8_t ghost = m.Ghost, selected = m.Selected;
  m.Ghost = 1;
  m.Selected = 0;
  Use({color, p_.compositionMode()});
  DrawKind(o, true);
  m.Ghost = ghost;
  m.Selected = selected;
}

void ObjectPainter::DrawKind(const TObjekt& o, bool ghost) {
  // Print growths are zero when not printing; g1 is doubled because it widens both sides of
  // tracks, zones and circles.
  const double g1 = job_.options.print ? job_.options.print->g1 : 0;
  switch (o.Kind) {
    case kPad: DrawPad(o, job_.options.print ? job_.options.print->g3 : 0); break;
    case kSmdPad: DrawSmd(o, job_.options.print ? 2.0 * job_.options.print->g2 : 0); break;
    case kCircle: DrawCircle(o, 2 * g1, ghost); break;
    case kZone: DrawZone(o, 2 * g1); break;
    case kTrack: DrawTrack(o, 2 * g1, ghost || o.Ghost, Sel(o), o.KeepOut); break;
    case kText:
      // Keep-out text is drawn only while selected.
      if (o.KeepOut && !Sel(o)) return;
      for (const auto& s : o.Strokes) DrawTrack(*s, 2 * g1, ghost || o.Ghost, Sel(o), o.KeepOut);
      break;
    case kLegacyText: DrawLegacyText(o); break;
    default: break;
  }
}

void ObjectPainter::DrawPad(const TObjekt& o, double growth) {
  const bool preview = job_.options.notXorPreview;
  // A bare hole is drawn only in the preview, as its circle with a cross through it; otherwise it
  // draws nothing.
  if (IsBareHole(o)) {
    if (preview) {
      const double h = o.Size1 / 2.0;
      QPen pen(ToQColor(cur_.color), 0);
      P().setPen(pen);
      P().setBrush(Qt::NoBrush);
      const double rr = map_.Len(o.Size2);
      P().drawEllipse(map_.Map(o.Pos), rr, rr);
      P().drawLine(map_.Map(o.Pos.x - h, o.Pos.y - h), map_.Map(o.Pos.x + h, o.Pos.y + h));
      P().drawLine(map_.Map(o.Pos.x - h, o.Pos.y + h), map_.Map(o.Pos.x + h, o.Pos.y - h));
    }
    return;
  }
  switch (o.Shape) {
    // Round pads use Size1 plus growth as their radius; oblong pads are a line between their two
    // points, twice that wide.
    case kShapeRound: Disc(o.Pos, o.Size1 + growth, !preview); break;
    case kShapeOblongH:
    case kShapeOblongV:
      if (o.Points.size() >= 2) Line(o.Points[0], o.Points[1], 2 * (o.Size1 + growth));
      break;
    case kShapeOctagon:
    case kShapeSquare:
    case kShapeOctOblongH:
    case kShapeRectH:
    case kShapeOctOblongV:
    case kShapeRectV:
      Polygon(GrownPadOutline(o, growth), -1, true);
      break;
    default: return;
  }
  // The preview then marks the drill hole as a black disc over the pad, after which the pad style
  // returns.
  if (preview && o.Size2 > 0) {
    const PaintStyle keep = cur_;
    cur_.color = kBlack;
    Disc(o.Pos, o.Size2, false);
    cur_ = keep;
  }
}

void ObjectPainter::DrawSmd(const TObjekt& o, double grow2) {
  // A pad with fewer than four corner points draws nothing.
  if (o.Points.size() < 4) return;
  // A grown pad is rebuilt about the same centre and orientation with both sizes grown.
  Polygon(grow2 == 0 ? o.Points : GrownSmdOutline(o, grow2 / 2), -1, true);
}

void ObjectPainter::DrawCircle(const TObjekt& o, double extra, bool ghost) {
  if (o.KeepOut && !Sel(o)) return;
  // The ring is Size1 - Size2 wide about their mean radius: for Size1 120 and Size2 80 the width
  // is 40 and the radius 100.
  const double width = RoundEven(o.Size1 - o.Size2) + extra;
  const double r = (double(o.Size1) + o.Size2) / 2;
  const QColor col = ToQColor(cur_.color);
  QPen pen(col);
  pen.setWidthF(width > 0 ? map_.Len(width) : 0.0);
  pen.setCapStyle(Qt::RoundCap);
  P().setPen(pen);
  const double rr = map_.Len(r);
  const QPointF c = map_.Map(o.Pos);
  const QRectF box(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr);
  // A sweep of 0 means a full circle; QPainter counts angles in sixteenths of a degree.
  const int sweep = ArcSweep(o) == 0 ? 360 : ArcSweep(o);
  // Board angles run counter-clockwise with y up; a mirrored mapping reverses them on the device.
  const bool mirrored = map_.sx < 0;
  // With Spokes 30 and a sweep of 90, a mirrored map starts at 150 and sweeps -90.
  const int start = mirrored ? 180 - o.Spokes : o.Spokes;
  const int span = mirrored ? -sweep : sweep;
  if (o.Filled) {
    P().setBrush(col);
    if (sweep == 360)
      P().drawEllipse(box);
    else
      P().drawPie(box, start * 16, span * 16);
  } else {
    P().setBrush(Qt::NoBrush);
    if (sweep == 360)
      P().drawEllipse(box);
    else
      P().drawArc(box, start * 16, span * 16);
  }
  const RenderOptions& opt = job_.options;
  // A selected circle outside any group gets a short white cross at its centre and its handles,
  // except in the mask and test views.
  if (!ghost && Sel(o) && o.Groups.empty() && !opt.groundPlaneMask && !opt.solderMaskView &&
      !opt.testTool) {
    const double h = o.Size2 / 5.0;
    const PaintStyle keep = cur_;
    cur_ = {kWhite, QPainter::CompositionMode_SourceOver};
    p_.setCompositionMode(cur_.mode);
    Line({float(o.Pos.x - h), o.Pos.y}, {float(o.Pos.x + h), o.Pos.y}, 0);
    Line({o.Pos.x, float(o.Pos.y - h)}, {o.Pos.x, float(o.Pos.y + h)}, 0);
    Use(keep);
    DrawHandles(o);
  }
}

void ObjectPainter::DrawZone(const TObjekt& o, double extra) {
  if (o.KeepOut && !Sel(o)) return;
  if (o.Points.size() < 2) return;
  const double pen = o.Width + extra;
  // Open and keep-out zones draw only their outline, with vertices rounded to even units.
  if (!o.Closed || o.KeepOut) {
    std::vector<TFloatPoint> pts = o.Points;
    for (TFloatPoint& q : pts) q = {float(RoundEven(q.x)), float(RoundEven(q.y))};
    Polyline(pts, pen, o.Closed != 0);
    return;
  }
  // Without the Option1 flag the zone is a solid polygon with its outline.
  if (!o.Option1) {
    Polygon(o.Points, pen);
    return;
  }
  // Hatched: the outline only, then the hatch lines.
  std::vector<TFloatPoint> pts = o.Points;
  for (TFloatPoint& q : pts) q = {float(RoundEven(q.x)), float(RoundEven(q.y))};
  Polyline(pts, pen, true);
  if (job_.options.notXorPreview) return;
  // The hatch spacing depends on the zone and the pen width; each hatch line is half a spacing
  // wide.
  const int32_t s = HatchSpacing(o, RoundI(pen));
  // Lines closer than a pixel cover every pixel: the filled zone looks the same, and a zone
  // hatched finely across a huge area would otherwise ask for millions of lines.
  if (map_.Len(s) < 1) {
    Polygon(o.Points, -1);
    return;
  }
  QPen hp(ToQColor(cur_.color));
  hp.setWidthF(s / 2 > 0 ? map_.Len(s / 2) : 0.0);
  hp.setCapStyle(Qt::RoundCap);
  P().setPen(hp);
  // Hatch lines are asked for only inside the painted area, widened by one spacing so the line
  // ends at its border are still drawn.
  const IntRect painted = PaintedArea(s);
  const std::vector<HatchSegment> lines = HatchLines(o, s, &painted);
  QVarLengthArray<QLineF, 256> dev;
  dev.reserve(qsizetype(lines.size()));
  for (const HatchSegment& l : lines) dev.push_back(QLineF(map_.Map(l.a.x, l.a.y), map_.Map(l.b.x, l.b.y)));
  P().drawLines(dev.data(), int(dev.size()));
}

void ObjectPainter::DrawTrack(const TObjekt& o, double extra, bool ghost, bool selected, bool keepOut) {
  if (keepOut && !selected) return;
  if (o.Points.size() < 2) return;
  const double w = o.Width + extra;
  Polyline(o.Points, w);
  const RenderOptions& opt = job_.options;
  // Autorouted tracks get a contrasting centre stripe a third of their width, only outside ghost,
  // photo, mask and preview drawing.
  if (!o.Autorouted || ghost || opt.photoView || opt.groundPlaneMask || opt.notXorPreview) return;
  // Tracks under three pixels wide get no stripe, since a third of them would be a pixel at most.
  if (map_.Len(w) < 3) return;
  const PaintStyle keep = cur_;
  Use({Contrast(cur_.color), QPainter::CompositionMode_SourceOver});
  Polyline(o.Points, w / 3);
  Use(keep);
}

void ObjectPainter::DrawLegacyText(const TObjekt& o) {
  const double px = map_.Len(o.Width);
  // The text height is Width in pixels; text under one pixel tall is not drawn.
  if (px < 1) return;
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(std::max(1, RoundI(px)));
  P().save();
  P().setFont(font);
  P().setPen(ToQColor(cur_.color));
  P().translate(map_.Map(o.Pos));
  // Spokes gives the angle in degrees, negated for QPainter's rotation.
  P().rotate(-double(o.Spokes));
  // A very wide box with TextDontClip keeps long texts from being cut at the box.
  P().drawText(QRectF(0, 0, 1e6, px * 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
              QString::fromStdString(o.Text));
  P().restore();
}

void ObjectPainter::DrawHandles(const TObjekt& o) {
  const RenderOptions& opt = job_.options;
  if (opt.groundPlaneMask || opt.testTool || opt.solderMaskView) return;
  // Handles are at least three device pixels in radius at any zoom.
  const double minR = map_.UnitsOf(3);
  if (o.Kind == kCircle) {
    // A circle has two handles on its centre line, at the angles in Spokes and Width, as large as
    // half the ring width.
    const double r = std::max((double(o.Size1) - o.Size2) / 2, minR);
    const double mid = (double(o.Size1) + o.Size2) / 2;
    HandleDot(PointOnCircle(o, o.Spokes, mid), r, false);
    HandleDot(PointOnCircle(o, o.Width, mid), r, false);
    return;
  }
  if (!IsLine(o) || o.Points.empty()) return;
  // Lines get one handle for each vertex, sized from the line width.
  const double r = std::max(o.Width / 2.2, minR);
  for (const TFloatPoint& q : o.Points) HandleDot(q, r, false);
  if (!opt.virtualNodes || o.Points.size() < 2) return;
  const double hr = RoundEven(0.7 * r);
  // A closed zone also has the edge back to its first point, so it has as many edges as vertices;
  // hollow handles mark the midpoints at 0.7 of the radius.
  const size_t segments = o.Kind == kZone ? o.Points.size() : o.Points.size() - 1;
  for (size_t i = 0; i < segments; ++i) HandleDot(EdgeMidpoint(o.Points, i), hr, true);
}

}  // namespace tf

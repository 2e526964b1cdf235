// Clearance silhouettes and thermal spokes. They must be the very shapes the ground plane is built
// from (ClearanceRegion, SpokeRegion), so the view shows the plane that continuity, checks and
// exports use; but building those regions on every repaint is far too slow, so each kind is drawn
// directly with the same rounding: points to whole units, capsule half-widths of width div 2 (at
// least one unit), ellipses in their rounded boxes.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QPen>

#include "model/geometry.h"
#include "model/object_region.h"
#include "util/rounding.h"
#include "view/device_shapes.h"
#include "view/object_painter.h"

namespace tf {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// Below this radius in pixels an ellipse is a block of pixels (as a disc is); below this width a
// pen is a one-pixel line (as in the painter's other drawing).
constexpr double kDotRadius = 1.25;
constexpr double kThinPen = 1.5;

// Sums of widths and margins from files can be anything; keep them as the regions do.
int64_t Clamp(int64_t v) { return std::clamp<int64_t>(v, -1000000000, 1000000000); }

TFloatPoint Whole(TFloatPoint p) { return ToFloatPoint(RoundPoint(p)); }

std::vector<TFloatPoint> WholePoints(const std::vector<TFloatPoint>& pts) {
  std::vector<TFloatPoint> out;
  out.reserve(pts.size());
  for (const TFloatPoint& p : pts) out.push_back(Whole(p));
  return out;
}

IntPoint WholeXY(double x, double y) { return {RoundI(x), RoundI(y)}; }

}  // namespace

void ObjectPainter::DrawClearance(const TObjekt& o) {
  const RenderOptions& opt = job_.options;
  uint32_t c = Background();
  if (o.Ghost) c = kWhite;
  if (opt.overrideColor) c = *opt.overrideColor;
  if (opt.groundPlaneMask) c = kBlack;
  const QPainter::CompositionMode before = p_.compositionMode();
  Use({c, QPainter::CompositionMode_SourceOver});
  ClearanceShape(o);
  p_.setCompositionMode(before);
}

void ObjectPainter::DrawSpokes(const TObjekt& o, uint32_t color) {
  if (!o.IsPadLike() || !o.Option1) return;
  const QPainter::CompositionMode before = p_.compositionMode();
  Use({color, QPainter::CompositionMode_SourceOver});
  const double angle = SpokeObjectAngle(o);
  const int32_t width = SpokeWidth(o);
  const TFloatPoint c = Whole(PadCentre(o));
  for (int i = 1; i <= 8; ++i)
    if (o.Spokes & (1 << (i - 1))) RoundPen({Whole(SpokeEnd(o, i, angle)), c}, width, false);
  p_.setCompositionMode(before);
}

// Keep-out areas cut their own area; everything else its area grown by the clearance, except pads
// without clearance, which cut nothing.
void ObjectPainter::ClearanceShape(const TObjekt& o) {
  int32_t grow = 0;
  if (!o.KeepOut) {
    grow = std::max(o.Clearance, 0);
    if (o.IsPadLike() && grow == 0) return;
  }
  switch (o.Kind) {
    case kPad: PadClearance(o, grow); break;
    case kSmdPad: SmdClearance(o, grow); break;
    case kTrack:
      if (o.Points.size() >= 2) RoundPen(WholePoints(o.Points), int64_t(o.Width) + 2 * int64_t(grow), false);
      break;
    case kText:
      for (const auto& s : o.Strokes)
        if (s && s->Points.size() >= 2) RoundPen(WholePoints(s->Points), int64_t(s->Width) + 2 * int64_t(grow), false);
      break;
    case kZone: ZoneClearance(o, grow); break;
    case kCircle: CircleClearance(o, grow); break;
    case kLegacyText: {
      const IntPoint a = RoundPoint(o.Pos), b = WholeXY(o.Size1, o.Size2);
      const float l = float(Clamp(int64_t(std::min(a.x, b.x)) - grow)), r = float(Clamp(int64_t(std::max(a.x, b.x)) + grow));
      const float t = float(Clamp(int64_t(std::min(a.y, b.y)) - grow)), u = float(Clamp(int64_t(std::max(a.y, b.y)) + grow));
      if (l < r && t < u) Polygon({{l, t}, {r, t}, {r, u}, {l, u}}, -1, true);
      break;
    }
    default: break;
  }
}

// A round pen along whole-unit points, segment by segment: the 18-point capsule polygons the
// regions are made of (their ends are coarser than a true round pen on wide tracks).
void ObjectPainter::RoundPen(const std::vector<TFloatPoint>& pts, int64_t width, bool closed) {
  if (pts.empty()) return;
  const int32_t w = int32_t(Clamp(width));
  const size_t n = pts.size();
  const size_t segments = n == 1 ? 1 : closed ? n : n - 1;
  const bool thin = map_.Len(2.0 * double(std::max(w / 2, 1))) < kThinPen;
  for (size_t i = 0; i < segments; ++i) {
    const IntPoint a = RoundPoint(pts[i]), b = RoundPoint(pts[(i + 1) % n]);
    if (thin) {
      const QLineF line(map_.Map(a.x, a.y), map_.Map(b.x, b.y));
      if (CanBatch()) {
        BeginBatch();
        lines_.push_back(line);
      } else {
        P().setPen(QPen(ToQColor(cur_.color), 0));
        P().drawLine(line);
      }
      continue;
    }
    const std::array<IntPoint, 18> capsule = CapsulePolygon(a, b, w, 1.0);
    QPointF dev[18];
    for (size_t k = 0; k < capsule.size(); ++k) dev[k] = map_.Map(capsule[k].x, capsule[k].y);
    FillConvex(dev, 18);
  }
}

// The ellipse inscribed in a whole-unit box, as a region builds it.
void ObjectPainter::Ellipse(IntPoint lo, IntPoint hi) {
  const double w = std::abs(double(hi.x) - lo.x), h = std::abs(double(hi.y) - lo.y);
  if (w <= 0 || h <= 0) return;
  const QPointF c = map_.Map((double(lo.x) + hi.x) / 2, (double(lo.y) + hi.y) / 2);
  const double rx = map_.Len(w / 2), ry = map_.Len(h / 2);
  if (rx < kDotRadius && ry < kDotRadius) {
    Dot(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry));
    return;
  }
  DevicePolygon poly;
  const int n = 2 * HalfCircleSteps(std::max(rx, ry));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    poly.push_back(QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a)));
  }
  FillConvex(poly.data(), int(poly.size()));
}

void ObjectPainter::PadClearance(const TObjekt& o, int32_t grow) {
  switch (o.Shape) {
    case kShapeRound: {
      const double e = double(o.Size1) + grow;
      Ellipse(WholeXY(o.Pos.x - e, o.Pos.y - e), WholeXY(o.Pos.x + e, o.Pos.y + e));
      break;
    }
    case kShapeOblongH:
    case kShapeOblongV:
      if (o.Points.size() >= 2) RoundPen({Whole(o.Points[0]), Whole(o.Points[1])}, RoundI(2.0 * (double(o.Size1) + grow)), false);
      break;
    case kShapeOctagon:
    case kShapeSquare:
    case kShapeOctOblongH:
    case kShapeRectH:
    case kShapeOctOblongV:
    case kShapeRectV: {
      if (grow > 0 || o.Points.size() >= 3) Polygon(GrownPadOutline(o, grow), -1, true);
      break;
    }
    default: break;
  }
}

void ObjectPainter::SmdClearance(const TObjekt& o, int32_t grow) {
  if (o.Points.size() < 4) return;
  Polygon(GrownSmdOutline(o, std::max(grow, 0)), -1, true);
}

// The edges with the widened pen, closed back to the first point, and the even-odd polygon.
void ObjectPainter::ZoneClearance(const TObjekt& o, int32_t grow) {
  if (o.Points.empty()) return;
  if (o.Points.size() >= 3) Polygon(o.Points, -1, false);
  RoundPen(WholePoints(o.Points), int64_t(o.Width) + 2 * int64_t(grow), true);
}

// A round pen along the centre-line arc (in the rounded box of the centre-line circle), plus the
// sector when filled.
void ObjectPainter::CircleClearance(const TObjekt& o, int32_t grow) {
  const double rc = (double(o.Size1) + o.Size2) / 2;
  const IntPoint lo = WholeXY(o.Pos.x - rc, o.Pos.y - rc), hi = WholeXY(o.Pos.x + rc, o.Pos.y + rc);
  const double cx = (double(lo.x) + hi.x) / 2, cy = (double(lo.y) + hi.y) / 2, r = (double(hi.x) - lo.x) / 2;
  const double pen = std::max(double(RoundI(double(o.Size1) - o.Size2)) + 2.0 * grow, 1.0);
  const int start = ArcStart(o);
  const int sweep = ArcSweep(o);
  const bool full = sweep == 0;
  const double sweepRad = (full ? 360 : sweep) * kPi / 180;
  const double step = kPi / HalfCircleSteps(map_.Len(std::abs(r)));
  const int n = int(std::clamp(std::ceil(sweepRad / step), 1.0, 16384.0));
  const double a0 = start * kPi / 180;
  std::vector<TFloatPoint> arc;
  arc.reserve(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) {
    if (full && i == n) break;
    const double a = a0 + sweepRad * i / n;
    arc.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
  }
  Polyline(arc, pen, full);
  if (!o.Filled) return;
  if (full) {
    Ellipse(lo, hi);
    return;
  }
  DevicePolygon pie;
  pie.push_back(map_.Map(cx, cy));
  for (const TFloatPoint& q : arc) pie.push_back(map_.Map(q));
  if (sweep <= 180) {
    FillConvex(pie.data(), int(pie.size()));
    return;
  }
  P().setPen(Qt::NoPen);
  P().setBrush(ToQColor(cur_.color));
  P().drawPolygon(pie.data(), int(pie.size()), Qt::OddEvenFill);
}

}  // namespace tf

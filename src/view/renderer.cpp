#include "view/renderer.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include <QPen>
#include <QVarLengthArray>

#include "model/geometry.h"
#include "util/parallel.h"
#include "util/rounding.h"
#include "view/device_shapes.h"
#include "view/direct_raster.h"
#include "view/grid_draw.h"
#include "view/object_painter.h"
#include "view/plane_digest.h"
#include "view/plane_picture.h"

namespace tf {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = Bgr(255, 0, 0);
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kLime = 0x00FF00;

bool HasArea(const TObjekt& o) {
  if (o.Kind == kText) return !o.Strokes.empty();
  return o.Kind >= kPad && o.Kind <= kSmdPad;
}

uint32_t Darken(uint32_t c, int by) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) out |= uint32_t(std::max(0, int((c >> shift) & 0xFF) - by)) << shift;
  return out;
}

// What one pass over the list found inside the clip rectangle, in list order.
struct Visible {
  std::array<std::vector<const TObjekt*>, kLayerCount + 1> nonPads, pads;
  std::vector<const TObjekt*> selected, holes, smd, onActive;
};

// Everything the paint sequence draws for an object (body, clearance silhouette, spokes, handles,
// print growth) lies inside this rectangle. It is looser than BoundingRect but needs no rounding
// or recursion, so culling 20,000 objects for a small partial repaint stays cheap; a loose
// rectangle only means an object is handed to a painter clipped to the repaint area anyway.
struct Span {
  float l = 0, b = 0, r = 0, t = 0;  // left, bottom (min y), right, top (max y)
  bool valid = false;
};

void Extend(Span& s, const std::vector<TFloatPoint>& pts) {
  for (const TFloatPoint& p : pts) {
    if (!s.valid) {
      s = {p.x, p.y, p.x, p.y, true};
      continue;
    }
    s.l = std::min(s.l, p.x);
    s.r = std::max(s.r, p.x);
    s.b = std::min(s.b, p.y);
    s.t = std::max(s.t, p.y);
  }
}

// What an object may draw beyond its points, besides its own width: clearance, handles, print growth.
float Margin(const TObjekt& o, float extra) { return extra + 2 * float(std::abs(o.Clearance)) + 20; }

// How far a pad or circle draws from its centre.
float Radius(const TObjekt& o, float extra) {
  const float r = o.Kind == kPad ? 3 * std::abs(o.Size1) : std::abs(o.Size1) + std::abs(o.Size1 - o.Size2);
  return Margin(o, extra) + r;
}

// The rectangle an object draws in, grown by `extra` (board units); false when it draws nothing.
// Legacy font texts, rare and as wide as their font makes them, reach everywhere.
bool Extent(const TObjekt& o, float extra, Span& s) {
  s = {};
  float m = Margin(o, extra);
  switch (o.Kind) {
    case kPad:
    case kCircle: {
      s = {o.Pos.x, o.Pos.y, o.Pos.x, o.Pos.y, true};
      m = Radius(o, extra);
      break;
    }
    case kSmdPad:
      Extend(s, o.Points);
      m += std::max(std::abs(o.Size1), std::abs(o.Size2));
      break;
    case kTrack:
    case kZone:
      Extend(s, o.Points);
      m += float(std::abs(o.Width));
      break;
    case kText: {
      int32_t w = 0;
      for (const auto& st : o.Strokes) {
        Extend(s, st->Points);
        w = std::max(w, std::abs(st->Width));
      }
      m += float(w);
      break;
    }
    default: {
      constexpr float far = 1e9f;
      s = {-far, -far, far, far, true};
      return true;
    }
  }
  if (!s.valid) return false;
  s = {s.l - m, s.b - m, s.r + m, s.t + m, true};
  return true;
}

bool Meets(const TObjekt& o, const IntRect& clip, float extra) {
  if (o.Kind == kPad || o.Kind == kCircle) {  // most objects: no span to build
    const float r = Radius(o, extra);
    return o.Pos.x + r >= clip.Left && o.Pos.x - r <= clip.Right && o.Pos.y + r >= clip.Top &&
           o.Pos.y - r <= clip.Bottom;
  }
  // A text lies within a few character heights per character of any of its points, which rejects
  // the texts far from a small repaint without walking their strokes.
  if (o.Kind == kText && !o.Text.empty() && !o.Strokes.empty() && !o.Strokes[0]->Points.empty()) {
    const TFloatPoint a = o.Strokes[0]->Points[0];
    const float r = 2 * std::abs(o.Size1) * float(o.Text.size() + 2) + Margin(o, extra) + float(std::abs(o.Strokes[0]->Width));
    if (a.x + r < clip.Left || a.x - r > clip.Right || a.y + r < clip.Top || a.y - r > clip.Bottom) return false;
  }
  Span s;
  if (!Extent(o, extra, s)) return false;
  return s.r >= clip.Left && s.l <= clip.Right && s.t >= clip.Top && s.b <= clip.Bottom;
}

Visible Collect(const ObjectList& list, const LayerContext& layers, const IntRect& clip, bool onlyMarked,
                bool wantActive, float extra, bool ignoreSelection) {
  Visible v;
  for (const auto& up : list) {
    const TObjekt& o = *up;
    if (onlyMarked && !o.FloodMark) continue;
    if (!HasArea(o) || !Meets(o, clip, extra)) continue;
    if (wantActive && OnLayer(o, layers.activeLayer)) v.onActive.push_back(&o);
    if (o.Kind == kPad) v.holes.push_back(&o);
    if (o.Kind == kSmdPad) v.smd.push_back(&o);
    if (o.Selected && !ignoreSelection) {
      if (ObjectShown(layers, o)) v.selected.push_back(&o);
      continue;
    }
    if (o.Layer < 1 || o.Layer > kLayerCount) continue;
    if (o.Kind == kPad) {
      for (int l = 1; l <= kLayerCount; ++l)
        if (OnLayer(o, l)) v.pads[size_t(l)].push_back(&o);
    } else {
      v.nonPads[o.Layer].push_back(&o);
    }
  }
  return v;
}

void DrawHoles(ObjectPainter& op, const std::vector<const TObjekt*>& pads) {
  const RenderJob& job = op.Job();
  const DeviceMap& map = op.Map();
  QPainter& p = op.Painter();
  uint32_t brush = job.options.drillHolesWhite ? kWhite : job.scheme[kColBackground];
  if (job.options.print) brush = job.options.print->holeColor;
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  DevicePolygon poly;
  for (const TObjekt* o : pads) {
    if (!(o->Size2 > 0) || !ObjectShown(op.Layers(), *o)) continue;
    const bool bare = IsBareHole(*o);
    const uint32_t pen = IsThroughVia(*o) ? kRed : bare ? kWhite : brush;
    p.setPen(QPen(ToQColor(pen), 0));
    p.setBrush(ToQColor(brush));
    const QPointF c = map.Map(o->Pos);
    const double r = map.Len(o->Size2);
    // The disc's box lies one pixel inside on each side.
    if (r - 1 < 0.5) continue;
    if (IsSlot(*o))
      CapsulePolygon(map.Map(o->Points[0]), map.Map(o->Points[1]), r - 1, poly);
    else
      CirclePolygon(c, r - 1, poly);
    DrawConvex(p, poly);
    if (bare) {
      const double h = o->Size1 / 2.0;
      const uint32_t x = op.Sel(*o) ? kMagenta : LayerColor(job.scheme, o->Layer);
      p.setPen(QPen(ToQColor(x), 0));
      p.drawLine(map.Map(o->Pos.x - h, o->Pos.y - h), map.Map(o->Pos.x + h, o->Pos.y + h));
      p.drawLine(map.Map(o->Pos.x - h, o->Pos.y + h), map.Map(o->Pos.x + h, o->Pos.y - h));
    }
  }
}

void DrawConnections(ObjectPainter& op, const ObjectList& list, const IntRect& clip) {
  const RenderJob& job = op.Job();
  const DeviceMap& map = op.Map();
  QPainter& p = op.Painter();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QPen normal(ToQColor(job.scheme[kColConnections]), 0);
  const QPen marked(ToQColor(kMagenta), 0);
  // Runs of lines of one pen go out in one call, in list order.
  QVarLengthArray<QLineF, 256> run;
  bool runMarked = false;
  auto flush = [&] {
    if (run.isEmpty()) return;
    p.setPen(runMarked ? marked : normal);
    p.drawLines(run.data(), int(run.size()));
    run.clear();
  };
  for (const auto& up : list) {
    const TObjekt& o = *up;
    if (!o.IsPadLike() || o.ConnectionList.empty()) continue;
    const TFloatPoint a = PadCentre(o);
    for (const TObjekt* partner : o.ConnectionList) {
      if (!partner) continue;
      const TFloatPoint b = PadCentre(*partner);
      if (std::max(a.x, b.x) < clip.Left - 1 || std::min(a.x, b.x) > clip.Right + 1 ||
          std::max(a.y, b.y) < clip.Top - 1 || std::min(a.y, b.y) > clip.Bottom + 1)
        continue;
      const bool isMarked = job.options.routingTool && op.Sel(o) && op.Sel(*partner);
      if (isMarked != runMarked) flush();
      runMarked = isMarked;
      run.push_back(QLineF(map.Map(a), map.Map(b)));
    }
  }
  flush();
}

void DrawContours(QPainter& p, const DeviceMap& map, const std::vector<Contour>& contours) {
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(QPen(ToQColor(kWhite), 0));
  p.setBrush(Qt::NoBrush);
  QVarLengthArray<QPointF, 256> dev;
  for (const Contour& c : contours) {
    if (c.size() < 2) continue;
    dev.clear();
    for (const IntPoint& q : c) dev.push_back(map.Map(q.x, q.y));
    p.drawPolygon(dev.data(), int(dev.size()));
  }
}

// How far beyond its own extent an object may draw: handles reach 3 pixels beyond a thin object;
// printing grows objects.
float CullExtra(const DeviceMap& map, const RenderJob& job) {
  float extra = float(map.UnitsOf(4));
  if (const auto& pa = job.options.print) extra += float(2 * std::abs(pa->g1) + 2 * std::abs(pa->g2) + std::abs(pa->g3));
  return extra;
}

// The ground-plane view: clearance silhouettes, then thermal spokes.
void DrawPlane(ObjectPainter& op, const std::vector<const TObjekt*>& onActive, uint32_t groundFill) {
  const RenderJob& job = op.Job();
  for (const TObjekt* o : onActive) op.DrawClearance(*o);
  uint32_t spoke = groundFill;
  if (job.options.overrideColor || job.options.groundPlaneMask) spoke = kWhite;
  for (const TObjekt* o : onActive)
    if (o->IsPadLike() && o->Option1) op.DrawSpokes(*o, o->Ghost && job.options.overrideColor ? *job.options.overrideColor : spoke);
}

// Steps grid to handles of the sequence, after the ground-plane view when `groundFill` is given;
// the design rule markers follow at the callers, over everything drawn.
void DrawSteps(ObjectPainter& op, const ObjectList& list, const QRect& deviceClip, bool onlyMarked,
               std::optional<uint32_t> groundFill) {
  const RenderJob& job = op.Job();
  const LayerContext& layers = op.Layers();
  const IntRect clip = DeviceRectToBoard(op.Map(), deviceClip, 2);
  Visible v = Collect(list, layers, clip, onlyMarked, groundFill.has_value(), CullExtra(op.Map(), job),
                      job.options.ignoreSelection);

  if (groundFill) DrawPlane(op, v.onActive, *groundFill);

  if (job.board && job.grid.visible)
    DrawGrid(op.Painter(), op.Map(), *job.board, job.grid.marking, job.scheme[kColGrid], deviceClip);

  for (int layer : LayerOrder(layers.activeLayer)) {
    if (!layers.visible[size_t(layer - 1)]) continue;
    for (const TObjekt* o : v.nonPads[size_t(layer)]) op.Draw(*o);
    for (const TObjekt* o : v.pads[size_t(layer)]) op.Draw(*o);
  }
  for (const TObjekt* o : v.selected) op.Draw(*o);

  if (!job.options.groundPlaneMask) {
    if (job.options.solderMaskView)
      for (const TObjekt* o : v.smd)
        if (ObjectShown(layers, *o)) op.Draw(*o);
    DrawHoles(op, v.holes);
    for (const TObjekt* o : v.selected)
      if ((o->Kind == kTrack || o->Kind == kZone || o->Kind == kCircle) && o->Groups.empty()) op.DrawHandles(*o);
  }
  op.Flush();
}

// The design rule check's findings, over everything the steps drew.
void DrawDrcMarkers(QPainter& p, const DeviceMap& map, const RenderJob& job) {
  if (job.drawDrcMarkers) job.drawDrcMarkers(p, map);
}

// A zoomed-out board is tens of thousands of shapes a few pixels large; they are drawn in bands of
// rows on the machine's cores. Each band has a painter of its own on the same pixels, clipped to its
// rows, and draws every object reaching it in the same order (DirectRaster's pixels do not depend on
// the clip), so the picture is the one a single painter makes. Only for a plain image target
// (DirectRaster's), many objects and a big enough area (the painter's clip); false when the caller
// draws itself. `draw` gets the band's painter and the band.
using BandDraw = std::function<void(QPainter&, const QRect&)>;
bool DrawInBands(QPainter& p, const RenderJob& job, const BandDraw& draw) {
  constexpr int kMinBandRows = 128;
  constexpr size_t kMinObjects = 2000;
  if (job.objects->size() < kMinObjects) return false;
  const std::optional<DirectRaster> raster = DirectRaster::For(p);
  if (!raster) return false;
  const QRect area = raster->Clip();
  const size_t bands = std::min<size_t>(WorkerThreads(), size_t(std::max(0, area.height() / kMinBandRows)));
  if (bands < 2) return false;
  // Drawing an object clears its preview flag, which the plane's silhouettes read; with a flag set,
  // one painter keeps that order (no band reads a flag another band clears).
  for (const auto& o : *job.objects)
    if (o->Ghost) return false;
  auto* img = static_cast<QImage*>(p.device());
  uchar* bits = img->bits();  // For() made sure this does not detach
  const QTransform shift = p.combinedTransform();
  ParallelFor(bands, [&](size_t b) {
    const int top = area.top() + int(int64_t(area.height()) * int64_t(b) / int64_t(bands));
    const int bottom = area.top() + int(int64_t(area.height()) * int64_t(b + 1) / int64_t(bands));
    QImage rows(bits, img->width(), img->height(), img->bytesPerLine(), img->format());
    QPainter bp(&rows);
    bp.setTransform(shift);
    const QRect band(area.left(), top, area.width(), bottom - top);
    bp.setClipRect(band);
    bp.setRenderHint(QPainter::Antialiasing, false);
    draw(bp, band);
  });
  return true;
}

double BoardMargin(const DeviceMap& map, const RenderJob& job) {
  return job.drawingArea ? RoundEven(2 / map.Scale()) : 1.0;
}

// Outside the board the drawing area is white; the board in the background or plane colour.
void PaintBackground(QPainter& p, const DeviceMap& map, const RenderJob& job, const QRect& deviceClip, uint32_t fill) {
  p.fillRect(deviceClip, Qt::white);
  const double m = BoardMargin(map, job);
  const QRectF board(map.Map(0, 0), map.Map(job.board->SizeX + m, -(job.board->SizeY + m)));
  p.fillRect(board.normalized(), ToQColor(fill));
}

// What the clearance silhouettes and spokes of the objects that can reach `area` are made of
// (not their selection, which the plane does not show), per cell of the area.
PlaneCells PlaneDigests(const RenderJob& job, const DeviceMap& map, const QRect& area) {
  PlaneCells cells(area);
  const int active = job.board->Layers().activeLayer;
  const float extra = CullExtra(map, job);
  Span s;
  for (const auto& up : *job.objects) {
    const TObjekt& o = *up;
    if (!HasArea(o) || !OnLayer(o, active) || !Extent(o, extra, s)) continue;
    const QRectF rect = QRectF(map.Map(TFloatPoint{s.l, s.t}), map.Map(TFloatPoint{s.r, s.b})).normalized();
    if (!rect.intersects(QRectF(area).adjusted(-2, -2, 2, 2))) continue;
    PlaneDigestBuilder d;
    d.Add(o);
    cells.Add(rect, d.Value());
  }
  return cells;
}

// The background and the ground-plane view copied from the job's plane picture; false when the
// job has none or this paint cannot use it (the caller then draws them itself).
bool PlaneFromPicture(QPainter& p, const DeviceMap& map, const RenderJob& job, const QRect& deviceClip,
                      uint32_t fill) {
  if (!job.planePicture || job.drawTemplate || job.options.groundPlaneMask || job.options.overrideColor ||
      job.options.print)
    return false;
  const std::optional<QRect> area = PlanePicture::SurfaceArea(p);
  if (!area) return false;
  PlaneKey key;
  key.map = map;
  key.fill = fill;
  key.background = job.scheme[kColBackground];
  key.boardWidth = job.board->SizeX;
  key.boardHeight = job.board->SizeY;
  key.margin = BoardMargin(map, job);
  return job.planePicture->Draw(p, deviceClip, key, PlaneDigests(job, map, *area), [&](QPainter& cp, const QRect& r) {
    cp.setClipRect(r);
    cp.setRenderHint(QPainter::Antialiasing, false);
    PaintBackground(cp, map, job, r, fill);
    auto plane = [&](QPainter& pp, const QRect& clip) {
      ObjectPainter op(pp, map, job);
      op.SetGroundFill(fill);
      const Visible v = Collect(*job.objects, op.Layers(), DeviceRectToBoard(map, clip, 2), false, true,
                                CullExtra(map, job), job.options.ignoreSelection);
      DrawPlane(op, v.onActive, fill);
    };
    if (!DrawInBands(cp, job, plane)) plane(cp, r);
  });
}

}  // namespace


std::optional<uint32_t> GroundPlaneFillColor(const RenderJob& job) {
  if (!job.board) return std::nullopt;
  const LayerContext layers = job.board->Layers();
  if (!IsCopperLayer(layers.activeLayer) || !layers.GroundPlaneOn(layers.activeLayer)) return std::nullopt;
  if (job.options.groundPlaneMask) return kWhite;
  uint32_t c = LayerColor(job.scheme, layers.activeLayer);
  return job.options.darkGroundPlane ? Darken(c, 80) : c;
}

void PaintBoard(QPainter& p, const DeviceMap& map, const RenderJob& job, const QRect& deviceClip) {
  if (!job.board || !job.objects) return;
  p.save();
  p.setClipRect(deviceClip);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (job.drawPhotoView) {
    job.drawPhotoView(p, map);
    p.restore();
    return;
  }
  const std::optional<uint32_t> ground = GroundPlaneFillColor(job);
  if (!ground && job.planePicture) job.planePicture->Clear();
  const bool planeDrawn = ground && PlaneFromPicture(p, map, job, deviceClip, *ground);
  if (!planeDrawn) {
    PaintBackground(p, map, job, deviceClip, ground.value_or(job.scheme[kColBackground]));
    if (job.drawTemplate) job.drawTemplate(p, map);
  }

  ObjectPainter op(p, map, job);
  if (ground) op.SetGroundFill(*ground);
  const std::optional<uint32_t> planeFill = planeDrawn ? std::nullopt : ground;
  const bool inBands = DrawInBands(p, job, [&](QPainter& bp, const QRect& band) {
    ObjectPainter bop(bp, map, job);
    if (ground) bop.SetGroundFill(*ground);
    DrawSteps(bop, *job.objects, band, false, planeFill);
  });
  if (!inBands) DrawSteps(op, *job.objects, deviceClip, false, planeFill);
  DrawDrcMarkers(p, map, job);

  if (!job.options.groundPlaneMask) {
    DrawConnections(op, *job.objects, DeviceRectToBoard(map, deviceClip, 2));
    if (job.millingContours) DrawContours(p, map, *job.millingContours);
  }
  p.restore();
}

void DrawObjects(QPainter& p, const DeviceMap& map, const RenderJob& job, const ObjectList& list, bool onlyMarked,
                 const QRect& deviceClip) {
  p.save();
  ObjectPainter op(p, map, job);
  DrawSteps(op, list, deviceClip, onlyMarked, std::nullopt);
  DrawDrcMarkers(p, map, job);
  p.restore();
}

void DrawObject(QPainter& p, const DeviceMap& map, const RenderJob& job, TObjekt& o) {
  ObjectPainter op(p, map, job);
  if (auto g = GroundPlaneFillColor(job)) op.SetGroundFill(*g);
  op.Draw(o);
}

void DrawObjectInColor(QPainter& p, const DeviceMap& map, const RenderJob& job, TObjekt& o, uint32_t color) {
  ObjectPainter op(p, map, job);
  op.DrawInColor(o, color);
}

void DrawClearance(QPainter& p, const DeviceMap& map, const RenderJob& job, const TObjekt& o) {
  ObjectPainter op(p, map, job);
  op.DrawClearance(o);
}

void DrawThermalSpokes(QPainter& p, const DeviceMap& map, const RenderJob& job, const TObjekt& o, uint32_t color) {
  ObjectPainter op(p, map, job);
  op.DrawSpokes(o, color);
}

void DrawHandles(QPainter& p, const DeviceMap& map, const RenderJob& job, const TObjekt& o) {
  ObjectPainter op(p, map, job);
  op.DrawHandles(o);
}

void DrawMovingConnections(QPainter& p, const DeviceMap& map, const ObjectList& list, double dx, double dy) {
  p.setPen(QPen(ToQColor(kLime), 0));
  auto shifted = [&](const TObjekt& o) {
    TFloatPoint c = PadCentre(o);
    return o.Selected ? TFloatPoint{float(c.x + dx), float(c.y + dy)} : c;
  };
  // Position in the list, so that a line between two selected pads is drawn once.
  std::unordered_map<const TObjekt*, size_t> index;
  for (size_t i = 0; i < list.size(); ++i) index.emplace(list[i].get(), i);
  for (size_t i = 0; i < list.size(); ++i) {
    const TObjekt& o = *list[i];
    if (!o.IsPadLike() || !o.Selected) continue;
    for (const TObjekt* partner : o.ConnectionList) {
      if (!partner) continue;
      if (partner->Selected) {
        auto it = index.find(partner);
        if (it != index.end() && it->second > i) continue;  // the later pad draws it
      }
      p.drawLine(map.Map(shifted(o)), map.Map(shifted(*partner)));
    }
  }
}

DeviceMap MacroPreviewMap(const QSize& size, const ObjectList& list) {
  auto rect = ObjectsRect(list, false, LayerContext{});
  if (!rect) return IsotropicMap(1.0, {0, 0}, 0, 0);
  const double w = std::max(1, rect->Right - rect->Left), h = std::max(1, rect->Bottom - rect->Top);
  double d = std::min(std::abs((size.width() - 10) / w), std::abs((size.height() - 10) / h));
  d = std::max(d, 0.01);
  const double s = ViewportExtent(d) / 1000.0;
  // The window origin is the upper-left corner of the rectangle, 10 units out; the picture is centred.
  const TFloatPoint wo{float(rect->Left - 10), float(rect->Bottom + 10)};
  const double vx = (size.width() - (w + 20) * s) / 2, vy = (size.height() - (h + 20) * s) / 2;
  return IsotropicMap(s, wo, vx, vy);
}

void DrawMacroPreview(QPainter& p, const QSize& size, const ObjectList& list, const ColorScheme& scheme,
                      bool otherSide) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(QPoint(0, 0), size), ToQColor(scheme[kColBackground]));
  if (list.empty()) {
    p.restore();
    return;
  }
  RenderJob job;
  job.scheme = scheme;
  const DeviceMap map = MacroPreviewMap(size, list);
  ObjectPainter op(p, map, job);
  op.IgnoreSelection(true);
  const std::array<int, kLayerCount> order = otherSide ? std::array<int, kLayerCount>{kI1, kI2, kC1, kC2, kS1, kS2, kO}
                                                       : std::array<int, kLayerCount>{kI1, kI2, kC2, kC1, kS2, kS1, kO};
  for (int layer : order) {
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& o : list)
        if (o->Layer == layer && (o->Kind == kPad) == (pass == 1)) op.Draw(*o);
  }
  op.Flush();
  for (const auto& o : list) {
    if (o->Kind != kPad || !(o->Size2 > 0)) continue;
    const bool bare = IsBareHole(*o);
    const uint32_t pen = IsThroughVia(*o) ? kRed : bare ? kWhite : scheme[kColBackground];
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(ToQColor(pen), 0));
    p.setBrush(ToQColor(scheme[kColBackground]));
    const QPointF c = map.Map(o->Pos);
    const double r = map.Len(o->Size2);
    if (IsSlot(*o)) {
      DevicePolygon slot;
      CapsulePolygon(map.Map(o->Points[0]), map.Map(o->Points[1]), std::max(r - 1, 0.5), slot);
      DrawConvex(p, slot);
    } else {
      p.drawEllipse(QRectF(c.x() - r + 1, c.y() - r + 1, 2 * r - 2, 2 * r - 2));
    }
    if (bare) {
      const double h = o->Size1 / 2.0;
      p.setPen(QPen(ToQColor(LayerColor(scheme, o->Layer)), 0));
      p.drawLine(map.Map(o->Pos.x - h, o->Pos.y - h), map.Map(o->Pos.x + h, o->Pos.y + h));
      p.drawLine(map.Map(o->Pos.x - h, o->Pos.y + h), map.Map(o->Pos.x + h, o->Pos.y - h));
    }
  }
  p.restore();
}

}  // namespace tf

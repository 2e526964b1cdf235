#include "view/photo_view.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <QPen>

#include "model/geometry.h"
#include "util/rounding.h"
#include "view/object_painter.h"

namespace tf {

namespace {

constexpr int kSchemeC1 = 2, kSchemeS1 = 3, kSchemeC2 = 4, kSchemeS2 = 5, kSchemeI1 = 6, kSchemeI2 = 7, kSchemeO = 8;

struct Sides {
  int copper, farCopper, silk, farSilk;
};

Sides SidesOf(const PhotoViewOptions& o) {
  if (o.side == 2) return {kC2, kC1, kS2, kS1};
  return {kC1, kC2, kS1, kS2};
}

// The objects whose area (with clearance, spokes and pen) meets the repaint area, in list order.
std::vector<const TObjekt*> InClip(const ObjectList& list, const IntRect& clip, const LayerContext& layers) {
  std::vector<const TObjekt*> out;
  BoundsContext ctx;
  ctx.layers = &layers;
  for (const auto& up : list) {
    const TObjekt& o = *up;
    IntRect r = BoundingRect(o, ctx);
    const int32_t m = 2 * std::min(std::abs(o.Clearance), 1000000) + std::min(std::abs(o.Width), 1000000) + 2;
    r = {r.Left - m, r.Top - m, r.Right + m, r.Bottom + m};
    if (RectsMeet(r, clip)) out.push_back(&o);
  }
  return out;
}

// One pass of the photo view: its own copy of the job with the scheme the pass sets.
class Pass {
 public:
  Pass(QPainter& p, const DeviceMap& map, const RenderJob& base, const ColorScheme& scheme) : job_(Job(base, scheme)), op_(p, map, job_) {
    op_.IgnoreSelection(true);
  }
  ObjectPainter& Painter() { return op_; }

 private:
  static RenderJob Job(const RenderJob& base, const ColorScheme& scheme) {
    RenderJob j;
    j.board = base.board;
    j.objects = base.objects;
    j.scheme = scheme;
    j.drawingArea = base.drawingArea;
    j.options.photoView = true;
    return j;
  }
  RenderJob job_;
  ObjectPainter op_;
};

void SetEntries(ColorScheme& s, std::initializer_list<int> entries, uint32_t c) {
  for (int e : entries) s[size_t(e)] = c;
}

void DrawHoles(QPainter& p, const DeviceMap& map, const std::vector<const TObjekt*>& objects) {
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::white);
  for (const TObjekt* o : objects) {
    if (o->Kind != kPad || !IsCopperLayer(o->Layer) || !(o->Size2 > 0)) continue;
    const double r = o->Size2;
    const QPointF a = map.Map(RoundEven(o->Pos.x - r), RoundEven(o->Pos.y + r));
    const QPointF b = map.Map(RoundEven(o->Pos.x + r), RoundEven(o->Pos.y - r));
    p.drawEllipse(QRectF(a, b).normalized());
  }
}

}  // namespace

void PaintPhotoView(QPainter& p, const DeviceMap& map, const RenderJob& job, const PhotoViewOptions& o,
                    const QRect& deviceClip) {
  if (!job.board || !job.objects) return;
  p.save();
  p.setClipRect(deviceClip);
  p.setRenderHint(QPainter::Antialiasing, false);
  const Sides side = SidesOf(o);
  const LayerContext layers = job.board->Layers();
  const bool plane = layers.GroundPlaneOn(side.copper);

  // 1. The board: resist over substrate, or copper all over where the viewed side has its plane.
  p.fillRect(deviceClip, Qt::white);
  const double m = job.drawingArea ? RoundEven(2 / map.Scale()) : 1.0;
  const QRectF board(map.Map(0, 0), map.Map(job.board->SizeX + m, -(job.board->SizeY + m)));
  p.fillRect(board.normalized(), ToQColor(plane ? photo::kCopper : photo::kBoard));

  const std::vector<const TObjekt*> objects = InClip(*job.objects, DeviceRectToBoard(map, deviceClip, 2), layers);
  ColorScheme scheme = job.scheme;

  // 2. The viewed side's plane: clearances cut in the resist colour, then the thermal spokes.
  if (plane) {
    ColorScheme s = scheme;
    s[kColBackground] = photo::kBoard;  // the clearance colour
    Pass pass(p, map, job, s);
    for (const TObjekt* obj : objects)
      if (OnLayer(*obj, side.copper)) pass.Painter().DrawClearance(*obj);
    for (const TObjekt* obj : objects)
      if (obj->IsPadLike() && obj->Option1 && OnLayer(*obj, side.copper)) pass.Painter().DrawSpokes(*obj, photo::kCopper);
  }

  // 3. Every side and inner layer in the dark X-ray tone unless a pass below says otherwise.
  SetEntries(scheme, {kSchemeC1, kSchemeS1, kSchemeC2, kSchemeS2, kSchemeI1, kSchemeI2}, photo::kXray);

  // 4. X-ray: the far side, the inner layers and (with the silkscreen) the far silkscreen.
  if (o.xray) {
    Pass pass(p, map, job, scheme);
    for (const TObjekt* obj : objects) {
      if (obj->KeepOut) continue;
      if (OnLayer(*obj, side.farCopper) || OnLayer(*obj, kI1) || OnLayer(*obj, kI2) ||
          (o.silkscreen && OnLayer(*obj, side.farSilk)))
        pass.Painter().Draw(*obj);
    }
  }

  // 5. and 6. The viewed copper: under the resist, then where the mask is open.
  for (const bool opening : {false, true}) {
    ColorScheme s = scheme;
    SetEntries(s, {kSchemeC1, kSchemeC2, kSchemeI1, kSchemeI2}, opening ? photo::kOpening : photo::kCopper);
    Pass pass(p, map, job, s);
    for (const TObjekt* obj : objects)
      if (!obj->KeepOut && (obj->SolderMask != 0) == opening && OnLayer(*obj, side.copper)) pass.Painter().Draw(*obj);
  }

  // 7. The viewed silkscreen.
  if (o.silkscreen) {
    ColorScheme s = scheme;
    SetEntries(s, {kSchemeS1, kSchemeS2}, photo::kSilk);
    Pass pass(p, map, job, s);
    for (const TObjekt* obj : objects)
      if (OnLayer(*obj, side.silk)) pass.Painter().Draw(*obj);
  }

  // 8. The outline.
  {
    ColorScheme s = scheme;
    s[kSchemeO] = photo::kOutline;
    Pass pass(p, map, job, s);
    for (const TObjekt* obj : objects)
      if (OnLayer(*obj, kO)) pass.Painter().Draw(*obj);
  }

  // 9. The drill holes of every copper pad, white with a thin black edge.
  DrawHoles(p, map, objects);
  p.restore();
}

void UsePhotoView(RenderJob& job, const PhotoViewOptions& o) {
  RenderJob base = job;
  base.drawPhotoView = nullptr;
  base.drawTemplate = nullptr;
  base.drawDrcMarkers = nullptr;
  job.drawPhotoView = [base, o](QPainter& p, const DeviceMap& map) {
    const QRect clip = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : p.viewport();
    PaintPhotoView(p, map, base, o, clip);
  };
}

}  // namespace tf

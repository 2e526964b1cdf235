/*
 * Turns a footprint into a placed component, and recovers how an already placed component sits.
 * PlaceFootprint copies each footprint object and puts each copy through Transform: mirror to the
 * other side when asked, then rotate about the footprint origin, then move to the board origin.
 * Each copy gets the part, one fresh group, the clearance and no selection, and a reference text
 * built by ReferenceLabel goes in last. FitPlacement works the other way round: it compares
 * footprint pad centres with the board pads of the same pins to get side, angle and origin. Extent
 * collects bounding rectangles for both.
 */
#include "design/placement.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "model/selection.h"
#include "text/stroke_text.h"

namespace tf {

namespace {


// Swaps top and bottom copper and silkscreen; every other layer stays as it is.
uint8_t OtherSide(uint8_t layer) {
  switch (layer) {
    case kC1: return kC2;
    case kC2: return kC1;
    case kS1: return kS2;
    case kS2: return kS1;
    default: return layer;
  }
}

void Transform(TObjekt& o, const Placement& at) {
  // Mirroring comes first, about the footprint origin, so the rotation and the move apply to the
  // flipped copy; the layers of the strokes are flipped too.
  if (at.bottom) {
    MirrorObjectLR(o, {0, 0});
    o.Layer = OtherSide(o.Layer);
    for (auto& s : o.Strokes) s->Layer = OtherSide(s->Layer);
  }
  // RotateObject gets 360 minus the placement angle, reduced into [0, 360). For example, 90 gives
  // 270, -90 gives 90, and 0 or 360 give 0, which skips the rotation.
  double cw = std::fmod(360 - std::fmod(at.angle, 360), 360);
  if (cw > 1e-9) RotateObject(o, {0, 0}, cw);
  MoveObject(o, at.origin.x, at.origin.y);
}

// The reference text, centred where the footprint puts it (above its pads when it does not say).
std::unique_ptr<TObjekt> ReferenceLabel(const Footprint& fp, const std::string& reference) {
  // Without referenceAt and with no footprint objects, the label is centred on the footprint
  // origin.
  TFloatPoint at{0, 0};
  if (fp.referenceAt) {
    at = *fp.referenceAt;
  } else {
    Extent e = ObjectsExtent(fp.objects);
    // Example: objects spanning x -100..100 with maxY 50 and a reference height of 40 put the
    // label centre at (0, 90).
    if (!e.empty) at = {float((e.minX + e.maxX) / 2), float(e.maxY + fp.referenceHeight)};
  }
  auto t = NewText(at, reference, false, false, kS1, 1, 1, fp.referenceHeight, fp.referenceAngle);
  BuildTextStrokes(*t);
  // Strokes are laid out from the anchor; shift them so that their middle is the point asked for.
  Extent e;
  for (const auto& s : t->Strokes) e.Add(BoundingRect(*s));
  if (!e.empty) MoveObject(*t, at.x - (e.minX + e.maxX) / 2, at.y - (e.minY + e.maxY) / 2);
  return t;
}

}  // namespace

void Extent::Add(const IntRect& r) {
  // The rectangle is normalised first, so corners in either order count; the first rectangle added
  // sets all four bounds.
  double x0 = std::min(r.Left, r.Right), x1 = std::max(r.Left, r.Right);
  double y0 = std::min(r.Top, r.Bottom), y1 = std::max(r.Top, r.Bottom);
  if (empty) {
    minX = x0, maxX = x1, minY = y0, maxY = y1;
    empty = false;
    return;
  }
  minX = std::min(minX, x0), maxX = std::max(maxX, x1);
  minY = std::min(minY, y0), maxY = std::max(maxY, y1);
}

Extent ObjectsExtent(const ObjectList& list, size_t first) {
  Extent e;
  for (size_t i = first; i < list.size(); ++i) e.Add(BoundingRect(*list[i]));
  return e;
}

size_t PlaceFootprint(ObjectList& list, const Footprint& fp, const ComponentRef& part, const Placement& at,
                      int32_t clearance) {
  size_t first = list.size();
  // The group id is taken before anything is appended, so every copy and the label share it.
  int32_t group = NextGroupId(list);
  auto add = [&](std::unique_ptr<TObjekt> o) {
    Transform(*o, at);
    o->Part = part;
    o->Groups = {group};
    o->Clearance = clearance;
    o->Selected = 0;
    list.push_back(std::move(o));
  };
  for (const auto& src : fp.objects) add(CopyObject(*src));
  // The label goes through the same transform, so it follows the footprint's side and angle.
  add(ReferenceLabel(fp, part->Reference));
  return first;
}

std::optional<Placement> FitPlacement(const ObjectList& list, const Component* part, const Footprint& fp) {
  bool bottom = ComponentOnBottom(list, part);
  // Pairs of (footprint pad centre, board pad centre) by pin.
  std::vector<std::pair<TFloatPoint, TFloatPoint>> pairs;
  for (const auto& pad : fp.objects) {
    if (!pad->IsPadLike() || pad->Pin.empty()) continue;
    std::vector<TObjekt*> placed = ComponentPins(list, part, pad->Pin);
    if (placed.empty()) continue;
    TFloatPoint local = PadCentre(*pad);
    // On the bottom, footprint x is negated to match the mirrored copy before it is compared with
    // the board.
    if (bottom) local.x = -local.x;
    pairs.emplace_back(local, PadCentre(*placed[0]));
    // Collecting stops at the first pad whose footprint centre differs from the first one's. Only
    // the front and back pairs are used, so pads lying on one point cannot give an angle.
    if (pairs.size() >= 2 && !SamePoint(pairs.front().first, pairs.back().first)) break;
  }
  if (pairs.empty()) return std::nullopt;
  Placement p;
  p.bottom = bottom;
  auto [l1, b1] = pairs.front();
  if (pairs.size() >= 2) {
    auto [l2, b2] = pairs.back();
    // The angle is the difference between the two pad-to-pad directions; e.g. footprint pads along
    // +x and board pads along +y give 90.
    double a = std::atan2(b2.y - b1.y, b2.x - b1.x) - std::atan2(l2.y - l1.y, l2.x - l1.x);
    // remainder maps the angle into [-180, 180], rounding to a thousandth of a degree removes
    // float noise, and negative values are lifted into [0, 360).
    p.angle = std::remainder(a * 180 / kPi, 360.0);
    p.angle = std::round(p.angle * 1000) / 1000;
    if (p.angle < 0) p.angle += 360;
  }
  // The origin is the first pad's board position minus its rotated footprint position. With a
  // single pair the angle stays 0, so this is a pure shift.
  TFloatPoint turned = RotatePoint(l1, {0, 0}, p.angle);
  p.origin = {b1.x - turned.x, b1.y - turned.y};
  return p;
}

}  // namespace tf

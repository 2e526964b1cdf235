/*
 * Creates TObjekt records, writes and reads their fixed head, copies and deletes them, and answers
 * layer questions. Records come from the object pool through the class's operator new and delete.
 * Copying sets CopyMark on each source, so RemapLinks can match the nth marked source to the nth
 * new copy and point pad links (ConnectionList, FromPad, ToPad) at the copies. Deletion clears
 * every link into removed records before freeing them. ValidateObjects repairs records that
 * geometry code could not use and drops those it cannot repair.
 */
#include "model/objekt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "model/geometry.h"
#include "model/object_pool.h"
#include "model/pointer_map.h"
#include "util/byte_io.h"
#include "util/rounding.h"

namespace tf {

void* TObjekt::operator new(size_t size) { return object_pool::Allocate(size); }
// The size is passed on so the pool can tell a slab block from a plain heap block.
void TObjekt::operator delete(void* p, size_t size) noexcept { object_pool::Free(p, size); }

void WriteHead(const TObjekt& o, uint8_t* p) {
  // The head is zeroed first, so bytes that no field covers, such as 24..27 and 35..38, are always
  // written as zero.
  std::memset(p, 0, kHeadSize);
  PutU8(p + 0, o.Kind);
  PutF32(p + 1, o.Pos.x);
  PutF32(p + 5, o.Pos.y);
  PutF32(p + 9, o.Size1);
  PutF32(p + 13, o.Size2);
  PutI32(p + 17, o.Width);
  PutU8(p + 21, o.Selected);
  PutU8(p + 22, o.Layer);
  PutU8(p + 23, o.Shape);
  PutI16(p + 28, o.LegacyGroup);
  PutU8(p + 30, o.FloodMark);
  PutI32(p + 31, o.Spokes);
  PutU8(p + 39, o.Reserved39);
  PutU8(p + 40, o.Filled);
  PutI32(p + 41, o.Clearance);
  PutU8(p + 49, o.Autorouted);
  PutU8(p + 50, o.Option1);
  PutU8(p + 51, o.Option2);
  PutU8(p + 52, o.KeepOut);
  PutI32(p + 53, o.Param);
  PutU8(p + 57, o.Via);
  PutU8(p + 58, o.SolderMask);
  PutU8(p + 59, o.Slot);
  PutU32(p + 62, o.ThermalTag);
}

// Reads the same offsets as WriteHead; points, texts, strokes and links are left as they are.
void ReadHead(const uint8_t* p, TObjekt& o) {
  o.Kind = GetU8(p + 0);
  o.Pos = {GetF32(p + 1), GetF32(p + 5)};
  o.Size1 = GetF32(p + 9);
  o.Size2 = GetF32(p + 13);
  o.Width = GetI32(p + 17);
  o.Selected = GetU8(p + 21);
  o.Layer = GetU8(p + 22);
  o.Shape = GetU8(p + 23);
  o.LegacyGroup = GetI16(p + 28);
  o.FloodMark = GetU8(p + 30);
  o.Spokes = GetI32(p + 31);
  o.Reserved39 = GetU8(p + 39);
  o.Filled = GetU8(p + 40);
  o.Clearance = GetI32(p + 41);
  o.Autorouted = GetU8(p + 49);
  o.Option1 = GetU8(p + 50);
  o.Option2 = GetU8(p + 51);
  o.KeepOut = GetU8(p + 52);
  o.Param = GetI32(p + 53);
  o.Via = GetU8(p + 57);
  o.SolderMask = GetU8(p + 58);
  o.Slot = GetU8(p + 59);
  o.ThermalTag = GetU32(p + 62);
}

std::unique_ptr<TObjekt> NewTrack(int32_t width, uint8_t layer) {
  auto o = std::make_unique<TObjekt>();
  o->Kind = kTrack;
  o->Width = width;
  o->Layer = layer;
  return o;
}

std::unique_ptr<TObjekt> NewZone(int32_t width, uint8_t layer) {
  auto o = std::make_unique<TObjekt>();
  o->Kind = kZone;
  o->Width = width;
  o->Layer = layer;
  // A new zone is closed, and its Param starts equal to its width.
  o->Closed = 1;
  o->Option1 = 0;
  o->Option2 = 1;
  o->Param = width;
  return o;
}

// Option1 0 leaves thermal spokes off; Param 100 makes the spokes of SpokeWidth full width.
static void SetThermalDefaults(TObjekt& o) {
  o.SolderMask = 1;
  o.Spokes = kDefaultSpokes;
  o.Param = 100;
  o.ThermalTag = kThermalTag;
  o.Option1 = 0;
}

std::unique_ptr<TObjekt> NewPad(TFloatPoint centre, uint8_t layer, uint8_t shape, float outerRadius,
                                float drillRadius) {
  auto o = std::make_unique<TObjekt>();
  o->Kind = kPad;
  o->Pos = centre;
  o->Size1 = outerRadius;
  o->Size2 = drillRadius;
  o->Shape = shape;
  o->Layer = layer;
  // Size1 is the outer radius and Size2 the drill radius; the outline comes from the shape.
  o->Points = PadOutline(centre, outerRadius, shape);
  SetThermalDefaults(*o);
  return o;
}

std::unique_ptr<TObjekt> NewSlotPad(TFloatPoint a, TFloatPoint b, uint8_t layer, float outerRadius, float drillRadius) {
  const TFloatPoint centre{float((double(a.x) + b.x) / 2), float((double(a.y) + b.y) / 2)};
  // The slot is upright only when it is taller than it is wide; a tie counts as horizontal.
  const bool upright = std::fabs(double(b.y) - a.y) > std::fabs(double(b.x) - a.x);
  auto o = NewPad(centre, layer, upright ? kShapeOblongV : kShapeOblongH, outerRadius, drillRadius);
  // The pad outline is replaced by the two slot ends, the layout IsSlot expects.
  o->Points = {a, b};
  o->Slot = 1;
  return o;
}

std::unique_ptr<TObjekt> NewSmdPad(IntPoint c, int32_t w, uint8_t layer, int32_t h) {
  auto o = std::make_unique<TObjekt>();
  o->Kind = kSmdPad;
  o->Pos = ToFloatPoint(c);
  o->Size1 = float(w);
  o->Size2 = float(h);
  o->Layer = layer;
  double cx = c.x, cy = c.y, hw = w / 2.0, hh = h / 2.0;
  // Corners run top-left, top-right, bottom-right, bottom-left with y upwards: w 10, h 4 at (0, 0)
  // give (-5, 2), (5, 2), (5, -2), (-5, -2).
  o->Points = {{float(cx - hw), float(cy + hh)}, {float(cx + hw), float(cy + hh)},
               {float(cx + hw), float(cy - hh)}, {float(cx - hw), float(cy - hh)}};
  SetThermalDefaults(*o);
  return o;
}

std::unique_ptr<TObjekt> NewCircle(IntPoint centre, int32_t outerRadius, int32_t innerRadius, uint8_t layer) {
  auto o = std::make_unique<TObjekt>();
  o->Kind = kCircle;
  o->Pos = ToFloatPoint(centre);
  o->Size1 = float(outerRadius);
  o->Size2 = float(innerRadius);
  o->Layer = layer;
  return o;
}

std::unique_ptr<TObjekt> NewText(TFloatPoint anchor, const std::string& text, bool mirrorUD, bool mirrorLR,
                                 uint8_t layer, int32_t style, int32_t weight, int32_t height, int32_t angle) {
  auto o = std::make_unique<TObjekt>();
  o->Kind = kText;
  o->Pos = anchor;
  o->Text = text;
  o->Option2 = mirrorUD ? 1 : 0;
  o->Option1 = mirrorLR ? 1 : 0;
  o->Layer = layer;
  o->Width = style;
  o->Size2 = float(weight);
  o->Size1 = float(height);
  o->Param = angle;
  return o;
}

void AddPoint(TObjekt& o, TFloatPoint p) { o.Points.push_back(p); }
void AddIntPoint(TObjekt& o, IntPoint p) { o.Points.push_back(ToFloatPoint(p)); }
void AddGroup(TObjekt& o, int32_t id) { o.Groups.push_back(id); }

void AssignCopy(TObjekt& c, TObjekt& src) {
  // The head fields are copied in one assignment; the lists and links follow one by one.
  static_cast<ObjectHead&>(c) = src;
  c.Text = src.Text;
  c.Name = src.Name;
  c.Part = src.Part;
  c.Pin = src.Pin;
  c.Net = src.Net;
  if (src.Kind == kZone) {
    c.Points.resize(src.Points.size());
    // Zone points are copied rounded to whole units.
    for (size_t i = 0; i < src.Points.size(); ++i) c.Points[i] = ToFloatPoint(RoundPoint(src.Points[i]));
  } else if (src.HasPoints()) {
    c.Points = src.Points;
  } else {
    c.Points.clear();
  }
  if (src.Kind == kText) {
    // Existing stroke records are reused pairwise, extra ones are dropped, and missing ones are
    // appended as new copies.
    size_t reuse = std::min(c.Strokes.size(), src.Strokes.size());
    for (size_t i = 0; i < reuse; ++i) AssignCopy(*c.Strokes[i], *src.Strokes[i]);
    c.Strokes.resize(reuse);
    for (size_t i = reuse; i < src.Strokes.size(); ++i) c.Strokes.push_back(CopyObject(*src.Strokes[i]));
  } else {
    c.Strokes.clear();
  }
  if (src.IsPadLike()) {
    // The copied list still points at the source's pads; RemapLinks redirects it.
    c.ConnectionList = src.ConnectionList;
  } else {
    c.ConnectionList.clear();
  }
  c.Groups = src.Groups;
  c.FromPad = src.FromPad;
  c.ToPad = src.ToPad;
  c.Closed = 1;
  c.PartnerIndex = -1;
  c.Ghost = 0;
  c.CopyMark = 0;
  // Marking the source is how RemapLinks knows which objects were copied, which is why src is not
  // const.
  src.CopyMark = 1;
}

std::unique_ptr<TObjekt> CopyObject(TObjekt& src) {
  auto c = std::make_unique<TObjekt>();
  AssignCopy(*c, src);
  return c;
}

void ClearCopyMarks(ObjectList& list) {
  for (auto& o : list) o->CopyMark = 0;
}

void RemapLinks(const ObjectList& source, ObjectList& copies, size_t first) {
  bool anyLink = false;
  // Nothing is indexed when no copy holds a link.
  for (size_t i = first; i < copies.size() && !anyLink; ++i) {
    const TObjekt& c = *copies[i];
    anyLink = (c.IsPadLike() && !c.ConnectionList.empty()) || c.FromPad || c.ToPad;
  }
  if (!anyLink) return;
  // Copy number n of the marked source objects went to copies[first + n]. Links only ever name
  // pads, so only pads are indexed; a link to anything else, or to a pad that was not copied,
  // maps to null.
  size_t pads = 0;
  for (const auto& s : source) pads += s->CopyMark && s->IsPadLike();
  PointerMap<TObjekt*> copyOf(pads, nullptr);
  size_t n = 0;
  // For example, with all of [pad A, track B, pad C] marked and first 5, A maps to copies[5] and C
  // to copies[7].
  for (const auto& s : source) {
    if (!s->CopyMark) continue;
    size_t at = first + n++;
    if (s->IsPadLike()) copyOf.Insert(s.get(), at < copies.size() ? copies[at].get() : nullptr);
  }
  auto map = [&](TObjekt* p) -> TObjekt* { return p ? copyOf.Find(p) : nullptr; };
  for (size_t i = first; i < copies.size(); ++i) {
    TObjekt& c = *copies[i];
    if (c.IsPadLike() && !c.ConnectionList.empty()) {
      auto& l = c.ConnectionList;
      size_t kept = 0;
      for (TObjekt* p : l)
        if (TObjekt* m = map(p)) l[kept++] = m;
      l.resize(kept);
    }
    // Mapped on every copy, not only autorouted tracks, so no copy keeps a pointer into the source.
    c.FromPad = map(c.FromPad);
    c.ToPad = map(c.ToPad);
  }
}

void AppendCopies(ObjectList& source, ObjectList& target) {
  // Old marks are cleared, so only objects copied in this pass count in RemapLinks.
  ClearCopyMarks(source);
  size_t first = target.size();
  target.reserve(first + source.size());
  for (auto& o : source) {
    target.push_back(CopyObject(*o));
    target.back()->Selected = 0;
  }
  RemapLinks(source, target, first);
}

void UnlinkPad(TObjekt& pad) {
  // Only the partners' lists change; the pad's own list stays as it is.
  for (TObjekt* partner : pad.ConnectionList) {
    if (!partner || partner == &pad) continue;
    auto& l = partner->ConnectionList;
    l.erase(std::remove(l.begin(), l.end(), &pad), l.end());
  }
}

// Works in three steps: collect the doomed records, clear links to them in every survivor, then
// erase them, which frees them. Returns how many were removed.
size_t DeleteObjects(ObjectList& list, const std::function<bool(const TObjekt&)>& doomed) {
  std::unordered_set<const TObjekt*> gone;
  for (auto& o : list)
    if (doomed(*o)) gone.insert(o.get());
  if (gone.empty()) return 0;
  for (auto& o : list) {
    if (gone.count(o.get())) continue;
    if (o->IsPadLike()) {
      auto& l = o->ConnectionList;
      l.erase(std::remove_if(l.begin(), l.end(), [&](TObjekt* p) { return gone.count(p) != 0; }), l.end());
    }
    if (gone.count(o->FromPad)) o->FromPad = nullptr;
    if (gone.count(o->ToPad)) o->ToPad = nullptr;
  }
  size_t before = list.size();
  std::erase_if(list, [&](const std::unique_ptr<TObjekt>& o) { return gone.count(o.get()) != 0; });
  return before - list.size();
}

void DeleteObject(ObjectList& list, size_t index) {
  // An index out of range does nothing. Going through DeleteObjects means links to the record are
  // cleared as well.
  if (index >= list.size()) return;
  const TObjekt* target = list[index].get();
  DeleteObjects(list, [target](const TObjekt& o) { return &o == target; });
}

// The number of outline points each pad shape must have; 0 means the shape is not checked.
static size_t OutlinePointCount(int shape) {
  switch (shape) {
    case kShapeRound:
    case kShapeOblongH:
    case kShapeOblongV: return 2;
    case kShapeSquare:
    case kShapeRectH:
    case kShapeRectV: return 4;
    case kShapeOctagon:
    case kShapeOctOblongH:
    case kShapeOctOblongV: return 8;
    default: return 0;
  }
}

bool ValidateObjects(ObjectList& list) {
  for (auto& o : list) {
    // A via is not kept on the S1 or S2 layers.
    if (o->Kind == kPad && o->Via && (o->Layer == kS1 || o->Layer == kS2)) o->Via = 0;
    if (o->Kind == kCircle && o->Size2 > o->Size1) {
      // Swapped radii become the midpoint plus and minus 1: Size1 40 and Size2 60 give m 50, then
      // 51 and 49.
      float m = o->Size1 - (o->Size1 - o->Size2) / 2;
      o->Size1 = m + 1;
      o->Size2 = m - 1;
    }
    // Geometry code indexes pad outlines by shape; a damaged outline is rebuilt, keeping the angle
    // when enough of it is left to tell.
    size_t want = OutlinePointCount(o->Shape);
    if (o->Kind == kPad && want != 0 && o->Points.size() != want) RebuildPadOutline(*o, -1);
  }
  // Returns true only when something was removed; repairs alone return false.
  size_t removed = DeleteObjects(list, [](const TObjekt& o) {
    if ((o.Kind == kTrack || o.Kind == kZone) && o.Points.size() < 2) return true;
    if (o.Layer == 0 || o.Kind == 0) return true;
    if (o.Kind == kText && o.Strokes.empty()) return true;
    if (o.Kind == kSmdPad && o.Points.size() != 4) return true;  // corners are addressed 0..3
    return false;
  });
  return removed > 0;
}

bool LayerShown(const LayerContext& ctx, int layer) {
  // Layer 0 always counts as shown; numbers outside 1..kLayerCount never do.
  if (layer == 0) return true;
  if (layer < 1 || layer > kLayerCount) return false;
  return ctx.visible[layer - 1] != 0;
}

bool IsThroughVia(const TObjekt& o) { return o.Kind == kPad && o.Via && IsCopperLayer(o.Layer); }

static bool IsVia(const TObjekt& o) { return o.Kind == kPad && o.Via; }

bool OnLayer(const TObjekt& o, int layer) {
  // A via sits on every copper layer as well as on its own.
  return layer == o.Layer || (IsVia(o) && IsCopperLayer(layer));
}

bool OnShownLayer(const LayerContext& ctx, const TObjekt& o, int layer) {
  return (LayerShown(ctx, o.Layer) && layer == o.Layer) ||
         (IsVia(o) && IsCopperLayer(layer) && LayerShown(ctx, layer));
}

bool ObjectShown(const LayerContext& ctx, const TObjekt& o) {
  // A through via is shown if any copper layer is shown. A keep-out area is shown only on the
  // active layer, and only while that layer's ground plane is on.
  bool shown = LayerShown(ctx, o.Layer) ||
               (IsThroughVia(o) && (LayerShown(ctx, kC1) || LayerShown(ctx, kC2) || LayerShown(ctx, kI1) ||
                                    LayerShown(ctx, kI2)));
  if (shown && o.KeepOut) shown = ctx.GroundPlaneOn(o.Layer) && o.Layer == ctx.activeLayer;
  return shown;
}

std::array<int, kLayerCount> LayerOrder(int active) {
  // The active layer follows the other layers of its group: for kI1 the copper run ends with kI1,
  // and for kC1 or kS1 it ends with kC1 and then kS1.
  switch (active) {
    case kC1:
    case kS1: return {kI1, kI2, kC2, kC1, kS2, kS1, kO};
    case kI1: return {kC1, kC2, kI2, kI1, kS1, kS2, kO};
    case kI2: return {kC1, kC2, kI1, kI2, kS1, kS2, kO};
    default: return {kI1, kI2, kC1, kC2, kS1, kS2, kO};
  }
}

bool SharesLayer(const TObjekt& a, const TObjekt& b) {
  // Two vias always share a layer; a via shares with another object only when that object is on a
  // copper layer.
  bool va = IsVia(a), vb = IsVia(b);
  if (!va && !vb) return a.Layer == b.Layer;
  if (va && vb) return true;
  return IsCopperLayer(va ? b.Layer : a.Layer);
}

// A pad whose outer radius does not exceed its drill radius is a bare hole.
bool IsBareHole(const TObjekt& o) { return o.Kind == kPad && o.Size1 <= o.Size2; }

bool IsSlot(const TObjekt& o) {
  return o.Kind == kPad && o.Slot && (o.Shape == kShapeOblongH || o.Shape == kShapeOblongV) && o.Points.size() == 2;
}

bool HasMaskOpening(const TObjekt& o) {
  return o.SolderMask && (o.Layer == kC1 || o.Layer == kC2 || IsThroughVia(o)) && !IsBareHole(o);
}

bool ShowsThermal(const LayerContext& ctx, const TObjekt& o) {
  if (!o.IsPadLike() || !o.Option1 || !ctx.GroundPlaneOn(ctx.activeLayer)) return false;
  // A via on a copper layer shows its thermal on any active layer; other pads only on the active
  // layer.
  return (o.Via && IsCopperLayer(o.Layer)) || o.Layer == ctx.activeLayer;
}

// Linear search by address; returns -1 when the record is not in the list.
int IndexOf(const ObjectList& list, const TObjekt* o) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == o) return int(i);
  return -1;
}

}  // namespace tf

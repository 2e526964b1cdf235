#pragma once
// The record of every layout element, its persistent 77-byte head, constructors, deep copy with
// link remapping, deletion and validation, and the layer predicates.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/units.h"

namespace tf {

enum ObjKind : uint8_t {
  kKindInvalid = 0,
  kLegacyLine = 1,
  kPad = 2,
  kLegacyText = 3,
  kZone = 4,
  kCircle = 5,
  kTrack = 6,
  kText = 7,
  kSmdPad = 8,
};

enum LayerId : uint8_t { kC1 = 1, kS1 = 2, kC2 = 3, kS2 = 4, kI1 = 5, kI2 = 6, kO = 7 };
inline constexpr int kLayerCount = 7;

enum PadShape : uint8_t {
  kShapeRound = 1,
  kShapeOctagon = 2,
  kShapeSquare = 3,
  kShapeOblongH = 4,
  kShapeOctOblongH = 5,
  kShapeRectH = 6,
  kShapeOblongV = 7,
  kShapeOctOblongV = 8,
  kShapeRectV = 9,
};

inline constexpr uint32_t kThermalTag = 123456789;
inline constexpr int32_t kDefaultSpokes = 85;
inline constexpr int32_t kDefaultClearance = 40;
inline constexpr size_t kHeadSize = 77;

inline bool IsCopperLayer(int layer) { return layer == kC1 || layer == kC2 || layer == kI1 || layer == kI2; }

struct TObjekt;
struct Component;
using ObjectList = std::vector<std::unique_ptr<TObjekt>>;

// The persistent fields (offsets in WriteHead). A plain value, so copying it is one block move.
struct ObjectHead {
  uint8_t Kind = 0;
  TFloatPoint Pos;
  float Size1 = 0;
  float Size2 = 0;
  int32_t Width = 0;
  uint8_t Selected = 0;
  uint8_t Layer = 0;
  uint8_t Shape = 0;
  int16_t LegacyGroup = 0;
  uint8_t FloodMark = 0;
  int32_t Spokes = 0;
  uint8_t Reserved39 = 0;
  uint8_t Filled = 0;
  int32_t Clearance = 0;
  uint8_t Autorouted = 0;
  uint8_t Option1 = 0;
  uint8_t Option2 = 0;
  uint8_t KeepOut = 0;
  int32_t Param = 0;
  uint8_t Via = 0;
  uint8_t SolderMask = 0;
  // Pad: the hole is a slot from outline point 0 to point 1 (an oblong pad), as wide as the drill.
  // Byte 59 is zero in files without slots, so programs that do not know it drill a round hole.
  uint8_t Slot = 0;
  uint32_t ThermalTag = 0;
};

struct TObjekt : ObjectHead {
  std::vector<TFloatPoint> Points;  // kinds 2, 4, 6, 8
  std::vector<int32_t> Groups;  // innermost first; the last id is the outermost group
  std::vector<TObjekt*> ConnectionList;  // kinds 2 and 8; partners are not owned

  // Working fields, never written.
  TObjekt* FromPad = nullptr;  // autorouted track: not owned
  TObjekt* ToPad = nullptr;
  int32_t PartnerIndex = -1;  // only while a version-3/4 file is read
  uint8_t Closed = 1;
  uint8_t Ghost = 0;
  uint8_t CopyMark = 0;
  ObjectList Strokes;  // kind 7: owned kind-6 strokes
  std::string Text;    // UTF-8 in memory; files store Windows-1252
  std::string Name;
  // Component data (model/component.h): the component this object belongs to, shared by all its
  // members; a pad's pin number ("1", "A1") and the net the netlist puts it on (empty when none).
  std::shared_ptr<const Component> Part;
  std::string Pin;
  std::string Net;

  bool IsPadLike() const { return Kind == kPad || Kind == kSmdPad; }
  bool HasPoints() const { return Kind == kPad || Kind == kZone || Kind == kTrack || Kind == kSmdPad; }

  // Records come from a shared pool of slabs, not one heap block each (model/object_pool.h).
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size) noexcept;
};

// Head <-> bytes; pointer fields are written as zero, reserved bytes (but 39) as zero.
void WriteHead(const TObjekt& o, uint8_t* out);
void ReadHead(const uint8_t* in, TObjekt& o);

// Constructors (Clearance is left 0; callers set it from the current clearance setting).
std::unique_ptr<TObjekt> NewTrack(int32_t width, uint8_t layer);
std::unique_ptr<TObjekt> NewZone(int32_t width, uint8_t layer);
std::unique_ptr<TObjekt> NewPad(TFloatPoint centre, uint8_t layer, uint8_t shape, float outerRadius,
                                float drillRadius);
// An oblong pad of outer radius `outerRadius` whose hole is the slot from a to b.
std::unique_ptr<TObjekt> NewSlotPad(TFloatPoint a, TFloatPoint b, uint8_t layer, float outerRadius, float drillRadius);
std::unique_ptr<TObjekt> NewSmdPad(IntPoint centre, int32_t width, uint8_t layer, int32_t height);
std::unique_ptr<TObjekt> NewCircle(IntPoint centre, int32_t outerRadius, int32_t innerRadius, uint8_t layer);
std::unique_ptr<TObjekt> NewText(TFloatPoint anchor, const std::string& text, bool mirrorUD, bool mirrorLR,
                                 uint8_t layer, int32_t style, int32_t weight, int32_t height, int32_t angle);

void AddPoint(TObjekt& o, TFloatPoint p);
void AddIntPoint(TObjekt& o, IntPoint p);
void AddGroup(TObjekt& o, int32_t id);

// Deep copy; sets CopyMark on the source. Links still point into the source's list.
std::unique_ptr<TObjekt> CopyObject(TObjekt& source);
// The same into an existing record, which is overwritten completely (its storage is reused).
void AssignCopy(TObjekt& target, TObjekt& source);
// Redirects the links of copies[first..] from source objects to their copies (see CopyObject).
void RemapLinks(const ObjectList& source, ObjectList& copies, size_t first);
void ClearCopyMarks(ObjectList& list);
// Copies every object of `source` in order to the end of `target`, links remapped, Selected cleared.
void AppendCopies(ObjectList& source, ObjectList& target);

void UnlinkPad(TObjekt& pad);
// Unlinks the object from every partner and autorouted track, frees it and removes it.
void DeleteObject(ObjectList& list, size_t index);
// Same for every object matching `doomed`, in one pass; returns how many were removed.
size_t DeleteObjects(ObjectList& list, const std::function<bool(const TObjekt&)>& doomed);
bool ValidateObjects(ObjectList& list);

// What the layer predicates need to know of the shown board.
struct LayerContext {
  std::array<uint8_t, kLayerCount> visible{1, 1, 1, 1, 1, 1, 1};
  std::array<uint8_t, kLayerCount> groundPlane{};
  int activeLayer = kC2;
  bool GroundPlaneOn(int layer) const { return layer >= 1 && layer <= kLayerCount && groundPlane[layer - 1]; }
};

bool LayerShown(const LayerContext& ctx, int layer);
bool IsThroughVia(const TObjekt& o);
bool OnLayer(const TObjekt& o, int layer);
bool OnShownLayer(const LayerContext& ctx, const TObjekt& o, int layer);
bool ObjectShown(const LayerContext& ctx, const TObjekt& o);
bool SharesLayer(const TObjekt& a, const TObjekt& b);
// Layer drawing order for an active layer, bottom first: the view draws in it, picking goes backwards.
std::array<int, kLayerCount> LayerOrder(int activeLayer);
bool IsBareHole(const TObjekt& o);
// A pad whose hole is the slot between its two outline points.
bool IsSlot(const TObjekt& o);
bool HasMaskOpening(const TObjekt& o);
bool ShowsThermal(const LayerContext& ctx, const TObjekt& o);

// Index of an object in a list, -1 when absent (linear).
int IndexOf(const ObjectList& list, const TObjekt* o);

}  // namespace tf

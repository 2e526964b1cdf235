/*
 * Converts layouts of format versions 0 to 4 into current objects and boards. Versions 0 to 2 hold
 * one board of 16-bit records. Versions 3 and 4 hold several boards of 32-bit records, each
 * followed by group lists, points, a partner pad index and per-pad connection lists; version 4
 * adds strings, text strokes and autorouter links. After the objects of a list are read, pad pairs
 * are merged using FloodMark as a removal mark and PartnerIndex as a temporary position. The
 * copper layers are exchanged for versions below 4, and FinishLegacyObjects builds pad outlines
 * and turns legacy lines into tracks.
 */
#include "files/layout_legacy.h"

#include <algorithm>
#include <unordered_map>

#include "files/object_block.h"
#include "model/geometry.h"
#include "model/selection.h"
#include "util/codepage.h"
#include "util/rounding.h"

namespace tf {

namespace {

constexpr size_t kRecordV012 = 49;
constexpr size_t kRecordV3 = 74;
constexpr size_t kRecordV4 = 75;
constexpr size_t kBoardRecordV3 = 482;
constexpr size_t kBoardRecordV4 = 490;
constexpr int32_t kLegacyZoneHatch = 60;

void SetPadDefaults(TObjekt& o) {
  o.Param = 100;
  o.Spokes = kDefaultSpokes;
  o.ThermalTag = kThermalTag;
  o.Option1 = 0;
}

void SetZoneDefaults(TObjekt& o) {
  o.Option1 = 0;
  o.Option2 = 1;
  o.Param = kLegacyZoneHatch;
}

// What every conversion sets, before the per-kind defaults.
void CommonConversion(TObjekt& o, int version) {
  o.Name.clear();
  o.Ghost = 0;
  // Solder mask is switched on for every pad-like object and off for every other kind.
  o.SolderMask = o.IsPadLike() ? 1 : 0;
  // These fields do not exist in versions 0 to 3 records, so whatever the bytes held is discarded.
  if (version <= 3) {
    o.Autorouted = 0;
    o.Option1 = 0;
    o.Option2 = 0;
    o.KeepOut = 0;
  }
  o.Selected = 0;
  o.Closed = 1;
}

void ExchangeCopperLayers(ObjectList& list) {
  // Only C1 and C2 are swapped; objects on any other layer keep their layer.
  for (auto& o : list) {
    if (o->Layer == kC1) o->Layer = kC2;
    else if (o->Layer == kC2) o->Layer = kC1;
  }
}

void ReadIntPoints32(ByteReader& r, TObjekt& o) {
  // Each point is two 32-bit integers, so Count32 checks the count against 8 bytes per point. On a
  // short read the points stay as they were and the reader is failed.
  size_t n = r.Count32(8);
  const uint8_t* p = r.Take(n * 8);
  if (!p) return;
  o.Points.resize(n);
  for (size_t i = 0; i < n; ++i) o.Points[i] = {float(GetI32(p + 8 * i)), float(GetI32(p + 8 * i + 4))};
}

void ReadGroups32(ByteReader& r, TObjekt& o) {
  size_t n = r.Count32(4);
  const uint8_t* p = r.Take(n * 4);
  if (!p) return;
  o.Groups.resize(n);
  for (size_t i = 0; i < n; ++i) o.Groups[i] = GetI32(p + 4 * i);
}

// Version 3 and 4 store a through-plated pad as two pads on C1 and C2 naming each other; the
// first of the pair survives with Via set, the second is marked (FloodMark) for removal.
void PairPad(ObjectList& list, size_t i) {
  TObjekt& pad = *list[i];
  // Via is cleared first, so a pad that finds no partner is never left marked as through-plated.
  pad.Via = 0;
  int32_t k = pad.PartnerIndex;
  if (k < 0 || size_t(k) >= list.size() || size_t(k) == i || pad.FloodMark) return;
  TObjekt& partner = *list[size_t(k)];
  // Pairing needs both pads to name each other. For example, pads 2 and 5 naming each other: pad 2
  // gets Via and pad 5 is marked. When pad 5's turn comes, its mark makes it return with Via 0.
  if (partner.PartnerIndex != int32_t(i)) return;
  pad.Via = 1;
  partner.FloodMark = 1;
}

bool ReadConnections(ByteReader& r, ObjectList& list, TObjekt& pad) {
  size_t n = r.Count32(4);
  pad.ConnectionList.reserve(n);
  for (size_t i = 0; i < n && r.ok(); ++i) {
    size_t at = r.offset();
    int32_t k = r.I32();
    if (r.failed()) break;
    // Each entry is a position in `list`. An index out of range fails as a bad position, and an
    // object that is not pad-like fails as a bad link, both at that entry's offset.
    if (k < 0 || size_t(k) >= list.size()) {
      r.Fail(ReadErrorKind::kBadPosition, at);
      break;
    }
    if (!list[size_t(k)]->IsPadLike()) {
      r.Fail(ReadErrorKind::kBadLink, at);
      break;
    }
    // The pointer refers to the object owned by `list`, so it stays valid while objects are moved
    // between lists by their unique_ptr.
    pad.ConnectionList.push_back(list[size_t(k)].get());
  }
  return r.ok();
}

// Steps after the pairing: connections of the removed halves move to the survivors, then the
// removed halves go.
void MergePadPairs(ObjectList& list) {
  // A marked pad's PartnerIndex is its survivor's position, because PairPad marks only pads whose
  // partner names them back. It must be used before DeleteObjects shifts positions.
  auto survivorOf = [&](const TObjekt* marked) -> TObjekt* {
    return list[size_t(marked->PartnerIndex)].get();
  };
  // First pass: the marked half's own connections are appended to its survivor.
  for (auto& o : list) {
    if (o->Kind != kPad || !o->FloodMark || o->ConnectionList.empty()) continue;
    TObjekt* s = survivorOf(o.get());
    s->ConnectionList.insert(s->ConnectionList.end(), o->ConnectionList.begin(), o->ConnectionList.end());
  }
  // Second pass: connections of surviving pad-like objects that point at a marked half are
  // redirected to its survivor.
  for (auto& o : list) {
    if (!o->IsPadLike() || o->FloodMark) continue;
    auto& l = o->ConnectionList;
    for (TObjekt*& c : l)
      if (c->Kind == kPad && c->FloodMark) c = survivorOf(c);
    // A pair's halves naming each other would leave the survivor connected to itself.
    std::erase(l, o.get());
  }
  // Autorouter links to a removed half follow it to the survivor rather than dangle.
  for (auto& o : list) {
    if (o->FromPad && o->FromPad->Kind == kPad && o->FromPad->FloodMark) o->FromPad = survivorOf(o->FromPad);
    if (o->ToPad && o->ToPad->Kind == kPad && o->ToPad->FloodMark) o->ToPad = survivorOf(o->ToPad);
  }
  // Only after all pointers were redirected can the marked halves be destroyed without leaving
  // dangling pointers.
  DeleteObjects(list, [](const TObjekt& o) { return o.Kind == kPad && o.FloodMark; });
  // The positions no longer match the list after the deletion.
  for (auto& o : list) o->PartnerIndex = -1;
}

// The autorouter link section, as in version 5.
bool ReadAutorouterLinks(ByteReader& r, ObjectList& list) {
  // Autorouted tracks are read in list order, each with two 32-bit pad positions. A negative value
  // means that end has no link.
  for (auto& o : list) {
    if (o->Kind != kTrack || !o->Autorouted) continue;
    size_t at = r.offset();
    int32_t ends[2] = {r.I32(), r.I32()};
    if (r.failed()) return false;
    TObjekt** links[2] = {&o->FromPad, &o->ToPad};
    for (int e = 0; e < 2; ++e) {
      if (ends[e] < 0) continue;
      if (size_t(ends[e]) >= list.size()) {
        // The reported offset points at the failing end: `at` for the first, `at + 4` for the
        // second.
        r.Fail(ReadErrorKind::kBadPosition, at + 4 * size_t(e));
        return false;
      }
      TObjekt* pad = list[size_t(ends[e])].get();
      if (!pad->IsPadLike()) {
        r.Fail(ReadErrorKind::kBadLink, at + 4 * size_t(e));
        return false;
      }
      *links[e] = pad;
    }
  }
  return true;
}

void FinishLegacyObjects(ObjectList& list, size_t first) {
  // Only objects from `first` on are checked for usability, but outlines and line conversion run
  // over the whole list.
  for (size_t i = first; i < list.size(); ++i) MarkIfUnusable(*list[i]);
  BuildLegacyOutlines(list);
  ConvertLegacyLines(list);
}

}  // namespace

void BuildLegacyOutlines(ObjectList& list) {
  for (auto& o : list) {
    if (o->Kind == kSmdPad) {
      // A fresh SMD pad is built from the rounded position and sizes, and only its outline points
      // are kept.
      auto smd = NewSmdPad(RoundPoint(o->Pos), RoundI(o->Size1), o->Layer, RoundI(o->Size2));
      o->Points = std::move(smd->Points);
    } else if (o->Kind == kPad) {
      o->Points = PadOutline(o->Pos, o->Size1, o->Shape);
    }
  }
}

void ConvertLegacyLines(ObjectList& list) {
  for (auto& o : list) {
    if (o->Kind != kLegacyLine) continue;
    auto t = NewTrack(o->Width, o->Layer);
    AddPoint(*t, o->Pos);
    // A legacy line runs from Pos to the point (Size1, Size2), so it becomes a two-point track.
    AddPoint(*t, {o->Size1, o->Size2});
    t->Clearance = o->Clearance;
    t->LegacyGroup = o->LegacyGroup;
    t->Groups = o->Groups;
    o = std::move(t);  // nothing links to a line
  }
}

void ConvertLegacyGroups(ObjectList& list) {
  if (list.empty()) return;
  const size_t last = list.size() - 1;
  // The members of every number in list order (the last object included), gathered once: the
  // number's first member before the last object makes the group.
  std::unordered_map<int16_t, std::vector<size_t>> members;
  // Object numbers of 0 mean "no group" and are not gathered.
  for (size_t i = 0; i < list.size(); ++i)
    if (int16_t g = list[i]->LegacyGroup) members[g].push_back(i);
  int32_t nextId = NextGroupId(list);
  bool grouped = false;
  for (size_t i = 0; i < last; ++i) {
    const int16_t g = list[i]->LegacyGroup;
    if (!g) continue;
    const std::vector<size_t>& m = members[g];
    if (m.front() == i) {
      grouped = true;
      // As grouping a selection of them: a new group unless they already share their outermost one.
      auto outermost = [&](size_t k) { return list[k]->Groups.empty() ? -1 : list[k]->Groups.back(); };
      // A group is needed only with at least two members where some member after the first has no
      // group or a different outermost one. For example, members 0, 3 and 7 with no groups all get
      // nextId; members that all end in group 4 are left as they are; a single member never forms
      // a group.
      const bool needed = m.size() > 1 && std::any_of(m.begin() + 1, m.end(), [&](size_t k) {
                            return outermost(k) == -1 || outermost(k) != outermost(m.front());
                          });
      if (needed) {
        for (size_t k : m) AddGroup(*list[k], nextId);
        ++nextId;
      }
    }
    // The legacy number is cleared on every object before the last, whether or not a group was
    // made.
    list[i]->LegacyGroup = 0;
  }
  // Selection is dropped once any grouped number was met, even if no group had to be created.
  if (grouped) DeselectAll(list);
}

bool ReadObjectsV012(ByteReader& r, int version, ObjectList& list) {
  size_t first = list.size();
  // Records are fixed at 49 bytes, behind a 16-bit count.
  size_t n = r.Count16(kRecordV012);
  list.reserve(first + n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = r.Take(kRecordV012);
    if (!p) return false;
    auto o = std::make_unique<TObjekt>();
    o->Kind = p[0];
    o->Pos = {float(GetI16(p + 1)), float(GetI16(p + 3))};
    o->Size1 = float(GetI16(p + 5));
    o->Size2 = float(GetI16(p + 7));
    o->Width = GetI16(p + 9);
    o->Layer = p[12];
    o->Shape = p[13];
    if (o->Kind == kLegacyText) o->Text = Cp1252ToUtf8(GetShortString(p + 14, 15));
    o->LegacyGroup = GetI16(p + 34);
    o->FloodMark = p[36];
    o->Spokes = GetI16(p + 37);
    o->Reserved39 = p[43];
    // The common conversion runs before the per-kind defaults, which then overwrite fields such as
    // Option1 for zones and pads.
    CommonConversion(*o, version);
    if (version == 2) {
      // Version 2 follows each record with a 16-bit count of 16-bit group ids.
      size_t g = r.Count16(2);
      const uint8_t* ids = r.Take(g * 2);
      if (!ids) return false;
      for (size_t k = 0; k < g; ++k) o->Groups.push_back(GetI16(ids + 2 * k));
    }
    if (o->Kind == kCircle) {
      o->Spokes = 0;
      o->Width = 0;
      o->Filled = 0;
    }
    if (o->Kind == kZone || o->Kind == kTrack) {
      // Zone and track points are pairs of 16-bit integers, behind a 16-bit count.
      size_t pts = r.Count16(4);
      const uint8_t* q = r.Take(pts * 4);
      if (!q) return false;
      o->Points.resize(pts);
      for (size_t k = 0; k < pts; ++k) o->Points[k] = {float(GetI16(q + 4 * k)), float(GetI16(q + 4 * k + 2))};
    }
    if (o->Kind == kZone) SetZoneDefaults(*o);
    if (o->IsPadLike()) SetPadDefaults(*o);
    o->Clearance = kDefaultClearance;
    o->Via = 0;
    list.push_back(std::move(o));
  }
  // Only the objects just read have their copper layers exchanged; earlier objects in `list` are
  // left alone.
  for (size_t i = first; i < list.size(); ++i) {
    TObjekt& o = *list[i];
    if (o.Layer == kC1) o.Layer = kC2;
    else if (o.Layer == kC2) o.Layer = kC1;
  }
  FinishLegacyObjects(list, first);
  return true;
}

// The fields versions 3 and 4 share up to the layer.
static void ReadRecordStart(const uint8_t* p, TObjekt& o) {
  o.Kind = p[0];
  o.Pos = {float(GetI32(p + 1)), float(GetI32(p + 5))};
  o.Size1 = float(GetI32(p + 9));
  o.Size2 = float(GetI32(p + 13));
  o.Width = GetI32(p + 17);
  o.Layer = p[22];
  o.Shape = p[23];
}

bool ReadObjectsV3(ByteReader& r, ObjectList& list) {
  size_t first = list.size();
  // The count is checked against the record size plus 4 bytes, as the smallest block per object.
  size_t n = r.Count32(kRecordV3 + 4);
  list.reserve(first + n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = r.Take(kRecordV3);
    if (!p) return false;
    auto o = std::make_unique<TObjekt>();
    ReadRecordStart(p, *o);
    if (o->Kind == kLegacyText) o->Text = Cp1252ToUtf8(GetShortString(p + 24, 15));
    o->LegacyGroup = GetI16(p + 44);
    o->FloodMark = p[46];
    o->Spokes = GetI32(p + 47);
    o->Reserved39 = p[55];
    o->Filled = p[56];
    o->Clearance = GetI32(p + 57);
    CommonConversion(*o, 3);
    ReadGroups32(r, *o);
    if (o->Kind == kZone || o->Kind == kTrack) ReadIntPoints32(r, *o);
    if (o->Kind == kPad) o->PartnerIndex = r.I32();
    if (r.failed()) return false;
    if (o->Kind == kZone) SetZoneDefaults(*o);
    if (o->IsPadLike()) SetPadDefaults(*o);
    list.push_back(std::move(o));
  }
  // Mark values from the file are cleared because PairPad and MergePadPairs use FloodMark as their
  // removal mark.
  for (size_t i = first; i < list.size(); ++i) list[i]->FloodMark = 0;
  // Positions in the file count from the first object of this list.
  ObjectList own;
  own.reserve(list.size() - first);
  // The objects are moved to a list of their own so that file positions (partner and connection
  // indices) start at 0, then moved back after merging.
  for (size_t i = first; i < list.size(); ++i) own.push_back(std::move(list[i]));
  list.resize(first);
  for (size_t i = 0; i < own.size(); ++i) {
    if (own[i]->Kind != kPad) continue;
    PairPad(own, i);
    // In version 3 only kPad objects carry a connection list, read right after that pad's pairing.
    if (!ReadConnections(r, own, *own[i])) return false;
  }
  ExchangeCopperLayers(own);
  MergePadPairs(own);
  FinishLegacyObjects(own, 0);
  for (auto& o : own) list.push_back(std::move(o));
  return true;
}

static void ReadRecordV4(const uint8_t* p, TObjekt& o) {
  ReadRecordStart(p, o);
  o.LegacyGroup = GetI16(p + 28);
  o.FloodMark = p[30];
  int32_t spokes = GetI32(p + 31);
  if (o.Kind == kText) {
    // The spokes field of a text holds quarter turns. For example, 2 becomes Param 180, while
    // values outside 0..3 give 0.
    o.Param = spokes >= 0 && spokes <= 3 ? spokes * 90 : 0;
    o.Spokes = 0;
  } else {
    o.Spokes = spokes;
  }
  o.Reserved39 = p[39];
  o.Filled = p[40];
  o.Clearance = GetI32(p + 41);
  o.Autorouted = p[53];
  o.Option1 = o.Kind == kText ? p[54] : 0;
  o.Option2 = o.Kind == kText ? p[55] : 0;
  o.KeepOut = p[56];
  CommonConversion(o, 4);
}

bool ReadObjectsV4(ByteReader& r, ObjectList& list) {
  size_t first = list.size();
  size_t n = r.Count32(kRecordV4 + 8);
  ObjectList own;
  own.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = r.Take(kRecordV4);
    if (!p) return false;
    auto o = std::make_unique<TObjekt>();
    ReadRecordV4(p, *o);
    size_t at = r.offset();
    int32_t len = r.I32();
    // Lengths above kMaxObjectString are an error; zero or negative lengths leave the text empty.
    if (len > int32_t(kMaxObjectString)) {
      r.Fail(ReadErrorKind::kStringTooLong, at);
      return false;
    }
    if (len > 0) o->Text = Cp1252ToUtf8(r.Bytes(size_t(len)));
    ReadGroups32(r, *o);
    if (o->Kind == kZone || o->Kind == kTrack) {
      ReadIntPoints32(r, *o);
      o->Option1 = 0;
      o->Option2 = 0;
    }
    if (o->Kind == kText) {
      // Each stroke is a full version-4 record plus its points.
      size_t strokes = r.Count32(kRecordV4 + 4);
      for (size_t s = 0; s < strokes && r.ok(); ++s) {
        const uint8_t* sp = r.Take(kRecordV4);
        if (!sp) break;
        auto stroke = std::make_unique<TObjekt>();
        ReadRecordV4(sp, *stroke);
        ReadIntPoints32(r, *stroke);
        if (stroke->Kind == kTrack) {
          stroke->Option1 = 0;
          stroke->Option2 = 0;
        }
        // Strokes are always read to keep the reader in step, but only tracks with at least two
        // points are kept.
        if (stroke->Kind == kTrack && stroke->Points.size() >= 2) o->Strokes.push_back(std::move(stroke));
      }
    }
    if (o->Kind == kPad) o->PartnerIndex = r.I32();
    if (r.failed()) return false;
    if (o->Kind == kZone) SetZoneDefaults(*o);
    if (o->IsPadLike()) SetPadDefaults(*o);
    own.push_back(std::move(o));
  }
  for (auto& o : own) o->FloodMark = 0;
  for (size_t i = 0; i < own.size(); ++i) {
    if (!own[i]->IsPadLike()) continue;
    if (own[i]->Kind == kPad) PairPad(own, i);
    // Unlike version 3, version 4 has a connection list for every pad-like object, while only kPad
    // objects take part in pairing.
    if (!ReadConnections(r, own, *own[i])) return false;
  }
  // The autorouter link section follows all connection lists and uses the same unmerged positions.
  if (!ReadAutorouterLinks(r, own)) return false;
  MergePadPairs(own);
  FinishLegacyObjects(own, 0);
  list.reserve(first + own.size());
  for (auto& o : own) list.push_back(std::move(o));
  return true;
}

// Board records of versions 3 (482 bytes) and 4 (490 bytes).
static void ReadLegacyBoardRecord(const uint8_t* p, int version, BoardSettings& s) {
  // Starts from default settings, so fields these records lack keep their defaults.
  s = BoardSettings{};
  s.SizeX = GetI32(p + 4);
  s.SizeY = GetI32(p + 8);
  s.GroundPlaneLayers[kC1 - 1] = p[12];
  s.GroundPlaneLayers[kC2 - 1] = p[13];
  s.GridStep = GetF64(p + 14);
  s.Zoom = GetF64(p + 22);
  s.ScrollX = GetI32(p + 30);
  s.ScrollY = GetI32(p + 34);
  s.ActiveLayer = GetI32(p + 38);
  // Version 3 records have no visibility bytes, so all four layers are made visible.
  for (int i = 0; i < 4; ++i) s.LayerVisible[size_t(i)] = version >= 4 ? p[42 + i] : 1;
  ReadTemplateFields(p + 46, s);
  if (version >= 4) {
    auto times1000 = [](int32_t v) {
      // The origin is scaled by 1000 and clamped to the 32-bit range. For example, 3000000 would
      // give 3000000000 and is clamped to INT32_MAX.
      return int32_t(std::clamp<int64_t>(int64_t(v) * 1000, INT32_MIN, INT32_MAX));
    };
    s.OriginX = times1000(GetI32(p + 482));
    s.OriginY = times1000(GetI32(p + 486));
  }
  s.InnerLayers = 0;
}

bool ReadLegacyLayout(ByteReader& r, int version, bool openMode, int language, ParsedLayout& out) {
  if (version <= 2) {
    Board board;
    // Versions 0 to 2 hold a single board with no stored name, so it takes the translated
    // first-board name.
    board.tabName = Tr("FirstBoardName", language) + " ";
    board.rec.SizeX = r.I32();
    board.rec.SizeY = r.I32();
    if (!ReadObjectsV012(r, version, board.rec.Objects)) return false;
    ValidateObjects(board.rec.Objects);
    board.rec.ScrollX = 0;
    board.rec.ScrollY = 0;
    // Only version 1 carries legacy group numbers that become groups; versions 0 and 2 keep none
    // (version 2 reads group ids directly).
    if (version == 1) ConvertLegacyGroups(board.rec.Objects);
    out.boards.push_back(std::move(board));
    // There is no tail in these versions, so no project information is read and the caller keeps
    // the default.
    out.shown = 0;
    return r.ok();
  }
  const size_t recordSize = version == 3 ? kBoardRecordV3 : kBoardRecordV4;
  size_t at = r.offset();
  size_t n = r.Count32(31 + recordSize + 4);
  if (r.ok() && n < 1) r.Fail(ReadErrorKind::kBadCount, at);
  for (size_t b = 0; b < n && r.ok(); ++b) {
    Board board;
    board.tabName = Cp1252ToUtf8(r.ShortString(30)) + " ";
    const uint8_t* rec = r.Take(recordSize);
    if (!rec) return false;
    ReadLegacyBoardRecord(rec, version, board.rec);
    // The ground-plane flags follow the copper-layer exchange of version 3 objects.
    if (version == 3) std::swap(board.rec.GroundPlaneLayers[kC1 - 1], board.rec.GroundPlaneLayers[kC2 - 1]);
    bool ok = version == 3 ? ReadObjectsV3(r, board.rec.Objects) : ReadObjectsV4(r, board.rec.Objects);
    if (!ok) return false;
    ValidateObjects(board.rec.Objects);
    out.boards.push_back(std::move(board));
  }
  // The board loop stops on a failed reader without returning false, so the failure is caught
  // here.
  if (r.failed()) return false;
  if (version == 4) return ReadLayoutTail(r, openMode, out);
  // Version 3 stores only the shown index and an origin after the boards. They are read only when
  // opening, so an import stops before them.
  if (openMode) {
    at = r.offset();
    out.shown = r.I32();
    r.Skip(8);  // an origin that is not used
    if (r.ok() && (out.shown < 0 || size_t(out.shown) >= out.boards.size()))
      r.Fail(ReadErrorKind::kBadShownBoard, at);
  }
  return r.ok();
}

}  // namespace tf

/*
 * Writes component macros as a layout header, an object count, object blocks shifted so the anchor
 * lands on the origin, an empty connection list per pad and two description lines, and reads them
 * back from every version, converting older encodings. The preview holds the loaded objects with
 * its three display options applied on top; before another file is loaded, edited description
 * lines are written back with those options undone. Dropping copies the preview onto the shown
 * board, shifted to the drop point, with its groups moved past the board's existing ids.
 */
#include "files/macro_file.h"

#include <cmath>
#include <filesystem>

#include "files/file_io.h"
#include "files/layout_legacy.h"
#include "files/object_block.h"
#include "model/geometry.h"
#include "model/selection.h"
#include "model/undo.h"
#include "text/stroke_text.h"
#include "util/codepage.h"
#include "util/rounding.h"

namespace tf {

IntPoint SnapToGrid(TFloatPoint p, const GridSnap& grid) {
  // A step that is zero, negative, NaN or infinite disables snapping and only rounds. Example with
  // step 127 and origin 0: x = 300 gives 300 / 127 ≈ 2.36, rounded to 2, so 254.
  if (!(grid.step > 0) || !std::isfinite(grid.step)) return RoundPoint(p);
  double ox = grid.origin1000.x / 1000.0, oy = grid.origin1000.y / 1000.0;
  auto snap = [&](double v, double o) { return RoundI(o + RoundEven((v - o) / grid.step) * grid.step); };
  return {snap(p.x, ox), snap(p.y, oy)};
}

static bool Included(const TObjekt& o, bool selectionOnly) { return !selectionOnly || o.Selected; }

IntPoint MacroAnchor(const ObjectList& list, bool selectionOnly, const GridSnap& grid) {
  // Any included pad wins over the rectangle: the first one in list order gives the anchor,
  // unsnapped.
  for (const auto& o : list)
    if (Included(*o, selectionOnly) && o->IsPadLike()) return RoundPoint(PadCentre(*o));
  bool any = false;
  IntRect u;
  for (const auto& o : list) {
    if (!Included(*o, selectionOnly)) continue;
    IntRect r = BoundingRect(*o);
    NormalizeRect(r);
    if (!any) {
      u = r;
      any = true;
    } else {
      u = {std::min(u.Left, r.Left), std::min(u.Top, r.Top), std::max(u.Right, r.Right), std::max(u.Bottom, r.Bottom)};
    }
  }
  // With no included object the anchor is the origin.
  if (!any) return {};
  // y grows upwards: the upper edge is the larger y.
  return SnapToGrid(ToFloatPoint({u.Left, u.Bottom}), grid);
}

std::vector<uint8_t> MacroToBytes(ObjectList& list, bool selectionOnly, const std::string& line1,
                                  const std::string& line2, const GridSnap& grid) {
  ValidateObjects(list);
  IntPoint anchor = MacroAnchor(list, selectionOnly, grid);
  ByteWriter w;
  // The header word is the magic plus the current layout version.
  w.U32(kLayoutMagic + uint32_t(kLayoutVersion));
  int32_t count = 0;
  for (const auto& o : list) count += Included(*o, selectionOnly);
  w.I32(count);
  for (auto& o : list) {
    if (!Included(*o, selectionOnly)) continue;
    auto c = CopyObject(*o);
    // Copies are moved and altered, so the caller's objects keep their place and flags.
    MoveObject(*c, -double(anchor.x), -double(anchor.y));
    c->Selected = 0;
    // Autorouted is cleared because the reader calls ReadLinkSections with links on: with no
    // routed tracks it expects no from/to section after the pad counts.
    c->Autorouted = 0;
    WriteObjectBlock(w, *c);
  }
  // This walk uses the same filter and order as the block loop, so each zero lines up with one
  // written pad.
  for (const auto& o : list)
    if (Included(*o, selectionOnly) && o->IsPadLike()) w.I32(0);  // macros carry no connections
  // Each line fills a fixed field of the capacity plus one byte, after conversion and cutting to
  // the capacity.
  PutShortString(w.Grow(kMacroLineCapacity + 1), kMacroLineCapacity, ToFileString(line1, kMacroLineCapacity));
  PutShortString(w.Grow(kMacroLineCapacity + 1), kMacroLineCapacity, ToFileString(line2, kMacroLineCapacity));
  return std::move(w.bytes());
}

WriteResult WriteMacro(const std::string& path, ObjectList& list, bool selectionOnly, const std::string& line1,
                       const std::string& line2, const GridSnap& grid) {
  std::vector<uint8_t> bytes = MacroToBytes(list, selectionOnly, line1, line2, grid);
  if (!WriteFileReplacing(path, bytes)) return {false, {"FileNotWritable", {path}}};
  return {true, {}};
}

MacroReadResult ReadMacroBytes(const std::vector<uint8_t>& bytes, MacroContent& out, const std::string& path) {
  MacroReadResult res;
  LayoutCheck check = CheckLayoutHeader(bytes.data(), bytes.size(), path);
  if (!check.ok) {
    res.error = check.message;
    return res;
  }
  const int v = check.version;
  res.version = v;
  ByteReader r(bytes.data(), bytes.size());
  // Skips the magic-and-version word already checked by CheckLayoutHeader.
  r.Skip(4);
  MacroContent m;
  m.version = v;
  bool ok = false;
  if (v <= 2) {
    ok = ReadObjectsV012(r, v, m.objects);
  } else if (v == 3) {
    ok = ReadObjectsV3(r, m.objects);
  } else if (v == 4) {
    ok = ReadObjectsV4(r, m.objects);
  } else {
    // The smallest block is a head plus three 32-bit counts; Count32 gets that size per object.
    size_t n = r.Count32(kHeadSize + 12);
    ok = ReadObjectBlocks(r, n, m.objects) && ReadLinkSections(r, m.objects, true);
  }
  // Only versions 4 and up carry description lines; older macros leave them empty.
  if (ok && v >= 4) {
    m.line1 = Cp1252ToUtf8(r.ShortString(kMacroLineCapacity));
    m.line2 = Cp1252ToUtf8(r.ShortString(kMacroLineCapacity));
  }
  if (!ok || r.failed()) {
    ReadError e = r.error();
    // A read that stopped without its own error is reported as truncated at the current offset.
    if (!e) e = {ReadErrorKind::kTruncated, r.offset()};
    res.error = ReadErrorMessage(e, path);
    return res;
  }
  // Damaged objects are left out and reported; they do not fail the read.
  res.leftOut = LeftOutMessages({LeaveOutDamaged(m.objects)}, path);
  ConvertLegacyFontTexts(m.objects);
  // Below version 5 the two layers kI1 and kI2 are remapped onto kC2 and kS1 before validation.
  if (v < 5) {
    for (auto& o : m.objects) {
      if (o->Layer == kI1) o->Layer = kC2;
      else if (o->Layer == kI2) o->Layer = kS1;
    }
  }
  ValidateObjects(m.objects);
  // `out` is untouched on every earlier return.
  out = std::move(m);
  res.ok = true;
  return res;
}

MacroReadResult ReadMacroFile(const std::string& path, MacroContent& out) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    MacroReadResult res;
    res.error = {"FileNotReadable", {path}};
    return res;
  }
  return ReadMacroBytes(bytes, out, path);
}

// --- preview options ---

static void MirrorPreview(ObjectList& list) {
  for (auto& o : list) MirrorObjectLR(*o, {0, 0});
}

static uint8_t OtherSide(uint8_t layer) {
  // Copper and silk swap sides; other layers stay. Applying it twice restores the layer, so
  // ChangeSide undoes itself.
  switch (layer) {
    case kC1: return kC2;
    case kC2: return kC1;
    case kS1: return kS2;
    case kS2: return kS1;
    default: return layer;
  }
}

static void ChangeSide(ObjectList& list) {
  for (auto& o : list) {
    o->Layer = OtherSide(o->Layer);
    for (auto& s : o->Strokes) s->Layer = OtherSide(s->Layer);
  }
}

static void ThroughPlate(ObjectList& list, bool down) {
  for (auto& o : list) {
    if (o->Kind != kPad) continue;
    // Up clears the via flag on every pad, whatever the file held; down sets it only on copper
    // pads.
    if (!down) o->Via = 0;
    else if (IsCopperLayer(o->Layer)) o->Via = 1;
  }
}

void ToggleMacroMirror(MacroPreview& preview) {
  preview.mirror = !preview.mirror;
  MirrorPreview(preview.objects);
}

void ToggleMacroChangeSide(MacroPreview& preview) {
  preview.changeSide = !preview.changeSide;
  ChangeSide(preview.objects);
}

void SetMacroThroughPlate(MacroPreview& preview, bool down) {
  preview.throughPlate = down;
  ThroughPlate(preview.objects, down);
}

void AutoMirrorMacro(MacroPreview& preview, const MacroPreviewSettings& settings) {
  if (!settings.autoMirror || settings.activeLayer < kC1 || settings.activeLayer > kS2) return;
  int copper = 0, silk = 0;  // the one layer of each, 0 when none, -1 when mixed
  for (const auto& o : preview.objects) {
    int* side = (o->Layer == kC1 || o->Layer == kC2) ? &copper : (o->Layer == kS1 || o->Layer == kS2) ? &silk : nullptr;
    if (!side) continue;
    if (*side == 0) *side = o->Layer;
    else if (*side != o->Layer) *side = -1;
  }
  // Copper or silk on both sides: no automatic choice is made.
  if (copper < 0 || silk < 0) return;
  // Copper decides and silk counts only without copper. Example: a macro on C2 and S2 with active
  // layer C1 is bottom against a top layer, so it is mirrored and its side changed. Objects on
  // neither copper nor silk give neither top nor bottom, so nothing happens.
  bool bottom = copper == kC2 || (copper == 0 && silk == kS2);
  bool top = copper == kC1 || (copper == 0 && silk == kS1);
  bool activeTop = settings.activeLayer == kC1 || settings.activeLayer == kS1;
  if ((activeTop && bottom) || (!activeTop && top)) {
    ToggleMacroMirror(preview);
    ToggleMacroChangeSide(preview);
  }
}

bool LoadMacroPreview(MacroPreview& preview, const std::string& path, const MacroPreviewSettings& settings,
                      Message* error) {
  std::error_code ec;
  // A folder or another extension returns false with `error` untouched.
  if (!std::filesystem::is_regular_file(path, ec) || LowerExtension(path) != ".tfm") return false;
  if (preview.edited && !preview.currentFile.empty() && std::filesystem::is_regular_file(preview.currentFile, ec)) {
    // Store the edited description lines with the macro as it is in the file.
    if (preview.mirror) MirrorPreview(preview.objects);
    if (preview.changeSide) ChangeSide(preview.objects);
    if (preview.throughPlate) ThroughPlate(preview.objects, false);
    WriteMacro(preview.currentFile, preview.objects, false, preview.line1, preview.line2, settings.grid);
    preview.edited = false;
  }
  MacroContent m;
  MacroReadResult res = ReadMacroFile(path, m);
  if (!res.ok) {
    if (error) *error = res.error;
    return false;
  }
  preview.currentFile = path;
  preview.objects = std::move(m.objects);
  preview.line1 = std::move(m.line1);
  preview.line2 = std::move(m.line2);
  // The options carry over to the new macro: mirror and side change first, then AutoMirrorMacro
  // may toggle both, and through-plating last so it sees the final layers.
  if (preview.mirror) MirrorPreview(preview.objects);
  if (preview.changeSide) ChangeSide(preview.objects);
  AutoMirrorMacro(preview, settings);
  if (preview.throughPlate) ThroughPlate(preview.objects, true);
  preview.edited = false;
  return true;
}

bool DropMacro(TProjekt& p, MacroPreview& preview, IntPoint dropAt) {
  if (preview.objects.empty() || !p.Shown()) return false;
  // The snapshot comes before any change so undo restores the board without the macro.
  TakeSnapshot(p);
  ObjectList& board = p.Objects();
  // Macro group numbers are offset by the board's next free id so they cannot merge with existing
  // groups.
  int32_t a = NextGroupId(board);
  DeselectAll(board);
  ClearCopyMarks(preview.objects);
  // Copies are appended in preview order from this index on; RemapLinks receives it.
  size_t first = board.size();
  for (auto& o : preview.objects) {
    auto c = CopyObject(*o);
    // Macro coordinates are relative to the anchor, so adding dropAt puts the anchor there.
    MoveObject(*c, dropAt.x, dropAt.y);
    c->Selected = 1;
    for (int32_t& g : c->Groups) g += a;
    board.push_back(std::move(c));
  }
  // Links inside the macro now join the placed copies, never the preview.
  RemapLinks(preview.objects, board, first);
  GroupSelection(board);
  return true;
}

}  // namespace tf

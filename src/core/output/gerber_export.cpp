/*
 * Builds the Gerber file of one board layer and supplies the dialog logic around it.
 * GerberLayerText sets up a TGerberFile (mirror, Y offset, X2 attributes) and wraps it in a
 * LayerWriter over either the board's objects or their CAM-origin copies. It then draws in order:
 * the optional outline; for mask buttons the openings; otherwise, on ground-plane copper, a dark
 * board with clearances cleared and thermal spokes drawn back dark, then the objects, then punched
 * holes. PlotteGerberfile checks the hatch size budget before any text is built and writes the
 * file all or nothing. The layer table and the click functions map buttons to names, codes and
 * option states.
 */
#include "output/gerber_export.h"

#include <ctime>

#include "model/hatch.h"
#include "output/gerber_file.h"
#include "output/object_clone.h"
#include "util/output_budget.h"
#include "util/rounding.h"

namespace tf {

namespace {

struct LayerTexts {
  GerberLayer layer;
  const char* code;
  const char* file[3];  // zh, en, fr
  const char* name[3];
};

// Indexed by the GerberLayer value, so the rows must stay in the enum's order.
const LayerTexts kLayers[kGerberLayerCount] = {
    {GerberLayer::K1, "C1", {"Kupfer1.GBR", "Copper1.GBR", "Cuivre1.GBR"}, {"KUPFERSEITE1", "COPPER1", "CUIVRE1"}},
    {GerberLayer::B1, "S1", {"Bestueckung1.GBR", "Silkscreen1.GBR", "Serigraphie1.GBR"},
     {"BESTUECKUNG1", "SILKSCREEN1", "SERIGRAPHIE1"}},
    {GerberLayer::K2, "C2", {"Kupfer2.GBR", "Copper2.GBR", "Cuivre2.GBR"}, {"KUPFERSEITE2", "COPPER2", "CUIVRE2"}},
    {GerberLayer::B2, "S2", {"Bestueckung2.GBR", "Silkscreen2.GBR", "Serigraphie2.GBR"},
     {"BESTUECKUNG2", "SILKSCREEN2", "SERIGRAPHIE2"}},
    {GerberLayer::I1, "I1", {"Inner1.GBR", "Inner1.GBR", "Inner1.GBR"}, {"INNER1", "INNER1", "INNER1"}},
    {GerberLayer::I2, "I2", {"Inner2.GBR", "Inner2.GBR", "Inner2.GBR"}, {"INNER2", "INNER2", "INNER2"}},
    {GerberLayer::U, "O", {"Umriss.GBR", "Outline.GBR", "Outline.GBR"}, {"KONTUR", "OUTLINE", "OUTLINE"}},
    {GerberLayer::LStop1, "mask-C1", {"Loetstop1.GBR", "Soldermask1.GBR", "Masquesoudure1.GBR"},
     {"LOETSTOP1", "SOLDERMASK1", "MASQUESOUDURE1"}},
    {GerberLayer::LStop2, "mask-C2", {"Loetstop2.GBR", "Soldermask2.GBR", "Masquesoudure2.GBR"},
     {"LOETSTOP2", "SOLDERMASK2", "MASQUESOUDURE2"}},
    {GerberLayer::SMD1, "smd-C1", {"SMD_Maske1.GBR", "SMD_Mask1.GBR", "SMD_Masque1.GBR"},
     {"SMD_Maske1", "SMD_Mask1", "SMD_Masque1"}},
    {GerberLayer::SMD2, "smd-C2", {"SMD_Maske2.GBR", "SMD_Mask2.GBR", "SMD_Masque2.GBR"},
     {"SMD_Maske2", "SMD_Mask2", "SMD_Masque2"}},
};

// Column 0 for kLangZh, 2 for kLangFr, 1 for every other language.
int LangIndex(int language) { return language == kLangZh ? 0 : language == kLangFr ? 2 : 1; }

// Mask buttons test their copper side, through GerberLayerNumber.
bool GerberSichtbar(const TObjekt& o, GerberLayer l) { return OnLayer(o, GerberLayerNumber(l)); }

// Millimetres to board units of 1/100 mm: 0.30 gives 30.
int32_t MmToOffset(double mm) { return RoundI(mm * 100.0); }

// Everything one export needs while it writes.
struct LayerWriter {
  // References to the caller's file, objects and options; the LayerWriter must not outlive them.
  TGerberFile& g;
  const ObjectList& objects;
  const GerberExportOptions& opt;
  int32_t width, height;  // board size
  // The board rectangle spans x from -ox to width - ox and y from -oy down to -height - oy.
  // Without a CAM origin, ox = 0 and oy = -SizeY, so the corners are (0, SizeY), (SizeX, SizeY),
  // (SizeX, 0) and (0, 0).
  int64_t ox, oy;         // origin offset of the board rectangle

  void BoardRectangle() {
    g.MoveTo(-ox, -oy);
    g.DrawTo(width - ox, -oy);
    g.DrawTo(width - ox, -height - oy);
    g.DrawTo(-ox, -height - oy);
    g.DrawTo(-ox, -oy);
  }

  void FilledBoard() {
    g.BeginRegion();
    BoardRectangle();
    g.EndRegion();
  }

  // The clear pass cuts each visible object grown by its clearance out of the plane, keep-outs at
  // their own size. The dark pass skips keep-outs, so they stay as holes.
  void PlotteLayout(bool clearPass) {
    for (const auto& o : objects) {
      if (!GerberSichtbar(*o, opt.layer)) continue;
      if (clearPass)
        g.PlotObject(*o, o->KeepOut ? 0 : o->Clearance, true);
      else if (!o->KeepOut)
        g.PlotObject(*o, 0, false);
    }
  }

  void GerberThermalPads() {
    for (const auto& o : objects) {
      // Option1 marks the pads that get spokes. The spokes are drawn dark after the clear pass, so
      // they bridge the clearance back to the plane.
      if (!o->Option1 || !GerberSichtbar(*o, opt.layer)) continue;
      if (o->Kind == kPad) g.PlotPadSpokes(*o);
      if (o->Kind == kSmdPad) g.PlotSMDSpokes(*o);
    }
  }

  void GerberFreistanzen() {
    g.BeginPunchLayer();
    for (const auto& o : objects) {
      if (o->Kind != kPad || !GerberSichtbar(*o, opt.layer)) continue;
      // Size2 is doubled to the hole's width: Size2 40 gives an 80-unit (0.80 mm) flash.
      const int32_t drill = RoundI(2.0 * o->Size2);
      if (drill <= 0) continue;  // no hole to punch or mark
      IntPoint p = g.ObjectPoint(o->Pos);
      g.MoveTo(p.x, p.y);
      // A mark is a 30-unit (0.30 mm) flash in place of the full hole.
      g.SetPenwidth(opt.mark ? 30 : drill);
      g.Flash();
    }
  }

  void GerberLoetstopMaske() {
    // Inverted: the whole board is dark and the openings are cleared out of it.
    if (opt.invert) {
      FilledBoard();
      g.SetClear();
    }
    for (const auto& o : objects) {
      if (!o->SolderMask || o->KeepOut || !GerberSichtbar(*o, opt.layer)) continue;
      if (o->Kind == kPad) {
        if (opt.pads) g.PlotObject(*o, MmToOffset(opt.padOffsetMm), false);
      } else if (o->Kind == kSmdPad) {
        if (!opt.smd) continue;
        // A shrunken opening keeps about 0.05 mm in its smaller direction.
        int32_t d = MmToOffset(opt.smdOffsetMm);
        // Only a shrinking offset is limited. In each direction d is held so the opening keeps 5
        // units (0.05 mm). With Size1 41 and an offset of -0.25 mm, d = -25 would leave -9, so d
        // becomes -18 and leaves exactly 5. A pad below 5 units makes d positive. The second check
        // uses the d left by the first.
        if (d < 0) {
          if (2.0 * d + o->Size1 <= 5) d = -RoundI((o->Size1 - 5.0) / 2.0);
          if (2.0 * d + o->Size2 <= 5) d = -RoundI((o->Size2 - 5.0) / 2.0);
        }
        g.PlotObject(*o, d, false);
      } else if (opt.others) {
        g.PlotObject(*o, MmToOffset(opt.othersOffsetMm), false);
      }
    }
  }
};

}  // namespace

int GerberLayerNumber(GerberLayer l) {
  switch (l) {
    case GerberLayer::K1: return kC1;
    case GerberLayer::B1: return kS1;
    case GerberLayer::K2: return kC2;
    case GerberLayer::B2: return kS2;
    case GerberLayer::I1: return kI1;
    case GerberLayer::I2: return kI2;
    case GerberLayer::U: return kO;
    // Mask buttons draw from the copper layer of their side.
    case GerberLayer::LStop1:
    case GerberLayer::SMD1: return kC1;
    case GerberLayer::LStop2:
    case GerberLayer::SMD2: return kC2;
  }
  // Reached only by a value outside the enum.
  return kC1;
}

bool IsCopperButton(GerberLayer l) {
  return l == GerberLayer::K1 || l == GerberLayer::K2 || l == GerberLayer::I1 || l == GerberLayer::I2;
}

bool IsMaskButton(GerberLayer l) {
  return l == GerberLayer::LStop1 || l == GerberLayer::LStop2 || l == GerberLayer::SMD1 || l == GerberLayer::SMD2;
}

GerberLayerSet GerberLayersEnabled(const ObjectList& objects) {
  GerberLayerSet e{};
  for (const auto& o : objects) {
    // Board layer n turns on the button at index n - 1, and the outline layer turns on U.
    for (int layer = 1; layer <= kLayerCount; ++layer)
      if (OnLayer(*o, layer)) e[size_t(layer == kO ? GerberLayer::U : GerberLayer(layer - 1))] = true;
    for (int side : {kC1, kC2}) {
      if (!OnLayer(*o, side)) continue;
      // A mask button is enabled when any object on that copper side has a solder mask; an SMD
      // button when an SMD pad is there.
      if (o->SolderMask) e[size_t(side == kC1 ? GerberLayer::LStop1 : GerberLayer::LStop2)] = true;
      if (o->Kind == kSmdPad) e[size_t(side == kC1 ? GerberLayer::SMD1 : GerberLayer::SMD2)] = true;
    }
  }
  return e;
}

std::optional<GerberLayer> ChooseGerberLayer(const GerberLayerSet& enabled, std::optional<GerberLayer> current) {
  if (current && enabled[size_t(*current)]) return current;
  // The first enabled button in enum order.
  for (size_t i = 0; i < kGerberLayerCount; ++i)
    if (enabled[i]) return GerberLayer(i);
  return std::nullopt;
}

GerberOptionControls GerberLayerClick(GerberExportOptions& o) {
  GerberOptionControls c;
  c.punch = IsCopperButton(o.layer);
  // Punch is offered only on copper; mark only while punch is on.
  c.mark = c.punch && o.punch;
  const bool solder = o.layer == GerberLayer::LStop1 || o.layer == GerberLayer::LStop2;
  // Every click resets the mask switches: solder mask buttons turn pads and others on, every other
  // button turns them off.
  c.pads = c.others = o.pads = o.others = solder;
  c.smd = o.smd = IsMaskButton(o.layer);
  // SMD buttons shrink openings by 0.10 mm; every other button sets a 0.10 mm growth.
  o.smdOffsetMm = (o.layer == GerberLayer::SMD1 || o.layer == GerberLayer::SMD2) ? -0.10 : 0.10;
  // True exactly for the mask buttons, since smd is on for all four.
  c.invert = c.pads || c.smd || c.others;
  return c;
}

void GerberPunchClick(GerberExportOptions& o, GerberOptionControls& c) {
  c.mark = c.punch && o.punch;
  // Turning punch off also clears mark, so no mark is written without punching.
  if (!o.punch) o.mark = false;
}

std::string GerberFileName(GerberLayer l, int language) { return kLayers[size_t(l)].file[LangIndex(language)]; }
std::string GerberLayerName(GerberLayer l, int language) { return kLayers[size_t(l)].name[LangIndex(language)]; }
std::string GerberButtonCode(GerberLayer l) { return kLayers[size_t(l)].code; }

std::optional<GerberLayer> GerberLayerFromCode(const std::string& code) {
  for (const LayerTexts& t : kLayers)
    if (code == t.code) return t.layer;
  return std::nullopt;
}

std::string GerberFileFunction(GerberLayer l, const BoardSettings& board) {
  switch (l) {
    case GerberLayer::K1: return "Copper,L1,Top";
    // Bottom copper is layer 4 when inner layers exist, else layer 2.
    case GerberLayer::K2: return std::string("Copper,L") + (board.InnerLayers ? "4" : "2") + ",Bot";
    case GerberLayer::I1: return "Copper,L2,Inr";
    case GerberLayer::I2: return "Copper,L3,Inr";
    case GerberLayer::B1: return "Legend,Top";
    case GerberLayer::B2: return "Legend,Bot";
    case GerberLayer::U: return "Profile,NP";
    case GerberLayer::LStop1: return "Soldermask,Top";
    case GerberLayer::LStop2: return "Soldermask,Bot";
    case GerberLayer::SMD1: return "Paste,Top";
    case GerberLayer::SMD2: return "Paste,Bot";
  }
  return "Other,Unknown";
}

std::string GerberFilePolarity(GerberLayer l, const GerberExportOptions& o) {
  // A solder mask image shows where the mask is absent (its openings) unless inverted.
  if (l == GerberLayer::LStop1 || l == GerberLayer::LStop2) return o.invert ? "Positive" : "Negative";
  // The SMD image draws its openings dark, so it is positive unless inverted.
  if (l == GerberLayer::SMD1 || l == GerberLayer::SMD2) return o.invert ? "Negative" : "Positive";
  return "Positive";
}

std::string GerberCreationDate() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // UTC, hence the fixed "+00:00"; gmtime_r is the POSIX form.
  gmtime_r(&now, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S+00:00", &tm);
  return buf;
}

std::string GerberLayerText(const TPlatine& board, const GerberExportOptions& opt) {
  ObjectList moved;
  // With a CAM origin, the objects are moved copies and the board stays unchanged.
  if (opt.camOrigin) moved = CamOriginObjects(board);
  TGerberFile g;
  g.Mirror = opt.mirror;
  // With a CAM origin the mirror axis is x = 0; otherwise X becomes SizeX - x.
  g.MirrorWidth = opt.camOrigin ? 0 : board.SizeX;
  g.YOffset = board.SizeY;
  g.Modern = opt.modern;
  if (opt.modern) {
    g.Attributes = {"TF.GenerationSoftware,Traceforge,Traceforge,5.0",
                    "TF.CreationDate," + (opt.creationDate.empty() ? GerberCreationDate() : opt.creationDate),
                    "TF.FileFunction," + GerberFileFunction(opt.layer, board),
                    "TF.FilePolarity," + GerberFilePolarity(opt.layer, opt), "TF.Part,Single"};
  }
  LayerWriter w{g,
                opt.camOrigin ? moved : board.Objects,
                opt,
                board.SizeX,
                board.SizeY,
                opt.camOrigin ? RoundL(board.OriginX / 1000.0) : 0,
                opt.camOrigin ? RoundL(board.OriginY / 1000.0) : -int64_t(board.SizeY)};
  g.BeginFile(GerberLayerName(opt.layer, opt.language));
  if (opt.outline) {
    g.SetPenwidth(20);
    w.BoardRectangle();
  }
  if (IsMaskButton(opt.layer)) {
    w.GerberLoetstopMaske();
  } else {
    const int layer = GerberLayerNumber(opt.layer);
    // GroundPlaneLayers is indexed from 0 by board layer number.
    if (IsCopperButton(opt.layer) && board.GroundPlaneLayers[size_t(layer - 1)]) {
      w.FilledBoard();
      g.SetClear();
      // Clearances are cut first, then polarity returns to dark for the spokes and the objects.
      w.PlotteLayout(true);
      g.SetDark();
      w.GerberThermalPads();
    }
    w.PlotteLayout(false);
    // Punched last, so the holes are cleared out of pads already drawn.
    if (IsCopperButton(opt.layer) && opt.punch) w.GerberFreistanzen();
  }
  return g.Finish();
}

static const char* LayerCode(int layer) {
  static const char* const kCodes[] = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};
  // Layers 1..kLayerCount give their code; any other number gives "?".
  return layer >= 1 && layer <= kLayerCount ? kCodes[layer - 1] : "?";
}

std::optional<Message> GerberHatchBudget(const ObjectList& objects, GerberLayer layer) {
  // Two coordinate lines per hatch line; every scanline across a zone's box gives at least one.
  constexpr int64_t kBytesPerLine = 40;
  int64_t total = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    const TObjekt& o = *objects[i];
    // Only hatched (Option1), non-keep-out zones with at least two points on the layer write hatch
    // lines.
    if (o.Kind != kZone || !o.Option1 || o.KeepOut || o.Points.size() < 2 || !GerberSichtbar(o, layer)) continue;
    // The estimate is scanlines times 40 bytes: 200,000 scanlines give 8,000,000 bytes.
    const int64_t bytes = HatchScanlines(o.Points, HatchSpacing(o, o.Width)) * kBytesPerLine;
    // One zone over the limit is reported on its own, with its index and its own layer code,
    // before any total.
    if (bytes > kOutputLimitBytes)
      return Message{"Output.HatchTooLarge",
                     {std::to_string(i), LayerCode(o.Layer), ByteSize(bytes), ByteSize(kOutputLimitBytes)}};
    total += bytes;
  }
  if (total > kOutputLimitBytes)
    return Message{"Output.HatchesTooLarge",
                   {GerberButtonCode(layer), ByteSize(total), ByteSize(kOutputLimitBytes)}};
  return std::nullopt;
}

ExportResult PlotteGerberfile(const TPlatine& board, const GerberExportOptions& opt, const std::string& path) {
  // Fails before any text is built or any file is touched.
  if (std::optional<Message> tooLarge = GerberHatchBudget(board.Objects, opt.layer)) return {false, *tooLarge};
  if (FileWriteResult written = WriteFileAtomically(path, GerberLayerText(board, opt)); !written.ok)
    return {false, written.error};
  return {true, Message{"GerberFileCreated", {}}};
}

}  // namespace tf

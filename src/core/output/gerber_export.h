#pragma once
// Gerber export of one layer of a board: which layers can be exported, how the layer buttons set
// the options, and the file itself (ground plane, thermal spokes, punched holes, masks).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/projekt.h"
#include "output/export_result.h"

namespace tf {

// The layer buttons, in the order the dialog and the default choice use.
enum class GerberLayer : uint8_t { K1, B1, K2, B2, I1, I2, U, LStop1, LStop2, SMD1, SMD2 };
inline constexpr size_t kGerberLayerCount = 11;
using GerberLayerSet = std::array<bool, kGerberLayerCount>;

struct GerberExportOptions {
  GerberLayer layer = GerberLayer::K1;
  bool mirror = false;
  bool outline = false;  // board rectangle with a 0.20 mm line
  bool punch = false;    // punch the drill holes out of the copper
  bool mark = false;     // punch 0.30 mm marks instead of the full holes
  // Solder and SMD masks: openings enlarged by these offsets (millimetres).
  bool pads = true;
  double padOffsetMm = 0.30;
  bool smd = true;
  double smdOffsetMm = 0.10;
  bool others = true;
  double othersOffsetMm = 0.10;
  bool invert = false;  // mask as clear openings in a dark board
  bool camOrigin = false;
  // Current-revision output with X2 attributes; creationDate (ISO 8601) is written as given, or
  // the present time when empty.
  bool modern = false;
  std::string creationDate;
  int language = kLangEn;
};

// Which options the dialog offers (enabled) for the chosen layer.
struct GerberOptionControls {
  bool punch = false, mark = false, pads = false, smd = false, others = false, invert = false;
};

int GerberLayerNumber(GerberLayer l);  // board layer 1..7 the button draws from
bool IsCopperButton(GerberLayer l);
bool IsMaskButton(GerberLayer l);

// Every button with something to export on the board.
GerberLayerSet GerberLayersEnabled(const ObjectList& objects);
// The chosen layer if still enabled, else the first enabled one; none when the board is empty.
std::optional<GerberLayer> ChooseGerberLayer(const GerberLayerSet& enabled, std::optional<GerberLayer> current);
// Choosing a layer button: sets the mask switches and the SMD offset the button implies and
// returns which options are enabled.
GerberOptionControls GerberLayerClick(GerberExportOptions& options);
// Toggling "Punch drill holes" (options.punch already changed): the mark option follows it.
void GerberPunchClick(GerberExportOptions& options, GerberOptionControls& controls);

std::string GerberFileName(GerberLayer l, int language);   // "Copper1.GBR"
std::string GerberLayerName(GerberLayer l, int language);  // "COPPER1"
std::string GerberButtonCode(GerberLayer l);               // "C1", "mask-C1", "smd-C2"
std::optional<GerberLayer> GerberLayerFromCode(const std::string& code);
// X2 file function and polarity of a layer ("Copper,L1,Top", "Positive").
std::string GerberFileFunction(GerberLayer l, const BoardSettings& board);
std::string GerberFilePolarity(GerberLayer l, const GerberExportOptions& options);

// When the hatched zones of the layer would write more than the output limit: the message saying
// which zone (or that all of them together) and how much. Checked before any line is made.
std::optional<Message> GerberHatchBudget(const ObjectList& objects, GerberLayer layer);

// The file of layer `options.layer` of `board`. The board is never changed.
std::string GerberLayerText(const TPlatine& board, const GerberExportOptions& options);
// Writes that file to `path`, all or nothing.
ExportResult PlotteGerberfile(const TPlatine& board, const GerberExportOptions& options, const std::string& path);

// Current time as an ISO 8601 date for the X2 attributes.
std::string GerberCreationDate();
// The job file (JSON) listing the files of one complete export.
struct GerberJobEntry {
  std::string path;
  std::optional<GerberLayer> layer;  // none for the drill file
  std::string drillFunction;         // the drill file's function ("Plated,1,2,PTH")
};
std::string GerberJobFile(const BoardSettings& board, const std::string& projectName,
                          const std::vector<GerberJobEntry>& files, const GerberExportOptions& options);

}  // namespace tf

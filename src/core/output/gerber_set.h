#pragma once
// The whole manufacturing set of a board in one go: every layer the board uses, the drill file and
// a job file naming them, into one folder, named after the project ("name-Copper1.GBR", "name.DRL",
// "name.gbrjob").
//
// A set must never be mixed from two runs. Every file is made first and written into a hidden
// folder inside the target folder; only when all of them are on disk is the old job file removed,
// the files are moved in, and the job file is written last. So a failure before the move changes
// nothing, and an interrupted move leaves a folder without a job file: the job file, when present,
// always names files of one run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/excellon.h"
#include "output/gerber_export.h"

namespace tf {

struct GerberSetOptions {
  std::string name = "board";  // the project name the files are named after
  int language = kLangEn;      // of the file names (the layer names follow `gerber.language`)
  // Mirror, outline, origin, X2 and the switches asked for; each layer takes what applies to it
  // (GerberSetLayerOptions) unless `layerOptions` decides.
  GerberExportOptions gerber;
  std::function<GerberExportOptions(GerberLayer)> layerOptions;
  bool drill = true;  // the drill file, when the board has holes
  DrillExportOptions drillOptions;
};

// The options of one layer of a set: the layer's own defaults (as choosing its button gives),
// then from `base` the punching of copper layers, the pad and other openings of solder masks and
// the inversion of masks. SMD openings keep each mask's own offset.
GerberExportOptions GerberSetLayerOptions(const GerberExportOptions& base, GerberLayer layer);

// A name that can stand in front of the file names: no folder separators or control characters,
// "board" when nothing is left.
std::string GerberSetName(const std::string& name);

struct GerberSetFile {
  std::string name;                  // file name in the folder
  std::optional<GerberLayer> layer;  // none for the drill file
};
struct GerberSetPlan {
  std::vector<GerberSetFile> files;  // layers in button order, then the drill file
  std::string jobName;
  std::vector<GerberLayer> skipped;  // inner layers of a board whose inner layers are off
};
GerberSetPlan PlanGerberSet(const TPlatine& board, const GerberSetOptions& options);
// The files of the plan (job file included) that already exist in `folder`.
std::vector<std::string> ExistingGerberSetFiles(const GerberSetPlan& plan, const std::string& folder);

struct GerberSetResult {
  ExportResult result;               // on failure the message (before the move: nothing changed)
  std::vector<std::string> written;  // file names, the job file last
  std::vector<GerberLayer> skipped;
};
// Writes the set into `folder` (created when missing). The board is never changed.
GerberSetResult WriteGerberSet(const TPlatine& board, const GerberSetOptions& options, const std::string& folder);

// Whether `name` (without folder) is the hidden working folder of a set named `setName`.
bool IsGerberSetWorkFolder(std::string_view name, std::string_view setName);

}  // namespace tf

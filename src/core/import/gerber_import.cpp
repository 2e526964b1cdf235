/*
 * Carries out the Gerber import command on a project. CheckImportFiles validates the dialog's file
 * fields before anything changes. RunGerberImport then picks or clears a board and reads each
 * Gerber field onto its layer, then the drill file and the mask files, into the same object list.
 * It stops at the first file that fails, and it passes every status through one lambda that keeps
 * the warnings and the error. The remaining steps run on whatever was read: the inner layer
 * switches, track merging and PlaceImportedObjects.
 */
#include "import/gerber_import.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "import/excellon_reader.h"
#include "import/gerber_format.h"
#include "import/gerber_reader.h"
#include "import/mask_openings.h"
#include "import/merge_tracks.h"
#include "import/number_text.h"
#include "model/geometry.h"
#include "model/undo.h"

namespace tf {

namespace {

inline constexpr int32_t kPlacementMargin = 500;

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// A file that cannot be loaded also counts as not Gerber.
bool LooksLikeGerber(const std::string& path) {
  ImportStatus status;
  std::string text;
  return LoadImportFile(path, text, status) && HasGerberFormatStatement(text);
}

// The solder-mask files become the openings of the copper under them.
template <class Take>
void ApplyMasks(const GerberImportOptions& options, ObjectList& target, Take& take) {
  // Mask layers are read into lists of their own, side 0 on kC1 and side 1 on kC2, so they never
  // reach the target as objects.
  std::array<ObjectList, 2> masks;
  std::array<bool, 2> given{};
  for (size_t side = 0; side < 2; ++side) {
    const std::string& f = options.maskFiles[side];
    if (f.empty()) continue;
    // A mask file that fails to read ends the step before any opening is applied.
    if (!take(ReadGerberFile(f, side == 0 ? kC1 : kC2, masks[side]))) return;
    given[side] = true;
  }
  if (!given[0] && !given[1]) return;
  // A side without a mask file is passed as null.
  const MaskMatch m = ApplyMaskOpenings(target, given[0] ? &masks[0] : nullptr, given[1] ? &masks[1] : nullptr);
  // The warnings about unmatched and one-sided openings go through take like a file's status, so
  // they share its warning limit.
  ImportStatus status;
  const size_t unmatched[2] = {m.unmatchedTop, m.unmatchedBottom};
  for (size_t side = 0; side < 2; ++side)
    if (unmatched[side])
      AddImportWarning(status, {"ImportMaskUnmatched", {options.maskFiles[side], std::to_string(unmatched[side])}});
  if (m.oneSided) AddImportWarning(status, {"ImportMaskOneSided", {std::to_string(m.oneSided)}});
  take(std::move(status));
}

}  // namespace

bool CheckImportFiles(GerberImportOptions& options, GerberImportUi& ui) {
  // Trimming writes back into options, so the import that follows uses the trimmed names.
  for (std::string& f : options.gerberFiles) f = std::string(TrimBlanks(f));
  for (std::string& f : options.maskFiles) f = std::string(TrimBlanks(f));
  options.drillFile = std::string(TrimBlanks(options.drillFile));
  std::vector<std::string> gerbers(options.gerberFiles.begin(), options.gerberFiles.end());
  gerbers.insert(gerbers.end(), options.maskFiles.begin(), options.maskFiles.end());
  for (const std::string& f : gerbers) {
    if (f.empty()) continue;
    if (!FileExists(f)) {
      ui.Warn("Gerber-Import", {"ImportFileMissing", {f}});
      return false;
    }
    // A file without "%FS" is still accepted when the user answers Yes.
    if (!LooksLikeGerber(f) && !ui.AskYesNo("Gerber-Import", {"ImportNotGerber", {f}})) return false;
  }
  const std::string& drill = options.drillFile;
  if (drill.empty()) return true;
  if (!FileExists(drill)) {
    ui.Warn("Excellon-Import", {"ImportFileMissing", {drill}});
    return false;
  }
  return IsExcellonFile(drill) || ui.AskYesNo("Excellon-Import", {"ImportNotExcellon", {drill}});
}

bool PlaceImportedObjects(ObjectList& objects, BoardSettings& board) {
  bool any = false;
  IntRect all;
  for (const auto& o : objects) {
    // Objects of kind kLegacyLine do not count toward the bounds but are moved with the rest.
    if (o->Kind == kLegacyLine) continue;
    IntRect r = BoundingRect(*o);
    if (!any) {
      all = r;
      any = true;
      continue;
    }
    all.Left = std::min(all.Left, r.Left);
    all.Top = std::min(all.Top, r.Top);
    all.Right = std::max(all.Right, r.Right);
    all.Bottom = std::max(all.Bottom, r.Bottom);
  }
  if (!any) return false;
  // Top is the smaller y after normalisation, so Bottom is the upper edge of the content.
  const double dx = kPlacementMargin - double(all.Left), dy = -kPlacementMargin - double(all.Bottom);
  for (auto& o : objects) MoveObject(*o, dx, dy);
  // Sizes are computed in 64 bits and capped at INT32_MAX: Left 1000 and Right 11000 give 10000
  // plus two margins, 11000.
  board.SizeX = int32_t(std::min<int64_t>(std::llabs(int64_t(all.Right) - all.Left) + 2 * kPlacementMargin, INT32_MAX));
  board.SizeY = int32_t(std::min<int64_t>(std::llabs(int64_t(all.Bottom) - all.Top) + 2 * kPlacementMargin, INT32_MAX));
  return true;
}

GerberImportResult RunGerberImport(TProjekt& p, const GerberImportOptions& options, GerberImportUi* ui) {
  GerberImportResult result;
  // A new board is added when the import is not into the current board or when no board is shown.
  if (!options.intoCurrentBoard || p.Shown() == nullptr) {
    AddBoard(p, kImportBoardName);
  } else {
    if (!p.Objects().empty()) {
      if (ui && !ui->ConfirmOkCancel("Traceforge", {"ImportClearCurrentBoard", {}})) {
        result.cancelled = true;
        return result;
      }
      TakeSnapshot(p);
      DeleteObjects(p.Objects(), [](const TObjekt&) { return true; });
    }
  }
  result.board = p.shown;
  p.modified = true;
  ObjectList& target = p.Objects();

  // Every file's status passes here. Warnings are kept up to kMaxImportWarnings in total, an error
  // is recorded, and the return value tells whether reading may go on.
  auto take = [&](ImportStatus status) {
    for (Message& w : status.warnings)
      if (result.warnings.size() < kMaxImportWarnings) result.warnings.push_back(std::move(w));
    const bool ok = status.ok();
    if (!ok) result.error = std::move(status.error);
    return ok;
  };
  bool reading = true;
  // Fields are read in order; the first failing file ends reading, and the drill and mask files
  // then stay unread.
  for (int i = 0; i < kGerberFieldCount && reading; ++i) {
    const std::string& f = options.gerberFiles[size_t(i)];
    if (!f.empty()) reading = take(ReadGerberFile(f, kGerberFieldLayers[size_t(i)], target));
  }
  if (reading && !options.drillFile.empty())
    reading = take(ReadExcellonFile(options.drillFile, {options.unit, options.format, options.createVias}, target));
  if (reading) ApplyMasks(options, target, take);

  // Inner copper came in: the board has inner layers from now on, shown like the others.
  for (int i = 0; i < kGerberFieldCount; ++i) {
    const uint8_t layer = kGerberFieldLayers[size_t(i)];
    // The filled field alone decides, not whether its file was read; layer k is shown through
    // LayerVisible[k - 1].
    if ((layer == kI1 || layer == kI2) && !options.gerberFiles[size_t(i)].empty()) {
      p.working.InnerLayers = 1;
      p.working.LayerVisible[size_t(layer - 1)] = 1;
    }
  }
  if (options.mergeTracks) MergeImportedTracks(target);
  // Placement runs even after an error, so what was read before it is placed.
  PlaceImportedObjects(target, p.working);
  return result;
}

}  // namespace tf

/*
 * Loads a Gerber file from disk and turns its text into layout objects in a fixed order of stages:
 * the lines are normalized, the format statement is read, aperture macros and apertures are built,
 * and then the drawing commands are played onto the target list. All stages report through one
 * ImportStatus, and a bad format line or a failed aperture read ends the import before playback.
 */
#include "import/gerber_reader.h"

#include <fstream>
#include <iterator>

#include "import/gerber_apertures.h"
#include "import/gerber_format.h"
#include "import/gerber_play.h"

namespace tf {

bool LoadImportFile(const std::string& path, std::string& text, ImportStatus& status) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    status.error = {"ImportReadFailed", {path}};
    return false;
  }
  // The stream was opened with ios::ate, so tellg gives the file size; a negative value means the
  // position could not be read.
  std::streamoff size = in.tellg();
  if (size < 0 || uint64_t(size) > kMaxImportFileBytes) {
    status.error = {"ImportReadFailed", {path}};
    return false;
  }
  text.resize(size_t(size));
  in.seekg(0);
  if (size > 0 && !in.read(text.data(), size)) {
    status.error = {"ImportReadFailed", {path}};
    return false;
  }
  return true;
}

ImportStatus ReadGerberText(std::string_view text, const std::string& fileName, uint8_t layer, ObjectList& target) {
  ImportStatus status;
  // The import budget is scaled to the text length before any stage runs.
  ImportBudget budget = ImportBudget::ForFileSize(text.size());
  std::vector<GerberLine> lines = NormalizeGerberLines(text);
  GerberFormat format = ReadGerberFormat(lines);
  if (format.badFormatLine) {
    status.error = {"ImportBadFormat", {fileName, std::to_string(format.badFormatLine)}};
    return status;
  }
  MacroTable macros = ReadApertureMacros(lines, fileName, status);
  ApertureTable apertures;
  if (!ReadApertures(lines, macros, fileName, apertures, budget, status)) return status;
  PlayGerber({lines, format, apertures, layer, fileName}, target, budget, status);
  return status;
}

ImportStatus ReadGerberFile(const std::string& path, uint8_t layer, ObjectList& target) {
  ImportStatus status;
  std::string text;
  if (!LoadImportFile(path, text, status)) return status;
  return ReadGerberText(text, path, layer, target);
}

}  // namespace tf

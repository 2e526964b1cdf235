// The Gerber job file (JSON) that names the files of one complete export and their functions.
#include <cstdio>

#include "output/gerber_export.h"
#include "output/gerber_file.h"

namespace tf {

namespace {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// A stable identifier derived from the project name (two 64-bit FNV-1a hashes), in GUID form.
std::string NameGuid(const std::string& name) {
  // Both hashes run over the name's bytes with different seeds, and h2 adds 7 per step, so one
  // name always yields one GUID. The 32-, 16- and 16-bit groups come from h1, the 16- and 48-bit
  // groups from h2.
  uint64_t h1 = 14695981039346656037ull, h2 = 1099511628211ull * 31;
  for (unsigned char c : name) {
    h1 = (h1 ^ c) * 1099511628211ull;
    h2 = (h2 ^ c) * 1099511628211ull + 7;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", unsigned(h1 >> 32), unsigned((h1 >> 16) & 0xffff),
                unsigned(h1 & 0xffff), unsigned(h2 >> 48), static_cast<unsigned long long>(h2 & 0xffffffffffffull));
  return buf;
}

}  // namespace

std::string GerberJobFile(const BoardSettings& board, const std::string& projectName,
                          const std::vector<GerberJobEntry>& files, const GerberExportOptions& options) {
  // An empty creationDate falls back to GerberCreationDate, while a given date makes the output
  // repeatable.
  const std::string date = options.creationDate.empty() ? GerberCreationDate() : options.creationDate;
  std::string j = "{\n";
  j += "  \"Header\": {\n";
  j += "    \"GenerationSoftware\": {\"Vendor\": \"Traceforge\", \"Application\": \"Traceforge\", \"Version\": \"5.0\"},\n";
  j += "    \"CreationDate\": " + JsonString(date) + "\n";
  j += "  },\n";
  j += "  \"GeneralSpecs\": {\n";
  j += "    \"ProjectId\": {\"Name\": " + JsonString(projectName) + ", \"GUID\": " + JsonString(NameGuid(projectName)) +
       ", \"Revision\": \"1\"},\n";
  j += "    \"Size\": {\"X\": " + FormatMillimetres(board.SizeX) + ", \"Y\": " + FormatMillimetres(board.SizeY) + "},\n";
  // Four when the board has inner layers, otherwise two.
  j += std::string("    \"LayerNumber\": ") + (board.InnerLayers ? "4" : "2") + "\n";
  j += "  },\n";
  j += "  \"FilesAttributes\": [";
  for (size_t i = 0; i < files.size(); ++i) {
    const GerberJobEntry& f = files[i];
    // Each layer entry gets a copy of the options with its own layer, so GerberFilePolarity judges
    // that layer; drill entries use their drillFunction and are always Positive.
    GerberExportOptions o = options;
    if (f.layer) o.layer = *f.layer;
    j += i ? ",\n" : "\n";
    j += "    {\"Path\": " + JsonString(f.path) + ", \"FileFunction\": " +
         JsonString(f.layer ? GerberFileFunction(*f.layer, board) : f.drillFunction) +
         ", \"FilePolarity\": " + JsonString(f.layer ? GerberFilePolarity(*f.layer, o) : "Positive") + "}";
  }
  // No entries give "[]" on one line; otherwise the array closes on its own line.
  j += files.empty() ? "]\n" : "\n  ]\n";
  j += "}\n";
  return j;
}

}  // namespace tf

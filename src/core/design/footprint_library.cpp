/*
 * Indexes footprint files found under a set of folders by library-qualified and plain name, reads
 * an optional mapping file that renames lookups, and loads each footprint file only when it is
 * first asked for. Open fills qualified_, plain_ and map_, which PathOf and Find only read, so
 * Open must run before any lookup. Find resolves a name through PathOf, picks the reader from the
 * file's extension and caches the result by file path in loaded_.
 */
#include "design/footprint_library.h"

#include <filesystem>
#include <sstream>

#include "design/design_file.h"

namespace tf {

namespace fs = std::filesystem;

namespace {

// Returns an empty string for a line of blanks; when a is found, b is found too, so the substring
// length is sound.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

Message ReadFootprintMap(const std::string& path, std::unordered_map<std::string, std::string>& map) {
  std::string text;
  if (Message m = ReadDesignFile(path, text); !m.empty()) return m;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // The comment is cut before trimming, so "R_0805 = Lib:R_0805 # note" yields the pair R_0805
    // and Lib:R_0805.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    if (Trim(line).empty()) continue;
    size_t eq = line.find('=');
    // A line without '=' gets an empty left side and is rejected with its 1-based line number, as
    // is "A =" or "= B".
    std::string from = eq == std::string::npos ? "" : Trim(line.substr(0, eq));
    std::string to = eq == std::string::npos ? "" : Trim(line.substr(eq + 1));
    if (from.empty() || to.empty()) return {"MapBadLine", {path, std::to_string(n)}};
    // A name given twice keeps the value from its last line.
    map[from] = to;
  }
  return {};
}

void FootprintLibrary::Add(const std::string& lib, const std::string& name, const std::string& path) {
  // try_emplace keeps the first file indexed under a name; later files with the same name are
  // ignored.
  if (!lib.empty()) qualified_.try_emplace(lib + ":" + name, path);
  plain_.try_emplace(name, path);
}

void FootprintLibrary::Index(const std::string& folder) {
  std::error_code ec;
  // A missing folder, or a path that is not a folder, adds nothing; the error_code overloads keep
  // the filesystem calls from throwing.
  if (!fs::is_directory(folder, ec)) return;
  auto options = fs::directory_options::skip_permission_denied;
  for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
    // Entries deeper than depth 4 are skipped and not descended into, so files up to depth 4 below
    // the folder are indexed.
    if (it.depth() > 4) {
      it.disable_recursion_pending();
      continue;
    }
    const fs::path& p = it->path();
    if (!it->is_regular_file(ec)) continue;
    std::string ext = p.extension().string();
    fs::path parent = p.parent_path();
    // For "Resistor_SMD.pretty/R_0805.kicad_mod" the library is "Resistor_SMD"; for
    // "macros/pads/X.tfm" it is "pads".
    std::string lib = parent.extension() == ".pretty" ? parent.stem().string() : parent.filename().string();
    if (ext == ".kicad_mod" || ext == ".tfm" || ext == ".TFM") Add(lib, p.stem().string(), p.string());
  }
}

Message FootprintLibrary::Open(const std::vector<std::string>& folders, const std::string& mapFile) {
  for (const std::string& f : folders) Index(f);
  // Folders are indexed first; a bad mapping file returns its error but leaves the index built.
  if (!mapFile.empty()) return ReadFootprintMap(mapFile, map_);
  return {};
}

// Mapping is applied once, not chained. An unqualified name is tried as given; a qualified name
// such as "Foo:R_0805" is tried as given, then after the first colon, as "R_0805".
std::string FootprintLibrary::PathOf(const std::string& wanted) const {
  auto m = map_.find(wanted);
  const std::string& name = m == map_.end() ? wanted : m->second;
  if (auto q = qualified_.find(name); q != qualified_.end()) return q->second;
  size_t colon = name.find(':');
  std::string bare = colon == std::string::npos ? name : name.substr(colon + 1);
  if (auto p = plain_.find(bare); p != plain_.end()) return p->second;
  return {};
}

// Files that fail to read are not cached, so each later call reads them again and reports the
// error again.
const Footprint* FootprintLibrary::Find(const std::string& name, Message* error) {
  std::string path = PathOf(name);
  if (path.empty()) return nullptr;
  auto it = loaded_.find(path);
  if (it == loaded_.end()) {
    // Any file other than .kicad_mod is read as a macro footprint.
    bool macro = fs::path(path).extension() != ".kicad_mod";
    FootprintResult r = macro ? ReadMacroFootprint(path) : ReadKicadFootprint(path);
    if (!r.ok) {
      if (error) *error = r.error;
      return nullptr;
    }
    // The footprint takes the name it was first asked for, before mapping; later names that
    // resolve to the same file share this object.
    r.footprint.name = name;
    it = loaded_.emplace(path, std::make_unique<Footprint>(std::move(r.footprint))).first;
  }
  return it->second.get();
}

}  // namespace tf

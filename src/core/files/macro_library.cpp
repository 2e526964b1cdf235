/*
 * Builds the macro tree by walking a folder recursively, keeping every sub-folder (even an empty
 * one) and each .tfm file, skipping names that start with a dot, and sorting each level by
 * lower-case caption.
 */
#include "files/macro_library.h"

#include <algorithm>
#include <filesystem>

#include "files/file_io.h"

namespace tf {

namespace fs = std::filesystem;

// Only ASCII letters are folded.
static std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Folders linked into themselves must not recurse for ever.
static constexpr int kMaxDepth = 32;

static void Scan(const fs::path& folder, std::vector<MacroTreeNode>& out, int depth) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // An iteration error ends the walk of that folder quietly, keeping what was found; an unreadable
  // folder yields no entries.
  for (; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& e = *it;
    std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code tec;
    if (e.is_directory(tec)) {
      MacroTreeNode n{name, e.path().string(), true, {}};
      // Past the depth limit a folder is listed without its contents.
      if (depth < kMaxDepth) Scan(e.path(), n.children, depth + 1);
      out.push_back(std::move(n));
    } else if (LowerExtension(name) == ".tfm") {
      out.push_back({name, e.path().string(), false, {}});
    }
  }
  std::sort(out.begin(), out.end(), [](const MacroTreeNode& a, const MacroTreeNode& b) {
    std::string la = Lower(a.caption), lb = Lower(b.caption);
    // Equal lower-case captions fall back to byte order, so "A.tfm" sorts before "a.tfm".
    return la != lb ? la < lb : a.caption < b.caption;
  });
}

std::vector<MacroTreeNode> ScanMacroFolder(const std::string& folder) {
  std::vector<MacroTreeNode> out;
  Scan(fs::path(folder), out, 0);
  return out;
}

Message MacroScanStatus(const std::string& folder) { return {"ReadingMacros", {Lower(folder)}}; }

}  // namespace tf

#pragma once
// The macro library: the folder tree below the macro root, as a sorted tree of folders and
// .tfm files.
#include <string>
#include <vector>

#include "util/messages.h"

namespace tf {

struct MacroTreeNode {
  std::string caption;  // folder name, or file name with its extension
  std::string path;     // full path of the folder or file
  bool folder = false;
  std::vector<MacroTreeNode> children;
};

// The entries below `folder`: sub-folders and .tfm files whose names do not start with '.',
// sorted alphabetically (without regard to case) at every level.
std::vector<MacroTreeNode> ScanMacroFolder(const std::string& folder);

// The status text shown while scanning ("ReadingMacros" with the folder in lower case).
Message MacroScanStatus(const std::string& folder);

}  // namespace tf

/*
 * Pure string helpers for the window shell that need no widgets: joining command-line parameters,
 * building the title and recent-file captions, recognising backup paths and looking up hotkeys.
 */
#include "app/shell_rules.h"

#include <cctype>

namespace tf::app {

std::string JoinCommandLine(const std::vector<std::string>& params) {
  std::string out;
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) out += ' ';
    out += params[i];
  }
  return out;
}

std::string WindowTitle(const std::string& currentFileName) {
  std::string title = "Traceforge 5.0";
  if (!currentFileName.empty()) title += " - [" + currentFileName + "]";
  return title;
}

static std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsBackupPath(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  size_t dot = path.find_last_of('.');
  // A dot that comes before the last separator belongs to a folder name. For example, "a.bak/file"
  // has no extension, so it is not a backup.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return Lower(path.substr(dot)) == ".bak";
}

std::string RecentCaption(int number, const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  // The ampersand makes the number the menu accelerator; only the part after the last slash or
  // backslash is shown.
  return "&" + std::to_string(number) + " " + (slash == std::string::npos ? path : path.substr(slash + 1));
}

int HotkeyIndex(const HotkeyTable& keys, char key) {
  // A zero key returns -1 at once, so it never matches an entry in the table.
  if (!key) return -1;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return int(i);
  return -1;
}

}  // namespace tf::app

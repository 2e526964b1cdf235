#pragma once
// Small rules of the application shell that need no window: the command-line file, the title,
// autosave targets, recent-file captions and the tool hotkeys.
#include <array>
#include <string>
#include <vector>

#include "files/settings.h"

namespace tf::app {

// Tool modes selected by the hotkey characters, in hotkey order: zoom, track, pad, SMD pad,
// circle, zone, special shape, text, connections, autorouter, test, measure, photo view, mask.
inline constexpr std::array<int, kHotkeyCount> kHotkeyModes{3, 1, 2, 14, 6, 5, 10, 7, 9, 11, 8, 13, 3, 15};
// Tool button names in the same order (the zoom and photo view share mode 3).
inline constexpr std::array<const char*, kHotkeyCount> kHotkeyButtons{
    "SB_Zoom",    "SB_Line",      "SB_Circle", "SB_SMDPad", "SB_Ring",   "SB_Polygon",     "SB_Vieleck",
    "SB_LineText", "SB_Connect", "SB_AutoRoute", "SB_Test", "SB_Messen", "SB_RealAnsicht", "SB_Loetstopp"};

// All parameters joined by single blanks: an unquoted path with blanks arrives whole.
std::string JoinCommandLine(const std::vector<std::string>& params);

// "Traceforge 5.0", with " - [file]" when a file is open.
std::string WindowTitle(const std::string& currentFileName);

// True for a path whose extension, in lower case, is ".bak".
bool IsBackupPath(const std::string& path);

// "&n " + file name without folder.
std::string RecentCaption(int number, const std::string& path);
// A recent-file entry is offered only when it is at least 2 characters long.
inline bool RecentEntryVisible(const std::string& entry) { return entry.size() >= 2; }

// Index into the hotkey table of the first entry equal to `key` (upper-case letter or digit),
// -1 when none.
int HotkeyIndex(const HotkeyTable& keys, char key);

}  // namespace tf::app

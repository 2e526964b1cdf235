#pragma once
// G-code text of a tool-path program in one machine's dialect: millimetres, absolute.
#include <string>
#include <vector>

#include "output/gcode_paths.h"

namespace tf {

struct GcodeFile {
  std::string suffix;  // added before the extension of the chosen name; empty for the main file
  std::string text;    // LF line ends
};

// One file, or one per tool when the profile asks for it. `title` goes into the first comment.
std::vector<GcodeFile> WriteGcode(const GcodeProgram& program, const GcodeOptions& options, const std::string& title);

// "out.nc" + "-T2" -> "out-T2.nc".
std::string GcodeFileName(const std::string& path, const std::string& suffix);

}  // namespace tf

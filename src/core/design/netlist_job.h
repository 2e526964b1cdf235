#pragma once
// One netlist import as the window's dialog and the command line ask for it: the files, the
// library folders, the switches; read, looked up and applied to one board.
#include <string>
#include <vector>

#include "design/netlist_import.h"

namespace tf {

struct NetlistJob {
  std::string netlist;                 // .net or PADS-PCB file
  std::vector<std::string> libraries;  // footprint folders, in the order searched
  std::string mapFile;                 // optional
  bool removeMissing = false;
  int32_t clearance = kDefaultClearance;
};

// `errors` lists every problem (each naming file and line); the board is then unchanged.
NetlistImportResult RunNetlistJob(ObjectList& board, const BoardSettings& settings, const NetlistJob& job);

}  // namespace tf

#pragma once
// Bringing a netlist onto a board: new parts placed in a tidy grid below the board, parts gone
// from the netlist listed (and removed when asked), value and footprint changes applied
// (footprint swaps keep position, rotation and side), every pad given its net and the nets banded
// as minimal spanning trees over what copper does not join yet. Routed copper is never deleted.
// Everything is checked before anything changes: on an error the board is as it was.
#include <string>
#include <vector>

#include "design/footprint_library.h"
#include "design/netlist.h"
#include "model/projekt.h"

namespace tf {

struct NetlistImportOptions {
  bool removeMissing = false;
  int32_t clearance = kDefaultClearance;
};

struct NetlistReport {
  std::vector<Message> changes;  // one line per change, in the order made
  std::vector<Message> notes;    // of the netlist and the footprints; nothing changed by them
  int added = 0, removed = 0, kept = 0, values = 0, footprints = 0, pinNets = 0, shorts = 0;
  int bands = 0, nets = 0;  // bands drawn now, over that many nets
  bool changed = false;     // anything on the board changed
};

struct NetlistImportResult {
  bool ok = false;
  std::vector<Message> errors;  // every problem found; nothing was changed
  NetlistReport report;
};

NetlistImportResult ImportNetlist(ObjectList& board, const BoardSettings& settings, const Netlist& netlist,
                                  FootprintLibrary& library, const NetlistImportOptions& options = {});

// The report as text lines (language `lang`) and as JSON.
std::string NetlistReportText(const NetlistReport& r, int lang);
std::string NetlistReportJson(const NetlistReport& r, int lang);

}  // namespace tf

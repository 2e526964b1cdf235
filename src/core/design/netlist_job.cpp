/*
 * Reads the netlist, then opens the footprint libraries with the map file, and passes both to
 * ImportNetlist with the job's switches. If either earlier step fails, its one error is returned
 * with ok false, and the board is not touched.
 */
#include "design/netlist_job.h"

namespace tf {

NetlistImportResult RunNetlistJob(ObjectList& board, const BoardSettings& settings, const NetlistJob& job) {
  NetlistImportResult res;
  NetlistResult netlist = ReadNetlist(job.netlist);
  if (!netlist.ok) {
    res.errors.push_back(netlist.error);
    return res;
  }
  FootprintLibrary library;
  if (Message m = library.Open(job.libraries, job.mapFile); !m.empty()) {
    res.errors.push_back(m);
    return res;
  }
  NetlistImportOptions options;
  options.removeMissing = job.removeMissing;
  options.clearance = job.clearance;
  return ImportNetlist(board, settings, netlist.netlist, library, options);
}

}  // namespace tf

// A netlist of 2,000 parts and 10,000 pins (1,500 two-pin resistors, 500 fourteen-pin ICs) onto an
// empty board: reading it, placing the parts and banding the nets; then the same netlist again,
// which finds nothing to change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "design/netlist_import.h"

namespace {

namespace fs = std::filesystem;

// Creates the footprint folder under the system temp directory on the first call and writes both
// footprint files into it. The static path is empty only before that first call, so later calls
// return it at once. The library opens this folder by path.
const fs::path& LibraryFolder() {
  static fs::path dir;
  if (!dir.empty()) return dir;
  dir = fs::temp_directory_path() / "tf_bench_netlist" / "Bench.pretty";
  fs::create_directories(dir);
  // The unnamed stream is closed at the end of this statement, so the resistor footprint is
  // complete on disk before the SOIC file is opened.
  std::ofstream(dir / "R_0805.kicad_mod") << "(footprint \"R_0805\" (layer \"F.Cu\")\n"
                                              "  (fp_text reference \"REF**\" (at 0 -1.65) (layer \"F.SilkS\"))\n"
                                              "  (pad \"1\" smd roundrect (at -0.9125 0) (size 1.025 1.4) (layers \"F.Cu\"))\n"
                                              "  (pad \"2\" smd roundrect (at 0.9125 0) (size 1.025 1.4) (layers \"F.Cu\")))\n";
  std::ofstream soic(dir / "SOIC-14.kicad_mod");
  soic << "(footprint \"SOIC-14\" (layer \"F.Cu\")\n  (fp_line (start -2 -4) (end 2 -4) (stroke (width 0.12)) (layer \"F.SilkS\"))\n";
  for (int i = 0; i < 14; ++i) {
    // Pins 1 to 7 run down the left column and pins 8 to 14 run back up the right one. For
    // example, pin 7 (i = 6) and pin 8 (i = 7) both get y = -3.81 + 1.27·6 = 3.81, so they face
    // each other.
    double x = i < 7 ? -2.475 : 2.475, y = -3.81 + 1.27 * (i < 7 ? i : 13 - i);
    soic << "  (pad \"" << i + 1 << "\" smd rect (at " << x << " " << y << ") (size 1.95 0.6) (layers \"F.Cu\"))\n";
  }
  soic << ")\n";
  return dir;
}

// Every net joins 4 to 6 pins of neighbouring parts; pin 7 of each IC goes to GND.
const std::string& NetlistText() {
  // The text is built once per process, and every iteration and both benchmarks read the same
  // string.
  static std::string text;
  if (!text.empty()) return text;
  std::ostringstream s;
  s << "*PADS-PCB*\n*PART*\n";
  std::vector<std::string> pins;
  for (int i = 1; i <= 1500; ++i) {
    s << "R" << i << " 10k@Bench:R_0805\n";
    pins.push_back("R" + std::to_string(i) + ".1");
    pins.push_back("R" + std::to_string(i) + ".2");
  }
  std::vector<std::string> gnd;
  for (int i = 1; i <= 500; ++i) {
    s << "U" << i << " LM324@Bench:SOIC-14\n";
    // Each IC sends 13 pins to the shared pool and pin 7 to GND. With the 3,000 resistor pins,
    // that makes 9,500 pooled pins plus 500 GND pins.
    for (int p = 1; p <= 14; ++p) (p == 7 ? gnd : pins).push_back("U" + std::to_string(i) + "." + std::to_string(p));
  }
  s << "*NET*\n*SIGNAL* GND\n";
  for (const std::string& g : gnd) s << g << "\n";
  size_t at = 0;
  // Nets take the pooled pins in order. Net n takes 4 + n % 3 of them, so the sizes cycle 5, 6, 4,
  // and the last net takes whatever is left.
  for (int n = 1; at < pins.size(); ++n) {
    s << "*SIGNAL* N" << n << "\n";
    size_t size = 4 + size_t(n % 3);
    for (size_t k = 0; k < size && at < pins.size(); ++k) s << pins[at++] << (k + 1 < size ? " " : "\n");
    s << "\n";
  }
  s << "*END*\n";
  text = s.str();
  return text;
}

// With `again` false, each iteration empties the board and times parsing plus importing. With it
// true, one import runs before the loop and each iteration times a re-import of the same netlist.
void Import(benchmark::State& state, bool again) {
  tf::NetlistResult n = tf::ParseNetlist(NetlistText(), "bench.asc");
  // SkipWithError returns void, so returning its call ends the benchmark before any timing.
  if (!n.ok) return state.SkipWithError("netlist");
  tf::TProjekt p;
  tf::AddBoard(p, "Board 1");
  tf::FootprintLibrary lib;
  lib.Open({LibraryFolder().string()});
  if (again && !tf::ImportNetlist(p.Objects(), p.working, n.netlist, lib).ok) return state.SkipWithError("import");
  size_t objects = 0;
  for (auto _ : state) {
    if (!again) {
      state.PauseTiming();
      p.Objects().clear();
      state.ResumeTiming();
      // Parsing happens inside the timed region here, so the empty-board figure includes reading
      // the netlist.
      n = tf::ParseNetlist(NetlistText(), "bench.asc");
    }
    tf::NetlistImportResult r = tf::ImportNetlist(p.Objects(), p.working, n.netlist, lib);
    // A re-import that reports a change means the first import left something to do, so the run is
    // marked as failed.
    if (!r.ok || (again && r.report.changed)) state.SkipWithError("import");
    objects = p.Objects().size();
  }
  // Reports the object count after the last import.
  state.counters["objects"] = double(objects);
}

void BM_NetlistImportEmptyBoard(benchmark::State& state) { Import(state, false); }
void BM_NetlistReimportUnchanged(benchmark::State& state) { Import(state, true); }

}  // namespace

BENCHMARK(BM_NetlistImportEmptyBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetlistReimportUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

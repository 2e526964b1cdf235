// LinuxCNC's stand-alone interpreter (rs274, Debian's linuxcnc-uspace) reads every G-code program
// we write, in each dialect and for each job, without an error; the moves it hands its machine,
// replayed, cut the same area as our own reading of the file. Skips, saying why, without rs274.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "cli/cli_runner.h"
#include "core/output/gerber_fixtures.h"
#include "output/gcode_verify.h"
#include "output/gcode_writer.h"
#include "test_files.h"

namespace tf {
namespace {

using tf::test::Quoted;
using tf::test::RunShell;
using namespace tf::testing;
namespace fs = std::filesystem;

// command -v exits 0 only when rs274 is found on the PATH.
bool HaveRs274() { return RunShell("command -v rs274").exitCode == 0; }

// CopperBoard gains a milled via hole, for the drill job, and a closed 5000 x 3000 rectangle on
// the outline layer for the outline job to follow.
void MillBoard(TPlatine& b) {
  CopperBoard(b);
  AddPad(b, {3000, -2500}, kC1, kShapeRound, 150, 100).Via = 1;  // 2 mm hole: milled
  AddTrack(b, kO, 20, {{0, 0}, {5000, 0}, {5000, -3000}, {0, -3000}, {0, 0}});
}

// The canonical moves rs274 prints, as our reader's moves.
GcodeRead Canonical(const std::string& text) {
  GcodeRead r;
  std::regex call(R"((STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\))");
  P3 pos{0, 0, 0};
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, call)) continue;
    std::vector<double> v;
    std::stringstream args(m[2].str());
    for (std::string a; std::getline(args, a, ',');) v.push_back(std::stod(a));
    GcodeMove mv;
    mv.from = pos;
    if (m[1] == "ARC_FEED") {
      mv.to = {v[0], v[1], v[5]};
      mv.centre = {v[2], v[3]};
      // A positive rotation count is read as a counter-clockwise arc.
      mv.type = v[4] > 0 ? GcodeMove::ArcCcw : GcodeMove::ArcCw;
    } else {
      mv.to = {v[0], v[1], v[2]};
      mv.type = m[1] == "STRAIGHT_FEED" ? GcodeMove::Linear : GcodeMove::Rapid;
    }
    r.moves.push_back(mv);
    pos = mv.to;
  }
  return r;
}

// The modulo closes each outline by joining its last point back to its first, so a 10 x 10 square
// sums to 40.
double Perimeter(const Region& r) {
  double p = 0;
  for (const auto& path : r.Outlines())
    for (size_t i = 0; i < path.size(); ++i)
      p += std::hypot(path[i].x - path[(i + 1) % path.size()].x, path[i].y - path[(i + 1) % path.size()].y);
  return p;
}

TEST(GcodeExternal, Rs274ReadsEveryDialectAndReplaysTheSameCut) {
  if (!HaveRs274()) GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed";
  const fs::path dir = FreshTestDir("gcode_external");
  TPlatine b;
  MillBoard(b);
  {
    // Tools T1 to T9, each 1.0 mm across, so rs274 resolves every tool number from 1 to 9 the
    // programs select.
    std::ofstream tbl(dir / "tool.tbl");
    for (int t = 1; t <= 9; ++t) tbl << "T" << t << " P" << t << " D1.0 ;\n";
  }
  // The drill and outline jobs use a 1.0 mm end mill.
  MillTool endMill{ToolKind::EndMill, 1.0, 0, 0};
  struct Job {
    const char* name;
    GcodeJob job;
    MillTool tool;
    double depth, stepDown, peck;
    GcodeMirror mirror;
    bool lines;
  };
  // MillTool{} leaves the two isolation jobs on the default tool. Only the clearing job turns on
  // clearingLines.
  const Job jobs[] = {
      {"isolation", GcodeJob::Isolation, MillTool{}, 0.1, 0, 0, GcodeMirror::None, false},
      {"isolation-mirrored", GcodeJob::Isolation, MillTool{}, 0.2, 0.1, 0, GcodeMirror::Horizontal, false},
      {"drill", GcodeJob::Drill, endMill, 1.8, 0.6, 0.5, GcodeMirror::None, false},
      {"outline", GcodeJob::Outline, endMill, 1.8, 0.6, 0, GcodeMirror::None, false},
      {"clearing", GcodeJob::Clearing, MillTool{ToolKind::EndMill, 0.8, 0, 0}, 0.1, 0, 0, GcodeMirror::None, true},
  };
  int checked = 0;
  // Three dialects times five jobs make 15 combinations, each giving at least one file, which is
  // the floor checked at the end.
  for (GcodeDialect d : {GcodeDialect::Grbl, GcodeDialect::LinuxCnc, GcodeDialect::Marlin})
    for (const Job& j : jobs) {
      GcodeOptions o;
      o.job = j.job;
      o.tool = j.tool;
      o.depth = j.depth;
      o.stepDown = j.stepDown;
      o.peck = j.peck;
      o.mirror = j.mirror;
      o.clearingLines = j.lines;
      o.refHoles[kGRefBottomLeft] = true;
      o.profile = DefaultProfile(d);
      o.profile.toolChangeFiles = true;  // one tool per file: one cross-section to replay
      ASSERT_TRUE(CheckGcodeOptions(o, b).ok) << j.name;
      // The frame depends on the job's mirror and serves both swept areas, so the two readings are
      // compared in one frame.
      const MachineFrame frame = FrameOf(b, o.mirror);
      for (const GcodeFile& f : WriteGcode(MakeGcodeProgram(b, o), o, j.name)) {
        const std::string base = std::string(DialectName(d)) + "-" + j.name + f.suffix;
        const fs::path nc = dir / (base + ".nc"), canon = dir / (base + ".txt");
        std::ofstream(nc) << f.text;
        auto run = RunShell("rs274 -t " + Quoted(dir / "tool.tbl") + " -g " + Quoted(nc) + " " + Quoted(canon));
        // A nonzero exit from rs274 means it rejected the program; its output is shown with the
        // file's name.
        ASSERT_EQ(run.exitCode, 0) << base << ":\n" << run.out;
        const GcodeRead ours = ReadGcode(f.text);
        ASSERT_TRUE(ours.ok) << base << " line " << ours.errorLine << ": " << ours.problem;
        ASSERT_FALSE(ours.tools.empty()) << base;
        const GcodeRead theirs = Canonical(ReadFileBytes(canon));
        ASSERT_FALSE(theirs.moves.empty()) << base;
        // Both readings are swept with the tool from our own reading, because the canonical one
        // carries no tools. Any difference then comes from the moves alone.
        const MillTool tool = ours.tools[0];
        const Region a = SweptArea({ours}, tool, frame), c = SweptArea({theirs}, tool, frame);
        ASSERT_FALSE(a.Empty()) << base;
        // The two leftovers together form the symmetric difference of the two cut areas.
        Region onlyOurs = a, onlyTheirs = c;
        onlyOurs.Subtract(c);
        onlyTheirs.Subtract(a);
        // Within 1 µm (0.1 board unit) along the whole edge of the cut.
        const double allowed = Perimeter(a) * 0.1;
        EXPECT_LE(onlyOurs.Area() + onlyTheirs.Area(), allowed) << base << " area " << a.Area();
        ++checked;
      }
    }
  EXPECT_GE(checked, 15);
}

}  // namespace
}  // namespace tf

/*
 * Exercises the milling output. MakeGcodeProgram turns a board and GcodeOptions into tool groups
 * of operations, WriteGcode renders them as one or more program texts for a dialect profile, and
 * ReadGcode, SweptArea and VerifyGcode read such text back to see what the tool removed. The tests
 * cover tool geometry and depth steps, isolation rings and their direction, ordering, cut-out
 * tabs, drilling and helical holes, two-sided registration, GRBL word limits, parsing, profiles,
 * option checks, estimates and net verification. Board units are 0.01 mm, and machine coordinates
 * are millimetres with y counted up from the board's lower edge, so on a 40 mm high board, point
 * (1000, -1000) is machine (10, 30).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "output/gcode_reader.h"
#include "output/milling_contours.h"
#include "output/gcode_verify.h"
#include "output/gcode_writer.h"

using namespace tf;

namespace {

// The default 5000 x 4000 units is a 50 x 40 mm board.
TPlatine MakeBoard(int32_t w = 5000, int32_t h = 4000) {
  TPlatine b;
  b.SizeX = w;
  b.SizeY = h;
  return b;
}

void Track(TPlatine& b, std::initializer_list<TFloatPoint> pts, int32_t width, uint8_t layer = kC1) {
  auto t = NewTrack(width, layer);
  for (auto p : pts) AddPoint(*t, p);
  b.Objects.push_back(std::move(t));
}

// Every pad made here is marked as a via. Outer and drill are radii in board units, so 80, 40 is a
// 1.6 mm pad with a 0.8 mm hole.
void Pad(TPlatine& b, TFloatPoint c, float outer, float drill, uint8_t layer = kC1) {
  auto p = NewPad(c, layer, kShapeRound, outer, drill);
  p->Via = 1;
  b.Objects.push_back(std::move(p));
}

// Only the tool differs from the default options, which the tests below expect to mill isolation
// on C1 at 0.1 mm depth.
GcodeOptions Iso(MillTool tool) {
  GcodeOptions o;
  o.tool = tool;
  return o;
}

MillTool EndMill(double d) {
  MillTool t;
  t.kind = ToolKind::EndMill;
  t.diameter = d;
  return t;
}

// Shoelace sum over consecutive points only, without closing back to the first point. For a path
// that ends where it starts this is the signed area, positive when counter-clockwise with y up.
double Area(const std::vector<P3>& pts) {
  double a = 0;
  for (size_t i = 0; i + 1 < pts.size(); ++i) a += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
  return a / 2;
}

// The options are checked first so a refused setting is reported by its English message. If no
// file was written, an empty string is returned rather than indexing an empty vector.
std::string Program(const TPlatine& b, const GcodeOptions& o) {
  EXPECT_TRUE(CheckGcodeOptions(o, b).ok) << Tr(CheckGcodeOptions(o, b).message, kLangEn);
  auto files = WriteGcode(MakeGcodeProgram(b, o), o, "test");
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? "" : files[0].text;
}

}  // namespace

TEST(GcodeTool, WidthAtDepth) {
  struct Case {
    MillTool tool;
    double depth, width;
  };
  // V-bit width is tip plus twice the depth times the tangent of half the angle: 0.1 + 2 × 0.1 ×
  // tan 15° = 0.1536, and 0.2 + 2 × 0.1 × tan 30° = 0.3155. An end mill keeps its diameter at any
  // depth.
  const Case cases[] = {
      {{ToolKind::VBit, 0, 0.1, 30}, 0.1, 0.1536},  // the 0.154 mm of a 30° bit 0.1 mm deep
      {{ToolKind::VBit, 0, 0.1, 30}, 0.0, 0.1},
      {{ToolKind::VBit, 0, 0.2, 60}, 0.1, 0.3155},
      {{ToolKind::VBit, 0, 0.0, 90}, 0.25, 0.5},
      {EndMill(0.8), 0.1, 0.8},
      {EndMill(0.8), 2.0, 0.8},
  };
  for (const Case& c : cases) EXPECT_NEAR(ToolWidthAt(c.tool, c.depth), c.width, 5e-5) << ToolText(c.tool);
  auto t = ParseToolText("vbit:0.1:30");
  ASSERT_TRUE(t);
  EXPECT_NEAR(ToolWidthAt(*t, 0.1), 0.154, 0.0005);
  EXPECT_EQ(ToolText(*ParseToolText("endmill:0.8")), "endmill:0.8");
  // Tool text is kind:size for an end mill and kind:tip:angle for a V-bit. A missing field, a
  // non-number, an unknown kind or an empty string gives no tool.
  for (const char* bad : {"vbit:0.1", "endmill", "endmill:x", "ball:1", ""}) EXPECT_FALSE(ParseToolText(bad)) << bad;
}

TEST(GcodeTool, DepthLevels) {
  struct Case {
    double depth, step;
    std::vector<double> z;
  };
  // A zero step means one pass at full depth. Otherwise levels go down by the step, and the last
  // level is cut short to land on the depth, so 0.25 by 0.1 ends at -0.25. A step deeper than the
  // cut still gives one level.
  const Case cases[] = {{0.1, 0, {-0.1}},
                        {0.3, 0.1, {-0.1, -0.2, -0.3}},
                        {0.25, 0.1, {-0.1, -0.2, -0.25}},
                        {1.8, 0.6, {-0.6, -1.2, -1.8}},
                        {0.1, 0.5, {-0.1}}};
  for (const Case& c : cases) {
    auto z = DepthLevels(c.depth, c.step);
    ASSERT_EQ(z.size(), c.z.size()) << c.depth << "/" << c.step;
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], c.z[i], 1e-9);
  }
}

// Each ring lies one step (tool width less the overlap) further out than the one before; climb
// milling keeps the copper on the tool's right in machine coordinates, mirrored or not.
TEST(GcodeIsolation, PassesOverlapAndDirection) {
  TPlatine b = MakeBoard();
  Pad(b, {2000, -2000}, 100, 0);  // round, 2 mm across, no hole
  for (double overlap : {0.0, 50.0})
    for (GcodeMirror mirror : {GcodeMirror::None, GcodeMirror::Horizontal})
      for (bool climb : {true, false}) {
        // A 0.4 mm tool around a pad of 1 mm radius puts the first ring's centreline at 1.2 mm.
        // Each further ring adds 0.4 × (1 − overlap/100), so 0 % overlap gives 1.2, 1.6, 2.0 and
        // 50 % gives 1.2, 1.4, 1.6.
        GcodeOptions o = Iso(EndMill(0.4));
        o.passes = 3;
        o.overlap = overlap;
        o.climb = climb;
        o.mirror = mirror;
        GcodeProgram p = MakeGcodeProgram(b, o);
        ASSERT_EQ(p.groups.size(), 1u);
        ASSERT_EQ(p.groups[0].ops.size(), 3u);
        const MachineFrame f = FrameOf(b, mirror);
        const P2 c = f.ToMachine(2000, -2000);
        // The set holds one rounded outer radius per ring, so three rings must give three distinct
        // values.
        std::set<int> radii;  // in µm
        for (const MillOp& op : p.groups[0].ops) {
          double lo = 1e9, hi = 0;
          for (const P3& q : op.pts) {
            const double r = std::hypot(q.x - c.x, q.y - c.y);
            lo = std::min(lo, r), hi = std::max(hi, r);
            EXPECT_DOUBLE_EQ(q.z, -0.1);
          }
          EXPECT_LT(hi - lo, 0.03);  // a circle, within the outline's flattening
          radii.insert(int(std::lround(hi * 1000)));
          EXPECT_EQ(Area(op.pts) < 0, climb) << "copper on the right means clockwise here";
        }
        const double step = 0.4 * (1 - overlap / 100);
        std::vector<int> r(radii.begin(), radii.end());
        ASSERT_EQ(r.size(), 3u);
        EXPECT_NEAR(r[0] / 1000.0, 1.0 + 0.2, 0.02);
        EXPECT_NEAR((r[1] - r[0]) / 1000.0, step, 0.02);
        EXPECT_NEAR((r[2] - r[1]) / 1000.0, step, 0.02);
      }
}

TEST(GcodeIsolation, HoleInCopperKeepsTheCopperOnTheRight) {
  TPlatine b = MakeBoard();
  auto ring = NewCircle({2500, -2000}, 600, 300, kC1);  // a ring: its hole gets a contour of its own
  b.Objects.push_back(std::move(ring));
  GcodeOptions o = Iso(EndMill(0.2));
  GcodeProgram p = MakeGcodeProgram(b, o);
  ASSERT_EQ(p.groups[0].ops.size(), 2u);
  std::vector<double> areas{Area(p.groups[0].ops[0].pts), Area(p.groups[0].ops[1].pts)};
  // Sorting by absolute area puts the outer contour first whatever its winding, so the signs can
  // then be checked in a known order.
  std::sort(areas.begin(), areas.end(), [](double a, double c) { return std::abs(a) > std::abs(c); });
  EXPECT_LT(areas[0], 0);  // around the ring: clockwise
  EXPECT_GT(areas[1], 0);  // inside its hole: counter-clockwise
}

TEST(GcodeOrder, NearestNeighbourAndTwoOptKeepAirMovesShort) {
  std::vector<MillOp> ops;
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) {
      MillOp op;
      op.kind = OpKind::Drill;
      op.at = {x * 5.0, y * 5.0, -1};
      ops.push_back(op);
    }
  // A fixed seed makes the shuffle, and so the starting air distance, the same on every run.
  std::mt19937 rng(7);
  std::shuffle(ops.begin(), ops.end(), rng);
  // Air distance runs from the origin to each operation's entry and on from its exit; this is the
  // travel the ordering is meant to shorten.
  auto air = [](const std::vector<MillOp>& v) {
    double d = 0;
    P2 at{0, 0};
    for (const MillOp& op : v) d += std::hypot(op.Entry().x - at.x, op.Entry().y - at.y), at = op.Exit();
    return d;
  };
  const double before = air(ops);
  OrderOps(ops, {0, 0});
  EXPECT_EQ(ops.size(), 144u);
  // The best tour through a 12 x 12 grid of pitch 5 is 143 steps of 5.
  EXPECT_LT(air(ops), 143 * 5 * 1.25);
  EXPECT_LT(air(ops), before / 5);
}

TEST(GcodeCutOut, TabsLiftTheLastLevelsOverEachStretch) {
  TPlatine b = MakeBoard(5000, 4000);
  struct Case {
    int tabs;
    double spacing;
    size_t expected;
  };
  for (const Case& c : {Case{4, 0, 4}, Case{0, 0, 0}, Case{0, 40, 4}, Case{2, 0, 2}}) {
    GcodeOptions o;
    o.job = GcodeJob::Outline;
    o.tool = EndMill(1.0);
    // Depth 1.8 in steps of 0.6 gives levels -0.6, -1.2 and -1.8. Tabs 0.5 high have their top at
    // -1.3, which only the last level goes below, so only that level is lifted.
    o.depth = 1.8;
    o.stepDown = 0.6;
    o.tabs = c.tabs;
    o.tabSpacing = c.spacing;
    o.tabWidth = 2.0;
    o.tabHeight = 0.5;
    ASSERT_TRUE(CheckGcodeOptions(o, b).ok);
    GcodeProgram p = MakeGcodeProgram(b, o);
    ASSERT_EQ(p.groups[0].ops.size(), 1u);
    const auto& pts = p.groups[0].ops[0].pts;
    // The path keeps the tool's radius outside the 50 x 40 mm board.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const P3& q : pts) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    EXPECT_NEAR(x0, -0.5, 0.01);
    EXPECT_NEAR(x1, 50.5, 0.01);
    EXPECT_NEAR(y0, -0.5, 0.01);
    EXPECT_NEAR(y1, 40.5, 0.01);
    // Stretches at the tab height: tab width plus the tool's diameter long, only on the last level.
    std::vector<double> lifted;
    double run = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
      const bool tab = pts[i].z == -1.3 && pts[i - 1].z == -1.3;
      if (tab) run += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
      if (!tab && run > 0) lifted.push_back(run), run = 0;
      EXPECT_GE(pts[i].z, -1.8);
    }
    ASSERT_EQ(lifted.size(), c.expected);
    // Each lifted stretch is the tab width 2.0 plus the tool diameter 1.0, i.e. 3.0 mm, so the
    // tool's edge clears the whole tab.
    for (double l : lifted) EXPECT_NEAR(l, 3.0, 1e-6);
    EXPECT_EQ(std::count_if(pts.begin(), pts.end(), [](const P3& q) { return q.z == -1.8; }) > 0, true);
  }
  GcodeOptions wide;
  wide.job = GcodeJob::Outline;
  wide.tool = EndMill(1.0);
  wide.depth = 1.8;
  wide.tabWidth = 60;  // longer than any edge
  // 60 mm exceeds the board's longest edge of 50 mm.
  EXPECT_EQ(CheckGcodeOptions(wide, b).message.id, "Gcode.TabTooWide");
}

TEST(GcodeDrill, PecksCannedCyclesAndToolGroups) {
  TPlatine b = MakeBoard();
  Pad(b, {1000, -1000}, 80, 40);   // 0.8 mm
  Pad(b, {2000, -1000}, 80, 40);   // 0.8 mm
  // Hole arguments 40, 40 and 50 give holes of 0.8, 0.8 and 1.0 mm, grouped by size with the
  // smaller first.
  Pad(b, {3000, -1000}, 120, 50);  // 1.0 mm
  GcodeOptions o;
  o.job = GcodeJob::Drill;
  o.tool = EndMill(1.0);
  o.depth = 1.8;
  o.peck = 0.5;
  GcodeProgram p = MakeGcodeProgram(b, o);
  ASSERT_EQ(p.groups.size(), 2u);
  EXPECT_EQ(p.groups[0].ops.size(), 2u);
  EXPECT_EQ(p.groups[0].label, "drill 0.80 mm");
  EXPECT_EQ(p.groups[1].label, "drill 1.00 mm");
  const std::string grbl = WriteGcode(p, o, "drill")[0].text;
  std::vector<std::string> plunges;
  std::regex plunge("G1 Z(-[0-9.]+)");
  for (std::sregex_iterator it(grbl.begin(), grbl.end(), plunge), end; it != end; ++it) plunges.push_back((*it)[1]);
  // With 0.5 mm pecks to 1.8 mm, each hole plunges to -0.5, -1.0, -1.5 and -1.8, so three holes
  // give 12 plunges.
  ASSERT_EQ(plunges.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(plunges.begin(), plunges.begin() + 4),
            (std::vector<std::string>{"-0.500", "-1.000", "-1.500", "-1.800"}));
  // In GRBL output the change between groups is an M0 pause with a comment naming the next tool.
  EXPECT_NE(grbl.find("M0"), std::string::npos);
  EXPECT_NE(grbl.find("(Change tool: drill 1.00 mm"), std::string::npos);

  o.profile = DefaultProfile(GcodeDialect::LinuxCnc);
  const std::string lcnc = WriteGcode(p, o, "drill")[0].text;
  // LinuxCNC gets one G83 peck cycle per hole instead. Pad (1000, -1000) is machine (10, 30), R is
  // the retract height and Q the peck step, and T2 M6 calls for the second tool.
  EXPECT_NE(lcnc.find("G98 G83 X10.000 Y30.000 Z-1.800 R1.000 Q0.500 F60"), std::string::npos) << lcnc;
  EXPECT_NE(lcnc.find("T2 M6"), std::string::npos);

  o.profile = DefaultProfile(GcodeDialect::Grbl);
  // With one file per tool, the second group goes to a file suffixed -T2 and needs no pause.
  // GcodeFileName puts the suffix before the extension.
  o.profile.toolChangeFiles = true;
  auto files = WriteGcode(p, o, "drill");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].suffix, "-T2");
  EXPECT_EQ(files[1].text.find("M0"), std::string::npos);
  EXPECT_EQ(GcodeFileName("/x/out.nc", "-T2"), "/x/out-T2.nc");
}

// A hole larger than the biggest drill is milled along a helix: the cut is the hole, no more.
TEST(GcodeDrill, LargeHoleMilledAlongAHelix) {
  TPlatine b = MakeBoard();
  // Hole argument 150 is a 3 mm hole, larger than the 1.5 mm maxDrill, so a single helix operation
  // replaces drilling.
  Pad(b, {2500, -2000}, 250, 150);  // 3 mm hole
  GcodeOptions o;
  o.job = GcodeJob::Drill;
  o.tool = EndMill(1.0);
  o.depth = 1.8;
  o.stepDown = 0.5;
  o.maxDrill = 1.5;
  GcodeProgram p = MakeGcodeProgram(b, o);
  ASSERT_EQ(p.groups.size(), 1u);
  ASSERT_EQ(p.groups[0].ops.size(), 1u);
  EXPECT_EQ(p.groups[0].ops[0].kind, OpKind::Helix);
  const std::string text = WriteGcode(p, o, "drill")[0].text;
  // A 1 mm end mill in a 3 mm hole circles at radius 1.5 − 0.5 = 1.0 around machine (25, 20). It
  // starts at X26 with centre offset I-1 and descends 0.5 per turn down to 1.8.
  EXPECT_NE(text.find("G3 X26.000 Y20.000 I-1.000 J0.000 Z-0.500"), std::string::npos) << text;
  EXPECT_NE(text.find("Z-1.800"), std::string::npos);
  GcodeRead read = ReadGcode(text);
  ASSERT_TRUE(read.ok) << read.problem;
  Region cut = SweptArea({read}, std::nullopt, FrameOf(b, GcodeMirror::None));
  // Read back, the swept area reaches 1.45 mm from the centre but not 1.55 mm, matching the 1.5 mm
  // hole radius.
  EXPECT_TRUE(cut.Contains({2500 + 145, -2000}));
  EXPECT_TRUE(cut.Contains({2500, -2000 - 145}));
  EXPECT_FALSE(cut.Contains({2500 + 155, -2000}));
  EXPECT_FALSE(cut.Contains({2500 - 155, -2000}));
}

// Reference holes stay at one machine position while the mirrored side's holes move.
TEST(GcodeTwoSided, ReferenceHolesRegister) {
  TPlatine b = MakeBoard();
  Pad(b, {1000, -1000}, 80, 40);
  Track(b, {{1000, -1000}, {4000, -3000}}, 50, kC2);
  for (int corner : {kGRefBottomLeft, kGRefTopRight}) {
    std::vector<std::vector<P2>> drills;
    for (GcodeMirror m : {GcodeMirror::None, GcodeMirror::Horizontal, GcodeMirror::Vertical}) {
      GcodeOptions o;
      o.job = GcodeJob::Drill;
      o.tool = EndMill(1.0);
      o.depth = 1.8;
      o.mirror = m;
      // refHoles is indexed by corner, so each run adds one reference hole beside the pad's hole.
      o.refHoles[size_t(corner)] = true;
      std::vector<P2> at;
      for (const ToolGroup& g : MakeGcodeProgram(b, o).groups)
        for (const MillOp& op : g.ops) at.push_back(op.Entry());
      std::sort(at.begin(), at.end(), [](P2 a, P2 c) { return a.x < c.x; });
      drills.push_back(at);
    }
    const IntRect box = MillingBoxOf(b.Objects);
    // The reference point is computed once with no mirror. Exactly one drill of every mirrored run
    // must hit it, while the pad's hole moves.
    const P2 ref = FrameOf(b, GcodeMirror::None)
                       .ToMachine(corner == kGRefBottomLeft ? box.Left : box.Right,
                                  corner == kGRefBottomLeft ? box.Top : box.Bottom);  // Top: the smallest y
    for (const auto& at : drills) {
      ASSERT_EQ(at.size(), 2u);
      EXPECT_EQ(std::count_if(at.begin(), at.end(), [&](P2 p) { return p.x == ref.x && p.y == ref.y; }), 1);
    }
    const P2 hole = FrameOf(b, GcodeMirror::Horizontal).ToMachine(1000, -1000);
    // A horizontal mirror reflects x about the middle of the milling box: machine x = (Left +
    // Right − x) / 100.
    EXPECT_NEAR(hole.x, (box.Left + box.Right - 1000) / 100.0, 1e-9);
  }
}

// GRBL 1.1 is told nothing outside the words it knows, whatever the job and options.
TEST(GcodeDialect, GrblWordsOnly) {
  TPlatine b = MakeBoard(6000, 5000);
  Pad(b, {1000, -1000}, 80, 40);
  Pad(b, {3000, -1000}, 250, 150);
  Track(b, {{1000, -1000}, {3000, -1000}, {3000, -3000}}, 40);
  // Only these G and M words and the parameter letters below are accepted, so a word such as T or
  // N would fail.
  const std::set<std::string> allowed{"G0", "G1", "G2", "G3", "G4", "G17", "G21", "G90", "G94",
                                      "M0", "M2", "M3", "M5", "M30"};
  const std::string params = "XYZIJFSP";
  int programs = 0;
  for (GcodeJob job : {GcodeJob::Isolation, GcodeJob::Drill, GcodeJob::Outline, GcodeJob::Clearing})
    for (int variant = 0; variant < 4; ++variant) {
      GcodeOptions o;
      o.job = job;
      if (job == GcodeJob::Drill || job == GcodeJob::Outline) o.tool = EndMill(1.0), o.depth = 1.8;
      if (job == GcodeJob::Clearing) o.tool = EndMill(0.8);
      // The variant's bits switch groups of options. Bit 0 sets step-down, pecks, clearing lines
      // and the larger maxDrill. Bit 1 sets three passes and a horizontal mirror. Variant 2 also
      // splits files per tool and mills without climb, and the reference holes depend on the
      // variant number.
      o.stepDown = variant & 1 ? o.depth / 3 : 0;
      o.peck = variant & 1 ? 0.5 : 0;
      o.passes = variant & 2 ? 3 : 1;
      o.mirror = variant & 2 ? GcodeMirror::Horizontal : GcodeMirror::None;
      o.refHoles = {variant == 3, false, variant >= 1, false};
      o.climb = variant != 2;
      o.clearingLines = variant & 1;
      o.maxDrill = variant & 1 ? 1.5 : 0.5;
      o.profile.toolChangeFiles = variant == 2;
      ASSERT_TRUE(CheckGcodeOptions(o, b).ok) << Tr(CheckGcodeOptions(o, b).message, kLangEn);
      for (const GcodeFile& f : WriteGcode(MakeGcodeProgram(b, o), o, "grbl")) {
        ++programs;
        std::stringstream ss(f.text);
        for (std::string line; std::getline(ss, line);) {
          // Parenthesised comments are removed first, so free text inside them is not checked as
          // words.
          line = std::regex_replace(line, std::regex("\\([^)]*\\)"), "");
          std::stringstream ws(line);
          for (std::string w; ws >> w;) {
            ASSERT_FALSE(w.empty());
            const char letter = w[0];
            if (letter == 'G' || letter == 'M')
              EXPECT_TRUE(allowed.count(w)) << w << " in: " << line;
            else
              EXPECT_NE(params.find(letter), std::string::npos) << w << " in: " << line;
          }
        }
      }
    }
  // Each of the sixteen job and variant pairs yields at least one file.
  EXPECT_GE(programs, 16);
}

TEST(GcodeReader, RefusesWhatTheMachineWouldNot) {
  struct Case {
    const char* text;
    int line;
  };
  // Each bad program is refused on the line given: an arc with no centre, an unclosed comment, a
  // probing move, an A axis word, an arc whose centre is 0.4 from the start but 1.6 from the end,
  // and a lone feed move.
  const Case cases[] = {{"G21\nG0 Z1\nG2 X1 Y1\n", 3},       {"G21\n(no end\n", 2},
                        {"G21\nG0 Z1\nG38.2 Z-5\n", 3},     {"G0 Z1\nG1 X1 A5\n", 2},
                        {"G0 Z1\nG2 X2 Y0 I0.4 J0\n", 2},   {"G1 X1 Y1\n", 1}};
  for (const Case& c : cases) {
    GcodeRead r = ReadGcode(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.errorLine, c.line) << c.text;
  }
  // The tool comment is collected into tools, and G21 G90 makes no move. The four moves are
  // therefore the two rapids, the plunge and the arc. G3 from (1, 1) with I1 J0 is a full circle
  // round (2, 1), whose halfway point is x = 3.
  GcodeRead ok = ReadGcode("(tool vbit:0.1:30)\nG21 G90\nG0 Z1\nG0 X1 Y1\nG1 Z-0.1 F60\nG3 X1 Y1 I1 J0\n");
  ASSERT_TRUE(ok.ok) << ok.problem;
  ASSERT_EQ(ok.tools.size(), 1u);
  ASSERT_EQ(ok.moves.size(), 4u);
  EXPECT_EQ(ok.moves[3].type, GcodeMove::ArcCcw);
  auto pts = MovePoints(ok.moves[3], 0.001);
  EXPECT_NEAR(pts[pts.size() / 2].x, 3.0, 1e-3);  // a full circle round (2, 1)
}

TEST(GcodeProfile, FileRoundTripAndRefusals) {
  GcodeProfile p = DefaultProfile(GcodeDialect::Marlin);
  p.feed = 321.5;
  p.toolChangeFiles = true;
  // Formatting and then parsing must keep the dialect, feed, safe height and the per-tool file
  // switch.
  ProfileParse back = ParseProfile(FormatProfile(p));
  ASSERT_TRUE(back.ok) << back.problem;
  EXPECT_EQ(back.profile.dialect, GcodeDialect::Marlin);
  EXPECT_DOUBLE_EQ(back.profile.feed, 321.5);
  EXPECT_DOUBLE_EQ(back.profile.safeZ, p.safeZ);
  EXPECT_TRUE(back.profile.toolChangeFiles);
  // An unknown dialect, an unknown key, a non-number and a non-boolean are each refused.
  for (const char* bad : {"dialect = fanuc\n", "speed = 3\n", "feed = fast\n", "tool_change = maybe\n"})
    EXPECT_FALSE(ParseProfile(bad).ok) << bad;
}

TEST(GcodeOptionsCheck, BadInputIsRefused) {
  TPlatine b = MakeBoard();
  Track(b, {{1000, -1000}, {3000, -1000}}, 40);
  struct Case {
    void (*change)(GcodeOptions&);
    const char* id;
  };
  // Each case changes one default setting, so the id shows which check fires for it. A kC2 layer
  // finds nothing because the only track is on C1.
  const Case cases[] = {
      {[](GcodeOptions& o) { o.depth = 0; }, "Gcode.DepthPositive"},
      {[](GcodeOptions& o) { o.depth = -0.1; }, "Gcode.DepthPositive"},
      {[](GcodeOptions& o) { o.tool.angle = 5; }, "Gcode.VbitAngle"},
      {[](GcodeOptions& o) { o.tool.angle = 160; }, "Gcode.VbitAngle"},
      {[](GcodeOptions& o) { o.overlap = 100; }, "Gcode.Overlap"},
      {[](GcodeOptions& o) { o.stepDown = 0.2; }, "Gcode.StepDown"},
      {[](GcodeOptions& o) { o.passes = 11; }, "Gcode.Passes"},
      {[](GcodeOptions& o) { o.tool = EndMill(45); }, "Gcode.ToolTooWide"},
      {[](GcodeOptions& o) { o.layer = kC2; }, "Milling.NoElements"},
      {[](GcodeOptions& o) { o.profile.feed = 0; }, "Gcode.Feeds"},
  };
  for (const Case& c : cases) {
    GcodeOptions o;
    c.change(o);
    EXPECT_EQ(CheckGcodeOptions(o, b).message.id, c.id);
  }
  EXPECT_TRUE(CheckGcodeOptions(GcodeOptions{}, b).ok);
}

TEST(GcodeEstimate, FeedsAndLengths) {
  GcodeProgram p;
  p.groups.emplace_back();
  MillOp op;
  // One cut of 150 mm from x 10 to x 160, reached by 10 mm of air from the origin. Dwell is zeroed
  // so no pause adds to the time.
  op.pts = {{10, 0, -0.1}, {160, 0, -0.1}};
  p.groups[0].ops.push_back(op);
  GcodeOptions o;
  o.profile.dwell = 0;
  GcodeEstimate e = EstimateProgram(p, o);
  EXPECT_NEAR(e.cutMm, 150, 1e-9);
  EXPECT_NEAR(e.airMm, 10, 1e-9);
  // 60 s cutting, 0.75 s air at 800 mm/min, 1.1 mm down and 1.1 mm up at 60 mm/min.
  EXPECT_NEAR(e.seconds, 60 + 0.75 + 2.2, 1e-6);
  // Seconds are dropped once hours show: 3725 s is 1 h 2 min 5 s.
  EXPECT_EQ(FormatDuration(3725), "1 h 02 min");
  EXPECT_EQ(FormatDuration(65), "1 min 05 s");
}

// The faults the check must catch, each named by its objects; and clean cuts pass.
TEST(GcodeVerify, NamesBridgedAndCutNets) {
  // Two tracks 0.3 mm apart (edge to edge), and a pad joined to the first.
  auto board = [] {
    TPlatine b = MakeBoard();
    Track(b, {{500, -1000}, {4500, -1000}}, 40);  // #1
    // Centres 0.7 mm apart, less one full track width of 0.4 mm, leave the 0.3 mm gap.
    Track(b, {{500, -1070}, {4500, -1070}}, 40);  // #2: gap 0.30 mm
    Pad(b, {500, -2500}, 80, 30);                // #3, a net of its own
    return b;
  };
  struct Case {
    const char* tool;
    bool clean;
  };
  // The 0.154 mm V-bit groove and the 0.2 mm end mill fit in the 0.30 mm gap. The 0.4 mm end mill
  // does not, so its ring around one track reaches the other, and the two nets are reported
  // bridged midway at y 29.65.
  for (const Case& c : {Case{"vbit:0.1:30", true}, Case{"endmill:0.2", true}, Case{"endmill:0.4", false}}) {
    TPlatine b = board();
    GcodeOptions o = Iso(*ParseToolText(c.tool));
    const std::string text = Program(b, o);
    VerifyResult r = VerifyGcode(b, {text}, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Clean(), c.clean) << c.tool;
    EXPECT_EQ(r.nets, 3u);
    if (!c.clean) {
      ASSERT_EQ(r.findings.size(), 1u) << ::testing::PrintToString(VerifyReport(r, kLangEn));
      EXPECT_EQ(r.findings[0].kind, VerifyFinding::Bridged);
      // Nets are named by object number and a point in machine millimetres: track 1 at board (500,
      // -1000) is (5.00, 30.00).
      EXPECT_EQ(r.findings[0].netA, "#1 (5.00, 30.00)");
      EXPECT_EQ(r.findings[0].netB, "#2 (5.00, 29.30)");
      EXPECT_NEAR(r.findings[0].place.y, 29.65, 0.05);
      EXPECT_TRUE(r.narrowGaps);
      EXPECT_NEAR(r.finestGap, 0.30, 0.02);
    }
  }
  // A cut through the first track.
  TPlatine b = board();
  // The appended move plunges at x 20 and feeds from y 31 to y 28.7, crossing both tracks at y 30
  // and y 29.3, so each is reported cut.
  const std::string text = Program(b, Iso(EndMill(0.2))) + "G0 Z1\nG0 X20 Y31\nG1 Z-0.1\nG1 X20 Y28.7\nG0 Z1\n";
  VerifyResult r = VerifyGcode(b, {text}, {});
  ASSERT_EQ(r.findings.size(), 2u);  // track 1 cut through, track 2 cut through
  EXPECT_EQ(r.findings[0].kind, VerifyFinding::Cut);
  std::set<std::string> cut{r.findings[0].netA, r.findings[1].netA};
  EXPECT_TRUE(cut.count("#1 (5.00, 30.00)"));
  EXPECT_TRUE(cut.count("#2 (5.00, 29.30)"));
  EXPECT_GT(r.copperRemovedMm2, 0.05);
}

// A bottom side mirrored with its drills left unmirrored drills through other nets' copper.
TEST(GcodeVerify, MirroredBottomNeedsMirroredDrills) {
  TPlatine b = MakeBoard();
  Pad(b, {1000, -2000}, 80, 40, kC2);  // #1
  Track(b, {{1000, -2000}, {2000, -2000}}, 40, kC2);  // #2, same net as #1
  Track(b, {{4000, -1000}, {4000, -3000}}, 40, kC2);  // #3, where #1's hole lands unmirrored
  Pad(b, {4000, -500}, 80, 40, kC2);   // #4, widens the milling box to the right
  GcodeOptions iso = Iso(EndMill(0.2));
  iso.layer = kC2;
  iso.mirror = GcodeMirror::Horizontal;
  GcodeOptions drill;
  drill.job = GcodeJob::Drill;
  drill.tool = EndMill(1.0);
  drill.depth = 1.8;
  const std::string isolation = Program(b, iso);
  VerifyOptions v;
  v.layer = kC2;
  v.mirror = GcodeMirror::Horizontal;
  drill.mirror = GcodeMirror::Horizontal;
  // The drills are first mirrored like the isolation, and that pair must verify clean. The same
  // drills left unmirrored land on other copper, and every finding is a cut.
  const VerifyResult good = VerifyGcode(b, {isolation, Program(b, drill)}, v);
  EXPECT_TRUE(good.Clean()) << ::testing::PrintToString(VerifyReport(good, kLangEn));
  drill.mirror = GcodeMirror::None;
  VerifyResult r = VerifyGcode(b, {isolation, Program(b, drill)}, v);
  ASSERT_FALSE(r.Clean());
  std::set<std::string> cut;
  for (const auto& f : r.findings) {
    EXPECT_EQ(f.kind, VerifyFinding::Cut);
    cut.insert(f.netA);
  }
  EXPECT_TRUE(cut.count("#3 (40.00, 30.00)")) << r.findings[0].netA;
}

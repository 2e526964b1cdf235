/*
 * Turns a board into G-code milling ops, working in board units of a hundredth of a millimetre
 * with y running from −SizeY to 0, and in machine millimetres. MachineFrame maps points between
 * the two, mirroring about the milling box when asked. The Isolation, Clearing, CutOut and
 * Drilling builders each return tool groups of ops. MakeGcodeProgram picks the builder by job and
 * adds reference holes to the first group. It then orders each group's ops and expands paths over
 * the depth levels; cut-out ops arrive with their levels and tabs already in. EstimateProgram sums
 * cut, plunge and air travel into a time.
 */
#include "output/gcode_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/object_region.h"
#include "model/rect_index.h"
#include "model/region.h"
#include "output/excellon.h"
#include "output/milling_contours.h"

namespace tf {

// The mirror reflects about the milling box's centre: with Left 1000 and Right 3000, x 1200
// becomes 2800. Adding boardHeight puts the board's lower edge at machine y 0. Example: SizeY 5000
// and point (2000, −1000) give (20, 40) mm.
P2 MachineFrame::ToMachine(double x, double y, bool mirrored) const {
  if (mirrored && mirror == GcodeMirror::Horizontal) x = double(box.Left) + box.Right - x;
  if (mirrored && mirror == GcodeMirror::Vertical) y = double(box.Top) + box.Bottom - y;
  return {x / 100.0, (y + boardHeight) / 100.0};
}

// The inverse of ToMachine; it always applies the frame's mirror.
P2 MachineFrame::ToBoard(double X, double Y) const {
  double x = X * 100.0, y = Y * 100.0 - boardHeight;
  if (mirror == GcodeMirror::Horizontal) x = double(box.Left) + box.Right - x;
  if (mirror == GcodeMirror::Vertical) y = double(box.Top) + box.Bottom - y;
  return {x, y};
}

MachineFrame FrameOf(const TPlatine& board, GcodeMirror mirror) {
  MachineFrame f;
  f.box = MillingBoxOf(board.Objects);
  f.boardHeight = board.SizeY;
  f.mirror = mirror;
  return f;
}

// Returns negative Z levels ending at −depth. Example: depth 1.8, step 0.6 gives −0.6, −1.2, −1.8;
// depth 1.0, step 0.3 gives −0.3, −0.6, −0.9, −1.0. The 1e-9 keeps an exact multiple from gaining
// a level by rounding.
std::vector<double> DepthLevels(double depth, double stepDown) {
  std::vector<double> z;
  if (!(depth > 0)) return z;
  if (!(stepDown > 0) || stepDown >= depth) return {-depth};
  const int n = int(std::ceil(depth / stepDown - 1e-9));
  for (int i = 1; i < n; ++i) z.push_back(-stepDown * i);
  z.push_back(-depth);
  return z;
}

namespace {

// Shoelace formula: positive for a counter-clockwise loop in the y-up machine frame.
double SignedArea(const std::vector<P3>& pts) {
  double a = 0;
  for (size_t i = 0, n = pts.size(); i < n; ++i) {
    const P3& p = pts[i];
    const P3& q = pts[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// A closed single-level path with the copper (or the board) on the side the direction asks for:
// on the right for climb milling with a clockwise spindle, on the left for conventional.
MillOp LoopOp(std::vector<P3> pts, bool keptInside, bool climb) {
  // Closes an open point list first, so the direction and the level expansion both see a closed
  // loop.
  if (pts.size() > 1 && (pts.front().x != pts.back().x || pts.front().y != pts.back().y)) pts.push_back(pts.front());
  const bool ccw = SignedArea(pts) > 0;
  const bool keptLeft = keptInside == ccw;
  // keptLeft says whether the material lies left of the current direction. Example: a
  // counter-clockwise loop around copper has keptLeft true; with climb it is reversed to
  // clockwise, putting the copper on the right.
  if (keptLeft == climb) std::reverse(pts.begin(), pts.end());
  MillOp op;
  op.pts = std::move(pts);
  return op;
}

// Repeats a single-level path at every depth level; closed paths step down where they close,
// open ones come back up between levels.
void ExpandLevels(MillOp& op, const std::vector<double>& levels, double travelZ) {
  // Example: open A→B at −0.1 and −0.2 becomes A−0.1, B−0.1, B@travel, A@travel, A−0.2, B−0.2. A
  // closed loop instead repeats and steps straight down at its start.
  if (op.kind != OpKind::Path || op.pts.empty()) return;
  const bool closed = op.pts.size() > 2 && op.pts.front().x == op.pts.back().x && op.pts.front().y == op.pts.back().y;
  std::vector<P3> out;
  for (size_t l = 0; l < levels.size(); ++l) {
    if (l > 0 && !closed) {
      out.push_back({op.pts.back().x, op.pts.back().y, travelZ});
      out.push_back({op.pts.front().x, op.pts.front().y, travelZ});
    }
    for (const P3& p : op.pts) out.push_back({p.x, p.y, levels[l]});
  }
  op.pts = std::move(out);
}

// z 0 stays until ExpandLevels or WithTabs sets the real depth.
P3 At(P2 p) { return {p.x, p.y, 0}; }

std::string Mm(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f mm", v);
  return buf;
}

std::string ToolLabel(const MillTool& t, double depth) {
  char buf[96];
  if (t.kind == ToolKind::EndMill)
    std::snprintf(buf, sizeof buf, "end mill %.3f mm", t.diameter);
  else
    std::snprintf(buf, sizeof buf, "V-bit %.3f mm %g deg, %.3f mm wide at %.3f mm", t.tip, t.angle,
                  ToolWidthAt(t, depth), depth);
  return buf;
}

// Reference holes at the corners of the milling box, never mirrored: the same machine position in
// the files of both sides.
void AddRefHoles(std::vector<MillOp>& ops, const MachineFrame& f, const GcodeOptions& o) {
  const IntRect& b = f.box;
  const IntPoint corners[4] = {{b.Left, b.Bottom}, {b.Right, b.Bottom}, {b.Left, b.Top}, {b.Right, b.Top}};
  for (int i = 0; i < 4; ++i) {
    if (!o.refHoles[size_t(i)]) continue;
    MillOp op;
    op.kind = OpKind::Drill;
    P2 m = f.ToMachine(corners[i].x, corners[i].y, false);
    op.at = {m.x, m.y, -o.depth};
    op.step = o.job == GcodeJob::Drill ? o.peck : 0;
    ops.push_back(op);
  }
}

// Copper of the layer as the milling sees it.
Region LayerCopper(const TPlatine& board, int layer) {
  MillingOptions m;
  m.layer = layer;
  Region copper;
  RegionContext ctx;
  ctx.suppressSpokes = true;
  // Spokes are left out of the copper shapes.
  for (const auto& o : board.Objects)
    if (IsMillingElement(*o, m, false)) copper.Unite(ObjectRegion(*o, ctx));
  return copper;
}

// The area grown by d board units on every side.
Region Grown(const Region& area, const std::vector<std::vector<DPoint>>& outlines, double d) {
  Region g = area;
  // A path widened to 2d reaches d on each side of every outline, so the union grows the area by
  // d.
  for (const auto& path : outlines) g.Unite(Region::FromWidenedPath(path, 2 * d, true));
  return g;
}

IntRect BoardRect(const TPlatine& b) { return {0, -b.SizeY, b.SizeX, 0}; }

MillOp OutlineOp(const std::vector<DPoint>& path, const MachineFrame& f, bool keptInside, bool climb) {
  std::vector<P3> pts;
  for (const DPoint& p : path) pts.push_back(At(f.ToMachine(p.x, p.y)));
  return LoopOp(std::move(pts), keptInside, climb);
}

ToolGroup Isolation(const TPlatine& board, const GcodeOptions& o, const MachineFrame& f, const GcodeProgress& progress,
                    const std::function<bool()>& cancelled, bool& wasCancelled) {
  ToolGroup g;
  g.tool = o.tool;
  g.label = ToolLabel(o.tool, o.depth);
  const double width = ToolWidthAt(o.tool, o.depth);
  // Ring spacing: with a 0.2 mm cut and 25 % overlap, the rings are 0.15 mm apart.
  const double step = width * (1 - o.overlap / 100);
  for (int pass = 0; pass < o.passes; ++pass) {
    MillingOptions m;
    m.layer = o.layer;
    // Rounded up to whole units and one unit more on each side: the contours' flattened curves
    // cut corners by up to a few hundredths of a millimetre, which must not reach the copper.
    m.millingWidth = int32_t(std::ceil((width + 2 * step * pass) * 100 - 1e-6)) + 2;
    auto stage = [&](int s, double fr) {
      // Each pass gets an equal share of the progress, divided into fifths by stage number.
      if (progress) progress((pass + (s + fr) / 5.0) / o.passes);
    };
    MillingResult r = ComputeContours(board.Objects, m, stage, cancelled);
    if (r.cancelled) {
      wasCancelled = true;
      return g;
    }
    // Outer contours (copper inside) and holes alternate with nesting depth.
    const auto& cs = r.contours;
    std::vector<std::pair<IntRect, uint32_t>> boxes;
    std::vector<IntRect> boxOf(cs.size());
    for (uint32_t i = 0; i < cs.size(); ++i) {
      if (cs[i].size() < 3) continue;
      IntRect b{cs[i][0].x, cs[i][0].y, cs[i][0].x, cs[i][0].y};
      for (const IntPoint& v : cs[i]) {
        b.Left = std::min(b.Left, v.x), b.Right = std::max(b.Right, v.x);
        b.Top = std::min(b.Top, v.y), b.Bottom = std::max(b.Bottom, v.y);
      }
      boxes.push_back({b, i});
      boxOf[i] = b;
    }
    RectIndex index;
    index.Build(boxes);
    for (const auto& [box, i] : boxes) {
      int depth = 0;
      // The quarter and eighth offsets keep the test point off the integer grid, so it never sits
      // exactly on an edge of another contour.
      const double px = cs[i][0].x + 0.25, py = cs[i][0].y + 0.125;
      for (uint32_t j : index.Query(box)) {
        if (j == i) continue;
        const IntRect& bj = boxOf[j];
        // Only contours whose box encloses this one can contain it; the point test then counts the
        // enclosing contours.
        if (bj.Left > box.Left || bj.Right < box.Right || bj.Top > box.Top || bj.Bottom < box.Bottom) continue;
        if (PointInPolygon(cs[j], px, py)) ++depth;
      }
      std::vector<P3> pts;
      for (const IntPoint& v : cs[i]) pts.push_back(At(f.ToMachine(v.x, v.y)));
      // An even nesting count means an outer contour with copper inside; an odd one is a hole.
      g.ops.push_back(LoopOp(std::move(pts), depth % 2 == 0, o.climb));
    }
  }
  return g;
}

// Tracks of the outline layer chained into closed loops; the largest is the board's edge.
std::vector<DPoint> BoardEdge(const TPlatine& board) {
  std::vector<std::vector<DPoint>> lines;
  for (const auto& o : board.Objects)
    if (o->Kind == kTrack && o->Layer == kO && o->Points.size() >= 2) {
      std::vector<DPoint> l;
      for (const TFloatPoint& p : o->Points) l.push_back({p.x, p.y});
      lines.push_back(std::move(l));
    }
  // Track ends within 2 units (0.02 mm) count as joined.
  auto near = [](DPoint a, DPoint b) { return std::hypot(a.x - b.x, a.y - b.y) <= 2.0; };
  std::vector<uint8_t> used(lines.size(), 0);
  std::vector<DPoint> best;
  double bestArea = 0;
  for (size_t s = 0; s < lines.size(); ++s) {
    if (used[s]) continue;
    used[s] = 1;
    std::vector<DPoint> loop = lines[s];
    // Lines are attached only at the loop's back, in either direction, until the ends meet or
    // nothing more attaches.
    for (bool grew = true; grew && !near(loop.front(), loop.back());) {
      grew = false;
      for (size_t k = 0; k < lines.size(); ++k) {
        if (used[k]) continue;
        const auto& l = lines[k];
        if (near(loop.back(), l.front())) {
          loop.insert(loop.end(), l.begin() + 1, l.end());
        } else if (near(loop.back(), l.back())) {
          loop.insert(loop.end(), l.rbegin() + 1, l.rend());
        } else {
          continue;
        }
        used[k] = 1;
        grew = true;
        break;
      }
    }
    // Open chains and loops under four points are dropped; the repeated closing point is then
    // removed.
    if (loop.size() < 4 || !near(loop.front(), loop.back())) continue;
    loop.pop_back();
    double a = 0;
    for (size_t i = 0; i < loop.size(); ++i)
      a += loop[i].x * loop[(i + 1) % loop.size()].y - loop[(i + 1) % loop.size()].x * loop[i].y;
    if (std::abs(a) > bestArea) bestArea = std::abs(a), best = loop;
  }
  // With no closed outline, the board rectangle is the edge.
  if (best.empty()) {
    const IntRect r = BoardRect(board);
    best = {{double(r.Left), double(r.Top)}, {double(r.Right), double(r.Top)}, {double(r.Right), double(r.Bottom)},
            {double(r.Left), double(r.Bottom)}};
  }
  return best;
}

// The path of the tool's centre around the board, in machine mm, kept board on the left
// (counter-clockwise in board coordinates before mirroring).
std::vector<P3> CutOutPath(const TPlatine& board, const GcodeOptions& o, const MachineFrame& f) {
  const std::vector<DPoint> edge = BoardEdge(board);
  // The tool radius in board units; widening the edge by 2r puts the outer outline one tool radius
  // outside the board.
  const double r = ToolWidthAt(o.tool, o.depth) * 100 / 2;
  Region area = Region::FromPolygonD(edge);
  area.Unite(Region::FromWidenedPath(edge, 2 * r, true));
  std::vector<DPoint> outer;
  double bestArea = 0;
  for (const auto& path : area.Outlines()) {
    double a = 0;
    for (size_t i = 0; i < path.size(); ++i)
      a += path[i].x * path[(i + 1) % path.size()].y - path[(i + 1) % path.size()].x * path[i].y;
    if (a > bestArea) bestArea = a, outer = path;
  }
  std::vector<P3> pts;
  for (const DPoint& p : outer) pts.push_back(At(f.ToMachine(p.x, p.y)));
  return pts;
}

// Lifts the cut to the tab height over each tab's stretch of the closed path.
std::vector<P3> WithTabs(const std::vector<P3>& loop, double z, double tabTop, const std::vector<std::pair<double, double>>& tabs) {
  // `at` holds each vertex's arc length along the loop.
  std::vector<double> at{0};
  for (size_t i = 1; i < loop.size(); ++i) at.push_back(at.back() + std::hypot(loop[i].x - loop[i - 1].x, loop[i].y - loop[i - 1].y));
  auto inTab = [&](double s) {
    for (const auto& t : tabs)
      if (s > t.first && s < t.second) return true;
    return false;
  };
  // Only levels below the tab top are raised. Example: depth 1.8 and tab height 0.5 give tab top
  // −1.3, so only the −1.8 level lifts to −1.3 over the tabs.
  auto zAt = [&](double s) { return z < tabTop && inTab(s) ? tabTop : z; };
  std::vector<std::pair<double, size_t>> marks;  // arc length, edge
  for (size_t i = 0; i < loop.size(); ++i) marks.push_back({at[i], i});
  for (const auto& t : tabs)
    for (double s : {t.first, t.second}) {
      // upper_bound finds the first vertex past s, so the mark lies on edge e−1→e; it is clamped
      // to the last vertex for s at the end.
      size_t e = size_t(std::upper_bound(at.begin(), at.end(), s) - at.begin());
      marks.push_back({s, std::min(e, loop.size() - 1)});
    }
  std::sort(marks.begin(), marks.end());
  std::vector<P3> out;
  double prevZ = zAt(0);
  for (size_t k = 0; k < marks.size(); ++k) {
    const double s = marks[k].first;
    const size_t e = marks[k].second;
    P3 p;
    if (e == 0 || at[e] == at[e - 1]) {
      p = loop[e];
    } else {
      const double t = std::clamp((s - at[e - 1]) / (at[e] - at[e - 1]), 0.0, 1.0);
      p = {loop[e - 1].x + t * (loop[e].x - loop[e - 1].x), loop[e - 1].y + t * (loop[e].y - loop[e - 1].y), 0};
    }
    const double nextZ = k + 1 < marks.size() ? zAt((s + marks[k + 1].first) / 2) : prevZ;
    out.push_back({p.x, p.y, prevZ});
    // A change of z adds a second point at the same x and y, a straight vertical step onto or off
    // a tab.
    if (nextZ != prevZ) out.push_back({p.x, p.y, nextZ});
    prevZ = nextZ;
  }
  return out;
}

// Tab stretches (arc length from, to) along the closed path: evenly spread, each slid onto one
// straight edge long enough to hold it.
std::vector<std::pair<double, double>> PlaceTabs(const std::vector<P3>& loop, const GcodeOptions& o) {
  std::vector<std::pair<double, double>> tabs;
  std::vector<double> at{0};
  for (size_t i = 1; i < loop.size(); ++i) at.push_back(at.back() + std::hypot(loop[i].x - loop[i - 1].x, loop[i].y - loop[i - 1].y));
  const double perimeter = at.back();
  // Each tab stretch includes the tool width, so the tab-width strip the cutter skirts stays
  // uncut.
  const double len = o.tabWidth + ToolWidthAt(o.tool, o.depth);
  int n = o.tabSpacing > 0 ? std::max(1, int(perimeter / o.tabSpacing)) : o.tabs;
  if (n <= 0 || o.tabWidth <= 0 || perimeter <= 0) return tabs;
  for (int i = 0; i < n; ++i) {
    // Tab centres sit at (i + 0.5)/n of the perimeter: 200 mm with 4 tabs gives 25, 75, 125 and
    // 175.
    const double c = (i + 0.5) * perimeter / n;
    // The edge holding c, else the nearest one that is long enough.
    size_t best = 0;
    double bestD = 1e300;
    for (size_t e = 1; e < loop.size(); ++e) {
      if (at[e] - at[e - 1] < len) continue;
      double d = c < at[e - 1] ? at[e - 1] - c : c > at[e] ? c - at[e] : 0;
      if (d < bestD) bestD = d, best = e;
    }
    // No edge is long enough, so this tab is dropped.
    if (best == 0) continue;
    // Slides the tab along its edge until it fits between the edge's ends.
    const double mid = std::clamp(c, at[best - 1] + len / 2, at[best] - len / 2);
    tabs.push_back({mid - len / 2, mid + len / 2});
  }
  return tabs;
}

ToolGroup CutOut(const TPlatine& board, const GcodeOptions& o, const MachineFrame& f) {
  ToolGroup g;
  g.tool = o.tool;
  g.label = ToolLabel(o.tool, o.depth);
  std::vector<P3> loop = CutOutPath(board, o, f);
  if (loop.size() < 3) return g;
  MillOp op = LoopOp(loop, true, o.climb);
  // Tabs are placed on the loop after LoopOp has closed and oriented it, and the same tabs are
  // reused at every level.
  loop = op.pts;
  const auto tabs = PlaceTabs(loop, o);
  const double tabTop = -o.depth + o.tabHeight;
  op.pts.clear();
  for (double z : DepthLevels(o.depth, o.stepDown)) {
    std::vector<P3> level = WithTabs(loop, z, tabTop, tabs);
    op.pts.insert(op.pts.end(), level.begin(), level.end());
  }
  g.ops.push_back(std::move(op));
  return g;
}

std::vector<ToolGroup> Drilling(const TPlatine& board, const GcodeOptions& o, const MachineFrame& f) {
  std::vector<ToolGroup> groups;
  const double millWidth = ToolWidthAt(o.tool, o.depth);
  ToolGroup milled;
  milled.tool = o.tool;
  milled.label = ToolLabel(o.tool, o.depth) + ", holes milled";
  for (int32_t d : DrillDiameters(board.Objects, true, true)) {
    const double mm = d / 100.0;
    // A hole is milled only when it is larger than both the largest drill and the mill's cut.
    // Example: a 3.0 mm hole with maxDrill 1.5 and a 1.0 mm end mill gives a helix of radius 1.0
    // mm.
    const bool mill = mm > o.maxDrill + 1e-9 && mm > millWidth + 1e-9;
    ToolGroup drill;
    drill.tool.kind = ToolKind::EndMill;
    drill.tool.diameter = mm;
    drill.label = "drill " + Mm(mm);
    for (const TObjekt* pad : DrillsOfDiameter(board.Objects, board.SizeY, d, true, true, true)) {
      P2 c = f.ToMachine(pad->Pos.x, pad->Pos.y);
      MillOp op;
      op.at = {c.x, c.y, -o.depth};
      if (mill) {
        op.kind = OpKind::Helix;
        op.radius = (mm - millWidth) / 2;
        // The depth per helix turn: the step-down, or the whole depth at once.
        op.step = o.stepDown > 0 ? o.stepDown : o.depth;
        milled.ops.push_back(op);
      } else {
        op.kind = OpKind::Drill;
        op.step = o.peck;
        drill.ops.push_back(op);
      }
    }
    if (!drill.ops.empty()) groups.push_back(std::move(drill));
  }
  // Milled holes form one group after all the drill groups.
  if (!milled.ops.empty()) groups.push_back(std::move(milled));
  return groups;
}

ToolGroup Clearing(const TPlatine& board, const GcodeOptions& o, const MachineFrame& f, const GcodeProgress& progress,
                   const std::function<bool()>& cancelled, bool& wasCancelled) {
  ToolGroup g;
  g.tool = o.tool;
  g.label = ToolLabel(o.tool, o.depth) + ", clearing";
  const double width = ToolWidthAt(o.tool, o.depth) * 100;
  // Ring spacing in board units, at least one unit.
  const double step = std::max(1.0, width * (1 - o.overlap / 100));
  // Half of the isolation's first milling width: a 20-unit cut gives (20 + 2)/2 = 11.
  const double first = (std::ceil(width - 1e-6) + 2) / 2;  // as the isolation keeps it
  const Region copper = LayerCopper(board, o.layer);
  const auto outlines = copper.Outlines();
  const IntRect rect = BoardRect(board);
  const Region boardArea = Region::FromRectangle(rect);
  const double diagonal = std::hypot(double(board.SizeX), double(board.SizeY));
  auto rings = [&](double d) {
    Region grown = Grown(copper, outlines, d);
    grown.Intersect(boardArea);
    for (const auto& path : grown.Outlines()) g.ops.push_back(OutlineOp(path, f, true, o.climb));
  };
  if (!o.clearingLines) {
    for (double d = first; d < diagonal; d += step) {
      if (cancelled && cancelled()) {
        wasCancelled = true;
        return g;
      }
      if (progress) progress(d / diagonal);
      Region left = boardArea;
      // Stops when Subtract reports false for the board minus the copper grown by d minus half the
      // width; the board diagonal caps the loop in any case.
      if (!left.Subtract(Grown(copper, outlines, d - width / 2))) break;
      rings(d);
    }
    return g;
  }
  // Parallel lines over the free area, then one ring along the copper for a clean edge.
  Region free = boardArea;
  free.Subtract(Grown(copper, outlines, first));
  const auto edges = free.Outlines();
  for (double y = rect.Top + step / 2; y < rect.Bottom; y += step) {
    std::vector<double> xs;
    for (const auto& path : edges)
      for (size_t i = 0, n = path.size(); i < n; ++i) {
        const DPoint a = path[i], b = path[(i + 1) % n];
        // The half-open test counts a vertex on the scan line once. Sorted crossings pair into the
        // spans inside the free area.
        if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      MillOp op;
      for (double x : {xs[k], xs[k + 1]}) op.pts.push_back(At(f.ToMachine(x, y)));
      g.ops.push_back(std::move(op));
    }
  }
  // One ring at the isolation distance gives the line-cleared area a clean edge along the copper.
  rings(first);
  return g;
}

}  // namespace

double LongestOutlineEdge(const TPlatine& board, const GcodeOptions& o) {
  // A mirror does not change lengths, so an unmirrored frame is enough. The modulo includes the
  // closing edge, and the result is in machine mm.
  const std::vector<P3> loop = CutOutPath(board, o, FrameOf(board, GcodeMirror::None));
  double longest = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const P3& a = loop[i];
    const P3& b = loop[(i + 1) % loop.size()];
    longest = std::max(longest, std::hypot(a.x - b.x, a.y - b.y));
  }
  return longest;
}

GcodeProgram MakeGcodeProgram(const TPlatine& board, const GcodeOptions& o, const GcodeProgress& progress,
                              const std::function<bool()>& cancelled) {
  GcodeProgram p;
  const MachineFrame f = FrameOf(board, o.mirror);
  switch (o.job) {
    case GcodeJob::Isolation: p.groups.push_back(Isolation(board, o, f, progress, cancelled, p.cancelled)); break;
    case GcodeJob::Clearing: p.groups.push_back(Clearing(board, o, f, progress, cancelled, p.cancelled)); break;
    case GcodeJob::Outline: p.groups.push_back(CutOut(board, o, f)); break;
    case GcodeJob::Drill: p.groups = Drilling(board, o, f); break;
  }
  // A cancelled run returns before reference holes, ordering and depth levels.
  if (p.cancelled) return p;
  // Adds an empty group so the reference holes always have a group to go into.
  if (p.groups.empty()) {
    ToolGroup g;
    g.tool = o.tool;
    g.label = ToolLabel(o.tool, o.depth);
    p.groups.push_back(std::move(g));
  }
  // Added before ordering, so the reference holes are ordered together with the first group's ops.
  AddRefHoles(p.groups.front().ops, f, o);
  const std::vector<double> levels = DepthLevels(o.depth, o.stepDown);
  for (ToolGroup& g : p.groups) {
    if (o.job == GcodeJob::Outline) continue;  // levels and tabs are already in
    // Every group is ordered from the machine origin.
    OrderOps(g.ops, {0, 0});
    for (MillOp& op : g.ops) ExpandLevels(op, levels, o.profile.travelZ);
  }
  if (progress) progress(1.0);
  return p;
}

// Air is the XY distance from one op's exit to the next entry. In a path, an XY move counts as
// cutting and a pure Z move as plunging. A drill goes down and back up by travelZ + depth per
// peck. A helix makes ceil(depth/step) + 1 full circles. Distances in mm divided by mm/min feeds
// give minutes, and each tool group adds one dwell.
GcodeEstimate EstimateProgram(const GcodeProgram& program, const GcodeOptions& o) {
  GcodeEstimate e;
  const GcodeProfile& pr = o.profile;
  P2 at{0, 0};
  double air = 0, cut = 0, plunge = 0;
  for (const ToolGroup& g : program.groups) {
    for (const MillOp& op : g.ops) {
      const P2 in = op.Entry();
      air += std::hypot(in.x - at.x, in.y - at.y);
      if (op.kind == OpKind::Path) {
        double z = pr.travelZ;
        P3 prev{in.x, in.y, pr.travelZ};
        for (const P3& p : op.pts) {
          double xy = std::hypot(p.x - prev.x, p.y - prev.y);
          if (xy > 0) cut += xy;
          else plunge += std::abs(p.z - z);
          z = p.z;
          prev = p;
        }
        plunge += pr.travelZ - z;  // retract, counted at the plunge feed as a bound
      } else if (op.kind == OpKind::Drill) {
        const double depth = -op.at.z;
        const int pecks = op.step > 0 ? int(std::ceil(depth / op.step)) : 1;
        plunge += (pr.travelZ + depth) * 2 * pecks;
      } else {
        const int turns = int(std::ceil(-op.at.z / op.step)) + 1;
        cut += turns * 2 * kPi * op.radius;
        plunge += pr.travelZ * 2;
      }
      at = op.Exit();
    }
  }
  e.cutMm = cut, e.plungeMm = plunge, e.airMm = air;
  e.seconds = 60 * (cut / pr.feed + plunge / pr.plungeFeed + air / pr.rapidFeed) +
              pr.dwell * double(program.groups.size());
  return e;
}

std::string FormatDuration(double seconds) {
  // Negative values count as 0, and the total is rounded to whole seconds. From an hour on,
  // seconds are dropped: 3725 s gives "1 h 02 min", and 125 s gives "2 min 05 s".
  long s = long(std::lround(std::max(0.0, seconds)));
  char buf[48];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%ld h %02ld min", s / 3600, (s % 3600) / 60);
  else
    std::snprintf(buf, sizeof buf, "%ld min %02ld s", s / 60, s % 60);
  return buf;
}

}  // namespace tf

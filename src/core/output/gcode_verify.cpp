/*
 * Checks G-code programs against the board they were made for. Every move below Z 0 is widened by
 * its tool's width into the area it removed, in board units of which 100 make a millimetre. The
 * layer's copper objects, holes subtracted, each get a net from the board's connectivity and an
 * anchor on their own copper. A sheet covering the board and its copper, less the removed area,
 * falls into pieces: two nets on one piece make a bridge, one joined copper on two pieces a cut,
 * and copper under the swept area shrunk by the nick tolerance is also a cut.
 */
#include "output/gcode_verify.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "connect/continuity.h"
#include "model/geometry.h"
#include "model/object_region.h"
#include "model/rect_index.h"
#include "output/milling_contours.h"
#include "output/object_clone.h"
#include "util/rounding.h"
#include "util/union_find.h"

namespace tf {

// Consecutive cutting moves of one width, each starting where the last ended, are gathered into
// one polyline and widened once; a move at or above Z 0, a new width, a jump or the end of a
// program closes it. The width is the tool's at the deepest end of the move, in board units,
// narrowed by shrink on each side, and a width of zero or less adds nothing. The tool is the
// override, else the program's tool comment in range, else a default MillTool.
Region SweptArea(const std::vector<GcodeRead>& programs, const std::optional<MillTool>& tool, const MachineFrame& frame,
                 double shrink) {
  Region swept;
  std::vector<DPoint> poly;
  double polyWidth = 0;
  auto flush = [&] {
    if (!poly.empty() && polyWidth > 0) swept.Unite(Region::FromWidenedPath(poly, polyWidth, false));
    poly.clear();
  };
  for (const GcodeRead& g : programs) {
    for (const GcodeMove& m : g.moves) {
      const double low = std::min(m.from.z, m.to.z);
      if (!(low < 0)) {
        flush();
        continue;
      }
      MillTool t = tool ? *tool : m.tool >= 0 && size_t(m.tool) < g.tools.size() ? g.tools[size_t(m.tool)] : MillTool{};
      const double width = ToolWidthAt(t, -low) * 100 - 2 * shrink;
      std::vector<P3> pts = MovePoints(m, 0.001);
      const P2 start = frame.ToBoard(pts[0].x, pts[0].y);
      // Exact comparison holds because each move starts at the previous move's end and MovePoints
      // ends arcs exactly on it.
      if (poly.empty() || width != polyWidth || poly.back().x != start.x || poly.back().y != start.y) {
        flush();
        polyWidth = width;
        poly.push_back({start.x, start.y});
      }
      for (size_t i = 1; i < pts.size(); ++i) {
        const P2 b = frame.ToBoard(pts[i].x, pts[i].y);
        poly.push_back({b.x, b.y});
      }
    }
    flush();
  }
  return swept;
}

namespace {

std::string Fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// One copper object of the layer with its holes cut out; part is the index of the sheet piece its
// anchor lies on, -1 while none does.
struct LayerObject {
  size_t index;  // in the board's list
  Region region;
  IntRect box;
  IntPoint anchor;
  int net = -1;
  int part = -1;  // of the copper left standing
};

// Distance between two boxes, zero when they overlap, and never more than the gap between anything
// inside them: boxes 30 units apart in x and overlapping in y give 30.
double RectGap(const IntRect& a, const IntRect& b) {
  double dx = std::max({0.0, double(b.Left) - a.Right, double(a.Left) - b.Right});
  double dy = std::max({0.0, double(b.Top) - a.Bottom, double(a.Top) - b.Bottom});
  return std::hypot(dx, dy);
}

// The narrowest place between two regions' outlines (vertex to edge, both ways): its width and middle.
std::pair<double, DPoint> Closest(const Region& a, const Region& b) {
  // Brute force over every vertex against every edge of the other region's outlines, each outline
  // closed from its last point back to its first. With no outlines the width stays at the largest
  // double.
  double best = std::numeric_limits<double>::max();
  DPoint mid{};
  const auto oa = a.Outlines(), ob = b.Outlines();
  auto scan = [&](const std::vector<std::vector<DPoint>>& points, const std::vector<std::vector<DPoint>>& edges) {
    for (const auto& pa : points)
      for (const DPoint& p : pa)
        for (const auto& pb : edges)
          for (size_t i = 0, n = pb.size(); i < n; ++i) {
            const DPoint u = pb[i], v = pb[(i + 1) % n];
            const double dx = v.x - u.x, dy = v.y - u.y, l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((p.x - u.x) * dx + (p.y - u.y) * dy) / l2, 0.0, 1.0) : 0;
            const DPoint q{u.x + t * dx, u.y + t * dy};
            const double d = std::hypot(p.x - q.x, p.y - q.y);
            if (d < best) best = d, mid = {(p.x + q.x) / 2, (p.y + q.y) / 2};
          }
  };
  scan(oa, ob);
  scan(ob, oa);
  return {best, mid};
}

}  // namespace

VerifyResult VerifyGcode(const TPlatine& board, const std::vector<std::string>& programs, const VerifyOptions& options,
                         const std::function<bool()>& cancelled) {
  VerifyResult res;
  const MachineFrame frame = FrameOf(board, options.mirror);
  std::vector<GcodeRead> reads;
  for (const std::string& text : programs) {
    reads.push_back(ReadGcode(text));
    // The first program that fails to read ends the check with only its line and problem set.
    if (!reads.back().ok) {
      res.ok = false;
      res.error = {"Gcode.ReadError", {std::to_string(reads.back().errorLine), reads.back().problem}};
      return res;
    }
  }
  double toolWidth = 0;  // widest cross-section that cuts, for telling narrow gaps
  for (const GcodeRead& g : reads)
    for (const GcodeMove& m : g.moves) {
      const double low = std::min(m.from.z, m.to.z);
      if (low >= 0) continue;
      MillTool t = options.tool ? *options.tool : m.tool >= 0 ? g.tools[size_t(m.tool)] : MillTool{};
      toolWidth = std::max(toolWidth, ToolWidthAt(t, -low));
    }
  const Region removed = SweptArea(reads, options.tool, frame);
  // Shrinking each side by the nick tolerance leaves only what the tool reached deeper than the
  // tolerance into the copper beside its path.
  const Region inner = SweptArea(reads, options.tool, frame, options.nickTolerance * 100);

  // The layer's copper objects and the nets they belong to on the whole board.
  MillingOptions m;
  m.layer = options.layer;
  RegionContext ctx;
  ctx.suppressSpokes = true;
  // The drawn board has its holes, through every layer.
  std::vector<std::pair<IntRect, uint32_t>> holeBoxes;
  std::vector<Region> holes;
  // Each copper-layer pad with Size2 above zero is drilled as a circle of radius Size2 about its
  // position, indexed by its box.
  for (const auto& o : board.Objects)
    if (o->Kind == kPad && o->Size2 > 0 && IsCopperLayer(o->Layer)) {
      const double r = o->Size2;
      const IntRect box{RoundI(o->Pos.x - r), RoundI(o->Pos.y - r), RoundI(o->Pos.x + r), RoundI(o->Pos.y + r)};
      holeBoxes.push_back({box, uint32_t(holes.size())});
      holes.push_back(Region::FromEllipse(box));
    }
  RectIndex holeIndex;
  holeIndex.Build(holeBoxes);
  std::vector<LayerObject> objs;
  for (size_t i = 0; i < board.Objects.size(); ++i) {
    const TObjekt& o = *board.Objects[i];
    if (!IsMillingElement(o, m, false)) continue;
    LayerObject lo;
    lo.index = i;
    lo.region = ObjectRegion(o, ctx);
    if (lo.region.Empty()) continue;
    Region drilled;
    for (uint32_t h : holeIndex.Query(lo.region.Bounds())) drilled.Unite(holes[h]);
    // An object is left out when the subtraction of its holes returns false.
    if (!drilled.Empty() && !lo.region.Subtract(drilled)) continue;
    lo.box = lo.region.Bounds();
    // A point on the object's own copper, by which it is found on what is left.
    std::vector<TFloatPoint> tries{ObjectAnchor(o)};
    if (o.Kind == kPad) tries.push_back({o.Pos.x + (o.Size1 + o.Size2) / 2, o.Pos.y});
    for (size_t k = 0; k + 1 < o.Points.size(); ++k) tries.push_back(Midpoint(o.Points[k], o.Points[k + 1]));
    for (const TFloatPoint& p : o.Points) tries.push_back(p);
    lo.anchor = RoundPoint(tries[0]);
    // The first try inside the remaining copper becomes the anchor; if none is, the first try is
    // kept anyway.
    for (const TFloatPoint& p : tries)
      if (lo.region.Contains(RoundPoint(p))) {
        lo.anchor = RoundPoint(p);
        break;
      }
    objs.push_back(std::move(lo));
  }
  {
    // Nets are numbered by walking the board's connectivity from each layer object not yet
    // numbered; every object reached shares the number, so res.nets counts only nets with copper
    // on this layer.
    ObjectList clone = CloneObjects(board.Objects);
    for (auto& o : clone) o->Selected = 0;
    ContinuityCache cache(clone, board);
    std::vector<int> netOf(clone.size(), -1);
    int nets = 0;
    for (LayerObject& lo : objs) {
      if (netOf[lo.index] < 0) {
        std::vector<size_t> reached;
        WalkOptions w;
        w.reached = &reached;
        MarkConnected(cache, lo.index, w);
        for (size_t r : reached) netOf[r] = nets;
        netOf[lo.index] = nets;
        ++nets;
      }
      lo.net = netOf[lo.index];
    }
    res.nets = size_t(nets);
    if (cancelled && cancelled()) return res;
  }
  auto name = [&](const LayerObject& lo) {
    const P2 at = frame.ToMachine(lo.anchor.x, lo.anchor.y, false);
    // Named by board position plus one and the anchor in unmirrored machine millimetres, such as
    // "#12 (3.50, 7.25)".
    return "#" + std::to_string(lo.index + 1) + " (" + Fmt(at.x) + ", " + Fmt(at.y) + ")";
  };
  std::map<int, const LayerObject*> netName;  // first object of each net on the layer
  // emplace keeps the first object met, so each net is named by its earliest layer object in board
  // order.
  for (const LayerObject& lo : objs) netName.emplace(lo.net, &lo);
  auto netText = [&](int net) { return name(*netName[net]); };
  auto place = [&](double x, double y) { return frame.ToMachine(x, y, false); };

  Region copper;
  for (const LayerObject& lo : objs) copper.Unite(lo.region);
  RectIndex objIndex;
  {
    std::vector<std::pair<IntRect, uint32_t>> boxes;
    for (uint32_t k = 0; k < objs.size(); ++k) boxes.push_back({objs[k].box, k});
    objIndex.Build(boxes);
  }
  std::set<int> cutNets;
  auto reportCut = [&](int net, double x, double y) {
    // Each net is reported as cut once, however many places show it.
    if (!cutNets.insert(net).second) return;
    res.findings.push_back({VerifyFinding::Cut, netText(net), "", place(x, y)});
  };

  // Copper taken out of an object, deeper than the tolerance.
  Region nicks = copper;
  if (nicks.Intersect(inner)) {
    // Every piece of nicked copper is reported for each object it touches, at the centre of the
    // piece's box.
    for (const Region& part : nicks.Parts()) {
      const IntRect b = part.Bounds();
      for (uint32_t k : objIndex.Query(b))
        if (objs[k].region.Intersects(part)) reportCut(objs[k].net, (b.Left + b.Right) / 2.0, (b.Top + b.Bottom) / 2.0);
    }
  }
  Region hit = copper;
  // Areas divide by 1e4, since a square millimetre is 100 by 100 board units.
  if (hit.Intersect(removed)) res.copperRemovedMm2 = hit.Area() / 1e4;

  // What is left of the copper-clad sheet, and which objects stand on each piece of it.
  IntRect sheetBox{0, -board.SizeY, board.SizeX, 0};
  // The board spans y from -SizeY to 0; the box grows to one unit past any copper outside it, so
  // all copper stands on the sheet.
  if (!copper.Empty()) {
    const IntRect c = copper.Bounds();
    sheetBox = {std::min(sheetBox.Left, c.Left - 1), std::min(sheetBox.Top, c.Top - 1), std::max(sheetBox.Right, c.Right + 1),
                std::max(sheetBox.Bottom, c.Bottom + 1)};
  }
  Region sheet = Region::FromRectangle(sheetBox);
  const double sheetArea = sheet.Area();
  sheet.Subtract(removed);
  res.areaRemovedMm2 = (sheetArea - sheet.Area()) / 1e4;
  const std::vector<Region> parts = sheet.Parts();
  if (cancelled && cancelled()) return res;
  RectIndex partIndex;
  std::vector<double> partSize(parts.size());
  {
    std::vector<std::pair<IntRect, uint32_t>> boxes;
    for (uint32_t k = 0; k < parts.size(); ++k) {
      const IntRect b = parts[k].Bounds();
      boxes.push_back({b, k});
      partSize[k] = (double(b.Right) - b.Left) * (double(b.Bottom) - b.Top);
    }
    partIndex.Build(boxes);
  }
  std::map<int, std::vector<uint32_t>> onPart;  // part -> objects standing on it
  for (uint32_t k = 0; k < objs.size(); ++k) {
    LayerObject& lo = objs[k];
    std::vector<uint32_t> cands = partIndex.Query({lo.anchor.x, lo.anchor.y, lo.anchor.x, lo.anchor.y});
    // Candidates are ordered by bounding-box area, smallest first; an object whose anchor lies on
    // no piece keeps part -1.
    std::sort(cands.begin(), cands.end(), [&](uint32_t a, uint32_t b) { return partSize[a] < partSize[b]; });
    for (uint32_t c : cands)
      if (parts[c].Contains(lo.anchor)) {
        lo.part = int(c);
        onPart[int(c)].push_back(k);
        break;
      }
  }

  // Bridges: a piece holding copper of more than one net. Each further net is named with the
  // net nearest to it on that piece.
  res.finestGap = std::numeric_limits<double>::max();
  for (const auto& [part, members] : onPart) {
    std::map<int, std::vector<uint32_t>> byNet;
    for (uint32_t k : members) byNet[objs[k].net].push_back(k);
    if (byNet.size() < 2) continue;
    std::vector<int> seen;
    // Nets go in ascending number; the lowest opens the list of seen nets and gets no finding of
    // its own.
    for (const auto& [net, list] : byNet) {
      if (seen.empty()) {
        seen.push_back(net);
        continue;
      }
      // The nearest seen net is chosen by box gap, stopping once a gap of 0 is found, and only
      // that pair of objects is measured exactly, so the width is that pair's, not always the
      // narrowest on the piece.
      double best = std::numeric_limits<double>::max();
      uint32_t ba = 0, bb = 0;
      int other = seen[0];
      for (int s : seen)
        for (uint32_t a : byNet[s]) {
          if (best == 0) break;
          for (uint32_t b : list) {
            const double g = RectGap(objs[a].box, objs[b].box);
            if (g < best) best = g, ba = a, bb = b, other = s;
          }
        }
      auto [gap, mid] = Closest(objs[ba].region, objs[bb].region);
      const double gapMm = gap / 100;
      // The contours keep a little more than the tool's radius from the copper, more still around
      // some pad shapes, so a gap up to a fifth of a millimetre wider than the tool is too narrow.
      if (gapMm < toolWidth + 0.2) {
        // With a 0.2 mm tool a 0.35 mm gap counts as narrow, since 0.35 < 0.4.
        res.narrowGaps = true;
        res.finestGap = std::min(res.finestGap, gapMm);
      }
      const P2 at = place(mid.x, mid.y);
      res.findings.push_back({VerifyFinding::Bridged, netText(other), netText(net), at});
      seen.push_back(net);
    }
  }
  if (res.narrowGaps) {
    // The narrowest gap between two nets on the layer: what a finer tool has to fit.
    const int32_t reach = int32_t(std::ceil((toolWidth + 0.2) * 100));
    for (uint32_t k = 0; k < objs.size(); ++k) {
      const IntRect b = objs[k].box;
      for (uint32_t j : objIndex.Query({b.Left - reach, b.Top - reach, b.Right + reach, b.Bottom + reach})) {
        if (j <= k || objs[j].net == objs[k].net) continue;
        // A box gap never exceeds the true gap, so pairs whose box gap already reaches the finest
        // found are skipped unmeasured.
        if (RectGap(objs[k].box, objs[j].box) / 100 >= res.finestGap) continue;
        res.finestGap = std::min(res.finestGap, Closest(objs[k].region, objs[j].region).first / 100);
      }
    }
  } else {
    res.finestGap = 0;
  }

  // Cuts: copper joined on this layer before that now stands on different pieces.
  UnionFind islands(objs.size());
  // Same-net objects whose copper overlaps on this layer are joined into islands.
  for (uint32_t k = 0; k < objs.size(); ++k)
    for (uint32_t j : objIndex.Query(objs[k].box))
      if (j > k && objs[j].net == objs[k].net && objs[k].region.Intersects(objs[j].region)) islands.Join(k, j);
  std::map<size_t, int> islandPart;
  for (uint32_t k = 0; k < objs.size(); ++k) {
    const size_t root = islands.Find(k);
    if (objs[k].part < 0) continue;  // its copper is gone where it is known: reported as nicked
    // The first object of an island fixes its piece; a later object on another piece marks the net
    // cut at its own anchor.
    auto [it, fresh] = islandPart.emplace(root, objs[k].part);
    if (!fresh && it->second != objs[k].part) reportCut(objs[k].net, objs[k].anchor.x, objs[k].anchor.y);
  }
  return res;
}

std::vector<std::string> VerifyReport(const VerifyResult& r, int language) {
  std::vector<std::string> lines;
  // A read failure gives only its translated error line.
  if (!r.ok) return {Tr(r.error, language)};
  auto at = [](P2 p) { return Fmt(p.x) + ", " + Fmt(p.y) + " mm"; };
  for (const VerifyFinding& f : r.findings) {
    if (f.kind == VerifyFinding::Bridged)
      lines.push_back(Tr("Gcode.Bridged", language, {f.netA, f.netB, at(f.place)}));
    else
      lines.push_back(Tr("Gcode.Cut", language, {f.netA, at(f.place)}));
  }
  // The removed-copper line always follows the findings; the clean line comes only when there are
  // none.
  lines.push_back(Tr("Gcode.Removed", language, {Fmt(r.copperRemovedMm2)}));
  if (r.findings.empty()) lines.push_back(Tr("Gcode.Clean", language));
  return lines;
}

}  // namespace tf

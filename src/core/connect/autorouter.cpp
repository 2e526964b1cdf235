/*
 * Replaces one selected connection by a track. AutoRoute runs a RouteJob that picks the first
 * selected pad pair and builds both nets' copper and the obstacle region on the active layer. It
 * then searches a router::Grid in windows that grow ten cells per side, until the target cell is
 * reached or the used board area is exhausted. The cell path becomes a polyline, is pushed clear
 * of obstacles and is stored as an autorouted track naming both pads, in place of the connection.
 * ResolveRoute reverses this, and AutorouterHover sets the selection that both of them read.
 */
#include "connect/autorouter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "connect/autorouter_grid.h"
#include "connect/connections.h"
#include "connect/continuity.h"
#include "model/geometry.h"
#include "model/undo.h"
#include "util/rounding.h"

namespace tf {

using router::Cell;
using router::Window;

// Example: W 40 and C 20 give (40 + 40) / 10 = 8, so the pitch is 80. W 10 and C 5 give 20, which
// is raised to the minimum of 40.
int32_t RouterPitch(int32_t width, int32_t clearance) {
  int32_t p = RoundI((double(width) + 2.0 * clearance) / 10) * 10;
  return std::max(p, 40);
}

static void DeselectAll(ObjectList& objects) {
  for (auto& o : objects) o->Selected = 0;
}

RouterHover AutorouterHover(ObjectList& objects, const ViewMapping& view, IntPoint mouse, TObjekt* hit) {
  // The hit tolerance in device pixels grows with zoom but stays between 3 and 10: zoom 0.1 gives
  // 6, and zoom 0.2 gives 12, which is cut to 10.
  const int32_t t = std::clamp(RoundI(view.zoom * 60), 3, 10);
  const int64_t mx = mouse.x, my = mouse.y;
  for (auto& p : objects) {
    if (!p->IsPadLike()) continue;
    for (TObjekt* q : p->ConnectionList) {
      if (!q) continue;
      IntPoint c1 = view.ToDevice(RoundPoint(PadCentre(*p))), c2 = view.ToDevice(RoundPoint(PadCentre(*q)));
      const int64_t x1 = c1.x, y1 = c1.y, x2 = c2.x, y2 = c2.y;
      if (mx < std::min(x1, x2) - t || mx > std::max(x1, x2) + t || my < std::min(y1, y2) - t ||
          my > std::max(y1, y2) + t)
        continue;
      // Axis-parallel bands are decided by the box test alone. A sloped band is hit when the mouse
      // lies within t of the line either vertically (its y at mx) or horizontally (its x at my),
      // so steep and flat bands are equally easy to hit.
      bool hitBand = x1 == x2 || y1 == y2;
      if (!hitBand) {
        hitBand = std::llabs(RoundL(double(y1 - y2) / double(x1 - x2) * double(mx - x1)) + y1 - my) <= t ||
                  std::llabs(x1 + RoundL(double(x1 - x2) / double(y1 - y2) * double(my - y1)) - mx) <= t;
      }
      if (!hitBand) continue;
      // The selection is rebuilt only when it changes, so moving along one band leaves it alone;
      // the first band found wins.
      if (!(p->Selected && q->Selected)) {
        DeselectAll(objects);
        p->Selected = 1;
        q->Selected = 1;
      }
      return RouterHover::Band;
    }
  }
  // Bands take precedence over a track under the mouse, and only autorouted tracks can be picked,
  // so ResolveRoute finds them selected.
  if (hit && hit->Kind == kTrack && hit->Autorouted) {
    if (!hit->Selected) {
      DeselectAll(objects);
      hit->Selected = 1;
    }
    return RouterHover::Track;
  }
  DeselectAll(objects);
  return RouterHover::Nothing;
}

namespace {

// Round and oblong pads are taken as their octagonal counterparts, so the grid sees the corners.
Region RouterRegion(const TObjekt& o, const RegionContext& ctx) {
  // The copy carries only the fields the outline and region need, so the original pad is never
  // changed.
  if (o.Kind == kPad && (o.Shape == kShapeRound || o.Shape == kShapeOblongH || o.Shape == kShapeOblongV)) {
    TObjekt copy;
    copy.Kind = o.Kind;
    copy.Pos = o.Pos;
    copy.Size1 = o.Size1;
    copy.Size2 = o.Size2;
    copy.Layer = o.Layer;
    copy.Via = o.Via;
    copy.Shape = o.Shape;
    copy.Points = o.Points;
    copy.Option1 = o.Option1;
    copy.Spokes = o.Spokes;
    copy.Param = o.Param;
    copy.Clearance = o.Clearance;
    RebuildPadOutline(copy, o.Shape + 1);
    return ObjectRegion(copy, ctx);
  }
  return ObjectRegion(o, ctx);
}

struct RouteJob {
  TProjekt& project;
  ObjectList& objects;
  const BoardSettings& board;
  const RouteParams& params;
  const RouteCallbacks& callbacks;
  ViewMapping view;
  RegionContext ctx;
  int active;

  RouteJob(TProjekt& p, const RouteParams& rp, const RouteCallbacks& cb)
      : project(p), objects(p.Objects()), board(p.working), params(rp), callbacks(cb), active(p.working.ActiveLayer) {
    view.zoom = 0.2;  // one pixel = 5 board units, y downwards
    ctx.layers = board.Layers();
    ctx.view = &view;
  }

  void Status(const Message& m) {
    if (callbacks.status) callbacks.status(m);
  }

  // The copper of the net of `start` on the active layer.
  Region NetRegion(size_t start) {
    // MarkConnected adds to the selection, so the selection must start empty; what it leaves
    // selected is cleared by the next call or by Run.
    DeselectAll(objects);
    MarkConnected(objects, board, start);
    Region net;
    for (auto& o : objects)
      if (o->Selected && OnLayer(*o, active)) net.Unite(RouterRegion(*o, ctx));
    return net;
  }

  // Obstacles: the active layer's copper but keep-out areas, and the drill squares of pads of other
  // layers; the copper of both nets is taken out, piece by piece.
  Region Obstacles(const TObjekt* a, const TObjekt* b, const Region& netA, const Region& netB) {
    IntRect boxA = netA.Bounds(), boxB = netB.Bounds();
    auto overlaps = [](const IntRect& r, const IntRect& net, bool empty) {
      return !empty && r.Left <= net.Right && net.Left <= r.Right && r.Top <= net.Bottom && net.Top <= r.Bottom;
    };
    Region obstacles;
    for (auto& x : objects) {
      Region r;
      if (OnLayer(*x, active) && !x->KeepOut) {
        r = RouterRegion(*x, ctx);
      } else if (x->Kind == kPad && x.get() != a && x.get() != b && x->Size2 > 0) {
        DPoint lo = view.ToDevice(DPoint{double(x->Pos.x) - x->Size2, double(x->Pos.y) - x->Size2});
        DPoint hi = view.ToDevice(DPoint{double(x->Pos.x) + x->Size2, double(x->Pos.y) + x->Size2});
        r = Region::FromRectangle({RoundI(lo.x), RoundI(lo.y), RoundI(hi.x), RoundI(hi.y)});
      }
      if (r.Empty()) continue;
      IntRect box = r.Bounds();
      // Each piece loses the copper of either net, so the route may cross its own nets; when
      // Subtract returns false the piece is dropped.
      if (overlaps(box, boxA, netA.Empty()) && !r.Subtract(netA)) continue;
      if (overlaps(box, boxB, netB.Empty()) && !r.Subtract(netB)) continue;
      obstacles.Unite(std::move(r));
    }
    return obstacles;
  }

  RouteOutcome Run() {
    RouteOutcome out;
    const int32_t w = params.width, c = params.clearance, pitch = RouterPitch(w, c);
    TObjekt* a = nullptr;
    TObjekt* b = nullptr;
    size_t ia = 0, ib = 0;
    // a is the first selected pad-like object in list order that has a selected partner, and b is
    // that partner. If b is no longer in the object list, nothing is attempted.
    for (size_t i = 0; i < objects.size() && !a; ++i) {
      TObjekt& o = *objects[i];
      if (!o.IsPadLike() || !o.Selected) continue;
      for (TObjekt* q : o.ConnectionList)
        if (q && q->Selected) {
          a = &o;
          b = q;
          ia = i;
          break;
        }
    }
    if (!a) return out;
    int found = IndexOf(objects, b);
    if (found < 0) return out;
    ib = size_t(found);
    out.attempted = true;
    const IntPoint s = RoundPoint(PadCentre(*a)), e = RoundPoint(PadCentre(*b));
    out.status = {"Route.Analyzing", {}};
    Status(out.status);

    Region netA = NetRegion(ia);
    Region netB = NetRegion(ib);
    Region obstacles = Obstacles(a, b, netA, netB);
    DeselectAll(objects);

    // Board size in cells, with the last index inclusive: SizeX 10000 at pitch 80 gives 125
    // columns, so maxCol is 124.
    const int32_t maxCol = RoundI(double(board.SizeX) / pitch) - 1, maxRow = RoundI(double(board.SizeY) / pitch) - 1;
    // Rows count downwards from board y 0, the reverse of CellCentre. Example: S = (440, -440) at
    // pitch 80 gives column round(400 / 80) = 5 and row -round(-400 / 80) = 5.
    const Cell source{RoundI(double(s.x - pitch / 2) / pitch), -RoundI(double(s.y + pitch / 2) / pitch)};
    const Cell target{RoundI(double(e.x - pitch / 2) / pitch), -RoundI(double(e.y + pitch / 2) / pitch)};
    auto inside = [&](Cell q) { return q.x >= 0 && q.y >= 0 && q.x <= maxCol && q.y <= maxRow; };
    // The grid has 801 cells a side: a board or pad beyond it cannot be routed.
    bool searchable = maxCol >= 0 && maxRow >= 0 && maxCol < kRouterGridSize && maxRow < kRouterGridSize &&
                      inside(source) && inside(target);
    bool reached = false;
    std::vector<IntPoint> path;
    if (searchable) {
      router::Grid grid(pitch, maxCol, maxRow, obstacles);
      IntRect all{};
      bool first = true;
      for (auto& o : objects) {
        IntRect r = BoundingRect(*o);
        NormalizeRect(r);
        if (first) {
          all = r;
          first = false;
        } else {
          all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
                 std::max(all.Bottom, r.Bottom)};
        }
      }
      // The outer window spans every object's bounding rectangle plus ten cells each way, clamped
      // to the board; the search never grows past it.
      Window outer{RoundI(double(all.Left) / pitch) - 10, RoundI(-double(all.Bottom) / pitch) - 10,
                   RoundI(double(all.Right) / pitch) + 10, RoundI(-double(all.Top) / pitch) + 10};
      outer.left = std::max(outer.left, 0);
      outer.top = std::max(outer.top, 0);
      outer.right = std::min(outer.right, maxCol);
      outer.bottom = std::min(outer.bottom, maxRow);
      // The first window snaps both cells down to multiples of ten and adds ten. Example: source
      // (5, 5) and target (37, 12) give (-10, -10, 40, 20), which is clamped to outer at the top
      // of the loop.
      Window win{std::min(source.x, target.x) / 10 * 10 - 10, std::min(source.y, target.y) / 10 * 10 - 10,
                 std::max(source.x, target.x) / 10 * 10 + 10, std::max(source.y, target.y) / 10 * 10 + 10};
      for (;;) {
        win = {std::max(win.left, outer.left), std::max(win.top, outer.top), std::min(win.right, outer.right),
               std::min(win.bottom, outer.bottom)};
        const bool last = win == outer || win.left > win.right || win.top > win.bottom;
        auto mm = [&](int32_t v) { return std::to_string(RoundI(double(v) * pitch / 100)); };
        Status({"Route.Window", {mm(win.left), mm(win.top), mm(win.right), mm(win.bottom)}});
        if (callbacks.window)
          callbacks.window(IntRect{win.left * pitch, -win.top * pitch, win.right * pitch, -win.bottom * pitch});
        // The grid keeps its classification and wave costs between windows, so each larger window
        // continues from the previous one.
        const bool found = grid.Search(win, source, target);
        if (callbacks.window) callbacks.window(std::nullopt);
        if (found) {
          reached = true;
          break;
        }
        if (last) break;
        win = {win.left - 10, win.top - 10, win.right + 10, win.bottom + 10};
      }
      if (reached) path = router::TracePath(grid.Cells(), source, target, s, e, pitch);
    }

    // NotFound remains the status when no path is found or the repaired path still touches an
    // obstacle; in that case the new track is not added.
    out.status = {"Route.NotFound", {}};
    if (reached && path.size() >= 2) {
      TakeSnapshot(project);
      auto track = NewTrack(w, uint8_t(active));
      track->Clearance = params.trackClearance;
      track->Autorouted = 1;
      track->FromPad = a;
      track->ToPad = b;
      const bool clear =
          router::RepairClearance(path, obstacles, w + RoundI(2.0 * c), c, uint8_t(active), view);
      for (IntPoint p : path) AddIntPoint(*track, p);
      if (clear) {
        // Only one entry per direction is removed, so a pair that was connected twice keeps one
        // band.
        auto removeFirst = [](TObjekt& from, TObjekt* partner) {
          auto it = std::find(from.ConnectionList.begin(), from.ConnectionList.end(), partner);
          if (it != from.ConnectionList.end()) from.ConnectionList.erase(it);
        };
        removeFirst(*a, b);
        removeFirst(*b, a);
        track->Selected = 1;
        objects.push_back(std::move(track));
        out.track = objects.back().get();
        out.found = true;
        out.status = {"Route.Successful", {}};
      }
    }
    a->Selected = 1;
    b->Selected = 1;
    Status(out.status);
    return out;
  }
};

}  // namespace

RouteOutcome AutoRoute(TProjekt& project, const RouteParams& params, const RouteCallbacks& callbacks) {
  if (!project.Shown()) return {};
  return RouteJob(project, params, callbacks).Run();
}

bool ResolveRoute(TProjekt& project, Message* status) {
  if (!project.Shown()) return false;
  ObjectList& objects = project.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    TObjekt& t = *objects[i];
    if (t.Kind != kTrack || !t.Selected || !t.Autorouted) continue;
    TakeSnapshot(project);
    TObjekt* from = t.FromPad;
    TObjekt* to = t.ToPad;
    // A track whose pads are missing or no longer in the list only loses its autorouted mark and
    // stays as a plain track. Otherwise the connection is restored and the track deleted. Either
    // way only the first match is handled, and true is returned.
    if (!from || !to || IndexOf(objects, from) < 0 || IndexOf(objects, to) < 0) {
      t.Autorouted = 0;
    } else {
      Connect(*from, *to);
      DeleteObject(objects, i);
    }
    if (status) *status = {"Route.Resolved", {}};
    return true;
  }
  return false;
}

}  // namespace tf

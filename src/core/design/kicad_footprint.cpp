// KiCad footprint files: millimetres with y downwards become board units (1/100 mm) with y
// upwards; angles are counter-clockwise in both frames once y is flipped.
#include <algorithm>
#include <cmath>
#include <set>

#include "design/design_file.h"
#include "design/footprint.h"
#include "design/sexpr.h"
#include "model/geometry.h"
#include "text/stroke_text.h"

namespace tf {

namespace {


// Stops the read at the first number that is not one.
struct BadNumber {
  // Source line of the failing node; atom is the failing text, or the node head or child name when
  // the item is missing.
  int line;
  std::string atom;
};

// Index 0 is the head, so values start at 1; throws on an absent index, a nested list or text
// ParseNumber rejects.
double Num(const SNode& n, size_t i) {
  double v = 0;
  if (i >= n.items.size() || n.items[i].list || !ParseNumber(n.items[i].atom, v))
    throw BadNumber{n.line, i < n.items.size() ? n.items[i].atom : n.Head()};
  return v;
}

// (xy x y), (start x y)... in board units.
TFloatPoint Pt(const SNode& n) { return {float(Num(n, 1) * 100), float(-Num(n, 2) * 100)}; }
// A missing child throws with the child's name as the atom, so a missing (end ...) is reported
// like a bad number.
TFloatPoint PtOf(const SNode& parent, std::string_view head) {
  const SNode* n = parent.Find(head);
  if (!n) throw BadNumber{parent.line, std::string(head)};
  return Pt(*n);
}

// Counter-clockwise turn about c by `deg`.
TFloatPoint Turn(TFloatPoint p, TFloatPoint c, double deg) {
  // Example: p (100,0), c (0,0), deg 90 gives (0,100); negative deg turns the other way.
  double a = deg * kPi / 180, s = std::sin(a), k = std::cos(a);
  double x = p.x - c.x, y = p.y - c.y;
  return {float(c.x + x * k - y * s), float(c.y + x * s + y * k)};
}

// Stroke width of a graphic: (stroke (width w)) of KiCad 6+, (width w) of KiCad 5.
int32_t StrokeWidth(const SNode& n) {
  // When a stroke node exists its width wins, and a stroke without width falls back to the default
  // of 12 units. Example: width 0.15 gives 15.
  const SNode* w = n.Find("width");
  if (const SNode* s = n.Find("stroke")) w = s->Find("width");
  return w ? int32_t(std::lround(Num(*w, 1) * 100)) : 12;
}

// Anything else, including "none", "no" or no fill entry, counts as unfilled.
bool Filled(const SNode& n) {
  std::string f = n.Value("fill");
  return f == "solid" || f == "yes";
}

// Layers that come out kIgnoredNoted are listed once in a note by Finish; kIgnored ones are
// dropped without a note.
enum class LayerUse { kSilkTop, kSilkBottom, kIgnoredNoted, kIgnored };

LayerUse GraphicLayer(const std::string& layer) {
  if (layer == "F.SilkS" || layer == "F.Silkscreen") return LayerUse::kSilkTop;
  if (layer == "B.SilkS" || layer == "B.Silkscreen") return LayerUse::kSilkBottom;
  // Matching is by substring, so F.CrtYd, B.Courtyard and F.Fab all fall here.
  if (layer.find("CrtYd") != std::string::npos || layer.find("Courtyard") != std::string::npos ||
      layer.find("Fab") != std::string::npos)
    return LayerUse::kIgnoredNoted;
  return LayerUse::kIgnored;
}

// An arc through three points as a circle object (centre, radii, angles); false when the points
// are on one line.
bool ArcThrough(TFloatPoint a, TFloatPoint m, TFloatPoint b, int32_t width, uint8_t layer, ObjectList& out) {
  // d is twice the signed area of the triangle a, m, b; near zero means the points are on one
  // line, and no object is made.
  double d = 2 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
  if (std::fabs(d) < 1e-9) return false;
  auto sq = [](TFloatPoint p) { return double(p.x) * p.x + double(p.y) * p.y; };
  // The circumcentre: the point at equal distance from a, m and b.
  double cx = (sq(a) * (m.y - b.y) + sq(m) * (b.y - a.y) + sq(b) * (a.y - m.y)) / d;
  double cy = (sq(a) * (b.x - m.x) + sq(m) * (a.x - b.x) + sq(b) * (m.x - a.x)) / d;
  auto angle = [&](TFloatPoint p) {
    double deg = std::atan2(p.y - cy, p.x - cx) * 180 / kPi;
    return deg < 0 ? deg + 360 : deg;
  };
  // All three angles are in [0, 360).
  double sa = angle(a), sm = angle(m), sb = angle(b);
  auto ccw = [](double from, double to) { return std::fmod(to - from + 720, 360); };
  // Example: sa 0, sm 90, sb 180 gives 90 <= 180, so the arc runs 0 to 180. With sa 180, sm 90, sb
  // 0 the sums are 270 and 180, so start and end swap and it still runs counter-clockwise from 0
  // to 180.
  bool forward = ccw(sa, sm) <= ccw(sa, sb);  // a -> m -> b turns counter-clockwise
  double r = std::hypot(a.x - cx, a.y - cy);
  // The stroke becomes a ring: radius 500 and width 12 give an outer radius of 506 and an inner
  // radius of 494; the inner radius is clamped at 0.
  auto o = NewCircle({int32_t(std::lround(cx)), int32_t(std::lround(cy))}, int32_t(std::lround(r + width / 2.0)),
                     std::max(0, int32_t(std::lround(r - width / 2.0))), layer);
  o->Pos = {float(cx), float(cy)};
  // The start angle is stored in Spokes and the end angle in Width, in whole degrees, with 360
  // wrapped to 0.
  o->Spokes = int32_t(std::lround(forward ? sa : sb)) % 360;
  o->Width = int32_t(std::lround(forward ? sb : sa)) % 360;
  // Equal angles after rounding would mean a full circle, so the end is moved one degree on.
  if (o->Spokes == o->Width) o->Width = (o->Width + 1) % 360;  // a tiny arc, not a full circle
  out.push_back(std::move(o));
  return true;
}

void Polyline(const std::vector<TFloatPoint>& pts, bool closed, bool filled, int32_t width, uint8_t layer,
              ObjectList& out) {
  // A single point or an empty list adds nothing.
  if (pts.size() < 2) return;
  auto o = filled ? NewZone(width, layer) : NewTrack(width, layer);
  for (TFloatPoint p : pts) AddPoint(*o, p);
  // An open track gets the first point again to close the outline; a filled zone gets no repeated
  // point.
  if (closed && !filled) AddPoint(*o, pts[0]);
  out.push_back(std::move(o));
}

// Arc segments in pts become separate arc objects in arcsOut and add no points, so the outline
// joins the points on either side of an arc directly.
std::vector<TFloatPoint> PolyPoints(const SNode& n, ObjectList& arcsOut, int32_t width, uint8_t layer) {
  std::vector<TFloatPoint> pts;
  if (const SNode* p = n.Find("pts"))
    for (const SNode& xy : p->items) {
      if (xy.Head() == "xy") pts.push_back(Pt(xy));
      if (xy.Head() == "arc") ArcThrough(PtOf(xy, "start"), PtOf(xy, "mid"), PtOf(xy, "end"), width, layer, arcsOut);
    }
  return pts;
}

// One graphic item (fp_line, fp_arc, fp_circle, fp_rect, fp_poly, or a pad's gr_* primitive),
// `place` moving its points into the footprint frame.
template <typename Place>
void Graphic(const SNode& n, std::string_view kind, uint8_t layer, Place place, ObjectList& out) {
  // One stroke width serves every kind below; kinds not listed add nothing.
  int32_t w = StrokeWidth(n);
  if (kind == "line") {
    Polyline({place(PtOf(n, "start")), place(PtOf(n, "end"))}, false, false, w, layer, out);
  } else if (kind == "rect") {
    // Corners are taken in order around the rectangle: a, (b.x, a.y), b, (a.x, b.y).
    TFloatPoint a = PtOf(n, "start"), b = PtOf(n, "end");
    Polyline({place(a), place({b.x, a.y}), place(b), place({a.x, b.y})}, true, Filled(n), w, layer, out);
  } else if (kind == "poly") {
    std::vector<TFloatPoint> pts = PolyPoints(n, out, w, layer);
    for (auto& p : pts) p = place(p);
    // A poly with no fill entry counts as filled; one whose fill is neither solid nor yes gives a
    // closed outline.
    Polyline(pts, true, Filled(n) || !n.Find("fill"), w, layer, out);
  } else if (kind == "circle") {
    // The end point lies on the circle. Example: centre (0,0) and end (1,0) mm give r 100; with w
    // 12 the ring runs from 94 to 106, or from 0 to 106 when filled.
    TFloatPoint c = place(PtOf(n, "center")), e = place(PtOf(n, "end"));
    double r = std::hypot(e.x - c.x, e.y - c.y);
    bool fill = Filled(n);
    // The circle is built at the origin and then given the float centre through Pos.
    auto o = NewCircle({0, 0}, int32_t(std::lround(r + w / 2.0)), fill ? 0 : std::max(0, int32_t(std::lround(r - w / 2.0))),
                       layer);
    o->Pos = c;
    o->Filled = fill;
    out.push_back(std::move(o));
  } else if (kind == "arc") {
    if (n.Find("mid")) {
      ArcThrough(place(PtOf(n, "start")), place(PtOf(n, "mid")), place(PtOf(n, "end")), w, layer, out);
    } else {
      // KiCad 5: (start centre) (end first point) (angle sweep, clockwise on screen).
      TFloatPoint c = place(PtOf(n, "start")), s = place(PtOf(n, "end"));
      // With no angle node the sweep defaults to 90 degrees.
      double sweep = n.Find("angle") ? Num(*n.Find("angle"), 1) : 90;
      // Example: c (0,0), s (100,0), sweep 90 give e (0,-100) and m near (70.7,-70.7), so
      // ArcThrough gets three points.
      TFloatPoint e = Turn(s, c, -sweep), m = Turn(s, c, -sweep / 2);
      ArcThrough(s, m, e, w, layer, out);
    }
  }
}

struct PadLayers {
  bool top = false, bottom = false;
};

// "*.Cu" and "F&B.Cu" set both sides; a pad without a layers node sets neither.
PadLayers CopperOf(const SNode& pad) {
  PadLayers l;
  if (const SNode* layers = pad.Find("layers"))
    for (size_t i = 1; i < layers->items.size(); ++i) {
      const std::string& s = layers->items[i].atom;
      l.top |= s == "F.Cu" || s == "*.Cu" || s == "F&B.Cu";
      l.bottom |= s == "B.Cu" || s == "*.Cu" || s == "F&B.Cu";
    }
  return l;
}

class Reader {
 public:
  Reader(const std::string& path, Footprint& fp) : path_(path), fp_(fp) {}

  // At(1..3) are the pad number, type and shape; a missing (at) aborts the whole footprint, and a
  // missing (size) leaves both sides 0.
  void Pad(const SNode& n) {
    const std::string number = n.At(1), type = n.At(2), shape = n.At(3);
    const SNode* at = n.Find("at");
    if (!at) throw BadNumber{n.line, "at"};
    TFloatPoint c = Pt(*at);
    double angle = at->items.size() > 3 ? Num(*at, 3) : 0;
    const SNode* size = n.Find("size");
    double w = size ? Num(*size, 1) * 100 : 0, h = size ? Num(*size, 2) * 100 : 0;
    double drill = 0;
    if (const SNode* d = n.Find("drill")) {
      size_t i = 1;
      // Drill takes the forms (drill 1.0) and (drill oval 1.2 0.8); an oval hole becomes a round
      // one of its smaller size and is noted. Example: oval 1.2 0.8 gives a drill of 80.
      bool oval = d->At(1) == "oval";
      if (oval) ++i;
      if (i < d->items.size() && !d->items[i].list) {
        drill = Num(*d, i) * 100;
        if (oval && i + 1 < d->items.size() && !d->items[i + 1].list) {
          drill = std::min(drill, Num(*d, i + 1) * 100);
          Note("FootprintOvalDrill", n.line, number);
        }
      }
    }
    PadLayers copper = CopperOf(n);
    // Index of the first object this pad adds, so the rotation and pin numbering below touch only
    // this pad's objects.
    size_t first = fp_.objects.size();
    if (type == "np_thru_hole") {
      // A non-plated hole becomes a round pad on kC1 whose radius equals its hole radius, and it
      // gets no pin number below.
      auto hole = NewPad(c, kC1, kShapeRound, float(drill / 2), float(drill / 2));
      fp_.objects.push_back(std::move(hole));
    } else if (type == "thru_hole") {
      ThroughPad(n, number, shape, c, w, h, drill);
    } else {
      // smd and connect pads: one per copper side named.
      for (uint8_t layer : {kC1, kC2}) {
        // An SMD pad with no copper layer named adds no object at all.
        if ((layer == kC1 && !copper.top) || (layer == kC2 && !copper.bottom)) continue;
        SurfacePad(n, number, shape, c, w, h, layer);
      }
    }
    // Turned about the pad centre, then pin numbers on the pads (not on a custom pad's zones).
    if (angle != 0) {
      // The angle passed is 360 minus the file angle, reduced into [0, 360): 90 gives 270 and -90
      // gives 90. An angle of 0 skips the turn.
      double cw = std::fmod(360 - std::fmod(angle, 360), 360);
      for (size_t i = first; i < fp_.objects.size(); ++i) RotateObject(*fp_.objects[i], c, cw);
    }
    // Only pad-like objects get the number, so a custom pad's zones, tracks and circles stay
    // unnumbered.
    for (size_t i = first; i < fp_.objects.size(); ++i)
      if (fp_.objects[i]->IsPadLike() && type != "np_thru_hole") fp_.objects[i]->Pin = number;
  }

  // Height defaults to 100 units (1 mm); from (size w h) the second value, h, is used.
  void Text(const SNode& n, const std::string& kind, const std::string& text) {
    const SNode* at = n.Find("at");
    std::string layer = n.Value("layer");
    int32_t height = 100;
    if (const SNode* e = n.Find("effects"))
      if (const SNode* f = e->Find("font"))
        if (const SNode* s = f->Find("size")) height = int32_t(std::lround(Num(*s, 2) * 100));
    TFloatPoint c = at ? Pt(*at) : TFloatPoint{};
    int32_t angle = at && at->items.size() > 3 ? int32_t(std::lround(Num(*at, 3))) : 0;
    // Reference text is not drawn; its place, height (at least 50) and angle are kept on the
    // footprint. Angle 90 is stored as 270.
    if (kind == "reference" || kind == "Reference") {
      fp_.referenceAt = c;
      fp_.referenceHeight = std::max(height, 50);
      fp_.referenceAngle = (360 - angle % 360) % 360;
      return;
    }
    LayerUse use = GraphicLayer(layer);
    // Only user and property text on silk is drawn; value text and text on other layers are
    // dropped.
    if ((kind != "user" && kind != "property") || (use != LayerUse::kSilkTop && use != LayerUse::kSilkBottom)) return;
    auto t = NewText(c, text, false, use == LayerUse::kSilkBottom, use == LayerUse::kSilkTop ? kS1 : kS2, 1, 1, height,
                     (360 - angle % 360) % 360);
    // Strokes are built before the text is stored.
    BuildTextStrokes(*t);
    fp_.objects.push_back(std::move(t));
  }

  // Pads, fp_text and property nodes are handled by their own methods; other fp_ items go by
  // layer, and any other node is skipped.
  void Item(const SNode& n) {
    const std::string& head = n.Head();
    if (head == "pad") return Pad(n);
    if (head == "fp_text") return Text(n, n.At(1), n.At(2));
    if (head == "property") return Text(n, n.At(1), n.At(2));
    if (head.rfind("fp_", 0) != 0) return;
    std::string layer = n.Value("layer");
    LayerUse use = GraphicLayer(layer);
    // A set keeps each noted layer once and in sorted order.
    if (use == LayerUse::kIgnoredNoted) ignored_.insert(layer);
    if (use != LayerUse::kSilkTop && use != LayerUse::kSilkBottom) return;
    Graphic(n, std::string_view(head).substr(3), use == LayerUse::kSilkTop ? kS1 : kS2,
            [](TFloatPoint p) { return p; }, fp_.objects);
  }

  // Makes a single note naming all ignored layers, for example "F.CrtYd, F.Fab".
  void Finish() {
    if (ignored_.empty()) return;
    std::string layers;
    for (const std::string& l : ignored_) layers += (layers.empty() ? "" : ", ") + l;
    fp_.notes.push_back({"FootprintLayersIgnored", {path_, layers}});
  }

 private:
  // Note arguments are the file, the line and the pad number, with the shape or other extra text
  // after them when given.
  void Note(const char* id, int line, const std::string& pad, const std::string& extra = {}) {
    Message m{id, {path_, std::to_string(line), pad}};
    if (!extra.empty()) m.args.push_back(extra);
    fp_.notes.push_back(std::move(m));
  }

  // A rectangle (or trapezoid with `delta`) as an SMD pad of four corners.
  void Quad(TFloatPoint c, double w, double h, double dx, double dy, uint8_t layer) {
    // The pad is created with its centre and size, then its four corner points are written below.
    auto pad = NewSmdPad({int32_t(std::lround(c.x)), int32_t(std::lround(c.y))}, int32_t(std::lround(w)), layer,
                         int32_t(std::lround(h)));
    // Corners in the file's frame (y down) from upper left, clockwise on screen. A trapezoid's
    // delta x makes the left side taller than the right, its delta y the bottom wider than the top.
    double hx = w / 2, hy = h / 2, ex = dx / 2, ey = dy / 2;
    // Example: w 200, h 100, dx 40 give corners (-100,-70), (100,-30), (100,30), (-100,70), so the
    // left side is 140 tall and the right side 60.
    const double corners[4][2] = {{-hx + ey, -hy - ex}, {hx - ey, -hy + ex}, {hx + ey, hy - ex}, {-hx - ey, hy + ex}};
    // Corner y values are negated to turn the file's y-down frame into the board's y-up frame.
    for (int i = 0; i < 4; ++i) pad->Points[size_t(i)] = {float(c.x + corners[i][0]), float(c.y - corners[i][1])};
    pad->Pos = c;
    fp_.objects.push_back(std::move(pad));
  }

  void SurfacePad(const SNode& n, const std::string& number, const std::string& shape, TFloatPoint c, double w,
                  double h, uint8_t layer) {
    // A circle, or an oval whose sides differ by less than 0.5 units, becomes a round pad of
    // radius w/2.
    if (shape == "circle" || (shape == "oval" && std::fabs(w - h) < 0.5)) {
      auto pad = NewPad(c, layer, kShapeRound, float(w / 2), 0);
      fp_.objects.push_back(std::move(pad));
      return;
    }
    // An oval whose long side is twice its short side becomes an oblong with radius half the short
    // side.
    if (shape == "oval" && OblongFits(w, h)) {
      fp_.objects.push_back(NewPad(c, layer, w > h ? kShapeOblongH : kShapeOblongV, float(std::min(w, h) / 2), 0));
      return;
    }
    double dx = 0, dy = 0;
    if (shape == "trapezoid")
      if (const SNode* d = n.Find("rect_delta")) {
        dx = Num(*d, 1) * 100;
        dy = Num(*d, 2) * 100;
      }
    // Custom pads leave before the note, and plain rect and trapezoid pads are exact quads; an
    // oval that fits neither case, roundrect and chamfered_rect become rectangles and are noted.
    if (shape == "custom") return CustomPad(n, c, w, h, layer);
    if (shape == "oval" || shape == "roundrect" || shape == "chamfered_rect")
      Note("FootprintShapeApproximated", n.line, number, shape);
    Quad(c, w, h, dx, dy, layer);
  }

  void ThroughPad(const SNode& n, const std::string& number, const std::string& shape, TFloatPoint c, double w,
                  double h, double drill) {
    // The radius is half the smaller side. Example: rect 200 by 100 fits an oblong and becomes
    // kShapeRectH with radius 50.
    uint8_t s = kShapeRound;
    double r = std::min(w, h) / 2;
    bool square = std::fabs(w - h) < 0.5;
    // A rect or roundrect that is neither square nor 2:1 becomes a square of the smaller side.
    if (shape == "rect" || shape == "roundrect") {
      if (square) s = kShapeSquare;
      else if (OblongFits(w, h)) s = w > h ? kShapeRectH : kShapeRectV;
      else s = kShapeSquare;
    } else if (shape == "oval" && !square && OblongFits(w, h)) {
      s = w > h ? kShapeOblongH : kShapeOblongV;
    }
    // roundrect and custom are never exact, so those pads are always noted.
    bool exact = (shape == "circle" && square) || (shape == "rect" && (square || OblongFits(w, h))) ||
                 (shape == "oval" && (square || OblongFits(w, h)));
    if (!exact) Note("FootprintShapeApproximated", n.line, number, shape);
    auto pad = NewPad(c, kC1, s, float(r), float(drill / 2));
    // Through pads get Via set to 1.
    pad->Via = 1;
    fp_.objects.push_back(std::move(pad));
    if (shape == "custom") {
      // A through-hole custom pad puts its primitives on both copper layers with no anchor, next
      // to the round pad above.
      for (uint8_t layer : {kC1, kC2}) CustomPad(n, c, 0, 0, layer, false);
    }
  }

  // The anchor pad, then the primitives as zones, tracks and circles on the same copper.
  void CustomPad(const SNode& n, TFloatPoint c, double w, double h, uint8_t layer, bool anchor = true) {
    // The anchor defaults to a rectangle when there is no options node or anchor value.
    if (anchor) {
      const SNode* opts = n.Find("options");
      std::string a = opts ? opts->Value("anchor", "rect") : "rect";
      if (a == "circle") fp_.objects.push_back(NewPad(c, layer, kShapeRound, float(w / 2), 0));
      else Quad(c, w, h, 0, 0, layer);
    }
    const SNode* prims = n.Find("primitives");
    if (!prims) return;
    // Primitive coordinates are relative to the pad, so each point is offset by the pad centre;
    // the pad rotation in Pad then turns them with the pad.
    auto place = [c](TFloatPoint p) { return TFloatPoint{c.x + p.x, c.y + p.y}; };
    for (const SNode& p : prims->items)
      if (p.list && p.Head().rfind("gr_", 0) == 0) {
        std::string_view kind = std::string_view(p.Head()).substr(3);
        // Primitives are filled unless they say otherwise.
        if (kind == "poly") {
          std::vector<TFloatPoint> pts = PolyPoints(p, fp_.objects, StrokeWidth(p), layer);
          for (auto& q : pts) q = place(q);
          // Primitive polygons default to filled; only "no" or "none" makes them outlines.
          std::string f = p.Value("fill", "yes");
          Polyline(pts, true, f != "no" && f != "none", StrokeWidth(p), layer, fp_.objects);
        } else {
          Graphic(p, kind, layer, place, fp_.objects);
        }
      }
  }

  // Example: 200 by 100 fits, 200 by 120 does not, and a zero short side never fits.
  static bool OblongFits(double w, double h) {
    double lo = std::min(w, h), hi = std::max(w, h);
    return lo > 0 && std::fabs(hi - 2 * lo) < 0.5;
  }

  // Held by reference, so the caller's path string must outlive the reader.
  const std::string& path_;
  Footprint& fp_;
  std::set<std::string> ignored_;
};

}  // namespace

// Only the first top-level node is read; it must be a list headed footprint or module.
FootprintResult ParseKicadFootprint(const std::string& text, const std::string& path) {
  FootprintResult res;
  SexprResult s = ParseSexpr(text, path);
  if (!s.ok) {
    res.error = s.error;
    return res;
  }
  const SNode* root = s.root.items.empty() ? nullptr : &s.root.items[0];
  if (!root || !root->list || (root->Head() != "footprint" && root->Head() != "module")) {
    res.error = {"FootprintNotFootprint", {path, std::to_string(root ? root->line : 1)}};
    return res;
  }
  // The name from the file; Find in the library replaces it with the requested name.
  res.footprint.name = root->At(1);
  Reader reader(path, res.footprint);
  try {
    // Atoms among the root's items, such as the name, are skipped.
    for (const SNode& n : root->items)
      if (n.list) reader.Item(n);
  } catch (const BadNumber& b) {
    res.error = {"FootprintBadNumber", {path, std::to_string(b.line), b.atom}};
    res.footprint = Footprint{};
    return res;
  }
  // Ignored-layer notes are only added for a footprint that parsed.
  reader.Finish();
  // Every object gets the default clearance, overriding any clearance a constructor set.
  for (auto& o : res.footprint.objects) o->Clearance = kDefaultClearance;
  res.ok = true;
  return res;
}

// A read failure returns the reader's message unchanged; otherwise parsing and its errors follow.
FootprintResult ReadKicadFootprint(const std::string& path) {
  FootprintResult res;
  std::string text;
  if (Message m = ReadDesignFile(path, text); !m.empty()) {
    res.error = m;
    return res;
  }
  return ParseKicadFootprint(text, path);
}

}  // namespace tf

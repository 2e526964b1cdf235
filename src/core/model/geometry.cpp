/*
 * Derives the geometry of board objects by kind and applies the edit transforms to them. A pad's
 * Points hold a generated outline, and PadAngle reads the pad's turn back from one edge of it, so
 * code that rebuilds or rotates a pad reads the angle before it changes Shape or Points. An SMD
 * pad's centre, angle and sides all come from its four corners. BoundingRect builds rectangles
 * with PointsRect, Widen and Unite, while move, rotate, mirror and grow switch on Kind and recurse
 * into a text's strokes.
 */
#include "model/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/rounding.h"

namespace tf {

static double Deg(double rad) { return rad * 180.0 / kPi; }

// Builds an unturned outline about c: two centre-line end points for round and oblong shapes, four
// corners for squares and rectangles, and eight for octagons. The long half-side of rectangles and
// octagonal oblongs is 2r. The chamfer k is 0.585·r rounded, so r = 10 gives k = 6 and the
// octagon's top edge runs from cx−4 to cx+4. Unknown shapes give an empty list.
std::vector<TFloatPoint> PadOutline(TFloatPoint c, float r, int shape) {
  double e = r, m = 2.0 * r, k = RoundEven(0.585 * e);
  double cx = c.x, cy = c.y;
  auto P = [](double x, double y) { return TFloatPoint{float(x), float(y)}; };
  // Points 1 and 2 form the edge at cy+Y that PadAngle measures. The vertices go round the outline
  // in order, so rotating the list left by two puts the next side in that place.
  auto octagon = [&](double X, double Y) {
    return std::vector<TFloatPoint>{P(cx - X, cy + Y - k), P(cx - X + k, cy + Y), P(cx + X - k, cy + Y),
                                    P(cx + X, cy + Y - k), P(cx + X, cy - Y + k), P(cx + X - k, cy - Y),
                                    P(cx - X + k, cy - Y), P(cx - X, cy - Y + k)};
  };
  auto rect = [&](double X, double Y) {
    return std::vector<TFloatPoint>{P(cx - X, cy + Y), P(cx + X, cy + Y), P(cx + X, cy - Y), P(cx - X, cy - Y)};
  };
  switch (shape) {
    case kShapeRound:
    case kShapeOblongH: return {P(cx - e, cy), P(cx + e, cy)};
    case kShapeOblongV: return {P(cx, cy + e), P(cx, cy - e)};
    case kShapeSquare: return rect(e, e);
    case kShapeRectH: return rect(m, e);
    case kShapeRectV: return rect(e, m);
    case kShapeOctagon: return octagon(e, e);
    case kShapeOctOblongH: return octagon(m, e);
    case kShapeOctOblongV: return octagon(e, m);
    default: return {};
  }
}

static bool IsOctagonal(int shape) {
  return shape == kShapeOctagon || shape == kShapeOctOblongH || shape == kShapeOctOblongV;
}

// Measures the edge from point k−1 to point k. That is the side at cy+Y for rectangles, the same
// side past the chamfer for octagons, and the centre line for round and oblong pads. OblongV's
// centre line is built vertical, so it loses 90 degrees. The result is rounded to hundredths, then
// wrapped into [0, 360) by one step.
double PadAngle(const TObjekt& o) {
  if (o.Kind != kPad) return 0;
  size_t k = IsOctagonal(o.Shape) ? 2 : 1;
  if (o.Points.size() <= k) return 0;
  double a = Deg(PointAngle(o.Points[k - 1], o.Points[k]));
  if (o.Shape == kShapeOblongV) a -= 90;
  a = RoundEven(a * 100) / 100;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

// The angle must be read before Shape changes and Points are cleared, because PadAngle chooses its
// edge by the current shape and needs the old points. The new outline is then turned to that
// angle.
void RebuildPadOutline(TObjekt& pad, int s) {
  // A slot's two points are the slot itself: its copper follows them; another shape ends the slot.
  if (IsSlot(pad) && (s < 0 || s == pad.Shape)) return;
  pad.Slot = 0;
  double a = PadAngle(pad);
  if (s >= 0) pad.Shape = uint8_t(s);
  pad.Points.clear();
  for (const TFloatPoint& p : PadOutline(pad.Pos, pad.Size1, pad.Shape)) pad.Points.push_back(RotatePoint(p, pad.Pos, -a));
}

// Uses Size1 + grow as PadOutline's r, so the chamfer is recomputed as well. Size1 10 grown by 2
// gives a square reaching 12 from Pos.
std::vector<TFloatPoint> GrownPadOutline(const TObjekt& pad, double grow) {
  if (grow <= 0) return pad.Points;
  const double a = PadAngle(pad);
  std::vector<TFloatPoint> outline = PadOutline(pad.Pos, float(double(pad.Size1) + grow), pad.Shape);
  for (TFloatPoint& q : outline) q = RotatePoint(q, pad.Pos, -a);
  return outline;
}

// Rebuilds the corners from the measured sides instead of offsetting the stored ones. The width
// runs from corner 0 to 1 and the height from 1 to 2; each gains 2·grow and is floored at 0. A 40
// by 20 pad grown by 5 becomes 50 by 30, and grown by −15 it becomes 10 by 0.
std::vector<TFloatPoint> GrownSmdOutline(const TObjekt& smd, double grow) {
  if (smd.Points.size() < 4) return {};
  if (grow == 0) return {smd.Points.begin(), smd.Points.begin() + 4};
  const TFloatPoint c = PadCentre(smd);
  const double w = std::max(0.0, PointDistance(smd.Points[0], smd.Points[1]) + 2.0 * grow);
  const double h = std::max(0.0, PointDistance(smd.Points[1], smd.Points[2]) + 2.0 * grow);
  const double d = SmdAngle(smd);
  std::vector<TFloatPoint> corners = {{float(c.x - w / 2), float(c.y + h / 2)}, {float(c.x + w / 2), float(c.y + h / 2)},
                                      {float(c.x + w / 2), float(c.y - h / 2)}, {float(c.x - w / 2), float(c.y - h / 2)}};
  for (TFloatPoint& q : corners) q = RotatePoint(q, c, -d);
  return corners;
}

double SmdAngle(const TObjekt& o) {
  if (o.Kind != kSmdPad || o.Points.size() < 2) return 0;
  return Deg(PointAngle(o.Points[0], o.Points[1]));
}

TFloatPoint PadCentre(const TObjekt& o) {
  if (o.Kind == kSmdPad && o.Points.size() >= 3) return Midpoint(o.Points[0], o.Points[2]);
  return o.Pos;
}

// Takes the height first. Centre and angle are read from the old corners before the loop
// overwrites them. The new corners keep the stored order, so corner 0 to 1 stays the width edge
// that SmdAngle measures.
void SetSmdSize(TObjekt& smd, double h, double w) {
  if (smd.Points.size() < 4) return;
  if (w < 0) w = PointDistance(smd.Points[0], smd.Points[1]);
  if (h < 0) h = PointDistance(smd.Points[1], smd.Points[2]);
  double d = SmdAngle(smd);
  TFloatPoint c = PadCentre(smd);
  double cx = c.x, cy = c.y;
  TFloatPoint corners[4] = {{float(cx - w / 2), float(cy + h / 2)}, {float(cx + w / 2), float(cy + h / 2)},
                            {float(cx + w / 2), float(cy - h / 2)}, {float(cx - w / 2), float(cy - h / 2)}};
  for (int i = 0; i < 4; ++i) smd.Points[i] = RotatePoint(corners[i], c, -d);
  smd.Size1 = float(w);
  smd.Size2 = float(h);
}

TFloatPoint PointOnCircle(const TObjekt& o, double angleDeg, double radius) {
  double rad = angleDeg * kPi / 180.0;
  return {float(o.Pos.x + std::cos(rad) * radius), float(o.Pos.y + std::sin(rad) * radius)};
}

// A circle anchors at its start angle (Spokes) on radius (Size1 + Size2)/2, and a text at the
// first point of its first stroke.
TFloatPoint ObjectAnchor(const TObjekt& o) {
  switch (o.Kind) {
    case kPad:
    case kLegacyText: return o.Pos;
    case kZone:
    case kTrack: return o.Points.empty() ? o.Pos : o.Points[0];
    case kCircle: return PointOnCircle(o, o.Spokes, (double(o.Size1) + o.Size2) / 2);
    case kText:
      if (!o.Strokes.empty() && !o.Strokes[0]->Points.empty()) return o.Strokes[0]->Points[0];
      return o.Pos;
    case kSmdPad: return PadCentre(o);
    default: return o.Pos;
  }
}

IntRect PointsRect(const TObjekt& o) {
  if (o.Points.size() < 2) return {};
  IntPoint p0 = RoundPoint(o.Points[0]);
  IntRect r{p0.x, p0.y, p0.x, p0.y};
  for (const TFloatPoint& fp : o.Points) {
    IntPoint p = RoundPoint(fp);
    r.Left = std::min(r.Left, p.x);
    r.Right = std::max(r.Right, p.x);
    r.Top = std::max(r.Top, p.y);
    r.Bottom = std::min(r.Bottom, p.y);
  }
  return r;
}

// Saturates instead of overflowing: damaged files can hold coordinates near the int32 limits.
static int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Normalises first, so Left and Top are the lower bounds the subtraction expects. Each side is
// computed in 64 bits and then saturated.
static IntRect Widen(IntRect r, int32_t d) {
  NormalizeRect(r);
  return {Clamp32(int64_t(r.Left) - d), Clamp32(int64_t(r.Top) - d), Clamp32(int64_t(r.Right) + d),
          Clamp32(int64_t(r.Bottom) + d)};
}

static IntRect Unite(IntRect a, const IntRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

static bool ThermalWidening(const TObjekt& o, const BoundsContext& ctx) {
  return (ctx.layers && ShowsThermal(*ctx.layers, o)) || (ctx.continuity && o.Option1);
}

// The 64-bit modulo, lifted by 360, brings any stored angle into range: −30 gives 330. Start 350
// with stop 10 sweeps (10 − 350) mod 360 = 20.
int ArcStart(const TObjekt& c) { return int((int64_t(c.Spokes) % 360 + 360) % 360); }
int ArcSweep(const TObjekt& c) { return int(((int64_t(c.Width) - c.Spokes) % 360 + 360) % 360); }

// Starts from the full box of radius Size1. For an arc, an axis direction (360 stands for 0°) that
// lies farther from the start than the sweep is not crossed, so that side shrinks to the farther
// end point plus w. For start 0 and stop 90, only 90 lies within the sweep: the upper side stays
// at Pos.y + Size1, the left becomes Pos.x − w and the lower becomes Pos.y − w.
static IntRect CircleRect(const TObjekt& o) {
  double w = RoundEven(double(o.Size1) - o.Size2);
  double left = o.Pos.x - o.Size1, right = o.Pos.x + o.Size1;
  double upper = o.Pos.y + o.Size1, lower = o.Pos.y - o.Size1;
  // Wide enough for any pair of stored angles, however damaged.
  const int64_t start = o.Spokes, stop = o.Width;
  if (start != stop) {
    TFloatPoint s = PointOnCircle(o, o.Spokes, o.Size1), e = PointOnCircle(o, o.Width, o.Size1);
    const int64_t sweep = ArcSweep(o);
    for (int a : {90, 180, 270, 360}) {
      int64_t d = a - start;
      if (d < 0) d += 360;
      if (d <= sweep) continue;
      if (a == 90) upper = std::max(s.y, e.y) + w;
      if (a == 180) left = std::min(s.x, e.x) - w;
      if (a == 270) lower = std::min(s.y, e.y) - w;
      if (a == 360) right = std::max(s.x, e.x) + w;
    }
  }
  // The rect is built with upper first and is not yet normalised; Widen normalises it while adding
  // the clearance. The union with a square of half-side Size2/5 about Pos keeps the centre inside
  // the box for any arc.
  IntRect r{RoundI(left), RoundI(upper), RoundI(right), RoundI(lower)};
  r = Widen(r, o.Clearance);
  double q = o.Size2 / 5.0;
  return Unite(r, IntRect{RoundI(o.Pos.x - q), RoundI(o.Pos.y - q), RoundI(o.Pos.x + q), RoundI(o.Pos.y + q)});
}

// Margins that round to 0 become 20. Round pads measure from Pos. Oblong pads store only their
// centre line, so Size1 is added to 1.5× the clearance, while other pads already hold their
// corners. Thermal spokes add Size1/1.5 to a pad (Size1 30 adds 20) and a third of the smaller
// side to an SMD pad.
IntRect BoundingRect(const TObjekt& o, const BoundsContext& ctx) {
  const int32_t c = o.Clearance;
  auto orTwenty = [](int32_t v) { return v == 0 ? 20 : v; };
  switch (o.Kind) {
    case kCircle: return CircleRect(o);
    case kPad: {
      IntRect r;
      if (o.Shape == kShapeRound) {
        r = {RoundI(o.Pos.x - (double(o.Size1) + c)), RoundI(o.Pos.y - (double(o.Size1) + c)),
             RoundI(o.Pos.x + (double(o.Size1) + c)), RoundI(o.Pos.y + (double(o.Size1) + c))};
      } else if (o.Shape == kShapeOblongH || o.Shape == kShapeOblongV) {
        r = Widen(PointsRect(o), orTwenty(RoundI(1.5 * c + o.Size1)));
      } else {
        r = Widen(PointsRect(o), orTwenty(RoundI(1.5 * c)));
      }
      if (ThermalWidening(o, ctx)) r = Widen(r, RoundI(o.Size1 / 1.5));
      return r;
    }
    case kLegacyText: {
      IntRect r{RoundI(o.Pos.x), RoundI(o.Pos.y), RoundI(o.Size1), RoundI(o.Size2)};
      return Widen(r, c);
    }
    case kSmdPad: {
      IntRect r = Widen(PointsRect(o), orTwenty(RoundI(1.5 * c)));
      if (ThermalWidening(o, ctx)) r = Widen(r, RoundI(std::min(o.Size1, o.Size2) / 3.0));
      return r;
    }
    case kZone:
    // Uses half the width, or 20 when that is 0 (Width 0 or 1), plus the clearance, summed in 64
    // bits before saturating.
    case kTrack: return Widen(PointsRect(o), Clamp32(int64_t(orTwenty(o.Width / 2)) + c));
    case kText: {
      if (o.Strokes.empty()) return {};
      IntRect r = BoundingRect(*o.Strokes[0], ctx);
      for (size_t i = 1; i < o.Strokes.size(); ++i) r = Unite(r, BoundingRect(*o.Strokes[i], ctx));
      return r;
    }
    default: return {};
  }
}

static void MovePoint(TFloatPoint& p, double dx, double dy) { p = {float(p.x + dx), float(p.y + dy)}; }

// Only fields that hold positions move. Zones, tracks and SMD pads move their points but not Pos,
// circles move only Pos, and a legacy text also moves its second corner in Size1/Size2.
void MoveObject(TObjekt& o, double dx, double dy) {
  switch (o.Kind) {
    case kPad:
      MovePoint(o.Pos, dx, dy);
      for (auto& p : o.Points) MovePoint(p, dx, dy);
      break;
    case kLegacyText:
      MovePoint(o.Pos, dx, dy);
      o.Size1 = float(o.Size1 + dx);
      o.Size2 = float(o.Size2 + dy);
      break;
    case kZone:
    case kTrack:
    case kSmdPad:
      for (auto& p : o.Points) MovePoint(p, dx, dy);
      break;
    case kCircle: MovePoint(o.Pos, dx, dy); break;
    case kText:
      MovePoint(o.Pos, dx, dy);
      for (auto& s : o.Strokes) MoveObject(*s, dx, dy);
      break;
    default: break;
  }
}

static void TurnAll(TObjekt& o, TFloatPoint c, double s) {
  for (auto& p : o.Points) p = RotatePoint(p, c, -s);
}

// Shape codes 4 to 9 trade places in pairs three apart (4↔7, 5↔8, 6↔9) when the pad stands between
// 45 and 135 or between 225 and 315 degrees. Rotating the point list left by one, or by two for
// octagonal oblongs, then makes PadAngle measure the next side of the outline.
static void RotatePad(TObjekt& o, TFloatPoint c, double s) {
  double a = PadAngle(o);
  bool changed = false;
  int ra = RoundI(a);
  if (o.Shape >= 4 && o.Shape <= 9 && ((ra >= 45 && ra <= 135) || (ra >= 225 && ra <= 315))) {
    o.Shape = uint8_t(o.Shape <= 6 ? o.Shape + 3 : o.Shape - 3);
    int moves = (o.Shape == kShapeOctOblongH || o.Shape == kShapeOctOblongV) ? 2 : 1;
    for (int i = 0; i < moves && !o.Points.empty(); ++i) std::rotate(o.Points.begin(), o.Points.begin() + 1, o.Points.end());
    changed = true;
  }
  o.Pos = RotatePoint(o.Pos, c, -s);
  TurnAll(o, c, s);
  if (changed) {
    // t is the new outline angle minus the old angle and the step, wrapped once (−90 gives 270).
    // Above 90 the spoke mask turns clockwise twice; otherwise it turns anticlockwise twice.
    int32_t t = RoundI(PadAngle(o) - a - s);
    if (t < 0) t += 360;
    uint8_t m = uint8_t(o.Spokes);
    m = t > 90 ? RotateSpokesCW(RotateSpokesCW(m)) : RotateSpokesCCW(RotateSpokesCCW(m));
    o.Spokes = m;
  }
}

void RotateObject(TObjekt& o, TFloatPoint c, double s) {
  switch (o.Kind) {
    case kPad: RotatePad(o, c, s); break;
    case kLegacyText: {
      // Makes a quarter turn about c whatever s is: c + (dx, dy) goes to c + (dy, −dx). With c at
      // the origin, (10, 0) goes to (0, −10). Pos and the second corner turn together.
      auto turn90 = [&](double x, double y) { return TFloatPoint{float(c.x - c.y + y), float(c.y + c.x - x)}; };
      TFloatPoint p = turn90(o.Pos.x, o.Pos.y), q = turn90(o.Size1, o.Size2);
      o.Pos = p;
      o.Size1 = q.x;
      o.Size2 = q.y;
      o.Spokes += 90;
      if (o.Spokes == 360) o.Spokes = 0;
      break;
    }
    case kZone:
    case kTrack:
    case kSmdPad: TurnAll(o, c, s); break;
    case kCircle: {
      o.Pos = RotatePoint(o.Pos, c, -s);
      int32_t rs = RoundI(s);
      o.Spokes -= rs;
      if (o.Spokes < 0) o.Spokes += 360;
      o.Width -= rs;
      if (o.Width < 0) o.Width += 360;
      break;
    }
    case kText:
      o.Param += RoundI(s);
      if (o.Param > 359) o.Param -= 360;
      o.Pos = RotatePoint(o.Pos, c, -s);
      for (auto& st : o.Strokes) RotateObject(*st, c, s);
      break;
    default: break;
  }
}

// OblongV pads take the left-right mirror of their spoke mask, and all other objects take the
// up-down mirror, whichever way the object itself is mirrored.
static uint8_t MirrorPadMask(const TObjekt& o) {
  uint8_t m = uint8_t(o.Spokes);
  return o.Kind == kPad && o.Shape == kShapeOblongV ? MirrorSpokesLR(m) : MirrorSpokesUD(m);
}

static int32_t Wrap360(int32_t a) { return a < 0 ? a + 360 : a; }

void MirrorObjectLR(TObjekt& o, TFloatPoint c) {
  auto mx = [&](TFloatPoint& p) { p.x = float(p.x + (double(c.x) - p.x) * 2); };
  switch (o.Kind) {
    case kPad:
      mx(o.Pos);
      for (auto& p : o.Points) mx(p);
      o.Spokes = MirrorPadMask(o);
      break;
    case kLegacyText: {
      float oldX = o.Pos.x;
      o.Pos.x = float(2.0 * c.x - o.Size1);
      o.Size1 = float(2.0 * c.x - oldX);
      break;
    }
    case kZone:
    case kTrack:
      for (auto& p : o.Points) mx(p);
      break;
    case kCircle: {
      // The centre moves by the rounded double distance to c.x. Mirroring reverses the arc's
      // direction, so the reflected angles 180 − a also swap: an arc from 0 to 90 becomes 90 to
      // 180.
      MoveObject(o, RoundEven((double(c.x) - o.Pos.x) * 2), 0);
      int32_t start = Wrap360(180 - o.Spokes), stop = Wrap360(180 - o.Width);
      o.Spokes = stop;
      o.Width = start;
      break;
    }
    case kText:
      o.Option1 = o.Option1 ? 0 : 1;
      mx(o.Pos);
      for (auto& s : o.Strokes) MirrorObjectLR(*s, c);
      o.Param = 360 - o.Param;
      if (o.Param == 360) o.Param = 0;
      break;
    case kSmdPad:
      for (auto& p : o.Points) mx(p);
      o.Spokes = MirrorPadMask(o);
      break;
    default: break;
  }
}

void MirrorObjectUD(TObjekt& o, TFloatPoint c) {
  auto my = [&](TFloatPoint& p) { p.y = float(p.y + (double(c.y) - p.y) * 2); };
  switch (o.Kind) {
    case kPad:
      my(o.Pos);
      for (auto& p : o.Points) my(p);
      o.Spokes = MirrorPadMask(o);
      break;
    case kLegacyText: {
      float oldY = o.Pos.y;
      o.Pos.y = float(2.0 * c.y - o.Size2);
      o.Size2 = float(2.0 * c.y - oldY);
      break;
    }
    case kZone:
    case kTrack:
      for (auto& p : o.Points) my(p);
      break;
    case kCircle: {
      // Angles reflect as 360 − a and swap, so 0 to 90 becomes 270 to 360. Wrap360 leaves that 360
      // as it is, since it only lifts negatives.
      MoveObject(o, 0, RoundEven((double(c.y) - o.Pos.y) * 2));
      int32_t start = Wrap360(360 - o.Spokes), stop = Wrap360(360 - o.Width);
      o.Spokes = stop;
      o.Width = start;
      break;
    }
    case kText:
      o.Option2 = o.Option2 ? 0 : 1;
      my(o.Pos);
      for (auto& s : o.Strokes) MirrorObjectUD(*s, c);
      o.Param = 360 - o.Param;
      if (o.Param == 360) o.Param = 0;
      break;
    case kSmdPad:
      for (auto& p : o.Points) my(p);
      o.Spokes = MirrorPadMask(o);
      break;
    default: break;
  }
}

// d is the change in full size. Pads and circles move their radii by d/2 (the second circle size
// moves the other way), tracks, zones and text strokes widen by d, and SMD sides grow by d about
// the centre. A slot pad's Size1 changes while its points stay.
void GrowObject(TObjekt& o, int32_t d) {
  switch (o.Kind) {
    case kPad:
      o.Size1 = float(o.Size1 + d / 2.0);
      RebuildPadOutline(o, -1);
      break;
    case kZone:
    case kTrack: o.Width += d; break;
    case kCircle:
      o.Size1 = float(o.Size1 + d / 2.0);
      o.Size2 = float(o.Size2 - d / 2.0);
      break;
    case kText:
      for (auto& s : o.Strokes) s->Width += d;
      break;
    case kSmdPad: SetSmdSize(o, double(o.Size2) + d, double(o.Size1) + d); break;
    default: break;
  }
}

void ShrinkObject(TObjekt& o, int32_t d) { GrowObject(o, -d); }

}  // namespace tf

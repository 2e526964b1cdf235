/*
 * TGerberFile gathers Gerber text in three parts: header lines, aperture definitions added as
 * drawing calls need them, and the body. BeginFile resets all of it and must come first. Drawing
 * calls append body lines, and Finish adds M02 and joins header, apertures and body with CR LF
 * line ends. Coordinates arrive in board units of 1/100 mm: legacy output writes them as they are
 * in 3.2 format, modern output scales them to millionths in 4.6 format. Mirror flips every X
 * written about MirrorWidth, ObjPoint adds YOffset to object positions, and PlotObject turns each
 * object kind into strokes, flashes or regions.
 */
#include "output/gerber_file.h"

#include <cmath>

#include "model/geometry.h"
#include "model/hatch.h"
#include "model/object_region.h"
#include "util/rounding.h"

namespace tf {

namespace {

// Modern output counts in millionths of a millimetre; the board unit is 1/100 mm.
constexpr int64_t kModernScale = 10000;

}  // namespace

std::string FormatMillimetres(int64_t units) {
  std::string sign = units < 0 ? "-" : "";
  // Absolute value taken without overflow, even for the most negative int64: -5 gives "-0.05",
  // 1234 gives "12.34".
  uint64_t a = units < 0 ? uint64_t(-(units + 1)) + 1 : uint64_t(units);
  std::string frac = std::to_string(a % 100);
  if (frac.size() < 2) frac = "0" + frac;
  return sign + std::to_string(a / 100) + "." + frac;
}

void TGerberFile::BeginFile(const std::string& layerName) {
  // D-codes start at 10, the first one Gerber allows for apertures.
  nextDcode_ = 10;
  apertures_.clear();
  header_.clear();
  body_.clear();
  curX_ = curY_ = 0;
  if (Modern) {
    for (const std::string& a : Attributes) header_.push_back("G04 #@! " + a + "*");
    header_.push_back("%FSLAX46Y46*%");
    header_.push_back("%MOMM*%");
    header_.push_back("G04 " + layerName + "*");
    header_.push_back("G75*");
    header_.push_back("G01*");
  } else {
    // Legacy: 3.2 format, so board units of 1/100 mm are written directly; the layer name goes
    // into an LN block.
    header_ = {"%FSLAX32Y32*%", "%MOMM*%", "%LN" + layerName + "*%", "G71*", "G01*"};
  }
  // Both forms start in dark polarity.
  Line("%LPD*%");
}

std::string TGerberFile::Contents() const {
  std::string s;
  for (const std::string& h : header_) s += h + "\r\n";
  // Apertures go between header and body, before any body line selects them.
  for (const TBlende& a : apertures_) s += ApertureDefinition(a) + "\r\n";
  // Readers take a file without any aperture for the old RS-274-D dialect; a file of regions only
  // keeps them from guessing by defining one, used or not.
  if (apertures_.empty()) s += Modern ? "%ADD10C,0.10*%\r\n" : "%ADD10C, 0.10*%\r\n";
  s += body_;
  return s;
}

std::string TGerberFile::Finish() {
  Line("M02*");
  return Contents();
}

FileWriteResult TGerberFile::EndFile() { return WriteFileAtomically(Path, Finish()); }

void TGerberFile::Line(const std::string& s) {
  body_ += s;
  body_ += "\r\n";
}

// Modern: 150 units (1.50 mm) are written as 15000000; legacy writes 150.
std::string TGerberFile::Coord(int64_t v) const { return std::to_string(Modern ? v * kModernScale : v); }

// Only X is mirrored: with MirrorWidth 10000, x 2500 is written as 7500.
std::string TGerberFile::X(int64_t x) const { return Coord(Mirror ? int64_t(MirrorWidth) - x : x); }

std::string TGerberFile::ApertureDefinition(const TBlende& a) const {
  // Round pad apertures keep a radius in k2, strokes a width, so only the pad's value is doubled.
  int64_t diameter = a.kind == kApertureRoundPad ? 2 * int64_t(a.k2) : int64_t(a.k2);
  if (diameter < 0) diameter = 0;  // a circle cannot have a negative size
  std::string n = std::to_string(a.dcode);
  if (Modern) return "%ADD" + n + "C," + FormatMillimetres(diameter) + "*%";
  return "%ADD" + n + "C, " + FormatMillimetres(diameter) + "*%";
}

void TGerberFile::MoveTo(int64_t x, int64_t y) {
  // The current point is kept unmirrored; X() mirrors it again when Flash repeats it.
  curX_ = x;
  curY_ = y;
  Line("X" + X(x) + "Y" + Coord(y) + "D02*");
}

void TGerberFile::DrawTo(int64_t x, int64_t y) {
  curX_ = x;
  curY_ = y;
  Line("X" + X(x) + "Y" + Coord(y) + "D01*");
}

void TGerberFile::Flash() {
  // A bare D03 is deprecated: modern output repeats the current point.
  if (Modern)
    Line("X" + X(curX_) + "Y" + Coord(curY_) + "D03*");
  else
    Line("D03*");
}

const TBlende* TGerberFile::FindAperture(uint8_t kind, int32_t k1, int32_t k2, int32_t k3, int32_t k4) const {
  for (const TBlende& a : apertures_)
    if (a.kind == kind && a.k1 == k1 && a.k2 == k2 && a.k3 == k3 && a.k4 == k4) return &a;
  return nullptr;
}

const TBlende& TGerberFile::Aperture(uint8_t kind, int32_t k1, int32_t k2) {
  // An identical aperture is reused, so each distinct size is defined once.
  if (const TBlende* a = FindAperture(kind, k1, k2, 0, 0)) return *a;
  apertures_.push_back({kind, nextDcode_++, k1, k2, 0, 0});
  return apertures_.back();
}

void TGerberFile::SelectAperture(const TBlende& a) {
  if (Modern)
    Line("D" + std::to_string(a.dcode) + "*");
  else
    Line("G54D" + std::to_string(a.dcode) + "*");
}

void TGerberFile::SetPenwidth(int32_t w) { SelectAperture(Aperture(kApertureStroke, 0, w)); }

void TGerberFile::FlashRoundPad(int32_t h, int32_t r) {
  // The hole h is part of the key but not of the definition: pads of one radius with different
  // holes get separate, equal circles.
  SelectAperture(Aperture(kApertureRoundPad, h, r));
  Flash();
}

void TGerberFile::BeginRegion() { Line("G36*"); }
void TGerberFile::EndRegion() { Line("G37*"); }
void TGerberFile::SetClear() { Line("%LPC*%"); }
void TGerberFile::SetDark() { Line("%LPD*%"); }

void TGerberFile::BeginPunchLayer() {
  Line(Modern ? "G04 AUGENFREISTANZEN*" : "%LNAUGENFREISTANZEN*%");
  // Everything flashed after this is cleared out of the image.
  SetClear();
}

void TGerberFile::WriteArc(IntPoint c, IntPoint a, IntPoint b, bool filled) {
  int64_t cx = c.x, ax = a.x, bx = b.x;
  // Mirroring reverses an arc's direction; swapping start and end keeps the counter-clockwise G03
  // over the same points.
  if (Mirror) {
    cx = int64_t(MirrorWidth) - cx;
    ax = int64_t(MirrorWidth) - ax;
    bx = int64_t(MirrorWidth) - bx;
    std::swap(ax, bx);
    std::swap(a.y, b.y);
  }
  auto arc = [&] {
    std::string start = "X" + Coord(ax) + "Y" + Coord(a.y) + "D02*";
    std::string end = "X" + Coord(bx) + "Y" + Coord(b.y) + "I" + Coord(cx - ax) + "J" + Coord(int64_t(c.y) - a.y) + "D01*";
    if (Modern) {
      Line("G01*");
      Line(start);
      Line("G03*");
      Line(end);
    } else {
      Line("G75*");
      Line("G01" + start);
      Line("G03" + end);
    }
    Line("G01*");
  };
  arc();
  // The current point becomes the arc's end, stored unmirrored.
  curX_ = Mirror ? int64_t(MirrorWidth) - bx : bx;
  curY_ = b.y;
  if (filled) {
    BeginRegion();
    // Filled: the same arc again as the contour of a region, after its stroke.
    arc();
    // A sector's contour must be closed: back to the start through the centre.
    if (ax != bx || a.y != b.y) {
      Line("X" + Coord(cx) + "Y" + Coord(c.y) + "D01*");
      Line("X" + Coord(ax) + "Y" + Coord(a.y) + "D01*");
    }
    EndRegion();
    // Draws from the contour's last point, the start, to the start, so the current point is the
    // start.
    Line("X" + Coord(ax) + "Y" + Coord(a.y) + "D01*");
    curX_ = Mirror ? int64_t(MirrorWidth) - ax : ax;
    curY_ = a.y;
  }
}

// X is rounded; Y is rounded with RoundEven, then YOffset is added.
IntPoint TGerberFile::ObjPoint(double x, double y) const { return {RoundI(x), RoundI(RoundEven(y) + YOffset)}; }

void TGerberFile::PolygonRegion(const std::vector<IntPoint>& pts, bool alwaysClose) {
  BeginRegion();
  // pts must not be empty.
  MoveTo(pts[0]);
  for (size_t i = 1; i < pts.size(); ++i) DrawTo(pts[i]);
  if (alwaysClose || pts.back() != pts.front()) DrawTo(pts[0]);
  EndRegion();
}

// d grows a shape by d on each side: strokes widen by 2d and pads by d in radius.
void TGerberFile::PlotObject(const TObjekt& o, int32_t d, bool clearPass) {
  switch (o.Kind) {
    case kPad:
      // Bare holes draw no copper, but in the clear pass they still cut their clearance.
      if (!clearPass && IsBareHole(o)) return;
      PlotPad(o, d);
      return;
    case kZone: {
      if (o.Points.size() < 2) return;
      const int32_t width = o.Width + 2 * d;
      std::vector<IntPoint> pts;
      pts.reserve(o.Points.size());
      for (const TFloatPoint& p : o.Points) pts.push_back(ObjPoint(p));
      // A plain zone, a keep-out or any zone in the clear pass is filled as a region; a hatched
      // zone is drawn as lines with a pen half the hatch spacing.
      if (!o.Option1 || o.KeepOut || clearPass) {
        // Two points enclose no area; their outline stroke below is all there is.
        if (pts.size() >= 3) PolygonRegion(pts, false);
      } else {
        int32_t s = HatchSpacing(o, width);
        SetPenwidth(s / 2);
        for (const HatchSegment& h : HatchLines(o.Points, s)) {
          MoveTo(h.a.x, int64_t(h.a.y) + YOffset);
          DrawTo(h.b.x, int64_t(h.b.y) + YOffset);
        }
      }
      // A zone without an outline width has no outline: a zero-size stroke draws nothing by the
      // format, but readers show it as a hairline that grows the zone.
      if (width <= 0) return;
      SetPenwidth(width);
      MoveTo(pts[0]);
      for (size_t i = 1; i < pts.size(); ++i) DrawTo(pts[i]);
      if (pts.back() != pts.front()) DrawTo(pts[0]);
      return;
    }
    case kCircle: {
      // Size1 is the outer radius and Size2 the inner one, d moving them apart: Size1 500, Size2
      // 400 and d 0 give a 100-unit pen on a 450-unit midline.
      const double size1 = double(o.Size1) + d, size2 = double(o.Size2) - d;
      const int32_t w = RoundI(size1 - size2);
      const double m = size1 - RoundEven(w / 2.0);
      // Start and stop angles come from Spokes and Width, in degrees.
      const double start = o.Spokes * kPi / 180.0, stop = o.Width * kPi / 180.0;
      IntPoint c = ObjPoint(o.Pos);
      IntPoint a = ObjPoint(o.Pos.x + std::cos(start) * m, o.Pos.y + std::sin(start) * m);
      IntPoint b = ObjPoint(o.Pos.x + std::cos(stop) * m, o.Pos.y + std::sin(stop) * m);
      SetPenwidth(w);
      WriteArc(c, a, b, o.Filled != 0);
      return;
    }
    case kTrack: {
      if (o.Points.size() < 2) return;
      SetPenwidth(o.Width + 2 * d);
      MoveTo(ObjPoint(o.Points[0]));
      for (size_t i = 1; i < o.Points.size(); ++i) DrawTo(ObjPoint(o.Points[i]));
      return;
    }
    case kText:
      // Text plots each of its strokes as its own object, with the same d and pass.
      for (const auto& s : o.Strokes) PlotObject(*s, d, clearPass);
      return;
    case kSmdPad: {
      if (o.Points.size() < 4) return;
      // With d nonzero a copy is grown and drawn; the object itself is never changed.
      if (d == 0) {
        PlotSMDPad(o);
      } else {
        TObjekt grown;
        grown.Kind = kSmdPad;
        grown.Points = o.Points;
        grown.Size1 = o.Size1;
        grown.Size2 = o.Size2;
        SetSmdSize(grown, double(o.Size2) + 2.0 * d, double(o.Size1) + 2.0 * d);
        PlotSMDPad(grown);
      }
      return;
    }
    default: return;
  }
}

void TGerberFile::PlotPad(const TObjekt& pad, int32_t d) {
  switch (pad.Shape) {
    case kShapeRound:
      MoveTo(ObjPoint(pad.Pos));
      // Flashed at the centre: the hole is part of the aperture's key, and the radius Size1 + d
      // sets its size.
      FlashRoundPad(RoundI(pad.Size2), RoundI(double(pad.Size1) + d));
      return;
    case kShapeOblongH:
    case kShapeOblongV:
      if (pad.Points.size() < 2) return;
      // Oblong: a stroke between the two end points, twice the half-width Size1 + d wide.
      SetPenwidth(2 * RoundI(double(pad.Size1) + d));
      MoveTo(ObjPoint(pad.Points[0]));
      DrawTo(ObjPoint(pad.Points[1]));
      return;
    case kShapeOctagon:
    case kShapeSquare:
    case kShapeOctOblongH:
    case kShapeRectH:
    case kShapeOctOblongV:
    case kShapeRectV: {
      const std::vector<TFloatPoint> outline = GrownPadOutline(pad, d);
      if (outline.size() < 3) return;
      std::vector<IntPoint> pts;
      pts.reserve(outline.size());
      for (const TFloatPoint& p : outline) pts.push_back(ObjPoint(p));
      PolygonRegion(pts, true);
      return;
    }
    default: return;
  }
}

void TGerberFile::PlotSMDPad(const TObjekt& pad) {
  if (pad.Points.size() < 4) return;
  // Width is the edge P0 to P1, height the edge P1 to P2, and the centre the midpoint of the
  // diagonal P0 to P2. The corners are rebuilt square around the centre and turned by the pad's
  // angle.
  const double w = PointDistance(pad.Points[0], pad.Points[1]);
  const double h = PointDistance(pad.Points[1], pad.Points[2]);
  const TFloatPoint c = Midpoint(pad.Points[0], pad.Points[2]);
  const double angle = SmdAngle(pad);
  const double dx[4] = {-w / 2, w / 2, w / 2, -w / 2};
  const double dy[4] = {h / 2, h / 2, -h / 2, -h / 2};
  std::vector<IntPoint> pts;
  for (int i = 0; i < 4; ++i) {
    TFloatPoint corner{float(c.x + dx[i]), float(c.y + dy[i])};
    pts.push_back(ObjPoint(RotatePoint(corner, c, -angle)));
  }
  PolygonRegion(pts, true);
}

void TGerberFile::Spokes(const TObjekt& pad) {
  // Same widths and end points as the ground plane on screen.
  SetPenwidth(SpokeWidth(pad));
  const double angle = SpokeObjectAngle(pad);
  const IntPoint c = ObjPoint(PadCentre(pad));
  // Bits 0 to 7 of Spokes choose among the eight spokes, each drawn from its end to the pad
  // centre: Spokes 5 draws spokes 1 and 3.
  for (int i = 1; i <= 8; ++i) {
    if (!(pad.Spokes & (1 << (i - 1)))) continue;
    MoveTo(ObjPoint(SpokeEnd(pad, i, angle)));
    DrawTo(c);
  }
}

void TGerberFile::PlotPadSpokes(const TObjekt& pad) {
  if (pad.Kind == kPad) Spokes(pad);
}

void TGerberFile::PlotSMDSpokes(const TObjekt& pad) {
  // SMD spokes need the pad's four corner points.
  if (pad.Kind == kSmdPad && pad.Points.size() >= 4) Spokes(pad);
}

}  // namespace tf

/*
 * Converts between objects in board units and the panel's fields in millimetres relative to the
 * origin, with one Read/Write pair per object kind plus the board page. ChoosePage decides from
 * the selection which pair the panel uses. The Write functions change objects in place and take no
 * undo step themselves. Positions pass through ShownX/ShownY and BoardX/BoardY, thermal settings
 * pass through the spoke-button rotation, and keep-out flags change only on copper layers.
 */
#include "edit/properties.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "text/stroke_text.h"
#include "text/text_dialog.h"
#include "util/messages.h"
#include "util/rounding.h"

namespace tf {

PageChoice ChoosePage(const ObjectList& list) {
  PageChoice c;
  int count = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]->Selected) continue;
    // The first selected index is kept, but counting goes on so that one selected object can be
    // told apart from several.
    if (++count == 1) c.object = int(i);
  }
  if (count == 0) return {PropertiesPage::Board, -1};
  if (count > 1) return {PropertiesPage::Summary, -1};
  switch (list[size_t(c.object)]->Kind) {
    case kPad: c.page = PropertiesPage::Pad; break;
    case kTrack: c.page = PropertiesPage::Track; break;
    case kZone: c.page = PropertiesPage::Zone; break;
    case kText: c.page = PropertiesPage::Text; break;
    case kSmdPad: c.page = PropertiesPage::Smd; break;
    case kCircle: c.page = PropertiesPage::Circle; break;
    // A single object of any other kind falls back to the summary, with no object index.
    default: return {PropertiesPage::Summary, -1};
  }
  return c;
}

// The origin is in 1/1000 unit, and the result is divided by 100 for mm, with y negated so that
// shown y grows downwards; e.g. y = −500 with origin 0 shows 5.00.
double ShownX(double x, int32_t originX) { return (x - originX / 1000.0) / 100.0; }
double ShownY(double y, int32_t originY) { return (originY / 1000.0 - y) / 100.0; }
// Results are rounded to whole board units, so a shown-and-back round trip lands on the nearest
// unit.
float BoardX(double shownX, int32_t originX) { return float(RoundI(shownX * 100.0 + originX / 1000.0)); }
float BoardY(double shownY, int32_t originY) { return float(-RoundI(shownY * 100.0 - originY / 1000.0)); }

// t is the copper thickness in mm. The square root of t·w·(w+t)·rise is scaled by 0.7 × 5.25. E.g.
// w = 1, 35 µm and 10 °C give about 2.21 A. A product that is not positive gives 0 instead of the
// root of a negative.
double Imax(double widthMm, double copperUm, double riseC) {
  const double t = copperUm / 1000.0;
  const double v = t * widthMm * (widthMm + t) * riseC;
  return v > 0 ? 0.7 * 5.25 * std::sqrt(v) : 0.0;
}

namespace {

int SpokeTurns(double angle) {
  // Whole eighths of a turn, wrapped into 0..7 for negative angles too: −90° gives −2, then 6.
  int n = RoundI(angle / 45.0) % 8;
  return n < 0 ? n + 8 : n;
}

// Rotates the 8 spoke bits left by n; e.g. bit 0 turned by 2 becomes bit 2. Using `% 8` keeps the
// right shift below 8 when n is 0.
uint8_t RotateLeft(uint8_t m, int n) { return uint8_t((m << n) | (m >> ((8 - n) % 8))); }

ThermalFields ReadThermal(const TObjekt& o, double angle) {
  return {o.Option1 != 0, o.Param, SpokeButtons(o.Spokes, angle)};
}

void WriteThermal(TObjekt& o, const ThermalFields& t, double angle) {
  o.Option1 = t.on ? 1 : 0;
  // Switching thermal relief on raises a clearance below 20 to 40.
  if (t.on && o.Clearance < 20) o.Clearance = 40;
  o.Param = t.widthPercent;
  o.Spokes = SpokesFromButtons(t.buttons, angle);
}

void WriteKeepOut(TObjekt& o, bool keepOut) {
  // Off copper, the stored flag is left as it was.
  if (IsCopperLayer(o.Layer)) o.KeepOut = keepOut ? 1 : 0;
}

// The first `n` characters of a UTF-8 text.
std::string FirstChars(const std::string& s, int n) {
  size_t i = 0;
  for (int count = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == n) break;
  return s.substr(0, i);
}

TFloatPoint Centre(const IntRect& r) { return {float((r.Left + r.Right) / 2.0), float((r.Top + r.Bottom) / 2.0)}; }

}  // namespace

uint8_t SpokeButtons(int32_t spokes, double angle) {
  const int n = SpokeTurns(angle);
  return n ? RotateLeft(uint8_t(spokes), n) : uint8_t(spokes);
}

int32_t SpokesFromButtons(uint8_t buttons, double angle) {
  const int n = SpokeTurns(angle);
  // Rotating by 8 − n undoes SpokeButtons; e.g. at 90° the buttons are turned by 2 and the spokes
  // back by 6.
  return n ? RotateLeft(buttons, 8 - n) : buttons;
}

PadFields ReadPad(const TObjekt& pad, const BoardSettings& b) {
  PadFields f;
  f.x = ShownX(pad.Pos.x, b.OriginX);
  f.y = ShownY(pad.Pos.y, b.OriginY);
  // Size1 and Size2 hold half the diameter in board units: × 2 / 100 gives mm, and WritePad's × 50
  // reverses it.
  f.outer = pad.Size1 * 2 / 100.0;
  f.drill = pad.Size2 * 2 / 100.0;
  f.thermal = ReadThermal(pad, PadAngle(pad));
  return f;
}

void WritePad(TObjekt& pad, PadFields f, const BoardSettings& b) {
  // The angle is read before anything is written, so the buttons are mapped with the pad's current
  // turn.
  const double angle = PadAngle(pad);
  // The outer diameter is never written below the drill.
  f.outer = std::max(f.outer, f.drill);
  const TFloatPoint to{BoardX(f.x, b.OriginX), BoardY(f.y, b.OriginY)};
  // The whole pad is shifted by the difference, then Pos is set exactly to the rounded target
  // before the outline is rebuilt.
  MoveObject(pad, double(to.x) - pad.Pos.x, double(to.y) - pad.Pos.y);
  pad.Pos = to;
  pad.Size1 = float(RoundI(f.outer * 50.0));
  pad.Size2 = float(RoundI(f.drill * 50.0));
  RebuildPadOutline(pad, -1);
  WriteThermal(pad, f.thermal, angle);
}

double SpokeWidthMm(const TObjekt& pad) { return RoundEven(pad.Size1 / 1.5 / 100.0 * pad.Param) / 100.0; }

TrackFields ReadTrack(const TObjekt& t) { return {t.Width / 100.0, t.KeepOut != 0}; }

void WriteTrack(TObjekt& t, const TrackFields& f) {
  t.Width = RoundI(f.width * 100.0);
  WriteKeepOut(t, f.keepOut);
}

double TrackLength(const TObjekt& t) {
  double sum = 0;
  for (size_t i = 1; i < t.Points.size(); ++i) sum += PointDistance(t.Points[i - 1], t.Points[i]);
  return sum;
}

ZoneFields ReadZone(const TObjekt& z) {
  return {z.Width / 100.0, z.KeepOut != 0, z.Option1 != 0, z.Option2 != 0, z.Param / 100.0};
}

void WriteZone(TObjekt& z, const ZoneFields& f) {
  z.Width = RoundI(f.width * 100.0);
  WriteKeepOut(z, f.keepOut);
  z.Option1 = f.hatched ? 1 : 0;
  z.Option2 = f.outline ? 1 : 0;
  // Hatch spacing is capped at twice the line width; e.g. a 0.3 mm width (30 units) with 1 mm
  // spacing stores 60.
  z.Param = std::min(RoundI(f.hatchSpacing * 100.0), 2 * z.Width);
}

SmdFields ReadSmd(const TObjekt& s, const BoardSettings& b) {
  SmdFields f;
  // Fewer than 4 corners gives default fields, and WriteSmd leaves such an object unchanged.
  if (s.Points.size() < 4) return f;
  const TFloatPoint c = PadCentre(s);
  f.x = ShownX(c.x, b.OriginX);
  f.y = ShownY(c.y, b.OriginY);
  // Width is the side from corner 0 to 1 and height the side from 1 to 2; SetSmdSize takes height
  // first.
  f.width = PointDistance(s.Points[0], s.Points[1]) / 100.0;
  f.height = PointDistance(s.Points[1], s.Points[2]) / 100.0;
  f.thermal = ReadThermal(s, SmdAngle(s));
  return f;
}

void WriteSmd(TObjekt& s, SmdFields f, const BoardSettings& b) {
  if (s.Points.size() < 4) return;
  const double angle = SmdAngle(s);
  const TFloatPoint c = PadCentre(s);
  MoveObject(s, double(BoardX(f.x, b.OriginX)) - c.x, double(BoardY(f.y, b.OriginY)) - c.y);
  SetSmdSize(s, RoundI(f.height * 100.0), RoundI(f.width * 100.0));
  WriteThermal(s, f.thermal, angle);
}

CircleFields ReadCircle(const TObjekt& c, const BoardSettings& b) {
  CircleFields f;
  f.x = ShownX(c.Pos.x, b.OriginX);
  f.y = ShownY(c.Pos.y, b.OriginY);
  // Size1 and Size2 are the outer and inner radius: their difference is the ring width and their
  // sum the middle diameter. E.g. 150 and 100 give a 0.5 mm ring, 2.5 mm across. The start and
  // stop angles sit in Spokes and Width.
  f.width = (c.Size1 - c.Size2) / 100.0;
  f.start = c.Spokes;
  f.stop = c.Width;
  f.diameter = (c.Size1 + c.Size2) / 100.0;
  f.filled = c.Filled != 0;
  f.keepOut = c.KeepOut != 0;
  return f;
}

void WriteCircle(TObjekt& c, const CircleFields& f, const BoardSettings& b) {
  c.Pos = {BoardX(f.x, b.OriginX), BoardY(f.y, b.OriginY)};
  // Reverses ReadCircle: each radius is half of the diameter plus or minus the ring width.
  c.Size1 = float(RoundI((f.diameter + f.width) / 2.0 * 100.0));
  c.Size2 = float(RoundI((f.diameter - f.width) / 2.0 * 100.0));
  c.Spokes = f.start;
  c.Width = f.stop;
  c.Filled = f.filled ? 1 : 0;
  WriteKeepOut(c, f.keepOut);
}

TextFields ReadText(const TObjekt& t) {
  TextFields f;
  f.text = t.Text;
  f.height = t.Size1 / 100.0;
  f.weight = int(t.Size2);
  f.style = t.Width;
  f.mirrorLR = t.Option1 != 0;
  f.mirrorUD = t.Option2 != 0;
  f.angle = t.Param;
  f.keepOut = t.KeepOut != 0;
  return f;
}

void WriteText(TObjekt& t, TextFields f, bool heightLimit) {
  const bool hadStrokes = !t.Strokes.empty();
  // Without strokes there is no laid-out box, so Pos stands in as the centre.
  const TFloatPoint before = hadStrokes ? Centre(BoundingRect(t)) : t.Pos;
  f.height = LimitTextHeight(f.height, f.weight, heightLimit);
  t.Text = FirstChars(f.text, kTextMaxChars);
  t.Size2 = float(f.weight);
  t.Size1 = float(RoundI(f.height * 100.0));
  t.Width = f.style;
  t.Option1 = f.mirrorLR ? 1 : 0;
  t.Option2 = f.mirrorUD ? 1 : 0;
  t.Param = f.angle;
  WriteKeepOut(t, f.keepOut);
  for (auto& s : t.Strokes) s->KeepOut = t.KeepOut;
  BuildTextStrokes(t);
  // A text without strokes before or after keeps its position as written.
  if (!hadStrokes || t.Strokes.empty()) return;
  // The text stays centred where it was.
  const TFloatPoint after = Centre(BoundingRect(t));
  // The shift is rounded to even units.
  MoveObject(t, RoundEven(double(before.x) - after.x), RoundEven(double(before.y) - after.y));
}

std::string SelectionSummary(const ObjectList& list, int language) {
  static const std::pair<int, const char*> kKinds[] = {{kPad, "Props.SumPads"},   {kSmdPad, "Props.SumSmd"},
                                                       {kTrack, "Props.SumTracks"}, {kZone, "Props.SumZones"},
                                                       {kText, "Props.SumTexts"},  {kCircle, "Props.SumCircles"}};
  int total = 0;
  std::string out;
  for (const auto& [kind, id] : kKinds) {
    const auto n = std::count_if(list.begin(), list.end(), [k = kind](const auto& o) { return o->Selected && o->Kind == k; });
    if (n == 0) continue;
    total += int(n);
    // A tab separates count and name; kinds with no selected object are left out.
    out += std::to_string(n) + "\t" + Tr(id, language) + "\r\n";
  }
  // The total line has no trailing "\r\n", and a selection holding none of the listed kinds still
  // yields a total of 0.
  return out + std::to_string(total) + "\t" + Tr("Props.SumTotal", language);
}

BoardFields ReadBoard(const TProjekt& p) {
  const BoardSettings& w = p.working;
  // With no shown board the name is empty.
  const std::string name = p.shown >= 0 ? p.boards[size_t(p.shown)].Name() : std::string();
  return {w.SizeX / 100.0, w.SizeY / 100.0, name, w.InnerLayers != 0};
}

// Each side in mm / 100 gives dm; e.g. 100 × 160 mm is 1.6 dm².
double BoardAreaDm2(double widthMm, double heightMm) { return (widthMm / 100.0) * (heightMm / 100.0); }

bool WriteBoard(TProjekt& p, const BoardFields& f) {
  if (p.shown < 0) return false;
  BoardSettings& w = p.working;
  const int32_t x = RoundI(f.width * 100.0), y = RoundI(f.height * 100.0);
  // The comparison uses the rounded units, so a change under half a unit does not count as a
  // resize.
  const bool resized = x != w.SizeX || y != w.SizeY;
  w.SizeX = x;
  w.SizeY = y;
  std::string name = f.name;
  const size_t b = name.find_first_not_of(' '), e = name.find_last_not_of(' ');
  // Only spaces are trimmed; a name of nothing but blanks becomes empty.
  name = b == std::string::npos ? std::string() : name.substr(b, e - b + 1);
  // The tab name always gets one trailing space.
  p.ShownBoard().tabName = name + " ";
  w.InnerLayers = f.innerLayers ? 1 : 0;
  p.modified = true;
  return resized;
}

bool PlaneChecksEnabled(const TObjekt& o, const BoardSettings& b) {
  return o.Layer == b.ActiveLayer && IsCopperLayer(o.Layer) && b.Layers().GroundPlaneOn(o.Layer);
}

}  // namespace tf

/*
 * Builds the text of HPGL plot files: the isolation contour file with its extra drill files, and
 * the board outline file. HpglText collects one file's commands with CR LF line ends, and every
 * file starts with IN, PT0, PU and the enabled reference holes. Board points pass through
 * HPGLPoint, which rounds them, mirrors them about the milling box, shifts y by the board height
 * and scales. Drill positions come from DrillDiameters and DrillsOfDiameter.
 */
#include "output/hpgl.h"

#include <cmath>

#include "model/geometry.h"
#include "output/excellon.h"
#include "util/messages.h"
#include "util/rounding.h"

namespace tf {
namespace {

// Holds the options by reference, so the options must outlive the writer.
class HpglText {
 public:
  HpglText(const HpglOptions& o, const IntRect& box, int32_t boardHeight) : o_(o), box_(box), h_(boardHeight) {}
  void Line(const char* s) {
    text_ += s;
    text_ += "\r\n";
  }
  void PA(TFloatPoint p, bool mirror = true) { PA(HPGLPoint(p, o_, box_, h_, mirror)); }
  void PA(IntPoint plotter) {
    text_ += "PA" + std::to_string(plotter.x) + "," + std::to_string(plotter.y) + ";\r\n";
  }
  void Opening() {
    Line("IN;");
    Line("PT0;");
    Line("PU;");
    RefHoles();
  }
  // Each enabled corner becomes a single pen-down dot. Passing mirror false keeps the holes at the
  // same plotter places whatever the mirror option.
  void RefHoles() {
    // Bottom/Left, Bottom/Right, Top/Left, Top/Right; Top is the smallest y. Never mirrored.
    const std::pair<HpglRef, IntPoint> corners[] = {{kRefBottomLeft, {box_.Left, box_.Top}},
                                                    {kRefBottomRight, {box_.Right, box_.Top}},
                                                    {kRefTopLeft, {box_.Left, box_.Bottom}},
                                                    {kRefTopRight, {box_.Right, box_.Bottom}}};
    for (const auto& [ref, corner] : corners) {
      if (!o_.refHoles[size_t(ref)]) continue;
      PA(ToFloatPoint(corner), false);
      Line("PD;");
      Line("PU;");
    }
  }
  // Pen down and a second move to the same point mark one spot: a centring or drill plunge.
  void Plunge(TFloatPoint p) {
    PA(p);
    Line("PD;");
    PA(p);
    Line("PU;");
  }
  // Same factor as HPGLPoint, for sizes such as circle radii that are not points.
  double Scale() const { return o_.scale03937 ? 0.3937 : 0.4; }
  std::string& text() { return text_; }

 private:
  const HpglOptions& o_;
  IntRect box_;
  int32_t h_;
  std::string text_;
};

std::vector<const TObjekt*> AllDrills(const TPlatine& b) {
  return DrillsOfDiameter(b.Objects, b.SizeY, 0, true, true, true);
}

}  // namespace

// Mirroring sums in double so Left + Right cannot overflow. Example with box Left 0, Right 1000,
// horizontal mirror, p (200, 50), board height 1000, factor 0.4: x becomes 800, and the result is
// (320, 420).
IntPoint HPGLPoint(TFloatPoint p, const HpglOptions& o, const IntRect& box, int32_t boardHeight, bool mirror) {
  double x = RoundEven(p.x), y = RoundEven(p.y);
  if (mirror && o.mirror == HpglMirror::Horizontal) x = double(box.Left) + box.Right - x;
  if (mirror && o.mirror == HpglMirror::Vertical) y = double(box.Top) + box.Bottom - y;
  double k = o.scale03937 ? 0.3937 : 0.4;
  return {RoundI(x * k), RoundI((y + boardHeight) * k)};
}

// The diameter goes into the name unchanged, so 80 gives "DRIL_80.PLT" in the default language.
// Milled has no French name of its own. None yields an empty name.
std::string ExtraDrillFileName(HpglDrills kind, int32_t d, int language) {
  switch (kind) {
    case HpglDrills::OneFile: return language == kLangZh ? "BOHRUNG.PLT" : language == kLangFr ? "PERCAGES.PLT" : "DRILLING.PLT";
    case HpglDrills::EachDiameter: {
      const char* prefix = language == kLangZh ? "BOHR_" : language == kLangFr ? "PERC_" : "DRIL_";
      return prefix + std::to_string(d) + ".PLT";
    }
    case HpglDrills::Milled: return language == kLangZh ? "BOHR_FRS.PLT" : "DRIL_MIL.PLT";
    case HpglDrills::None: break;
  }
  return {};
}

// Contours do not repeat their first vertex, so the pen goes back to it to close the ring.
static void WriteContours(HpglText& w, const MillingResult& c) {
  for (const MillPolygon& contour : c.contours) {
    if (contour.empty()) continue;
    w.PA(ToFloatPoint(contour[0]));
    w.Line("PD;");
    for (size_t i = 1; i < contour.size(); ++i) w.PA(ToFloatPoint(contour[i]));
    w.PA(ToFloatPoint(contour[0]));
    w.Line("PU;");
  }
}

static void WriteSingleLineTexts(HpglText& w, const TPlatine& b, const MillingOptions& m) {
  for (const auto& o : b.Objects) {
    if (o->Kind != kText || o->Layer != m.layer || !IsSingleLineText(*o, m)) continue;
    for (const auto& s : o->Strokes) {
      if (s->Points.size() < 2) continue;
      w.PA(s->Points[0]);
      w.Line("PD;");
      for (size_t i = 1; i < s->Points.size(); ++i) w.PA(s->Points[i]);
      w.Line("PU;");
    }
  }
}

// With own layers, each diameter in DrillDiameters order gets the next pen: SP2, SP3, and so on.
static HpglFile DrillFile(const TPlatine& b, const HpglContourOptions& opt, const IntRect& box, int language) {
  HpglText w(opt.hpgl, box, b.SizeY);
  w.Opening();
  if (opt.drillsOwnLayers) {
    int i = 0;
    for (int32_t d : DrillDiameters(b.Objects, true, true)) {
      w.text() += "SP" + std::to_string(i++ + 2) + ";\r\n";
      for (const TObjekt* pad : DrillsOfDiameter(b.Objects, b.SizeY, d, true, true, true)) w.Plunge(pad->Pos);
    }
  } else {
    for (const TObjekt* pad : AllDrills(b)) w.Plunge(pad->Pos);
  }
  return {ExtraDrillFileName(HpglDrills::OneFile, 0, language), w.text()};
}

static HpglFile MilledDrillFile(const TPlatine& b, const HpglContourOptions& opt, const IntRect& box, int language) {
  HpglText w(opt.hpgl, box, b.SizeY);
  w.Line("IN;");
  if (opt.millOnLayer2) w.Line("SP2;");
  w.Line("PT0;");
  w.Line("PU;");
  w.RefHoles();
  int32_t toolRadius = RoundI(opt.millDrillWidthMm * 100 / 2);
  for (const TObjekt* pad : AllDrills(b)) {
    w.PA(pad->Pos);
    w.Line("PD;");
    int32_t r = RoundI(pad->Size2 - toolRadius);
    int32_t plotterR = RoundI(r * w.Scale());
    if (plotterR <= 0) {
      w.PA(pad->Pos);
    } else {
      w.text() += "CI" + std::to_string(plotterR) + ";\r\n";
    }
    w.Line("PU;");
  }
  return {ExtraDrillFileName(HpglDrills::Milled, 0, language), w.text()};
}

// The main file comes first and has an empty name. Pilot holes are marked only for drills on the
// milling layer.
std::vector<HpglFile> MakeContourFiles(const TPlatine& b, const MillingResult& c, const HpglContourOptions& opt,
                                       int language) {
  const IntRect& box = c.millingBox;
  HpglText w(opt.hpgl, box, b.SizeY);
  w.Opening();
  WriteContours(w, c);
  WriteSingleLineTexts(w, b, opt.milling);
  if (opt.pilotHoles)
    for (const TObjekt* pad : AllDrills(b))
      if (OnLayer(*pad, opt.milling.layer)) w.Plunge(pad->Pos);
  std::vector<HpglFile> files{{"", w.text()}};
  switch (opt.drills) {
    case HpglDrills::None: break;
    case HpglDrills::OneFile: files.push_back(DrillFile(b, opt, box, language)); break;
    case HpglDrills::EachDiameter:
      for (int32_t d : DrillDiameters(b.Objects, true, true)) {
        // Each diameter file gets its own opening, so each one carries the reference holes.
        HpglText dw(opt.hpgl, box, b.SizeY);
        dw.Opening();
        for (const TObjekt* pad : DrillsOfDiameter(b.Objects, b.SizeY, d, true, true, true)) dw.Plunge(pad->Pos);
        files.push_back({ExtraDrillFileName(HpglDrills::EachDiameter, d, language), dw.text()});
      }
      break;
    case HpglDrills::Milled: files.push_back(MilledDrillFile(b, opt, box, language)); break;
  }
  return files;
}

static bool IsOutlineElement(const TObjekt& o, bool selectedOnly) {
  return o.Layer == kO && (o.Kind == kTrack || o.Kind == kCircle) && (!selectedOnly || o.Selected);
}

bool HasOutlineElements(const ObjectList& objects, bool selectedOnly) {
  for (const auto& o : objects)
    if (IsOutlineElement(*o, selectedOnly)) return true;
  return false;
}

std::string MakeOutlineFile(const TPlatine& b, const HpglOutlineOptions& opt) {
  // This is the same box that ComputeContours gives the contour file, so mirroring and reference
  // holes line up between the two files.
  IntRect box = MillingBoxOf(b.Objects);
  HpglText w(opt.hpgl, box, b.SizeY);
  w.Opening();
  for (const auto& o : b.Objects) {
    if (!IsOutlineElement(*o, opt.selectedOnly)) continue;
    if (o->Kind == kTrack) {
      if (o->Points.size() < 2) continue;
      w.PA(o->Points[0]);
      w.Line("PD;");
      for (size_t i = 1; i < o->Points.size(); ++i) w.PA(o->Points[i]);
      w.Line("PU;");
      continue;
    }
    // The radius lies midway between Size1 and Size2: 200 and 100 give 150, drawn as n = 31
    // segments.
    int32_t r = RoundI(o->Size2 + (double(o->Size1) - o->Size2) / 2);
    int n = r / 100 + 30;
    // Spokes and Width serve as start and end angles in degrees. Equal angles mean a full circle.
    // When the start is greater than the end, the arc runs through 0°: for example 270° to 90°
    // sweeps π.
    double beta = o->Spokes * kPi / 180, gamma = o->Width * kPi / 180;
    if (gamma == beta) gamma += 2 * kPi;
    double sweep = std::fabs(beta - gamma);
    if (beta > gamma) sweep = 2 * kPi - sweep;
    for (int k = 0; k <= n; ++k) {
      double a = beta + sweep * k / n;
      TFloatPoint p{float(RoundEven(std::cos(a) * r + o->Pos.x)), float(RoundEven(std::sin(a) * r + o->Pos.y))};
      w.PA(p);
      // The pen goes down only after the move to the arc's start.
      if (k == 0) w.Line("PD;");
    }
    w.Line("PU;");
  }
  return w.text();
}

}  // namespace tf

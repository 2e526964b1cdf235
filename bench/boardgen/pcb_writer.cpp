// The gEDA .pcb text layout of a generated board. Coordinates are written in 1/100 mil (the unit
// of bracketed numbers in that format), with y pointing down from the board's top edge.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "boardgen/boardgen.h"
#include "model/geometry.h"

namespace tf::boardgen {

namespace {

// One unit is 10 µm and one centimil is 0.254 µm, giving about 39.37 centimil per unit. For
// example, 1,000 units (10 mm) becomes 39,370.
constexpr double kCentimilPerUnit = 1000.0 / 25.4;  // one board unit is 10 micrometres

long long Cm(double units) { return std::llround(units * kCentimilPerUnit); }
long long X(double x) { return Cm(x); }
// Board y is negative downwards, so negating it gives the format's downward-positive y. For
// example, −800 becomes 31,496.
long long Y(double y) { return Cm(-y); }

// Shapes not listed here get an empty flag, which leaves them round.
const char* PinShapeFlag(int shape) {
  switch (shape) {
    case kShapeSquare:
    case kShapeRectH:
    case kShapeRectV: return "square";
    case kShapeOctagon:
    case kShapeOctOblongH:
    case kShapeOctOblongV: return "octagon";
    default: return "";
  }
}

struct Element {
  std::vector<const TObjekt*> pads;  // one or two
};

// A through-hole pin is written relative to the element's mark. Size1 and Size2 are doubled into
// diameters, and the drill radius is at least 5. For example, Size1 40 and Size2 3 give thickness
// Cm(80) = 3,150 and drill Cm(10) = 394.
void WritePin(std::ostream& out, const TObjekt& pad, TFloatPoint mark, int number) {
  if (pad.Kind == kPad) {
    long long thickness = Cm(2.0 * pad.Size1);
    long long drill = Cm(2.0 * std::max(pad.Size2, 5.0f));
    out << "\tPin[" << X(pad.Pos.x - mark.x) << " " << Y(pad.Pos.y - mark.y) << " " << thickness << " "
        << Cm(2.0 * pad.Clearance) << " " << thickness + Cm(10) << " " << drill << " \"" << number << "\" \""
        << number << "\" \"" << PinShapeFlag(pad.Shape) << "\"]\n";
    return;
  }
  // An SMD pad is a stroke along its longer side, as thick as the shorter one.
  TFloatPoint c = PadCentre(pad);
  bool wide = pad.Size1 >= pad.Size2;
  double t = wide ? pad.Size2 : pad.Size1;
  // The stroke's end caps add t/2 at each end, so the ends sit half the length difference from the
  // centre. For example, Size1 60 and Size2 20 give t = 20 and half = 20, so the stroke spans 40
  // plus caps of 10 each, 60 in all.
  double half = (wide ? pad.Size1 - pad.Size2 : pad.Size2 - pad.Size1) / 2.0;
  const TFloatPoint& a = pad.Points[wide ? 0 : 1];
  const TFloatPoint& b = pad.Points[wide ? 1 : 2];
  double len = PointDistance(a, b);
  // When both corners coincide, the direction falls back to the x axis.
  double ux = len > 0 ? (b.x - a.x) / len : 1, uy = len > 0 ? (b.y - a.y) / len : 0;
  double dx = c.x - mark.x, dy = c.y - mark.y;
  out << "\tPad[" << X(dx - ux * half) << " " << Y(dy - uy * half) << " " << X(dx + ux * half) << " "
      << Y(dy + uy * half) << " " << Cm(t) << " " << Cm(2.0 * pad.Clearance) << " " << Cm(t + 10) << " \""
      << number << "\" \"" << number << "\" \"" << (pad.Layer == kC2 ? "square,onsolder" : "square") << "\"]\n";
}

void WriteLayerObjects(std::ostream& out, const ObjectList& list, uint8_t layer, bool copper) {
  const char* lineFlag = copper ? "clearline" : "";
  for (const auto& o : list) {
    if (o->Layer != layer) continue;
    switch (o->Kind) {
      case kTrack:
        for (size_t i = 1; i < o->Points.size(); ++i) {
          const TFloatPoint &p = o->Points[i - 1], &q = o->Points[i];
          out << "\tLine[" << X(p.x) << " " << Y(p.y) << " " << X(q.x) << " " << Y(q.y) << " "
              << Cm(std::max(o->Width, 1)) << " " << Cm(2.0 * o->Clearance) << " \"" << lineFlag << "\"]\n";
        }
        break;
      case kZone:
        // A zone with fewer than three points is not written.
        if (o->Points.size() < 3) break;
        out << "\tPolygon(\"clearpoly\")\n\t(\n\t\t";
        for (const TFloatPoint& p : o->Points) out << "[" << X(p.x) << " " << Y(p.y) << "] ";
        out << "\n\t)\n";
        break;
      case kCircle: {
        // Angles: 0 points to -x and they grow the same way as ours once y is flipped.
        double r = (double(o->Size1) + o->Size2) / 2.0;
        // Equal angles mean a full circle. For example, Spokes 90 and Width 270 give sweep 180 and
        // start 270. Both values are wrapped into 0–359 even when they come out negative.
        int sweep = o->Spokes == o->Width ? 360 : ((o->Width - o->Spokes) % 360 + 360) % 360;
        int start = ((180 + o->Spokes) % 360 + 360) % 360;
        out << "\tArc[" << X(o->Pos.x) << " " << Y(o->Pos.y) << " " << Cm(r) << " " << Cm(r) << " "
            << Cm(std::max(1.0f, o->Size1 - o->Size2)) << " " << Cm(2.0 * o->Clearance) << " " << start << " "
            << sweep << " \"" << lineFlag << "\"]\n";
        break;
      }
      case kText: {
        // The angle is rounded to the nearest quarter turn: Param 90 gives direction 1, and Param
        // 44 gives 0.
        int direction = ((o->Param + 45) / 90) % 4;
        // Text height maps to a percentage scale of at least 10. For example, Size1 100 gives 66.
        long long scale = std::max<long long>(10, std::llround(o->Size1 * 100.0 / 152.0));
        std::string flags = layer == kS2 ? "onsolder" : copper ? "clearline" : "";
        out << "\tText[" << X(o->Pos.x) << " " << Y(o->Pos.y) << " " << direction << " " << scale << " \""
            << o->Text << "\" \"" << flags << "\"]\n";
        break;
      }
      default: break;
    }
  }
}

}  // namespace

std::string PcbText(const TPlatine& board) {
  std::ostringstream out;
  out << "# written by the traceforge board generator\n"
      << "FileVersion[20091103]\n\n"
      << "PCB[\"boardgen\" " << Cm(board.SizeX) << " " << Cm(board.SizeY) << "]\n\n"
      << "Grid[" << Cm(board.GridStep) << ".0 0 0 0]\n"
      << "Thermal[0.500000]\n"
      << "DRC[1200 900 1000 700 1500 1000]\n"
      << "Flags(\"nameonpcb,clearnew\")\n"
      << "Groups(\"1,c:2,s:3\")\n"
      << "Styles[\"Signal,1000,3600,2000,1000\"]\n\n";

  // Pads joined by a connection become two-pin elements, each pair once; lone pads one-pin ones.
  std::vector<Element> elements;
  // Looking up an unseen pad with operator[] inserts it as false, which means not yet placed.
  std::unordered_map<const TObjekt*, bool> placed;
  for (const auto& o : board.Objects) {
    if (!o->IsPadLike() || placed[o.get()]) continue;
    Element e{{o.get()}};
    placed[o.get()] = true;
    // Only the first connected pad-like partner that is not yet placed joins the element. Null
    // entries and placed pads are skipped, so a pad whose partners are all taken becomes a one-pin
    // element.
    for (const TObjekt* partner : o->ConnectionList) {
      if (partner && partner->IsPadLike() && !placed[partner]) {
        e.pads.push_back(partner);
        placed[partner] = true;
        break;
      }
    }
    elements.push_back(std::move(e));
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    TFloatPoint mark = PadCentre(*e.pads[0]);
    // An element goes on the solder side only when its first pad is an SMD pad on C2.
    bool bottom = e.pads[0]->Kind == kSmdPad && e.pads[0]->Layer == kC2;
    out << "Element[\"" << (bottom ? "onsolder" : "") << "\" \"\" \"E" << i + 1 << "\" \"\" " << X(mark.x) << " "
        << Y(mark.y) << " 0 -5000 0 100 \"\"]\n(\n";
    // Pins are numbered 1 and 2 in pad order, matching the E<i>-1 and E<i>-2 names used in the net
    // list.
    for (size_t k = 0; k < e.pads.size(); ++k) WritePin(out, *e.pads[k], mark, int(k + 1));
    out << ")\n\n";
  }

  struct LayerOut {
    int number;
    const char* name;
    uint8_t layer;
    bool copper;
  };
  for (const LayerOut& l : {LayerOut{1, "component", kC1, true}, LayerOut{2, "solder", kC2, true},
                            LayerOut{3, "outline", kO, false}, LayerOut{4, "silk", kS1, false},
                            LayerOut{5, "silk", kS2, false}}) {
    out << "Layer(" << l.number << " \"" << l.name << "\")\n(\n";
    WriteLayerObjects(out, board.Objects, l.layer, l.copper);
    out << ")\n";
  }

  out << "NetList()\n(\n";
  for (size_t i = 0; i < elements.size(); ++i) {
    // Only two-pin elements get a net. Each net is named after its element's position, so the net
    // numbers skip one-pin elements.
    if (elements[i].pads.size() < 2) continue;
    out << "\tNet(\"N" << i + 1 << "\" \"(unknown)\")\n\t(\n\t\tConnect(\"E" << i + 1 << "-1\")\n\t\tConnect(\"E"
        << i + 1 << "-2\")\n\t)\n";
  }
  out << ")\n";
  return out.str();
}

bool WritePcb(const TPlatine& board, const std::string& path, std::string* error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  // The whole text is built in memory before writing. The stream state is checked after both the
  // write and the flush, so either failure returns false.
  if (f) f << PcbText(board);
  if (f) f.flush();
  if (!f) {
    // The error text is set only when the caller passes a pointer.
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace tf::boardgen

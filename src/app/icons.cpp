/*
 * Draws the program's icons and cursors in code. Painters maps each icon name to a lambda that
 * draws on a 32 by 32 logical canvas. Render scales that canvas to the pixel size asked for, and
 * MakeIcon collects several sizes into one QIcon. ProgramCursor reuses some of the same painters
 * at reduced scale next to a crosshair, while LayerButtonFace draws a short text code on a colored
 * square.
 */
#include "app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <numbers>
#include <map>

namespace tf::app {

namespace {

// Shared palette for the painters below and the helper shapes.
const QColor kInk(40, 44, 52);
const QColor kCopper(200, 70, 50);
const QColor kCopperBottom(52, 98, 200);
const QColor kBoard(38, 120, 60);
const QColor kPaper(252, 252, 248);
const QColor kFolder(232, 178, 60);
const QColor kAccent(30, 120, 200);

using Painter = std::function<void(QPainter&)>;

// Round caps and joins keep short strokes and polyline corners soft at small sizes.
QPen Pen(QColor c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A page whose top right corner is cut off by 6 units; the polyline then draws the folded flap in
// that corner.
void Page(QPainter& p, QRectF r) {
  QPolygonF page{{r.left(), r.top()}, {r.right() - 6, r.top()}, {r.right(), r.top() + 6},
                 {r.right(), r.bottom()}, {r.left(), r.bottom()}};
  p.setPen(Pen(kInk, 1.6));
  p.setBrush(kPaper);
  p.drawPolygon(page);
  p.drawPolyline(QPolygonF{{r.right() - 6, r.top()}, {r.right() - 6, r.top() + 6}, {r.right(), r.top() + 6}});
}

// Undo and redo share this curved arrow with its head at the upper left; redo mirrors it.
void Arrow(QPainter& p, bool redo) {
  p.save();
  if (redo) {
    // translate followed by scale(-1, 1) maps x to 32 - x, flipping the drawing across the
    // canvas's vertical middle; save and restore keep that transform from reaching later drawing.
    p.translate(32, 0);
    p.scale(-1, 1);
  }
  QPainterPath path;
  path.moveTo(25, 25);
  path.cubicTo(27, 12, 16, 7, 9, 13);
  p.setPen(Pen(kAccent, 3.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawPolygon(QPolygonF{{4, 8}, {13, 8}, {5, 18}});
  p.restore();
}

// A round pad of radius r with a paper-colored hole of 0.4 r, so r = 5 leaves a hole of radius 2.
void PadAt(QPainter& p, QPointF c, double r, QColor col) {
  p.setPen(Qt::NoPen);
  p.setBrush(col);
  p.drawEllipse(c, r, r);
  p.setBrush(kPaper);
  p.drawEllipse(c, r * 0.4, r * 0.4);
}

// Shared by "zoom", "tool_zoom" and the zoom cursor, so all three show the same lens.
void Magnifier(QPainter& p) {
  p.setPen(Pen(kInk, 2.4));
  p.setBrush(QColor(200, 225, 250));
  p.drawEllipse(QPointF(13, 13), 8, 8);
  p.setPen(Pen(kInk, 4.5));
  p.drawLine(QPointF(19, 19), QPointF(27, 27));
}

// Outlined, filled triangle; each mirror icon uses two, one copper and one paper, on either side
// of the dashed axis.
void Triangle(QPainter& p, QPolygonF poly, QColor fill) {
  p.setPen(Pen(kInk, 1.4));
  p.setBrush(fill);
  p.drawPolygon(poly);
}

// Built once, on the first call, as a function-local static. Every entry draws in logical units
// from 0 to 32, which Render and ProgramCursor scale.
const std::map<QString, Painter>& Painters() {
  static const std::map<QString, Painter> m = {
      {"new", [](QPainter& p) {
         // The page spans x 7 to 25, so the plus sign centered at (24, 23) overlaps its lower
         // right corner.
         Page(p, {7, 3, 18, 26});
         p.setPen(Pen(QColor(240, 170, 0), 2));
         p.drawLine(QPointF(24, 18), QPointF(24, 28));
         p.drawLine(QPointF(19, 23), QPointF(29, 23));
       }},
      {"open", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.5));
         p.setBrush(kFolder.darker(115));
         // The back of the folder with its tab is drawn first in a darker shade, so the slanted
         // front flap covers its lower part.
         p.drawPolygon(QPolygonF{{3, 8}, {11, 8}, {14, 11}, {27, 11}, {27, 26}, {3, 26}});
         p.setBrush(kFolder);
         p.drawPolygon(QPolygonF{{3, 26}, {8, 15}, {30, 15}, {26, 26}});
       }},
      {"save", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.5));
         p.setBrush(kAccent);
         p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
         p.setBrush(kPaper);
         // Later shapes cover earlier ones: body, paper rectangle at the top edge, grey rectangle
         // at the bottom edge, then a small dark bar inside the paper one.
         p.drawRect(QRectF(9, 4, 14, 9));
         p.setBrush(QColor(210, 215, 225));
         p.drawRect(QRectF(8, 18, 16, 10));
         p.setBrush(kInk);
         p.drawRect(QRectF(18, 6, 3, 5));
       }},
      {"print", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.5));
         p.setBrush(kPaper);
         // Paper sheet, then the printer body over its bottom, then the output sheet with two text
         // lines over the body's lower edge.
         p.drawRect(QRectF(9, 3, 14, 10));
         p.setBrush(QColor(150, 156, 168));
         p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
         p.setBrush(kPaper);
         p.drawRect(QRectF(9, 19, 14, 10));
         p.setPen(Pen(kInk, 1));
         p.drawLine(QPointF(11, 23), QPointF(21, 23));
         p.drawLine(QPointF(11, 26), QPointF(19, 26));
       }},
      {"undo", [](QPainter& p) { Arrow(p, false); }},
      {"redo", [](QPainter& p) { Arrow(p, true); }},
      {"cut", [](QPainter& p) {
         p.setPen(Pen(kInk, 2.2));
         p.drawLine(QPointF(10, 4), QPointF(20, 20));
         p.drawLine(QPointF(22, 4), QPointF(12, 20));
         p.setBrush(Qt::NoBrush);
         p.setPen(Pen(kCopper, 2.4));
         p.drawEllipse(QPointF(10, 24), 4.5, 4.5);
         p.drawEllipse(QPointF(22, 24), 4.5, 4.5);
       }},
      {"copy", [](QPainter& p) {
         // The second page is offset by 8 across and 6 down and drawn after, so it covers part of
         // the first.
         Page(p, {4, 3, 16, 20});
         Page(p, {12, 9, 16, 20});
       }},
      {"paste", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.5));
         p.setBrush(QColor(180, 130, 80));
         p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
         p.setBrush(QColor(170, 175, 185));
         p.drawRect(QRectF(9, 3, 10, 5));
         // The page is drawn last, so it lies over the board and the small rectangle at its top.
         Page(p, {13, 12, 15, 18});
       }},
      {"delete", [](QPainter& p) {
         p.setPen(Pen(QColor(210, 40, 40), 4.5));
         p.drawLine(QPointF(8, 8), QPointF(24, 24));
         p.drawLine(QPointF(24, 8), QPointF(8, 24));
       }},
      {"duplicate", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.5));
         p.setBrush(kCopper);
         p.drawRect(QRectF(4, 4, 14, 14));
         // The second square overlaps the first by 5 units and is a lighter shade of the same
         // copper.
         p.setBrush(kCopper.lighter(130));
         p.drawRect(QRectF(13, 13, 14, 14));
       }},
      {"rotate", [](QPainter& p) {
         p.setPen(Pen(kAccent, 3));
         p.setBrush(Qt::NoBrush);
         // Qt arc angles are in sixteenths of a degree: this arc starts at 100° and runs 280°
         // counterclockwise to 20°, leaving a gap between 20° and 100°; the arrowhead sits at the
         // 100° end.
         p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 280 * 16);
         p.setPen(Qt::NoPen);
         p.setBrush(kAccent);
         p.drawPolygon(QPolygonF{{13, 1}, {20, 7}, {12, 11}});
       }},
      {"mirror_h", [](QPainter& p) {
         Triangle(p, QPolygonF{{4, 24}, {14, 24}, {14, 8}}, kCopper);
         Triangle(p, QPolygonF{{28, 24}, {18, 24}, {18, 8}}, kPaper);
         p.setPen(QPen(kAccent, 1.5, Qt::DashLine));
         // The dashed axis at x = 16 runs between the two triangles, which mirror each other about
         // it.
         p.drawLine(QPointF(16, 3), QPointF(16, 29));
       }},
      {"mirror_v", [](QPainter& p) {
         Triangle(p, QPolygonF{{8, 4}, {8, 14}, {24, 14}}, kCopper);
         Triangle(p, QPolygonF{{8, 28}, {8, 18}, {24, 18}}, kPaper);
         p.setPen(QPen(kAccent, 1.5, Qt::DashLine));
         p.drawLine(QPointF(3, 16), QPointF(29, 16));
       }},
      {"align", [](QPainter& p) {
         p.setPen(Pen(kInk, 2));
         p.drawLine(QPointF(5, 3), QPointF(5, 29));
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(kCopper);
         p.drawRect(QRectF(7, 6, 18, 7));
         p.setBrush(kCopperBottom);
         p.drawRect(QRectF(7, 18, 11, 7));
       }},
      {"align_grid", [](QPainter& p) {
         p.setPen(Pen(kInk, 2.2));
         // Three by three dots at 6, 16 and 26 on each axis.
         for (int x = 6; x <= 26; x += 10)
           for (int y = 6; y <= 26; y += 10) p.drawPoint(QPointF(x, y));
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(kCopper);
         p.drawRect(QRectF(12, 12, 8, 8));
       }},
      {"clear_connections", [](QPainter& p) {
         p.setPen(QPen(QColor(60, 170, 240), 1.6, Qt::DashLine));
         // The dashed line is drawn before the pads, so they cover its ends.
         p.drawLine(QPointF(7, 22), QPointF(25, 10));
         PadAt(p, {7, 22}, 5, kCopper);
         PadAt(p, {25, 10}, 5, kCopper);
         p.setPen(Pen(QColor(210, 40, 40), 2.4));
         p.drawLine(QPointF(19, 21), QPointF(27, 29));
         p.drawLine(QPointF(27, 21), QPointF(19, 29));
       }},
      {"group", [](QPainter& p) {
         p.setPen(QPen(kInk, 1.4, Qt::DashLine));
         p.setBrush(Qt::NoBrush);
         p.drawRect(QRectF(3, 3, 26, 26));
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(kCopper);
         p.drawRect(QRectF(7, 7, 9, 9));
         p.setBrush(kCopperBottom);
         // drawEllipse with a QRectF takes the bounding rectangle, here a circle of diameter 10
         // overlapping the square.
         p.drawEllipse(QRectF(15, 15, 10, 10));
       }},
      {"ungroup", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(kCopper);
         p.drawRect(QRectF(3, 3, 10, 10));
         p.setBrush(kCopperBottom);
         p.drawEllipse(QRectF(18, 18, 11, 11));
         p.setPen(QPen(kInk, 1.2, Qt::DashLine));
         p.setBrush(Qt::NoBrush);
         // Each dashed frame encloses one shape, unlike the single frame of "group".
         p.drawRect(QRectF(1, 1, 14, 14));
         p.drawRect(QRectF(16, 16, 15, 15));
       }},
      {"zoom", [](QPainter& p) { Magnifier(p); }},
      {"repaint", [](QPainter& p) {
         p.setPen(Pen(QColor(40, 150, 80), 3));
         p.setBrush(Qt::NoBrush);
         // Two 150° arcs, from 30° and from 210°, leave two 30° gaps, and the two arrowheads sit
         // in them at left and right.
         p.drawArc(QRectF(5, 5, 22, 22), 30 * 16, 150 * 16);
         p.drawArc(QRectF(5, 5, 22, 22), 210 * 16, 150 * 16);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(40, 150, 80));
         p.drawPolygon(QPolygonF{{2, 10}, {10, 16}, {3, 20}});
         p.drawPolygon(QPolygonF{{30, 22}, {22, 16}, {29, 12}});
       }},
      {"template", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.5));
         p.setBrush(QColor(200, 230, 250));
         p.drawRect(QRectF(3, 5, 26, 22));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(70, 150, 70));
         // The hill outline runs from x 4 to 28, inside the frame's 3 to 29.
         p.drawPolygon(QPolygonF{{4, 26}, {13, 13}, {19, 21}, {22, 17}, {28, 26}});
         p.setBrush(QColor(250, 200, 40));
         p.drawEllipse(QPointF(22, 11), 3, 3);
       }},
      {"properties", [](QPainter& p) {
         Page(p, {5, 3, 22, 26});
         p.setPen(Pen(kAccent, 2));
         // Rows at y 10, 15 and 20, each a short and a long stroke.
         for (int y = 10; y <= 24; y += 5) {
           p.drawLine(QPointF(9, y), QPointF(12, y));
           p.drawLine(QPointF(15, y), QPointF(23, y));
         }
       }},
      {"drc", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.4));
         p.setBrush(QColor(230, 245, 230));
         p.drawEllipse(QRectF(3, 3, 26, 26));
         p.setPen(Pen(QColor(30, 150, 60), 3.5));
         p.drawPolyline(QPolygonF{{9, 16}, {14, 22}, {24, 10}});
       }},
      {"macro", [](QPainter& p) {
         p.setPen(Pen(QColor(170, 170, 170), 2));
         // Pin strokes at x 9, 16 and 23 above and below the body, drawn first so the body covers
         // their inner ends.
         for (int x = 9; x <= 23; x += 7) {
           p.drawLine(QPointF(x, 2), QPointF(x, 8));
           p.drawLine(QPointF(x, 24), QPointF(x, 30));
         }
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(QColor(55, 60, 70));
         p.drawRoundedRect(QRectF(5, 7, 22, 18), 2, 2);
         p.setBrush(QColor(150, 150, 150));
         p.drawEllipse(QPointF(10, 12), 1.6, 1.6);
       }},
      {"info", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(kAccent);
         p.drawEllipse(QRectF(3, 3, 26, 26));
         p.setPen(Pen(Qt::white, 3.4));
         p.drawLine(QPointF(16, 14), QPointF(16, 23));
         // A 3.4-wide pen with round caps makes drawPoint a round dot.
         p.drawPoint(QPointF(16, 9));
       }},
      {"transparent", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         // Alpha 150 of 255 lets the overlap of the two squares show both colors.
         p.setBrush(QColor(200, 70, 50, 150));
         p.drawRect(QRectF(3, 3, 18, 18));
         p.setBrush(QColor(52, 98, 200, 150));
         p.drawRect(QRectF(11, 11, 18, 18));
       }},
      // Tools.
      {"tool_edit", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.5));
         p.setBrush(Qt::white);
         p.drawPolygon(QPolygonF{{8, 3}, {8, 25}, {13, 20}, {17, 29}, {21, 27}, {17, 19}, {24, 19}});
       }},
      {"tool_zoom", [](QPainter& p) { Magnifier(p); }},
      {"tool_track", [](QPainter& p) {
         p.setPen(Pen(kCopper, 5));
         p.drawPolyline(QPolygonF{{4, 26}, {14, 26}, {26, 12}, {26, 4}});
       }},
      {"tool_pad", [](QPainter& p) { PadAt(p, {16, 16}, 11, kCopper); }},
      {"tool_smd", [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kCopper);
         p.drawRect(QRectF(5, 9, 9, 14));
         p.drawRect(QRectF(18, 9, 9, 14));
       }},
      {"tool_circle", [](QPainter& p) {
         p.setPen(Pen(kCopper, 3.5));
         p.setBrush(Qt::NoBrush);
         // A span of 270° from 0° leaves one quarter of the ring open; the dot marks the center.
         p.drawArc(QRectF(5, 5, 22, 22), 0, 270 * 16);
         p.setPen(Pen(kInk, 1.5));
         p.drawPoint(QPointF(16, 16));
       }},
      {"tool_zone", [](QPainter& p) {
         p.setPen(Pen(kCopper.darker(130), 1.5));
         p.setBrush(kCopper);
         p.drawPolygon(QPolygonF{{4, 8}, {20, 4}, {28, 16}, {22, 28}, {6, 24}});
       }},
      {"tool_special", [](QPainter& p) {
         QPolygonF star;
         // Ten points alternate between radius 12.5 and 5.5, stepping 36° from straight up (-π/2),
         // which gives a five-pointed star centered at (16, 17).
         for (int i = 0; i < 10; ++i) {
           double r = i % 2 ? 5.5 : 12.5;
           double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
           star << QPointF(16 + r * std::cos(a), 17 + r * std::sin(a));
         }
         p.setPen(Pen(kCopper.darker(130), 1.4));
         p.setBrush(kCopper);
         p.drawPolygon(star);
       }},
      {"tool_text", [](QPainter& p) {
         p.setPen(Pen(kCopper, 3));
         p.drawPolyline(QPolygonF{{5, 27}, {12, 5}, {19, 27}});
         p.drawLine(QPointF(8, 19), QPointF(16, 19));
         p.setPen(Pen(kCopperBottom, 2.4));
         p.drawLine(QPointF(21, 12), QPointF(28, 12));
         p.drawLine(QPointF(24.5, 12), QPointF(24.5, 27));
       }},
      {"tool_connect", [](QPainter& p) {
         p.setPen(Pen(QColor(60, 170, 240), 1.8));
         p.drawLine(QPointF(7, 24), QPointF(25, 8));
         PadAt(p, {7, 24}, 5.5, kCopper);
         PadAt(p, {25, 8}, 5.5, kCopper);
       }},
      {"tool_route", [](QPainter& p) {
         p.setPen(Pen(kCopperBottom, 3.5));
         p.drawPolyline(QPolygonF{{7, 24}, {16, 24}, {25, 15}, {25, 8}});
         PadAt(p, {7, 24}, 5.5, kCopper);
         PadAt(p, {25, 8}, 5.5, kCopper);
       }},
      {"tool_test", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.4));
         p.setBrush(QColor(230, 200, 40));
         p.drawPolygon(QPolygonF{{20, 2}, {28, 10}, {13, 25}, {7, 19}});
         p.setPen(Pen(kInk, 2.2));
         p.drawLine(QPointF(10, 22), QPointF(3, 29));
       }},
      {"tool_measure", [](QPainter& p) {
         p.save();
         // Drawn in coordinates rotated 35° counterclockwise about the canvas center; save and
         // restore keep the rotation local.
         p.translate(16, 16);
         p.rotate(-35);
         p.setPen(Pen(kInk, 1.3));
         p.setBrush(QColor(240, 210, 120));
         p.drawRect(QRectF(-14, -5, 28, 10));
         // Ticks at x -11, -7, -3, 1, 5 and 9. The C++ remainder keeps the sign, so only 1 and 9
         // give 1 and reach y = 1; the others stop at -1.
         for (int x = -11; x <= 11; x += 4) p.drawLine(QPointF(x, -5), QPointF(x, x % 8 == 1 ? 1 : -1));
         p.restore();
       }},
      {"tool_photo", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(kBoard);
         p.drawRoundedRect(QRectF(3, 5, 26, 22), 2, 2);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(230, 190, 90));
         p.drawEllipse(QPointF(9, 11), 2.6, 2.6);
         p.drawEllipse(QPointF(23, 21), 2.6, 2.6);
         p.setPen(Pen(QColor(230, 190, 90), 1.8));
         p.drawPolyline(QPolygonF{{9, 11}, {16, 11}, {23, 18}, {23, 21}});
         p.setPen(Pen(Qt::white, 1.2));
         p.drawLine(QPointF(6, 24), QPointF(13, 24));
       }},
      {"tool_mask", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(QColor(40, 140, 90));
         p.drawRect(QRectF(3, 3, 26, 26));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(210, 190, 120));
         p.drawEllipse(QPointF(11, 11), 4, 4);
         p.drawEllipse(QPointF(21, 21), 4, 4);
       }},
      {"list", [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kInk);
         p.drawPolygon(QPolygonF{{9, 12}, {23, 12}, {16, 21}});
       }},
      {"wheel", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(QColor(190, 194, 204));
         p.drawRoundedRect(QRectF(9, 2, 14, 28), 5, 5);
         p.setPen(Pen(QColor(90, 94, 104), 1.4));
         // Seven ridges at y 7, 10 and so on up to 25.
         for (int y = 7; y <= 25; y += 3) p.drawLine(QPointF(11, y), QPointF(21, y));
       }},
      {"wheel_hot", [](QPainter& p) {
         p.setPen(Pen(kAccent, 1.4));
         p.setBrush(QColor(200, 222, 246));
         p.drawRoundedRect(QRectF(9, 2, 14, 28), 5, 5);
         p.setPen(Pen(kAccent, 1.4));
         for (int y = 7; y <= 25; y += 3) p.drawLine(QPointF(11, y), QPointF(21, y));
       }},
      {"ground", [](QPainter& p) {
         p.setPen(Pen(kInk, 2.4));
         p.drawLine(QPointF(16, 3), QPointF(16, 14));
         p.drawLine(QPointF(5, 14), QPointF(27, 14));
         p.drawLine(QPointF(9, 20), QPointF(23, 20));
         p.drawLine(QPointF(13, 26), QPointF(19, 26));
       }},
      {"keepout", [](QPainter& p) {
         p.setPen(QPen(QColor(210, 40, 40), 1.8, Qt::DashLine));
         // BDiagPattern hatches the fill with diagonal lines in the semi-transparent red.
         p.setBrush(QBrush(QColor(210, 40, 40, 90), Qt::BDiagPattern));
         p.drawRect(QRectF(4, 6, 24, 20));
       }},
      {"gerber_import", [](QPainter& p) {
         Page(p, {4, 3, 18, 24});
         p.setPen(Pen(kCopper, 2));
         p.drawLine(QPointF(8, 12), QPointF(17, 12));
         p.drawLine(QPointF(8, 17), QPointF(14, 17));
         p.setPen(Pen(QColor(40, 150, 80), 3));
         p.drawLine(QPointF(20, 22), QPointF(29, 22));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(40, 150, 80));
         // The arrowhead at the bar's left end points toward the page.
         p.drawPolygon(QPolygonF{{18, 22}, {24, 17}, {24, 27}});
       }},
      {"app", [](QPainter& p) {
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(kBoard);
         p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
         p.setPen(Pen(QColor(235, 190, 90), 3));
         p.drawPolyline(QPolygonF{{8, 24}, {14, 24}, {24, 14}, {24, 8}});
         // The pads are drawn after the trace, so their holes show on top of it.
         PadAt(p, {8, 24}, 4, QColor(235, 190, 90));
         PadAt(p, {24, 8}, 4, QColor(235, 190, 90));
       }},
  };
  return m;
}

QPixmap Render(const QString& name, int size) {
  QPixmap pm(size, size);
  // Starts transparent, so an unknown name, which draws nothing, gives an empty image.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Maps the 32-unit canvas to the pixmap: for size 16 the factor is 0.5, for 48 it is 1.5.
  p.scale(size / 32.0, size / 32.0);
  auto it = Painters().find(name);
  if (it != Painters().end()) it->second(p);
  return pm;
}

}  // namespace

QIcon MakeIcon(const QString& name) {
  QIcon icon;
  // QIcon picks among these sizes by the size asked for when shown.
  for (int size : {16, 20, 24, 32, 48}) icon.addPixmap(Render(name, size));
  return icon;
}

QIcon LayerButtonFace(const QString& code, QColor background, QColor text, bool hidden) {
  QIcon icon;
  // A 16-pixel face and a 32-pixel face, both drawn in 16 units by scaling the painter, so the
  // 9-pixel font becomes 18 pixels in the larger one.
  for (int scale : {1, 2}) {
    const int s = 16 * scale;
    QPixmap pm(s, s);
    // Filled with the given background rather than left transparent, so the whole face shows that
    // color.
    pm.fill(background);
    QPainter p(&pm);
    p.scale(scale, scale);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(text);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, code);
    if (hidden) {
      p.setPen(QPen(Qt::white, 1.2));
      // A diagonal slash from lower left to upper right marks the hidden state.
      p.drawLine(QPointF(1, 14), QPointF(15, 0));
    }
    // Ends painting before the pixmap is handed to the icon.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

QCursor ProgramCursor(int number) {
  // Index 0 is never read, because numbers outside 1 to 6 return the arrow cursor first; "changer"
  // has no painter and takes the plain box of the last branch.
  static const char* const kShapes[] = {nullptr, "zoom", "test", "changer", "connect", "route", "ring"};
  if (number < 1 || number > 6) return QCursor(Qt::ArrowCursor);
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A small crosshair marks the hot spot of every cursor; the picture beside it names the tool.
  p.setPen(QPen(Qt::white, 3));
  p.drawLine(0, 5, 10, 5);
  p.drawLine(5, 0, 5, 10);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(0, 5, 10, 5);
  p.drawLine(5, 0, 5, 10);
  const QString shape = kShapes[number];
  p.translate(10, 10);
  // The picture starts at (10, 10), and 32 units times 0.65 is 20.8 pixels, so it ends near 30.8,
  // inside the 32-pixel cursor.
  p.scale(0.65, 0.65);
  if (shape == "zoom") Painters().at("zoom")(p);
  else if (shape == "test") Painters().at("tool_test")(p);
  else if (shape == "connect") Painters().at("tool_connect")(p);
  else if (shape == "route") Painters().at("tool_route")(p);
  else if (shape == "ring") Painters().at("tool_circle")(p);
  else {
    // Fallback picture: a white square crossed by a horizontal line wider than it.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 8, 16, 16));
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
  }
  p.end();
  // The hot spot (5, 5) is the crosshair's center.
  return QCursor(pm, 5, 5);
}

}  // namespace tf::app

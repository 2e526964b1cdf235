/*
 * Builds the layer-info dialog entirely from painted widgets. Four rows each pair a cross-section
 * with a top view of an example part: rows 0 and 1 are through-hole parts on sides 1 and 2, rows 2
 * and 3 are SMD parts. Below them sits the stack of six layer bars. Every colour comes from the
 * scheme passed in, and most painted items also store their colour as a property. F1 is turned
 * into helpRequested(5500) instead of reaching QDialog.
 */
#include "app/dialogs/layer_info_dialog.h"

#include <functional>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/dialogs/dialog_parts.h"
#include "model/objekt.h"

namespace tf::app {

namespace {

// A widget that paints itself with a function; its colour is kept as the property "colour"
// (0x00BBGGRR), so the picture can be checked without reading pixels.
class Painted : public QWidget {
 public:
  // The paint function is kept and called with the widget's whole rect on every repaint.
  Painted(QWidget* parent, const QString& name, QSize size, uint32_t colour, std::function<void(QPainter&, QRect)> paint)
      : QWidget(parent), paint_(std::move(paint)) {
    setObjectName(name);
    setFixedSize(size);
    setProperty("colour", colour);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paint_(p, rect());
  }

 private:
  std::function<void(QPainter&, QRect)> paint_;
};

enum class Figure { Circle, Frame, Filled, Bar };

// Filled and Bar paint the same way. Circle and Frame are inset so their wide pens stay inside the
// widget.
QWidget* Shape(QWidget* parent, const QString& name, QSize size, uint32_t colour, Figure figure) {
  return new Painted(parent, name, size, colour, [colour, figure](QPainter& p, QRect r) {
    const QColor c = ToQColor(colour);
    switch (figure) {
      case Figure::Circle:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(r).adjusted(2, 2, -2, -2));
        break;
      case Figure::Frame:
        p.setPen(QPen(c, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
      case Figure::Filled:
      case Figure::Bar: p.fillRect(r, c); break;
    }
  });
}

// The part's marking, 21 x 15 pixels: an "IC"-like glyph with a notch; mirrored for side 2.
QWidget* Marking(QWidget* parent, int tag, uint32_t colour, uint32_t background) {
  // Object names run PaintBox1 to PaintBox4 from tag + 1. Odd tags, the side-2 rows, are mirrored
  // about the vertical centre, so x = 2 is drawn at 21 - 2 = 19.
  auto* w = new Painted(parent, QString("PaintBox%1").arg(tag + 1), QSize(21, 15), colour,
                        [colour, background, tag](QPainter& p, QRect r) {
                          p.fillRect(r, ToQColor(background));
                          if (tag % 2 == 1) p.setTransform(QTransform(-1, 0, 0, 1, r.width(), 0));
                          p.setPen(ToQColor(colour));
                          p.drawLine(2, 2, 2, 12);      // "1"
                          p.drawLine(1, 3, 2, 2);
                          p.drawLine(6, 2, 11, 2);      // "F"
                          p.drawLine(6, 2, 6, 12);
                          p.drawLine(6, 7, 10, 7);
                          p.drawLine(14, 12, 19, 12);   // "L"
                          p.drawLine(14, 2, 14, 12);
                        });
  w->setProperty("tag", tag);
  w->setProperty("mirrored", tag % 2 == 1);
  return w;
}

// One side view: the board with its copper faces, and the part's body and pads on it.
QWidget* CrossSection(QWidget* parent, int row, const ColorScheme& s) {
  // Rows 0 and 2 are side 1 and rows 1 and 3 side 2; rows 2 and 3 are SMD. The body sits above the
  // substrate for side 1 and below it for side 2.
  const bool smd = row >= 2, bottom = row % 2 == 1;
  return new Painted(parent, QString("CrossSection%1").arg(row + 1), QSize(150, 70), 0,
                     [s, smd, bottom](QPainter& p, QRect r) {
                       p.fillRect(r, ToQColor(s[kColBackground]));
                       const int top = 30, h = 10;
                       p.fillRect(QRect(10, top, r.width() - 20, h), QColor(160, 150, 90));  // substrate
                       p.fillRect(QRect(10, top - 2, r.width() - 20, 2), ToQColor(LayerColor(s, kC1)));
                       p.fillRect(QRect(10, top + h, r.width() - 20, 2), ToQColor(LayerColor(s, kC2)));
                       const int bodyY = bottom ? top + h + 4 : top - 16;
                       p.setPen(QPen(ToQColor(LayerColor(s, bottom ? kS2 : kS1)), 2));
                       p.setBrush(Qt::NoBrush);
                       p.drawRect(QRect(50, bodyY, 50, 12));
                       // Through-hole pads sit on the far side, SMD pads on the part's own side.
                       const int padLayer = smd == bottom ? kC2 : kC1;
                       const int padY = padLayer == kC1 ? top - 5 : top + h + 2;
                       p.setPen(Qt::NoPen);
                       p.setBrush(ToQColor(LayerColor(s, padLayer)));
                       for (int x : {48, 94}) p.drawRect(QRect(x, padY, 10, 3));
                       if (!smd) {
                         p.setBrush(ToQColor(LayerColor(s, bottom ? kS2 : kS1)));
                         for (int x : {52, 98}) p.drawRect(QRect(x, top - 6, 2, h + 12));  // leads
                       }
                     });
}

// Per-row top-view data: the object names of the two pads and the outline, the layers that colour
// them, and whether the pads are SMD.
struct Row {
  const char *pad1, *pad2, *outline;
  int padLayer, silkLayer;
  bool smd;
};
// The pad layers match what CrossSection derives for each row: C2, C1, C1, C2.
constexpr Row kRows[4] = {
    {"S_C1", "S_C2", "S_R1", kC2, kS1, false},
    {"S_C3", "S_C4", "S_R2", kC1, kS2, false},
    {"S_P1", "S_P2", "S_R3", kC1, kS1, true},
    {"S_P3", "S_P4", "S_R4", kC2, kS2, true},
};

// A fixed 150 by 70 panel with no layout; pads, outline and marking are placed by absolute
// positions.
QWidget* TopView(QWidget* parent, int row, const ColorScheme& s) {
  const Row& r = kRows[row];
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString("P_BK%1").arg(row + 1));
  panel->setFixedSize(150, 70);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, ToQColor(s[kColBackground]));
  panel->setPalette(pal);
  panel->setProperty("colour", s[kColBackground]);
  const Figure pad = r.smd ? Figure::Filled : Figure::Circle;
  const QSize padSize = r.smd ? QSize(14, 20) : QSize(18, 18);
  Shape(panel, r.pad1, padSize, LayerColor(s, r.padLayer), pad)->move(30, 25);
  Shape(panel, r.pad2, padSize, LayerColor(s, r.padLayer), pad)->move(102, 25);
  Shape(panel, r.outline, QSize(70, 40), LayerColor(s, r.silkLayer), Figure::Frame)->move(40, 15);
  Marking(panel, row, LayerColor(s, r.silkLayer), s[kColBackground])->move(65, 27);
  return panel;
}

// Bars run top to bottom in stacking order, S1, C1, I1, I2, C2, S2, each with its code label in
// the same colour.
QWidget* Stack(QWidget* parent, const ColorScheme& s) {
  auto* panel = new QFrame(parent);
  panel->setObjectName("P_Stack");
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, ToQColor(s[kColBackground]));
  panel->setPalette(pal);
  panel->setProperty("colour", s[kColBackground]);
  auto* g = new QGridLayout(panel);
  g->setVerticalSpacing(3);
  struct Layer {
    const char *bar, *label, *code;
    int layer;
  };
  const Layer layers[] = {{"S_B1", "L_B1", "S1", kS1}, {"S_K1", "L_K1", "C1", kC1}, {"S_I1", "L_I1", "I1", kI1},
                          {"S_I2", "L_I2", "I2", kI2}, {"S_K2", "L_K2", "C2", kC2}, {"S_B2", "L_B2", "S2", kS2}};
  int i = 0;
  for (const Layer& l : layers) {
    const uint32_t c = LayerColor(s, l.layer);
    g->addWidget(Shape(panel, l.bar, QSize(240, 6), c, Figure::Bar), i, 0);
    auto* label = Named(new QLabel(l.code, panel), l.label);
    label->setStyleSheet(QString("color: %1;").arg(ToQColor(c).name()));
    label->setProperty("colour", c);
    g->addWidget(label, i, 1);
    ++i;
  }
  return panel;
}

}  // namespace

TLayerInfo::TLayerInfo(const ColorScheme& scheme, int language, QWidget* parent) : QDialog(parent) {
  setObjectName("TLayerInfo");
  setWindowTitle(Text("LayerInfo.Caption", language));
  auto* layout = new QVBoxLayout(this);
  auto* rows = new QGridLayout();
  for (int row = 0; row < 4; ++row) {
    rows->addWidget(CrossSection(this, row, scheme), row, 0);
    rows->addWidget(TopView(this, row, scheme), row, 1);
  }
  layout->addLayout(rows);
  layout->addWidget(Stack(this, scheme));
}

// F1 is consumed here. Every other key goes to QDialog, so Escape still closes the dialog.
void TLayerInfo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(5500);
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace tf::app

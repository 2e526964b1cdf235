#pragma once
// The program's own pictures: toolbar and tool icons, layer button faces and mouse cursors,
// drawn with QPainter so that they stay crisp at any scale.
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QString>

namespace tf::app {

QIcon MakeIcon(const QString& name);
// 16 x 16 face of a layer visibility button: the layer code in bold on the background colour,
// crossed out by a white diagonal when the layer is hidden.
QIcon LayerButtonFace(const QString& code, QColor background, QColor text, bool hidden);

// The six cursors other parts ask for by number: 1 zoom, 2 test probe, 3 changer, 4 connections,
// 5 autorouter, 6 ring. Any other number gives the arrow.
QCursor ProgramCursor(int number);

}  // namespace tf::app

#pragma once
// "All layers" of the Gerber dialog: the whole set of the shown board into one chosen folder,
// with one question when files would be replaced and one summary at the end.
#include <QString>

#include "output/gerber_set.h"

class QWidget;

namespace tf::app {

// Asks for the folder (starting in `startFolder`), asks once before replacing files of the set,
// writes it and shows what was written. Returns the folder written to; empty when nothing was.
QString ExportGerberSet(QWidget* parent, const TPlatine& board, const GerberSetOptions& options,
                        const QString& startFolder);

}  // namespace tf::app

#pragma once
// The design rule check's markers on the board: a white, hatched rectangle per finding, or the
// outline of every segment for findings on tracks.
#include <QPainter>
#include <vector>

#include "connect/drc.h"
#include "view/view_mapping.h"

namespace tf {

void DrawDrcMarkers(QPainter& p, const DeviceMap& map, const std::vector<const DrcFinding*>& findings);

}  // namespace tf

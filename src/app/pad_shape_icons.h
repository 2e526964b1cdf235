#pragma once
// Pictures of the nine pad shapes for the pad button and the shape menu: a pad on one side, or
// the through-plated pad that shows copper on both sides.
#include <QIcon>

namespace tf::app {

QIcon PadShapeIcon(int shape, bool throughPlated);

}  // namespace tf::app

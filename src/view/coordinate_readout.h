#pragma once
// The coordinate readout of the status bar (`L_X`/`L_XPos`, `L_Y`/`L_YPos` on `P_Koordinaten`).
#include <string>

#include "model/units.h"

namespace tf {

enum class ReadoutMode {
  Position,  // " X:" / " Y:" on the button face
  Move,      // "dX:" / "dY:" on red while moving or in tool mode 12
  Arc,       // "Start:" / "Stop:" angles on red while an arc is edited
};

struct Readout {
  std::string xCaption, yCaption;
  std::string xText, yText;
  bool red = false;  // panel red with white text; else button face with black text
};

// Values of a board point relative to the origin (1/1000 units); y grows downwards.
std::string ReadoutX(IntPoint p, IntPoint origin, bool mil);
std::string ReadoutY(IntPoint p, IntPoint origin, bool mil);
Readout CoordinateReadout(IntPoint p, IntPoint origin, bool mil, ReadoutMode mode);
Readout ArcReadout(int startAngle, int stopAngle);

}  // namespace tf

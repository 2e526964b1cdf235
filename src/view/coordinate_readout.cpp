/*
 * Turns a board point into the status bar's caption and value pairs: coordinates from the origin
 * in mm or mil, with red dX/dY captions in move mode, or two angles in arc mode.
 */
#include "view/coordinate_readout.h"

#include "util/rounding.h"
#include "view/number_format.h"

namespace tf {

std::string ReadoutX(IntPoint p, IntPoint origin, bool mil) {
  // The origin is in 1/1000 units, so it is scaled and rounded to whole units before subtracting.
  const double d = double(p.x) - RoundEven(origin.x / 1000.0);
  if (mil) return FormatGeneral(RoundEven(d / 2.54), 5, 0) + " mil";
  return FormatGeneral(d / 100, 4, 1) + " mm";
}

std::string ReadoutY(IntPoint p, IntPoint origin, bool mil) {
  const double oy = RoundEven(origin.y / 1000.0);
  // Negated, since board y grows downwards while the readout grows upwards.
  if (mil) return FormatGeneral(-RoundEven((p.y - oy) / 2.54), 5, 0) + " mil";
  return FormatGeneral((oy - p.y) / 100, 4, 1) + " mm";
}

Readout CoordinateReadout(IntPoint p, IntPoint origin, bool mil, ReadoutMode mode) {
  if (mode == ReadoutMode::Arc) return ArcReadout(p.x, p.y);
  Readout r;
  r.red = mode == ReadoutMode::Move;
  r.xCaption = r.red ? "dX:" : " X:";
  r.yCaption = r.red ? "dY:" : " Y:";
  r.xText = ReadoutX(p, origin, mil);
  r.yText = ReadoutY(p, origin, mil);
  return r;
}

Readout ArcReadout(int startAngle, int stopAngle) {
  return {"Start:", "Stop:", std::to_string(startAngle) + " °", std::to_string(stopAngle) + " °", true};
}

}  // namespace tf

#pragma once
// Integer polygons of objects for isolation milling, and the arc/capsule helpers they are made of.
#include <vector>

#include "model/objekt.h"

namespace tf {

using MillPolygon = std::vector<IntPoint>;

// Appends n points on the circle of diameter w about c, starting after s and ending at t
// (s == t: a full circle).
void ArcPoints(MillPolygon& list, IntPoint c, IntPoint s, bool clockwise, int n, double w, IntPoint t);
MillPolygon MillingCapsule(IntPoint a, IntPoint b, int32_t w);
// Polygons of one object, input points rounded to whole board units.
std::vector<MillPolygon> ObjectPolygons(const TObjekt& o);

// Direction of a -> b in [0, 2pi), y up; 0 for coincident points.
double StdAngle(IntPoint a, IntPoint b);
// Turn value at c coming from p going to n: pi straight on, pi + theta for a left turn by theta.
double TurnValue(IntPoint p, IntPoint c, IntPoint n);
void OrientClockwise(MillPolygon& poly);

}  // namespace tf

#pragma once
// Per-kind geometry of objects: pad outlines and angles, SMD sizes, anchors, bounding rectangles
// and the whole-object transforms of the edit commands.
#include <vector>

#include "model/objekt.h"

namespace tf {

std::vector<TFloatPoint> PadOutline(TFloatPoint c, float r, int shape);
void RebuildPadOutline(TObjekt& pad, int newShape);  // -1 keeps the shape
// The outline of a polygonal pad grown by `grow` on every side, turned as the pad is; its own
// points when `grow` is not positive.
std::vector<TFloatPoint> GrownPadOutline(const TObjekt& pad, double grow);
double PadAngle(const TObjekt& o);                    // degrees in [0, 360); 0 for non-pads
double SmdAngle(const TObjekt& o);                    // degrees, unrounded; 0 for non-SMD
TFloatPoint PadCentre(const TObjekt& o);
void SetSmdSize(TObjekt& smd, double height, double width);  // -1 keeps that dimension
TFloatPoint PointOnCircle(const TObjekt& o, double angleDeg, double radius);
TFloatPoint ObjectAnchor(const TObjekt& o);
IntRect PointsRect(const TObjekt& o);

// What widens a pad's rectangle for its thermal spokes: the shown board's ground-plane state, or
// the continuity walk (which forces spokes of every thermal pad).
struct BoundsContext {
  const LayerContext* layers = nullptr;
  bool continuity = false;
};
IntRect BoundingRect(const TObjekt& o, const BoundsContext& ctx = {});

void MoveObject(TObjekt& o, double dx, double dy);
void RotateObject(TObjekt& o, TFloatPoint c, double stepDeg);  // clockwise by the rotation step
void MirrorObjectLR(TObjekt& o, TFloatPoint c);
void MirrorObjectUD(TObjekt& o, TFloatPoint c);
void GrowObject(TObjekt& o, int32_t d);
void ShrinkObject(TObjekt& o, int32_t d);

}  // namespace tf

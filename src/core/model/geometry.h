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
// The four corners of an SMD pad whose sides moved out by `grow` (in when negative, down to
// nothing), about the same centre and turned as the pad is; its own corners when `grow` is 0.
// Empty for a pad without four corners.
std::vector<TFloatPoint> GrownSmdOutline(const TObjekt& smd, double grow);
double PadAngle(const TObjekt& o);                    // degrees in [0, 360); 0 for non-pads
double SmdAngle(const TObjekt& o);                    // degrees, unrounded; 0 for non-SMD
TFloatPoint PadCentre(const TObjekt& o);
void SetSmdSize(TObjekt& smd, double height, double width);  // -1 keeps that dimension
TFloatPoint PointOnCircle(const TObjekt& o, double angleDeg, double radius);
// A circle's start angle brought into [0, 360), and how far it runs to the stop angle, in
// [0, 360) with 0 for the full circle. Stored angles may be anything a file held.
int ArcStart(const TObjekt& c);
int ArcSweep(const TObjekt& c);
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

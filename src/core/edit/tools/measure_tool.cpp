/*
 * Builds the measure tool's figure: a line from the press point to the cursor and a four-line
 * label giving dX, dY, the distance and the angle. Press fixes the anchor and clamps it to the
 * board, which spans x from 0 to SizeX and y from -SizeY to 0. Move rebuilds the figure and
 * chooses the label corner with PlaceMeasureLabel, passing back the previous corner so that the
 * choice has hysteresis. Release and Cancel clear the figure, but corner_ carries over to the next
 * measurement.
 */
#include "edit/tools/measure_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "util/messages.h"
#include "util/rounding.h"

namespace tf {

namespace {

constexpr int kGap = 20;  // pixels between the current point and the label

// Formats v with %g at `digits` significant digits, so 1.23456 with 4 digits gives "1.235".
std::string General(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

// Board units are hundredths of a millimetre, and 2.54 of them make a mil. For example, 254 units
// reads "100 mil" or "2.54 mm".
std::string Length(double units, bool mil) {
  if (mil) return std::to_string(std::lround(units / 2.54)) + " mil";
  return General(units / 100.0, 4) + " mm";
}

}  // namespace

// The reference point is the anchor moved by b, which is kGap pixels expressed in board units,
// towards the side of the last corner. The cursor must pass that offset before the label switches
// quadrant. At zoom 0.1, b is 200 units. The quadrant tests run in order, so on a tie (px == rx or
// py == ry) the later test wins.
LabelCorner PlaceMeasureLabel(const LabelPlacementInput& in) {
  const double b = RoundEven(kGap / in.zoom);
  double rx = in.anchor.x, ry = in.anchor.y;
  switch (in.last) {
    case LabelCorner::RightBelow: rx -= b; ry += b; break;
    case LabelCorner::LeftBelow: rx += b; ry += b; break;
    case LabelCorner::LeftAbove: rx += b; ry -= b; break;
    case LabelCorner::RightAbove: rx -= b; ry -= b; break;
  }
  const double px = in.current.x, py = in.current.y;
  LabelCorner c = in.last;
  if (px <= rx && py >= ry) c = LabelCorner::LeftAbove;
  if (px >= rx && py >= ry) c = LabelCorner::RightAbove;
  if (px <= rx && py <= ry) c = LabelCorner::LeftBelow;
  if (px >= rx && py <= ry) c = LabelCorner::RightBelow;
  // Pixel y grows downwards, so the first two checks push the label off the left and top edges.
  // The right and bottom checks come after them and win when the viewport is too small for both.
  const IntPoint p = in.currentPixel;
  if (p.x - kMeasureLabelWidth - kGap < 0) {
    if (c == LabelCorner::LeftAbove) c = LabelCorner::RightAbove;
    if (c == LabelCorner::LeftBelow) c = LabelCorner::RightBelow;
  }
  if (p.y - kMeasureLabelHeight - kGap < 0) {
    if (c == LabelCorner::LeftAbove) c = LabelCorner::LeftBelow;
    if (c == LabelCorner::RightAbove) c = LabelCorner::RightBelow;
  }
  if (in.visibleWidth < p.x + kMeasureLabelWidth + kGap) {
    if (c == LabelCorner::RightBelow) c = LabelCorner::LeftBelow;
    if (c == LabelCorner::RightAbove) c = LabelCorner::LeftAbove;
  }
  if (in.visibleHeight < p.y + kMeasureLabelHeight + kGap) {
    if (c == LabelCorner::RightBelow) c = LabelCorner::RightAbove;
    if (c == LabelCorner::LeftBelow) c = LabelCorner::LeftAbove;
  }
  return c;
}

// For example, pixel (300,200) with LeftAbove gives (300-100-20, 200-62-20) = (180,118).
IntPoint MeasureLabelTopLeft(IntPoint p, LabelCorner corner) {
  const bool left = corner == LabelCorner::LeftBelow || corner == LabelCorner::LeftAbove;
  const bool above = corner == LabelCorner::LeftAbove || corner == LabelCorner::RightAbove;
  return {left ? p.x - kMeasureLabelWidth - kGap : p.x + kGap, above ? p.y - kMeasureLabelHeight - kGap : p.y + kGap};
}

std::array<std::string, 4> MeasureLabelLines(TFloatPoint a, TFloatPoint b, bool mil, int language) {
  // Both deltas are rounded before the distance and the angle are taken, so all four lines agree
  // with each other.
  const double dx = RoundEven(double(b.x) - a.x);
  const double dy = RoundEven(double(a.y) - b.y);  // counted downwards
  const double distance = std::hypot(dx, dy);
  // The angle is measured from the horizontal, from 0 to 90 degrees, using |dx|. The min() keeps
  // the acos argument at or below 1 despite rounding, and a near-zero distance gives 0 instead of
  // dividing by zero. For dx=300 and dy=400 the distance is 500 and the angle is acos(0.6), shown
  // as "53.1".
  const double angle = distance < 0.001 ? 0.0 : std::acos(std::min(1.0, std::abs(dx) / distance)) * 180.0 / kPi;
  return {"dX: " + Length(dx, mil), "dY: " + Length(dy, mil),
          Tr("Measure.Distance", language) + " " + Length(distance, mil),
          Tr("Measure.Angle", language) + " " + General(angle, 3) + " \xC2\xB0"};
}

void MeasureTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    // A right click during a measurement is swallowed, and it only switches back to the edit tool
    // when idle.
    if (!measuring_) out.switchTool = kToolEdit;
    return;
  }
  if (e.button != kLeftButton) return;
  const BoardSettings& b = ctx.project.working;
  const TFloatPoint p = e.Snapped();
  anchor_ = current_ = {std::clamp(p.x, 0.0f, float(b.SizeX)), std::clamp(p.y, -float(b.SizeY), 0.0f)};
  measuring_ = true;
}

void MeasureTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  // The hint and the readout are refreshed on every move, even when not measuring.
  out.hintId = HintId();
  out.hasReadout = true;
  out.readoutValue = e.Snapped();
  if (!measuring_) return;
  // An unchanged point skips the rebuild. The first move after a press still builds the figure
  // because the figure is empty then.
  if (e.Snapped() == current_ && !figure_.Empty()) return;
  current_ = e.Snapped();
  const IntPoint pixel = BoardToClient(ctx.view, current_);
  corner_ = PlaceMeasureLabel({anchor_, current_, pixel, ctx.view.zoom, ctx.view.clientWidth,
                               ctx.view.clientHeight, corner_});
  figure_.Clear();
  figure_.lines.push_back({{anchor_, current_}, 0});
  MeasureLabel label;
  label.topLeft = MeasureLabelTopLeft(pixel, corner_);
  const auto lines = MeasureLabelLines(anchor_, current_, ctx.switches.mil, ctx.project.language);
  for (size_t i = 0; i < 4; ++i) label.lines[i] = lines[i];
  figure_.label = label;
  out.overlayChanged = true;
}

void MeasureTool::Release(ToolContext&, const ToolEvent& e, ToolOutput& out) {
  // Only the left button's release ends the measurement, so other buttons leave it running.
  if (e.button != kLeftButton) return;
  measuring_ = false;
  figure_.Clear();
  out.overlayChanged = true;
}

void MeasureTool::Cancel(ToolContext&, ToolOutput& out) {
  measuring_ = false;
  figure_.Clear();
  out.overlayChanged = true;
}

}  // namespace tf

#include "model/object_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/region.h"

namespace tf {

namespace {

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= Region::kCoordLimit; }
bool UsableLength(int32_t v) { return std::abs(int64_t(v)) <= Region::kCoordLimit; }

bool UsablePoints(const std::vector<TFloatPoint>& points) {
  return std::all_of(points.begin(), points.end(), [](TFloatPoint p) { return Usable(p.x) && Usable(p.y); });
}

// Kinds whose Pos, Size1 and Size2 are coordinates or sizes (zones and tracks leave them unused).
bool UsesHeadGeometry(int kind) {
  return kind == kLegacyLine || kind == kPad || kind == kLegacyText || kind == kCircle || kind == kText ||
         kind == kSmdPad;
}

// Kinds whose Width is a length (a circle's is an angle, a text's a style code).
bool WidthIsLength(int kind) { return kind == kLegacyLine || kind == kZone || kind == kTrack; }

}  // namespace

const char* DamagedNumber(const TObjekt& o) {
  if (UsesHeadGeometry(o.Kind)) {
    if (!Usable(o.Pos.x) || !Usable(o.Pos.y)) return "Pos";
    if (!Usable(o.Size1)) return "Size1";
    if (!Usable(o.Size2)) return "Size2";
  }
  if (WidthIsLength(o.Kind) && !UsableLength(o.Width)) return "Width";
  if (!UsableLength(o.Clearance)) return "Clearance";
  if (!UsablePoints(o.Points)) return "Points";
  for (const auto& s : o.Strokes)
    if (!UsableLength(s->Width) || !UsablePoints(s->Points)) return "Strokes";
  return nullptr;
}

std::vector<LeftOutObject> LeaveOutDamaged(ObjectList& list) {
  std::vector<LeftOutObject> out;
  for (size_t i = 0; i < list.size(); ++i)
    if (const char* field = DamagedNumber(*list[i])) out.push_back({i, list[i]->Kind, field});
  if (!out.empty()) DeleteObjects(list, [](const TObjekt& o) { return DamagedNumber(o) != nullptr; });
  return out;
}

}  // namespace tf

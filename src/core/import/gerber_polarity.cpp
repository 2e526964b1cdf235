#include "import/gerber_polarity.h"

#include <algorithm>
#include <optional>

#include "import/gerber_shapes.h"
#include "model/geometry.h"
#include "model/object_region.h"

namespace tf {

namespace {

bool Overlap(const IntRect& a, const IntRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

IntRect Union(const IntRect& a, const IntRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// Regions are built once, and only for objects whose boxes meet.
class Regions {
 public:
  explicit Regions(const std::vector<DrawnObject>& drawn) : drawn_(drawn), cache_(drawn.size()) {}
  const Region& Of(size_t i) {
    if (!cache_[i]) cache_[i] = AreaOf(*drawn_[i].object);
    return *cache_[i];
  }

  // Imported zones have no outline stroke: their area is exactly their polygon.
  static Region AreaOf(const TObjekt& o) {
    if (o.Kind != kZone || o.Width != 0) return ObjectRegion(o);
    std::vector<DPoint> pts;
    pts.reserve(o.Points.size());
    for (TFloatPoint p : o.Points) pts.push_back({p.x, p.y});
    return Region::FromPolygonD(pts);
  }

 private:
  const std::vector<DrawnObject>& drawn_;
  std::vector<std::optional<Region>> cache_;
};

}  // namespace

ObjectList ComposePolarity(std::vector<DrawnObject> drawn, bool negative, uint8_t layer) {
  ObjectList out;
  const bool anyClear = std::any_of(drawn.begin(), drawn.end(), [](const DrawnObject& d) { return d.clear; });
  if (!anyClear && !negative) {
    for (DrawnObject& d : drawn) out.push_back(std::move(d.object));
    return out;
  }
  const size_t n = drawn.size();
  std::vector<IntRect> box(n);
  for (size_t i = 0; i < n; ++i) box[i] = BoundingRect(*drawn[i].object);
  Regions regions(drawn);

  // A dark object joins the composed area when a later clear object erases part of it.
  std::vector<bool> composed(n, negative);
  std::vector<size_t> laterClear;
  for (size_t i = n; i-- > 0;) {
    if (drawn[i].clear) {
      composed[i] = true;
      laterClear.push_back(i);
      continue;
    }
    for (size_t j = 0; j < laterClear.size() && !composed[i]; ++j)
      if (Overlap(box[i], box[laterClear[j]]) && regions.Of(i).Intersects(regions.Of(laterClear[j]))) composed[i] = true;
  }

  Region area;
  if (negative && n > 0) {
    IntRect extent = regions.Of(0).Bounds();
    for (size_t i = 1; i < n; ++i) extent = Union(extent, regions.Of(i).Bounds());
    area = Region::FromRectangle(extent);
  }
  // Consecutive objects of one polarity are united first and applied in one step: a layer of
  // thousands of clearances is one subtraction, not thousands.
  Region run;
  bool runErases = false;
  auto apply = [&] {
    if (runErases)
      area.Subtract(run);
    else
      area.Unite(std::move(run));
    run = Region();
  };
  for (size_t i = 0; i < n; ++i) {
    if (!composed[i]) {
      out.push_back(std::move(drawn[i].object));
      continue;
    }
    const bool erases = drawn[i].clear != negative;
    if (erases != runErases && !run.Empty()) apply();
    runErases = erases;
    run.Unite(regions.Of(i));
  }
  if (!run.Empty()) apply();
  for (const Outline& outline : ZoneOutlines(area)) {
    auto zone = NewZone(0, layer);
    zone->Points.reserve(outline.size());
    for (const DPoint& p : outline) AddPoint(*zone, {float(p.x), float(p.y)});
    out.push_back(std::move(zone));
  }
  return out;
}

}  // namespace tf

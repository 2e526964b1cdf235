#include "output/milling_contours.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "model/geometry.h"
#include "model/object_region.h"
#include "model/rect_index.h"
#include "output/milling_graph.h"
#include "output/object_clone.h"
#include "util/rounding.h"
#include "util/work_meter.h"

namespace tf {

bool IsSingleLineText(const TObjekt& o, const MillingOptions& opt) {
  return o.Kind == kText && (o.Selected ? opt.selectedTextSingleLine : opt.textSingleLine);
}

bool IsMillingElement(const TObjekt& o, const MillingOptions& opt, bool groundPlaneOn) {
  if (opt.selectedOnly && !o.Selected) return false;
  if (!OnLayer(o, opt.layer) || o.KeepOut) return false;
  if (groundPlaneOn && o.Clearance == 0) return false;
  if (o.Kind == kText) return !IsSingleLineText(o, opt);
  if (o.Kind == kPad) return o.Size1 != o.Size2;
  return true;
}

bool HasMillingElements(const ObjectList& objects, const MillingOptions& opt, bool groundPlaneOn) {
  for (const auto& o : objects)
    if (IsMillingElement(*o, opt, groundPlaneOn)) return true;
  return false;
}

IntRect MillingBoxOf(const ObjectList& objects) {
  bool any = false;
  IntRect box;
  for (const auto& o : objects) {
    if (o->Kind == kLegacyLine) continue;
    IntRect r = BoundingRect(*o);
    if (!any) {
      box = r;
      any = true;
      continue;
    }
    box.Left = std::min(box.Left, r.Left);
    box.Top = std::min(box.Top, r.Top);
    box.Right = std::max(box.Right, r.Right);
    box.Bottom = std::max(box.Bottom, r.Bottom);
  }
  return box;
}

bool PointInPolygon(const MillPolygon& poly, double x, double y) {
  bool inside = false;
  size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

namespace {

struct Classified {
  int cls = -1;
  IntPoint probe;
  IntRect box;  // Left, Top = min y, Right, Bottom = max y
};

IntRect BoxOf(const MillPolygon& p) {
  IntRect r{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const IntPoint& v : p) {
    r.Left = std::min(r.Left, v.x);
    r.Right = std::max(r.Right, v.x);
    r.Top = std::min(r.Top, v.y);
    r.Bottom = std::max(r.Bottom, v.y);
  }
  return r;
}

// PointInPolygon for many points of one contour: the edges are filed by the rows of y they span,
// so a point meets only the edges of its row, and the answers are the plain test's. A thin contour
// of thousands of points tries up to 160 probes per vertex before it gives up.
class EvenOddTester {
 public:
  explicit EvenOddTester(const MillPolygon& poly) : poly_(poly) {
    if (poly.size() < 3) return;
    lo_ = hi_ = poly[0].y;
    for (const IntPoint& v : poly) {
      lo_ = std::min<int64_t>(lo_, v.y);
      hi_ = std::max<int64_t>(hi_, v.y);
    }
    // Rows until the filing would cost more than a few entries per edge.
    for (rows_ = std::max<int64_t>(1, int64_t(poly.size()) / 2); rows_ > 1; rows_ /= 2) {
      int64_t entries = 0;
      for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        entries += Row(std::max(poly[i].y, poly[j].y)) - Row(std::min(poly[i].y, poly[j].y)) + 1;
      if (entries <= 8 * int64_t(poly.size())) break;
    }
    byRow_.resize(size_t(rows_));
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
      for (int64_t r = Row(std::min(poly[i].y, poly[j].y)); r <= Row(std::max(poly[i].y, poly[j].y)); ++r)
        byRow_[size_t(r)].push_back(uint32_t(i));
  }

  bool Inside(double x, double y) const {
    if (byRow_.empty()) return PointInPolygon(poly_, x, y);
    if (y < double(lo_) || y > double(hi_)) return false;  // no edge spans it
    bool inside = false;
    const size_t n = poly_.size();
    const std::vector<uint32_t>& row = byRow_[size_t(Row(int64_t(std::floor(y))))];
    work::Step(row.size());
    for (uint32_t i : row) {
      const size_t j = (i + n - 1) % n;
      double xi = poly_[i].x, yi = poly_[i].y, xj = poly_[j].x, yj = poly_[j].y;
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  }

 private:
  int64_t Row(int64_t y) const { return std::clamp<int64_t>((y - lo_) * rows_ / (hi_ - lo_ + 1), 0, rows_ - 1); }
  const MillPolygon& poly_;
  int64_t lo_ = 0, hi_ = 0, rows_ = 1;
  std::vector<std::vector<uint32_t>> byRow_;
};

bool FindProbe(const MillPolygon& c, IntPoint& probe) {
  static const int kDir[8][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  const EvenOddTester tester(c);
  for (int e = 4; e <= 23; ++e) {
    for (const IntPoint& v : c) {
      for (const auto& d : kDir) {
        IntPoint q{v.x + d[0] * e, v.y + d[1] * e};
        auto in = [&](int dx, int dy) { return tester.Inside(q.x + dx, q.y + dy); };
        if (in(0, 0) && in(3, 3) && in(-3, -3) && in(-3, 3) && in(3, -3)) {
          probe = q;
          return true;
        }
      }
    }
  }
  return false;
}

bool RectContains(const IntRect& outer, const IntRect& inner) {
  return outer.Left <= inner.Left && outer.Right >= inner.Right && outer.Top <= inner.Top &&
         outer.Bottom >= inner.Bottom;
}

// The objects whose area decides a contour's class, with their bounds for the quick test, in an
// R-tree so a probe point meets only the objects around it.
class CopperObjects {
 public:
  CopperObjects(const ObjectList& objects, const MillingOptions& opt) {
    std::vector<std::pair<IntRect, uint32_t>> entries;
    for (const auto& o : objects) {
      if (!OnLayer(*o, opt.layer) || o->KeepOut || IsSingleLineText(*o, opt)) continue;
      entries.push_back({BoundingRect(*o), uint32_t(objects_.size())});
      objects_.push_back({o.get(), entries.back().first});
    }
    index_.Build(entries);
  }

  // Asked in board order, as a plain scan would.
  bool Inside(const ObjectContainsFn& contains, IntPoint q) const {
    for (uint32_t id : index_.Query(IntRect{q.x, q.y, q.x, q.y})) {
      const IntRect& r = objects_[id].box;
      if (q.x < r.Left || q.x > r.Right || q.y < r.Top || q.y > r.Bottom) continue;
      if (contains(*objects_[id].object, q)) return true;
    }
    return false;
  }

 private:
  struct Entry {
    const TObjekt* object;
    IntRect box;
  };
  std::vector<Entry> objects_;
  RectIndex index_;
};

// For each contour with a class, the contours around it (ascending), found through an R-tree of
// the contours' boxes.
std::vector<std::vector<size_t>> Containers(const std::vector<MillPolygon>& contours,
                                            const std::vector<Classified>& cl) {
  const size_t n = contours.size();
  std::vector<std::pair<IntRect, uint32_t>> entries;
  for (size_t j = 0; j < n; ++j)
    if (contours[j].size() >= 3) entries.push_back({cl[j].box, uint32_t(j)});
  RectIndex index;
  index.Build(entries);
  std::vector<std::vector<size_t>> containers(n);
  for (size_t i = 0; i < n; ++i) {
    if (cl[i].cls == -1) continue;
    for (uint32_t j : index.Query(cl[i].box)) {
      if (j == i || !RectContains(cl[j].box, cl[i].box)) continue;
      if (PointInPolygon(contours[j], cl[i].probe.x, cl[i].probe.y)) containers[i].push_back(j);
    }
  }
  return containers;
}

void FilterContours(std::vector<MillPolygon>& contours, const ObjectList& objects, const MillingOptions& opt,
                    const ObjectContainsFn& contains, const MillingProgress& progress) {
  size_t n = contours.size();
  std::vector<Classified> cl(n);
  const CopperObjects copper(objects, opt);
  for (size_t i = 0; i < n; ++i) {
    if (contours[i].size() < 3) continue;
    cl[i].box = BoxOf(contours[i]);
    if (!FindProbe(contours[i], cl[i].probe)) continue;
    cl[i].cls = copper.Inside(contains, cl[i].probe) ? 1 : 0;
    if (progress) progress(kStageOptimize, 0.5 * double(i + 1) / double(n));
  }
  // Containers of each contour, then the immediate one: the container with most containers.
  const std::vector<std::vector<size_t>> containers = Containers(contours, cl);
  std::vector<uint8_t> removed(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (cl[i].cls == -1) {
      removed[i] = 1;
      continue;
    }
    if (containers[i].empty()) continue;
    size_t immediate = containers[i][0];
    for (size_t j : containers[i])
      if (containers[j].size() > containers[immediate].size()) immediate = j;
    if (cl[i].cls == cl[immediate].cls) removed[i] = 1;
  }
  std::vector<MillPolygon> kept;
  for (size_t i = 0; i < n; ++i)
    if (!removed[i]) kept.push_back(std::move(contours[i]));
  contours = std::move(kept);
  if (progress) progress(kStageOptimize, 1);
}

}  // namespace

MillingResult ComputeContours(const ObjectList& objects, const MillingOptions& opt, const ObjectContainsFn& contains,
                              const MillingProgress& progress, const std::function<bool()>& cancelled) {
  MillingResult result;
  // Work on grown exact copies so the board itself never changes (not even its copy marks, and
  // zone vertices keep their fractions for the area test).
  ObjectList grown;
  grown.reserve(objects.size());
  for (const auto& o : objects) {
    auto c = CloneObject(*o);
    if (!opt.selectedOnly || o->Selected) GrowObject(*c, opt.millingWidth);
    grown.push_back(std::move(c));
  }
  std::vector<MillPolygon> polygons;
  for (size_t i = 0; i < grown.size(); ++i) {
    const TObjekt& o = *grown[i];
    if (opt.selectedOnly && !o.Selected) continue;
    if (!OnLayer(o, opt.layer) || o.KeepOut || IsSingleLineText(o, opt)) continue;
    if (o.Kind == kPad && RoundI(o.Size1) - RoundI(opt.millingWidth / 2.0) == RoundI(o.Size2)) continue;
    for (auto& p : ObjectPolygons(o))
      if (p.size() >= 2) polygons.push_back(std::move(p));
    if (progress && (i & 255) == 0) progress(kStageSegments, double(i) / double(grown.size()));
  }
  if (progress) progress(kStageSegments, 1);
  for (auto& p : polygons) OrientClockwise(p);
  // The crossing search of a large layout takes seconds: it asks for cancel whenever it reports.
  struct Cancelled {};
  MillGraph g;
  try {
    g = BuildVertexGraph(std::move(polygons), [&](int stage, double f) {
      if (progress) progress(stage == 0 ? kStageVectors : kStageVectorList, f);
      if (cancelled && cancelled()) throw Cancelled{};
    });
  } catch (const Cancelled&) {
    result.cancelled = true;
    return result;
  }
  if (cancelled && cancelled()) {
    result.cancelled = true;
    return result;
  }
  result.contours = TraceContours(g, cancelled);
  if (progress) progress(kStageOutlines, 1);
  if (cancelled && cancelled()) {
    result.cancelled = true;
    result.contours.clear();
    return result;
  }
  FilterContours(result.contours, grown, opt, contains, progress);
  result.millingBox = MillingBoxOf(objects);
  return result;
}

}  // namespace tf

namespace tf {

MillingResult ComputeContours(const ObjectList& objects, const MillingOptions& opt, const MillingProgress& progress,
                              const std::function<bool()>& cancelled) {
  // Each object's region is built once per computation, without spokes (the plane is ignored).
  std::unordered_map<const TObjekt*, Region> cache;
  RegionContext ctx;
  ctx.suppressSpokes = true;
  ObjectContainsFn contains = [&](const TObjekt& o, IntPoint p) {
    auto it = cache.find(&o);
    if (it == cache.end()) it = cache.emplace(&o, ObjectRegion(o, ctx)).first;
    return it->second.Contains(p);
  };
  return ComputeContours(objects, opt, contains, progress, cancelled);
}

}  // namespace tf

// Copper distance between different nets, and objects too close to the automatic ground plane.
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "connect/continuity.h"
#include "connect/layer_rect_index.h"
#include "connect/drc_checks.h"
#include "util/job_limit.h"

namespace tf::drc {

namespace {

constexpr int kCopperOrder[] = {kC1, kC2, kI1, kI2};
// Pairs of different nets close enough to compare; far more than any real board has, while
// objects piled on one spot in two nets would give billions.
constexpr size_t kPairLimit = 1000000;

bool ThermalVia(const TObjekt& o) { return IsThroughVia(o) && o.Option1; }

struct CopperCheck {
  Run& run;
  ObjectList& objects;
  const int32_t d;
  BoundsContext bounds;
  std::vector<char> candidate;
  std::vector<IntRect> grownRects;
  std::vector<int32_t> netOf;
  int32_t nets = 0;
  std::optional<ContinuityCache> continuity;
  std::unordered_map<const TObjekt*, uint32_t> indexOf;
  std::vector<std::optional<Region>> grown;                  // grown regions of the run
  std::unordered_map<uint64_t, Region> grownThermal;         // thermal vias, per active layer

  CopperCheck(Run& r)
      : run(r), objects(r.objects), d(r.limits.WKupfer), bounds{&r.layers, false} {}

  // The walk marks with Selected; it reaches only objects it asked `exclude` about first, so the
  // asked ones that ended selected are the net. A count mismatch falls back to a full scan.
  void ComputeNet(size_t x) {
    if (!continuity) {
      continuity.emplace(objects, run.board);
      indexOf.reserve(objects.size());
      for (size_t i = 0; i < objects.size(); ++i) indexOf.emplace(objects[i].get(), uint32_t(i));
    }
    std::vector<uint32_t> asked;
    WalkOptions options;
    options.retireReached = true;  // a netted object is excluded from every later walk
    options.exclude = [&](const TObjekt& o) {
      uint32_t i = indexOf.at(&o);
      if (netOf[i] >= 0) return true;
      asked.push_back(i);
      return false;
    };
    size_t reached = MarkConnected(*continuity, x, options);
    const int32_t net = nets++;
    size_t members = 0;
    auto take = [&](size_t i) {
      if (!objects[i]->Selected) return;
      objects[i]->Selected = 0;
      netOf[i] = net;
      ++members;
    };
    take(x);
    for (uint32_t i : asked) take(i);
    if (members != reached)
      for (size_t i = 0; i < objects.size(); ++i) take(i);
  }

  const Region& GrownRegion(size_t i, int activeLayer) {
    TObjekt& o = *objects[i];
    if (ThermalVia(o)) {
      uint64_t key = (uint64_t(i) << 8) | uint64_t(activeLayer & 0xFF);
      auto it = grownThermal.find(key);
      if (it != grownThermal.end()) return it->second;
      RegionContext ctx = run.regionCtx;
      ctx.layers.activeLayer = activeLayer;
      return grownThermal.emplace(key, ObjectRegion(*GrownCopy(o, d), ctx)).first->second;
    }
    if (!grown[i]) grown[i] = ObjectRegion(*GrownCopy(o, d), run.regionCtx);
    return *grown[i];
  }

  // X's spokes count on the layer of the object it is compared with.
  int LayerFor(const TObjekt& x, const TObjekt& y) const {
    int active = run.layers.activeLayer;
    if (ThermalVia(x) && (y.Kind != kPad || (IsThroughVia(y) && !y.Option1)) && y.Layer != active) return y.Layer;
    return active;
  }

  void Compare(size_t i, size_t j) {
    const TObjekt& x = *objects[i];
    const TObjekt& y = *objects[j];
    if (netOf[i] < 0) ComputeNet(i);
    if (netOf[j] == netOf[i]) return;
    Region both = GrownRegion(i, LayerFor(x, y));
    if (!both.Intersect(GrownRegion(j, LayerFor(y, x)))) return;
    int32_t layer = IsThroughVia(y) ? x.Layer : y.Layer;
    run.Add("Drc.Distance", kDrcDistance, layer, WidenRect(both.Bounds(), 2 * d), i, j);
  }

  void GroundPlane(size_t i) {
    const TObjekt& x = *objects[i];
    if (!(x.Clearance > 0 && x.Clearance < d)) return;
    for (int layer : kCopperOrder) {
      if (OnLayer(x, layer) && run.layers.GroundPlaneOn(layer)) {
        run.Add("Drc.GroundPlane", kDrcDistance, x.Layer, grownRects[i], i);
        return;
      }
    }
  }

  // Whether a later candidate sharing a layer comes within reach of i: then i's net is needed.
  bool HasLaterNeighbour(size_t i, const LayerRectIndex& index) {
    bool any = false;
    index.ForEachLive(*objects[i], grownRects[i], [&](uint32_t j) {
      any = SharesLayer(*objects[i], *objects[j]) && Overlap(grownRects[j], grownRects[i]);
      return !any;
    });
    return any;
  }

  // Every pair of candidates of different nets whose grown bounds overlap, as (earlier, later),
  // in the order the check compares them. Nets go one after the other and are switched off in
  // the index once done, so a pair within one net is never visited and pairs across nets once.
  std::vector<std::pair<uint32_t, uint32_t>> PairsAcrossNets(LayerRectIndex& index) {
    std::vector<std::vector<uint32_t>> groups;
    std::vector<int32_t> groupOfNet(size_t(nets), -1);
    for (size_t i = 0; i < objects.size(); ++i) {
      if (!candidate[i]) continue;
      if (netOf[i] < 0) {
        groups.push_back({uint32_t(i)});
        continue;
      }
      int32_t& g = groupOfNet[size_t(netOf[i])];
      if (g < 0) {
        g = int32_t(groups.size());
        groups.emplace_back();
      }
      groups[size_t(g)].push_back(uint32_t(i));
    }
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const std::vector<uint32_t>& group : groups) {
      for (uint32_t m : group) index.SwitchOff(m);
      for (uint32_t m : group)
        index.ForEachLive(*objects[m], grownRects[m], [&](uint32_t j) {
          const uint32_t a = std::min(m, j), b = std::max(m, j);
          if (!SharesLayer(*objects[a], *objects[b]) || !Overlap(grownRects[a], grownRects[b]) ||
              !Overlap(grownRects[a], run.area))
            return true;
          if (pairs.size() >= kPairLimit)
            throw JobLimitExceeded(Message{"Drc.TooManyPairs", {std::to_string(kPairLimit)}});
          pairs.push_back({a, b});
          return true;
        });
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }

  void Execute() {
    const size_t n = objects.size();
    for (auto& o : objects) o->Selected = 0;
    candidate.assign(n, 0);
    grownRects.assign(n, IntRect{});
    netOf.assign(n, -1);
    grown.resize(n);
    std::vector<std::pair<IntRect, uint32_t>> entries;
    for (size_t i = 0; i < n; ++i) {
      TObjekt& o = *objects[i];
      if (!IsCopperLayer(o.Layer) || o.KeepOut || DrcBareHole(o)) continue;
      candidate[i] = 1;
      grownRects[i] = BoundingRect(*GrownCopy(o, d), bounds);
      NormalizeRect(grownRects[i]);
      entries.push_back({grownRects[i], uint32_t(i)});
    }
    LayerRectIndex index(objects, entries);
    // Nets first, in the order the pairs would ask for them: an object's net is walked when it
    // is the earlier one of some pair and no earlier walk reached it.
    for (size_t i = 0; i < n; ++i) {
      if (!run.Step(i)) break;
      if (!candidate[i]) continue;
      index.SwitchOff(uint32_t(i));
      if (netOf[i] < 0 && Overlap(grownRects[i], run.area) && HasLaterNeighbour(i, index)) ComputeNet(i);
    }
    for (size_t i = 0; i < n; ++i)
      if (candidate[i]) index.SwitchOn(uint32_t(i));
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    if (!run.Aborted()) pairs = PairsAcrossNets(index);
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!run.Step(i)) break;
      for (; next < pairs.size() && pairs[next].first == i; ++next) Compare(i, pairs[next].second);
      if (candidate[i] && Overlap(grownRects[i], run.area)) GroundPlane(i);
    }
    for (auto& o : objects) o->Selected = 0;
  }
};

}  // namespace

void CopperDistance(Run& run) { CopperCheck(run).Execute(); }

}  // namespace tf::drc

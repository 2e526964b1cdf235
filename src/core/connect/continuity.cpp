#include "connect/continuity.h"

#include <algorithm>
#include <array>
#include <optional>

#include "connect/layer_rect_index.h"
#include "model/geometry.h"
#include "model/object_region.h"

namespace tf {

namespace {

constexpr std::array<int, 4> kCopperLayers = {kC1, kC2, kI1, kI2};

bool IsVia(const TObjekt& o) { return o.Kind == kPad && o.Via; }

// One copper layer's plane: for every object that can join it, the piece under its reference
// point, and the members of each piece.
struct LayerPlane {
  GroundPlanePieces pieces;
  std::vector<std::vector<uint32_t>> members;  // per piece, in list order
};

}  // namespace

bool RectsOverlap(const IntRect& a, const IntRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

struct ContinuityCache::Data {
  std::vector<IntRect> rects;
  // Regions without and with thermal spokes (the second only for pads with thermal relief).
  std::vector<std::array<std::optional<Region>, 2>> regions;
  // Objects a walk can enter; each walk switches off what it reaches, so piles of objects on one
  // spot are met once, not once per neighbour.
  std::optional<LayerRectIndex> live;
  std::array<std::unique_ptr<LayerPlane>, kLayerCount> planes;
};

ContinuityCache::ContinuityCache(ObjectList& objects, const BoardSettings& board)
    : objects_(objects), board_(board), data_(std::make_unique<Data>()) {
  LayerContext layers = board_.Layers();
  BoundsContext bounds{&layers, true};  // the walk widens thermal pads for their spokes
  data_->rects.reserve(objects_.size());
  for (const auto& o : objects_) data_->rects.push_back(BoundingRect(*o, bounds));
  data_->regions.resize(objects_.size());
}

ContinuityCache::~ContinuityCache() = default;

// The walk itself; one instance per MarkConnected.
struct ContinuityWalk {
  ContinuityCache& cache;
  ContinuityCache::Data& d;
  ObjectList& objects;
  const WalkOptions& options;
  std::vector<uint32_t> stack;
  std::array<std::vector<char>, kLayerCount> filled;  // pieces of each plane reached by this walk
  size_t selected = 0;
  std::vector<uint32_t> switchedOff;  // in the live index
  std::vector<uint32_t> found;

  ContinuityWalk(ContinuityCache& c, const WalkOptions& o)
      : cache(c), d(*c.data_), objects(c.objects_), options(o) {}

  bool GroundPlaneOn(int layer) const { return cache.board_.Layers().GroundPlaneOn(layer); }
  bool Excluded(const TObjekt& o) const { return options.exclude && options.exclude(o); }

  const Region& RegionOf(size_t i, bool spokes) {
    const TObjekt& o = *objects[i];
    bool thermal = o.IsPadLike() && o.Option1;
    size_t slot = thermal && spokes ? 1 : 0;
    std::optional<Region>& r = d.regions[i][slot];
    if (!r) {
      RegionContext ctx;
      ctx.layers = cache.board_.Layers();
      ctx.continuity = true;
      ctx.suppressSpokes = slot == 0;
      r = ObjectRegion(o, ctx);
    }
    return *r;
  }

  // Copper of S and X overlaps; spokes count by the ground plane of the layer where they meet.
  bool Touch(size_t s, size_t x) {
    const TObjekt& S = *objects[s];
    const TObjekt& X = *objects[x];
    bool spokes;
    if (IsVia(S) && IsVia(X))
      spokes = true;
    else if (IsVia(S))
      spokes = GroundPlaneOn(X.Layer);
    else
      spokes = GroundPlaneOn(S.Layer);
    return RegionOf(s, spokes).Intersects(RegionOf(x, spokes));
  }

  void Reach(size_t x) {
    objects[x]->Selected = 1;
    ++selected;
    if (options.reached) options.reached->push_back(x);
    stack.push_back(uint32_t(x));
    if (d.live && d.live->Live(uint32_t(x))) {
      d.live->SwitchOff(uint32_t(x));
      switchedOff.push_back(uint32_t(x));
    }
  }

  // Later walks see again what this one reached, unless the caller retires it.
  ~ContinuityWalk() {
    if (!options.retireReached)
      for (uint32_t x : switchedOff) d.live->SwitchOn(x);
  }

  bool Candidate(size_t s, size_t x) const {
    const TObjekt& X = *objects[x];
    if (X.Selected || X.KeepOut || !SharesLayer(X, *objects[s]) || Excluded(X)) return false;
    return RectsOverlap(d.rects[x], d.rects[s]);
  }

  void Neighbours(size_t s) {
    if (options.plain) {
      for (size_t x = 0; x < objects.size(); ++x)
        if (Candidate(s, x) && Touch(s, x)) Reach(x);
      return;
    }
    const IntRect& r = d.rects[s];
    found.clear();
    d.live->ForEachLive(*objects[s], r, [&](uint32_t x) {
      found.push_back(x);
      return true;
    });
    std::sort(found.begin(), found.end());
    for (uint32_t x : found)
      if (Candidate(s, x) && Touch(s, x)) Reach(x);
  }

  LayerPlane& Plane(int layer) {
    std::unique_ptr<LayerPlane>& p = d.planes[size_t(layer - 1)];
    if (!p) {
      p = std::make_unique<LayerPlane>();
      p->pieces = GroundPlanePieces(objects, cache.board_.SizeX, cache.board_.SizeY, layer);
      p->members.resize(p->pieces.size());
      for (size_t i = 0; i < objects.size(); ++i)
        if (int piece = p->pieces.PieceOf(i); piece >= 0) p->members[size_t(piece)].push_back(uint32_t(i));
    }
    std::vector<char>& f = filled[size_t(layer - 1)];
    if (f.size() != p->pieces.size()) f.assign(p->pieces.size(), 0);
    return *p;
  }

  // Everything that joins the plane of `layer` on the piece under S's reference point; a piece
  // reached earlier in this walk stays reached.
  void PlaneStep(size_t s, int layer) {
    LayerPlane& plane = Plane(layer);
    std::vector<char>& f = filled[size_t(layer - 1)];
    int piece = plane.pieces.PieceOf(s);
    if (options.plain) {
      if (piece >= 0) f[size_t(piece)] = 1;
      for (size_t x = 0; x < objects.size(); ++x) {
        const TObjekt& X = *objects[x];
        if (X.Selected || !OnLayer(X, layer) || !JoinsGroundPlane(X) || Excluded(X)) continue;
        int q = plane.pieces.PieceOf(x);
        if (q >= 0 && f[size_t(q)]) Reach(x);
      }
      return;
    }
    if (piece < 0 || f[size_t(piece)]) return;
    f[size_t(piece)] = 1;
    for (uint32_t x : plane.members[size_t(piece)])
      if (!objects[x]->Selected && !Excluded(*objects[x])) Reach(x);
  }

  void Run(size_t start) {
    if (!options.plain && !d.live) {
      std::vector<std::pair<IntRect, uint32_t>> entries;
      entries.reserve(objects.size());
      for (size_t i = 0; i < objects.size(); ++i)
        if (!objects[i]->KeepOut) entries.push_back({d.rects[i], uint32_t(i)});  // never entered
      d.live.emplace(objects, entries);
    }
    Reach(start);
    while (!stack.empty()) {
      size_t s = stack.back();
      stack.pop_back();
      Neighbours(s);
      const TObjekt& S = *objects[s];
      if (!JoinsGroundPlane(S)) continue;  // isolated from every plane, or a keep-out area
      for (int layer : kCopperLayers)
        if (OnLayer(S, layer) && GroundPlaneOn(layer)) PlaneStep(s, layer);
    }
  }
};

size_t MarkConnected(ContinuityCache& cache, size_t start, const WalkOptions& options) {
  if (start >= cache.Objects().size() || !cache.Objects()[start]) return 0;
  ContinuityWalk walk(cache, options);
  walk.Run(start);
  return walk.selected;
}

size_t MarkConnected(ObjectList& objects, const BoardSettings& board, size_t start, const WalkOptions& options) {
  ContinuityCache cache(objects, board);
  return MarkConnected(cache, start, options);
}

size_t TestProbe(ObjectList& objects, const BoardSettings& board, int hit) {
  for (auto& o : objects) o->Selected = 0;
  if (hit < 0 || size_t(hit) >= objects.size()) return 0;
  const TObjekt& o = *objects[size_t(hit)];
  if (o.KeepOut || !IsCopperLayer(o.Layer)) return 0;
  return MarkConnected(objects, board, size_t(hit));
}

}  // namespace tf

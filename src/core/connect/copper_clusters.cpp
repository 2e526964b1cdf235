/*
 * Gives each copper object a cluster number by running the continuity walk from every starting
 * object that has no number yet, with all walks sharing one ContinuityCache so rectangles,
 * regions, the index and the planes are built once. Each walk's reached list stamps its number on
 * everything it touched. Selected flags serve as the walk's marks, so they are saved and cleared
 * first and put back at the end. SelectedNets then turns a probe's selection into net names.
 */
#include "connect/copper_clusters.h"

#include <algorithm>
#include <set>

#include "connect/continuity.h"

namespace tf {

namespace {

// True when the only copper is pads with nets and no ground plane is on: a freshly imported
// board. Its pads are taken as clusters of their own without building a region per pad.
bool OnlyNettedPads(const ObjectList& objects, const BoardSettings& board) {
  for (int layer = 1; layer <= kLayerCount; ++layer)
    if (IsCopperLayer(layer) && board.GroundPlaneLayers[size_t(layer - 1)]) return false;
  return std::all_of(objects.begin(), objects.end(), [](const auto& o) {
    return !IsCopperLayer(o->Layer) || (o->IsPadLike() && !o->Net.empty());
  });
}

}  // namespace

std::vector<int> CopperClusters(ObjectList& objects, const BoardSettings& board, bool padsOnly) {
  std::vector<int> cluster(objects.size(), -1);
  auto starts = [&](const TObjekt& o) {
    return IsCopperLayer(o.Layer) && !o.KeepOut && (!padsOnly || (o.IsPadLike() && !o.Net.empty()));
  };
  int next = 0;
  if (padsOnly && OnlyNettedPads(objects, board)) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (starts(*objects[i])) cluster[i] = next++;
    return cluster;
  }
  // The walk counts selected objects as already reached, so a user selection left in place would
  // cut clusters short.
  std::vector<uint8_t> selected(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    selected[i] = objects[i]->Selected;
    objects[i]->Selected = 0;
  }
  {
    ContinuityCache cache(objects, board);
    std::vector<size_t> reached;
    WalkOptions options;
    options.reached = &reached;
    for (size_t i = 0; i < objects.size(); ++i) {
      // Flags are not cleared between walks, so an object reached earlier stays Selected and
      // starts no walk of its own; for example, pads 0 and 3 joined by a track both get cluster 0,
      // and pad 3 is skipped.
      if (cluster[i] >= 0 || objects[i]->Selected || !starts(*objects[i])) continue;
      reached.clear();
      MarkConnected(cache, i, options);
      // Reach also records the start object, so this already covers i.
      for (size_t k : reached) cluster[k] = next;
      cluster[i] = next++;
    }
  }
  for (size_t i = 0; i < objects.size(); ++i) objects[i]->Selected = selected[i];
  return cluster;
}

std::vector<std::string> SelectedNets(const ObjectList& objects) {
  std::set<std::string> nets;
  for (const auto& o : objects)
    if (o->Selected && o->IsPadLike() && !o->Net.empty()) nets.insert(o->Net);
  // std::set gives each name once and in sorted order.
  return {nets.begin(), nets.end()};
}

}  // namespace tf

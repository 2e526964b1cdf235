// Net checks: copper joining pads of different nets (a short), and nets whose pads copper does not
// join yet (unrouted). Boards without nets on their pads have neither.
#include <algorithm>
#include <map>
#include <set>

#include "connect/copper_clusters.h"
#include "connect/drc_checks.h"

namespace tf::drc {

namespace {

IntRect Union(IntRect a, const IntRect& b) {
  NormalizeRect(a);
  IntRect n = b;
  NormalizeRect(n);
  return {std::min(a.Left, n.Left), std::min(a.Top, n.Top), std::max(a.Right, n.Right), std::max(a.Bottom, n.Bottom)};
}

}  // namespace

void NetChecks(Run& run) {
  ObjectList& objects = run.objects;
  if (std::none_of(objects.begin(), objects.end(), [](const auto& o) { return o->IsPadLike() && !o->Net.empty(); }))
    return;
  std::vector<int> cluster = CopperClusters(objects, run.board, false);
  // First pad of each net in each cluster, and the clusters of each net.
  std::map<int, std::map<std::string, size_t>> netsIn;
  std::map<std::string, std::map<int, size_t>> clustersOf;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!run.Step(i)) return;
    const TObjekt& o = *objects[i];
    if (!o.IsPadLike() || o.Net.empty() || cluster[i] < 0) continue;
    netsIn[cluster[i]].try_emplace(o.Net, i);
    clustersOf[o.Net].try_emplace(cluster[i], i);
  }
  for (const auto& [c, nets] : netsIn) {
    if (nets.size() < 2) continue;
    auto first = nets.begin();
    for (auto other = std::next(first); other != nets.end(); ++other) {
      size_t a = first->second, b = other->second;
      run.Add(Message{"Drc.NetShort", {first->first, other->first}}, kDrcNetShort, objects[a]->Layer,
              Union(run.rects[a], run.rects[b]), a, int64_t(b));
    }
  }
  for (const auto& [net, clusters] : clustersOf) {
    if (clusters.size() < 2) continue;
    IntRect box = run.rects[clusters.begin()->second];
    for (const auto& [c, i] : clusters) box = Union(box, run.rects[i]);
    size_t a = clusters.begin()->second, b = std::next(clusters.begin())->second;
    run.Add(Message{"Drc.Unrouted", {net}}, kDrcUnrouted, objects[a]->Layer, box, a, int64_t(b));
  }
}

}  // namespace tf::drc

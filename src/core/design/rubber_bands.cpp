/*
 * Redraws the rubber bands between pads that have nets. RebandNets records every band between two
 * netted pads, removes them, and groups the pads by net and by copper cluster from CopperClusters.
 * It records nets that share a cluster as shorts, then lets SpanNet connect each net's clusters
 * with a nearest-first tree through Connect. Comparing the band set before and after sets changed.
 */
#include "design/rubber_bands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "connect/connections.h"
#include "connect/copper_clusters.h"
#include "model/geometry.h"

namespace tf {

namespace {

using Pair = std::pair<const TObjekt*, const TObjekt*>;

// Orders the pair by pointer, so a band found from either end is stored only once in the set.
Pair Ordered(const TObjekt* a, const TObjekt* b) { return std::less<const TObjekt*>()(a, b) ? Pair{a, b} : Pair{b, a}; }

std::set<Pair> NetBands(const ObjectList& objects) {
  std::set<Pair> out;
  for (const auto& o : objects)
    if (o->IsPadLike() && !o->Net.empty())
      for (const TObjekt* p : o->ConnectionList)
        if (!p->Net.empty()) out.insert(Ordered(o.get(), p));
  return out;
}

// Prim's tree over the pads of one net; pads of one cluster are joined already (distance 0, no
// band). Quadratic in the pads of the net, which stays small but for supply nets.
int SpanNet(const std::vector<TObjekt*>& pads, const std::vector<int>& clusterOf) {
  size_t n = pads.size();
  std::vector<TFloatPoint> at(n);
  for (size_t i = 0; i < n; ++i) at[i] = PadCentre(*pads[i]);
  std::vector<double> best(n, std::numeric_limits<double>::infinity());
  std::vector<size_t> from(n, 0);
  std::vector<uint8_t> in(n, 0);
  int bands = 0;
  size_t cur = 0;
  in[0] = 1;
  // Each step adds the outside pad nearest to the tree. best is updated only against the pad added
  // last, which is enough because every earlier pad has already updated it.
  for (size_t step = 1; step < n; ++step) {
    size_t pick = n;
    for (size_t j = 0; j < n; ++j) {
      if (in[j]) continue;
      // Pads in the same cluster as the pad added last are at distance 0, so pads already joined
      // by copper are taken in first and cost no band.
      double d = clusterOf[j] == clusterOf[cur] ? 0 : std::hypot(double(at[j].x) - at[cur].x, double(at[j].y) - at[cur].y);
      if (d < best[j]) {
        best[j] = d;
        from[j] = cur;
      }
      if (pick == n || best[j] < best[pick]) pick = j;
    }
    in[pick] = 1;
    // A band is drawn only between different clusters; a pad reached through its own cluster adds
    // none.
    if (clusterOf[pick] != clusterOf[from[pick]]) {
      Connect(*pads[pick], *pads[from[pick]]);
      ++bands;
    }
    cur = pick;
  }
  return bands;
}

}  // namespace

BandResult RebandNets(ObjectList& objects, const BoardSettings& board) {
  BandResult r;
  std::set<Pair> before = NetBands(objects);
  for (auto& o : objects)
    if (o->IsPadLike() && !o->Net.empty())
      std::erase_if(o->ConnectionList, [](const TObjekt* p) { return !p->Net.empty(); });

  std::vector<int> cluster = CopperClusters(objects, board);
  std::map<std::string, std::vector<size_t>> nets;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->IsPadLike() && !objects[i]->Net.empty()) nets[objects[i]->Net].push_back(i);

  // Copper joining pads of different nets.
  std::map<int, std::string> netOfCluster;
  std::set<std::pair<std::string, std::string>> shorts;
  for (const auto& [net, members] : nets)
    for (size_t i : members) {
      // The first net, in name order, to meet a cluster owns it. A later net in the same cluster
      // is a short, stored once as a sorted pair such as (GND, VCC).
      auto [it, added] = netOfCluster.emplace(cluster[i], net);
      if (!added && it->second != net) shorts.insert(std::minmax(it->second, net));
    }
  r.shorts.assign(shorts.begin(), shorts.end());

  for (const auto& [net, members] : nets) {
    // Single-pad nets need no band and are not counted in nets.
    if (members.size() < 2) continue;
    ++r.nets;
    std::vector<TObjekt*> pads;
    std::vector<int> clusterOf;
    for (size_t i : members) {
      pads.push_back(objects[i].get());
      clusterOf.push_back(cluster[i]);
    }
    r.bands += SpanNet(pads, clusterOf);
  }
  r.changed = NetBands(objects) != before;
  return r;
}

}  // namespace tf

/*
 * Indexes both ends of every track by layer, width and rounded point, then for each track
 * repeatedly pulls in another track sharing an end, adding its points in the right direction and
 * marking it with FloodMark. The index is updated around each join so the grown track's new ends
 * can be matched. After marked tracks are deleted, arcs of one layer with near centre and size are
 * joined when one's end angle meets the other's start, a full ring absorbing the others. FloodMark
 * is the shared delete marker and is cleared first.
 */
#include "import/merge_tracks.h"

#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "util/rounding.h"

namespace tf {

namespace {

// Serves both as the distance for centres and sizes and as the gap in degrees between arc angles.
inline constexpr int32_t kArcTolerance = 4;  // board units and degrees

// Track end points by (layer, width, rounded point): two ends are SamePoint exactly when their keys
// match, so a lookup finds what a scan over the whole list would.
using EndKey = std::tuple<int, int32_t, int64_t, int64_t>;

EndKey KeyOf(const TObjekt& t, TFloatPoint p) { return {t.Layer, t.Width, RoundL(p.x), RoundL(p.y)}; }

class EndIndex {
 public:
  // A track is stored under the keys of both ends; when both ends round to one key it is held
  // there once.
  void Add(const TObjekt& t, size_t index) {
    if (t.Points.empty()) return;
    map_[KeyOf(t, t.Points.front())].insert(index);
    map_[KeyOf(t, t.Points.back())].insert(index);
  }
  void Remove(const TObjekt& t, size_t index) {
    if (t.Points.empty()) return;
    Erase(KeyOf(t, t.Points.front()), index);
    Erase(KeyOf(t, t.Points.back()), index);
  }
  // The smallest index >= from, other than `self`, with an end at the key.
  size_t First(const EndKey& key, size_t from, size_t self) const {
    auto it = map_.find(key);
    if (it == map_.end()) return SIZE_MAX;
    // The set is ordered, so lower_bound gives the smallest candidate at or after `from` directly.
    for (auto i = it->second.lower_bound(from); i != it->second.end(); ++i)
      if (*i != self) return *i;
    return SIZE_MAX;
  }

 private:
  void Erase(const EndKey& key, size_t index) {
    auto it = map_.find(key);
    if (it == map_.end()) return;
    it->second.erase(index);
    // Empty sets are removed so the map does not keep keys that no track ends at any more.
    if (it->second.empty()) map_.erase(it);
  }
  std::map<EndKey, std::set<size_t>> map_;
};

void MergeTracks(ObjectList& list) {
  EndIndex ends;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Kind == kTrack) ends.Add(*list[i], i);
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    TObjekt& p = *list[i];
    // Tracks already absorbed into an earlier one carry FloodMark and are skipped.
    if (p.Kind != kTrack || p.FloodMark || p.Points.empty()) continue;
    // The first scan looks behind p; after each join it starts again at the list's second object.
    size_t from = i + 1;
    for (;;) {
      // Taking the smaller index of the matches at either end makes the earliest candidate win.
      size_t j = std::min(ends.First(KeyOf(p, p.Points.front()), from, i), ends.First(KeyOf(p, p.Points.back()), from, i));
      if (j == SIZE_MAX) break;
      TObjekt& q = *list[j];
      // Both tracks leave the index before p's points change, because the keys are computed from
      // the current ends; p goes back in with its new ends after the join.
      ends.Remove(p, i);
      ends.Remove(q, j);
      std::vector<TFloatPoint>& pp = p.Points;
      const std::vector<TFloatPoint>& qp = q.Points;
      // The shared point is added once. Example: p = A-B, q = A-C, fronts meet: q reversed without
      // its last point gives C, inserted in front: C-A-B.
      if (SamePoint(pp.front(), qp.front())) {
        pp.insert(pp.begin(), qp.rbegin(), qp.rend() - 1);
      } else if (SamePoint(pp.front(), qp.back())) {
        pp.insert(pp.begin(), qp.begin(), qp.end() - 1);
      } else if (SamePoint(pp.back(), qp.front())) {
        pp.insert(pp.end(), qp.begin() + 1, qp.end());
      } else {
        pp.insert(pp.end(), qp.rbegin() + 1, qp.rend());
      }
      // q is out of the index, so it cannot be found again, and FloodMark makes the outer loop
      // skip it and the deletion remove it.
      q.FloodMark = 1;
      ends.Add(p, i);
      from = 1;
    }
  }
}

int AngleGap(int32_t a, int32_t b) {
  // Folds the difference into 0..180. Example: 350 and 5 give 345, folded to 15.
  int d = std::abs(int(a) - int(b)) % 360;
  return d > 180 ? 360 - d : d;
}

void MergeArcs(ObjectList& list) {
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    TObjekt& p = *list[i];
    if (p.Kind != kCircle || p.FloodMark) continue;
    // j runs over the whole list, so an arc before p can still be joined onto it.
    for (size_t j = 0; j < list.size(); ++j) {
      TObjekt& q = *list[j];
      if (j == i || q.Kind != kCircle || q.FloodMark || q.Layer != p.Layer) continue;
      if (!NearPoint(p.Pos, q.Pos, kArcTolerance) || !NearPoint({p.Size1, p.Size2}, {q.Size1, q.Size2}, kArcTolerance))
        continue;
      // Width and Spokes hold the arc's two end angles here; when they are equal the arc is taken
      // as a full ring.
      const bool pFull = p.Spokes == p.Width, qFull = q.Spokes == q.Width;
      if (pFull || qFull) {
        // A full ring holds every arc on it.
        if (qFull) p.Spokes = p.Width = q.Spokes;
        q.FloodMark = 1;
      } else if (AngleGap(p.Spokes, q.Width) <= kArcTolerance) {
        p.Spokes = q.Spokes;
        q.FloodMark = 1;
      } else if (AngleGap(p.Width, q.Spokes) <= kArcTolerance) {
        p.Width = q.Width;
        q.FloodMark = 1;
      }
    }
  }
}

size_t DeleteMarked(ObjectList& list) {
  // Removes every marked object and returns the count, then clears the selection on what remains.
  size_t n = DeleteObjects(list, [](const TObjekt& o) { return o.FloodMark != 0; });
  for (auto& o : list) o->Selected = 0;
  return n;
}

}  // namespace

size_t MergeImportedTracks(ObjectList& list) {
  // Leftover marks would delete objects, so they are cleared before either pass.
  for (auto& o : list) o->FloodMark = 0;
  MergeTracks(list);
  size_t n = DeleteMarked(list);
  MergeArcs(list);
  return n + DeleteMarked(list);
}

}  // namespace tf

/*
 * Indexes rectangles with ids in a Boost R-tree (R* splitting, at most 16 entries per node) for
 * overlap queries. Build loads all entries at once and replaces any earlier tree; Query lists the
 * ids whose boxes meet a rectangle, sorted. The tree type lives only here behind a pointer, so the
 * header needs no Boost. Before Build the pointer is null and Query finds nothing.
 */
#include <algorithm>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include "model/rect_index.h"
#include "util/work_meter.h"

namespace tf {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
// Double, not int32: packing takes centroids and areas of the boxes, which overflow int32 for
// boxes near the coordinate limits; doubles hold every int32 exactly.
using BoxPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<BoxPoint>;
using BoxEntry = std::pair<Box, uint32_t>;

static Box ToBox(IntRect r) {
  // Normalizing first lets rectangles given with swapped corners make valid boxes.
  NormalizeRect(r);
  return Box(BoxPoint(r.Left, r.Top), BoxPoint(r.Right, r.Bottom));
}

struct RectIndex::Tree {
  bgi::rtree<BoxEntry, bgi::rstar<16>> rtree;
};

RectIndex::RectIndex() = default;
RectIndex::~RectIndex() = default;
RectIndex::RectIndex(RectIndex&&) noexcept = default;
RectIndex& RectIndex::operator=(RectIndex&&) noexcept = default;

void RectIndex::Build(const std::vector<std::pair<IntRect, uint32_t>>& entries) {
  std::vector<BoxEntry> boxes;
  boxes.reserve(entries.size());
  for (const auto& [r, id] : entries) boxes.push_back({ToBox(r), id});
  tree_ = std::make_unique<Tree>();
  // Constructing from a range bulk-loads the tree by packing instead of inserting entries one at a
  // time.
  tree_->rtree = bgi::rtree<BoxEntry, bgi::rstar<16>>(boxes.begin(), boxes.end());
}

std::vector<uint32_t> RectIndex::Query(const IntRect& r) const {
  std::vector<uint32_t> found;
  if (!tree_) return found;
  tree_->rtree.query(bgi::intersects(ToBox(r)),
                     boost::make_function_output_iterator([&](const BoxEntry& e) { found.push_back(e.second); }));
  // The tree reports hits in its own order; sorting gives the ascending ids the header promises.
  std::sort(found.begin(), found.end());
  work::Step(found.size());
  return found;
}

}  // namespace tf

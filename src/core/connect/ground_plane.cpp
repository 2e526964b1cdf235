#include "connect/ground_plane.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>

#include "model/geometry.h"

namespace tf {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoxPoint = bg::model::point<int32_t, 2, bg::cs::cartesian>;
using Box = bg::model::box<BoxPoint>;
// Part number and path number within the part (0 is the outer outline, others are holes).
using BoxEntry = std::pair<Box, std::pair<uint32_t, uint32_t>>;

struct GroundPlanePieces::Index {
  bgi::rtree<BoxEntry, bgi::rstar<16>> tree;
};

Region GroundPlane(const ObjectList& objects, int32_t sizeX, int32_t sizeY, int layer, const ViewMapping* view) {
  RegionContext ctx;
  ctx.view = view;
  ctx.suppressSpokes = true;
  IntPoint lo{0, -sizeY}, hi{sizeX, 0};
  if (view) {
    lo = view->ToDevice(lo);
    hi = view->ToDevice(hi);
  }
  Region board = Region::FromRectangle({lo.x, lo.y, hi.x, hi.y});
  Region cut, copper;
  for (const auto& o : objects) {
    if (!o || !OnLayer(*o, layer)) continue;
    cut.Unite(ClearanceRegion(*o, ctx));
    copper.Unite(SpokeRegion(*o, ctx));
    if (!o->KeepOut) copper.Unite(ObjectRegion(*o, ctx));
  }
  Region plane = board;
  plane.Subtract(cut);
  plane.Unite(std::move(copper));
  plane.Intersect(board);
  return plane;
}

GroundPlanePieces::GroundPlanePieces() : index_(std::make_unique<Index>()) {}
GroundPlanePieces::~GroundPlanePieces() = default;
GroundPlanePieces::GroundPlanePieces(GroundPlanePieces&&) noexcept = default;
GroundPlanePieces& GroundPlanePieces::operator=(GroundPlanePieces&&) noexcept = default;

// Holes are indexed on their own: the big piece of a plane has one hole per isolated object, and a
// lookup must not walk them all.
GroundPlanePieces::GroundPlanePieces(const Region& plane) : parts_(plane.Parts()), index_(std::make_unique<Index>()) {
  std::vector<BoxEntry> entries;
  for (size_t i = 0; i < parts_.size(); ++i) {
    const std::vector<Region::Path>& paths = parts_[i].Pieces().at(0).paths;
    for (size_t k = 0; k < paths.size(); ++k) {
      Region::Vertex lo = paths[k].front(), hi = lo;
      for (const Region::Vertex& v : paths[k]) {
        lo = {std::min(lo.X, v.X), std::min(lo.Y, v.Y)};
        hi = {std::max(hi.X, v.X), std::max(hi.Y, v.Y)};
      }
      int64_t s = Region::kScale;
      Box box(BoxPoint(int32_t(lo.X / s - 1), int32_t(lo.Y / s - 1)), BoxPoint(int32_t(hi.X / s + 1), int32_t(hi.Y / s + 1)));
      entries.push_back({box, {uint32_t(i), uint32_t(k)}});
    }
  }
  index_->tree = bgi::rtree<BoxEntry, bgi::rstar<16>>(entries.begin(), entries.end());
}

int GroundPlanePieces::PieceAt(IntPoint p) const {
  std::vector<uint32_t> inside, inHole;
  index_->tree.query(bgi::intersects(BoxPoint(p.x, p.y)), boost::make_function_output_iterator([&](const BoxEntry& e) {
                       const Region::Path& path = parts_[e.second.first].Pieces()[0].paths[e.second.second];
                       int where = Region::Locate(path, p);
                       if (e.second.second == 0 && where != 0) inside.push_back(e.second.first);
                       if (e.second.second != 0 && where == 1) inHole.push_back(e.second.first);
                     }));
  int found = -1;
  for (uint32_t part : inside)
    if (std::find(inHole.begin(), inHole.end(), part) == inHole.end() && (found < 0 || int(part) < found))
      found = int(part);
  return found;
}

IntPoint GroundPlaneReference(const TObjekt& o) { return RoundPoint(ObjectAnchor(o)); }

bool SameGroundPlanePiece(const GroundPlanePieces& plane, const TObjekt& a, const TObjekt& b) {
  int piece = plane.PieceAt(GroundPlaneReference(a));
  return piece >= 0 && plane.PieceAt(GroundPlaneReference(b)) == piece;
}

bool JoinsGroundPlane(const TObjekt& o) {
  if (o.KeepOut) return false;
  return o.Clearance == 0 || (o.IsPadLike() && o.Option1);
}

}  // namespace tf

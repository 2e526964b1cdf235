// The tiled ground plane against the plane computed over the whole board in one sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "connect/ground_plane.h"
#include "connect_fixtures.h"
#include "util/parallel.h"

namespace tf {
namespace {

using test::AddPad;
using test::AddTrack;

TObjekt& AddKeepOut(ObjectList& list, float x0, float y0, float x1, float y1) {
  auto z = NewZone(0, kC1);
  for (TFloatPoint p : {TFloatPoint{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) AddPoint(*z, p);
  z->KeepOut = 1;
  list.push_back(std::move(z));
  return *list.back();
}

TObjekt& AddKeepOutRing(ObjectList& list, IntPoint centre, int32_t outer, int32_t inner) {
  auto c = NewCircle(centre, outer, inner, kC1);
  c->KeepOut = 1;
  list.push_back(std::move(c));
  return *list.back();
}

// Plane left and right of x = 1000 on a 2000 x 1000 board, joined only by a throat under a keep-out
// ring, across the seam between the board's two tiles. The throat is about `gap` units high plus
// the flattening of the ring; a keep-out zone's outline has a pen of one unit on each side.
ObjectList ThroatBoard(int32_t gap) {
  ObjectList list;
  AddKeepOut(list, 901, -480, 1099, 0);
  AddKeepOutRing(list, {1000, -540}, 60, 40);  // covers y -600 .. -480
  AddKeepOut(list, 901, -1000, 1099, -601 - float(gap));
  AddTrack(list, kC1, {{200, -500}, {300, -500}}, 20, 0);
  AddTrack(list, kC1, {{1700, -500}, {1800, -500}}, 20, 0);
  return list;
}

// Boards full of contacts: keep-out rectangles on a 50-unit grid (the seams lie on it too) whose
// covered areas, pen included, meet or nearly meet along the grid lines, some nudged by fractions of
// a unit, with zero-clearance pads and tracks everywhere.
ObjectList ContactBoard(uint32_t seed, int32_t w, int32_t h) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto nudge = [&]() { return pick(0, 2) == 0 ? float(pick(-12, 12)) / 16 : 0.f; };
  ObjectList list;
  for (int i = 0; i < 60; ++i) {
    int gx = pick(0, w / 50 - 1), gy = pick(0, h / 50 - 1), sx = pick(1, 4), sy = pick(1, 4);
    float x0 = float(gx * 50 + 1) + nudge(), x1 = float((gx + sx) * 50 - 1) + nudge();
    float y0 = -float(gy * 50 + 1) + nudge(), y1 = -float((gy + sy) * 50 - 1) + nudge();
    AddKeepOut(list, x0, y0, x1, y1);
  }
  for (int i = 0; i < 20; ++i) {
    int32_t outer = pick(48, 52);
    AddKeepOutRing(list, {pick(0, w / 50) * 50, -pick(0, h / 50) * 50}, outer, outer - pick(5, 20));
  }
  for (int i = 0; i < 40; ++i) {
    float x = float(pick(0, w)), y = -float(pick(0, h));
    switch (pick(0, 3)) {
      case 0: AddPad(list, kC1, {x, y}, float(pick(5, 40)), pick(0, 1) == 1, 0); break;
      case 1: {
        TObjekt& p = AddPad(list, kC1, {x, y}, float(pick(10, 40)), false, pick(5, 30));
        p.Option1 = 1;  // joins through its spokes
        break;
      }
      case 2: AddTrack(list, kC1, {{x, y}, {x + float(pick(-200, 200)), y}}, pick(1, 30), 0); break;
      default: AddTrack(list, kC1, {{x, y}, {x, y - float(pick(-200, 200))}}, pick(5, 30), pick(5, 40));
    }
  }
  return list;
}

struct TileGrid {
  int32_t w, h, size;
  int Columns() const { return (w + size - 1) / size; }
  int Rows() const { return (h + size - 1) / size; }
  IntRect Rect(int c, int r) const {
    return {c * size, -std::min(h, (r + 1) * size), std::min(w, (c + 1) * size), -r * size};
  }
};

// The reference plane cut along the seams: its fragments, and every contact between fragments of
// neighbouring tiles with its width (the length of seam they share), found from the outlines.
struct ReferenceSeams {
  std::vector<Region> fragments;
  std::vector<IntRect> tileOf;
  struct Contact {
    size_t a, b;
    double width;
  };
  std::vector<Contact> contacts;

  ReferenceSeams(const Region& whole, const TileGrid& grid) {
    for (int r = 0; r < grid.Rows(); ++r)
      for (int c = 0; c < grid.Columns(); ++c) {
        Region part = whole;
        part.Intersect(Region::FromRectangle(grid.Rect(c, r)));
        for (Region& f : part.Parts()) {
          fragments.push_back(std::move(f));
          tileOf.push_back(grid.Rect(c, r));
        }
      }
    for (size_t a = 0; a < fragments.size(); ++a)
      for (size_t b = a + 1; b < fragments.size(); ++b) {
        double width = Shared(a, b);
        if (width > 0) contacts.push_back({a, b, width});
      }
  }

  // Length of seam along which fragments a and b (of neighbouring tiles) both have outline.
  double Shared(size_t a, size_t b) const {
    const IntRect& ta = tileOf[a];
    const IntRect& tb = tileOf[b];
    bool vertical = ta.Right == tb.Left || tb.Right == ta.Left;
    bool horizontal = ta.Bottom == tb.Top || tb.Bottom == ta.Top;
    if (vertical == horizontal) return 0;  // same tile, not neighbours, or only a corner
    int64_t at = Region::kScale * (vertical ? (ta.Right == tb.Left ? ta.Right : ta.Left)
                                            : (ta.Bottom == tb.Top ? ta.Bottom : ta.Top));
    auto runs = [&](size_t f) {
      std::vector<std::pair<int64_t, int64_t>> out;
      for (const Region::Path& p : fragments[f].Pieces()[0].paths)
        for (size_t i = 0; i < p.size(); ++i) {
          Region::Vertex u = p[i], v = p[(i + 1) % p.size()];
          if (vertical && u.X == at && v.X == at) out.push_back(std::minmax(u.Y, v.Y));
          if (!vertical && u.Y == at && v.Y == at) out.push_back(std::minmax(u.X, v.X));
        }
      return out;
    };
    double shared = 0;
    for (auto [lo1, hi1] : runs(a))
      for (auto [lo2, hi2] : runs(b)) shared += double(std::max<int64_t>(0, std::min(hi1, hi2) - std::max(lo1, lo2)));
    return shared / Region::kScale;
  }

  int FragmentAt(IntPoint p) const {
    for (size_t i = 0; i < fragments.size(); ++i)
      if (fragments[i].Contains(p)) return int(i);
    return -1;
  }

  // Fragment groups joined by contacts at least `minWidth` wide.
  std::vector<size_t> Groups(double minWidth) const {
    std::vector<size_t> g(fragments.size());
    std::iota(g.begin(), g.end(), 0);
    auto find = [&](size_t x) {
      while (g[x] != x) x = g[x] = g[g[x]];
      return x;
    };
    for (const Contact& c : contacts)
      if (c.width >= minWidth) g[find(c.a)] = find(c.b);
    for (size_t i = 0; i < g.size(); ++i) g[i] = find(i);
    return g;
  }
};

int WholePieceAt(const std::vector<Region>& parts, IntPoint p) {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].Contains(p)) return int(i);
  return -1;
}

TEST(GroundPlaneTiles, ContactsNarrowerThanOneUnitAreOpenAtSeams) {
  const TileGrid grid{2000, 1000, 1000};
  for (int32_t gap : {0, 1, 3}) {
    SCOPED_TRACE(gap);
    ObjectList list = ThroatBoard(gap);
    Region whole = WholeBoardGroundPlane(list, grid.w, grid.h, kC1);
    std::vector<Region> parts = whole.Parts();
    ASSERT_EQ(WholePieceAt(parts, {200, -500}), WholePieceAt(parts, {1800, -500})) << "one piece in one sweep";
    ReferenceSeams seams(whole, grid);
    size_t left = size_t(seams.FragmentAt({200, -500})), right = size_t(seams.FragmentAt({1800, -500}));
    double throat = seams.Shared(left, right);
    EXPECT_GT(throat, 0.0);
    EXPECT_NEAR(throat, gap, 0.5);
    GroundPlanePieces pieces(list, grid.w, grid.h, kC1, {grid.size});
    EXPECT_EQ(SameGroundPlanePiece(pieces, 3, 4), throat >= 1) << "throat " << throat;
    // The shape keeps the throat whatever the contact rule says.
    Region tiled = GroundPlane(list, grid.w, grid.h, kC1, nullptr, {grid.size});
    EXPECT_NEAR(tiled.Area(), whole.Area(), 1e-3);
  }
}

// How far apart two point sets run within `d` of each other: the extent of the stretch where
// two regions touch or nearly touch. Infinite when they never come that close.
double NearExtent(const Region& a, const Region& b, double d) {
  const double limit = d * Region::kScale;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  auto near = [&](const Region& from, const Region& to) {
    for (const Region::Path& p : from.Pieces()[0].paths)
      for (const Region::Vertex& v : p)
        for (const Region::Path& q : to.Pieces()[0].paths)
          for (size_t k = 0; k < q.size(); ++k) {
            Region::Vertex u = q[k], w = q[(k + 1) % q.size()];
            double ex = double(w.X - u.X), ey = double(w.Y - u.Y), len2 = ex * ex + ey * ey;
            double t = len2 > 0 ? std::clamp((double(v.X - u.X) * ex + double(v.Y - u.Y) * ey) / len2, 0.0, 1.0) : 0;
            if (std::hypot(double(v.X) - (double(u.X) + t * ex), double(v.Y) - (double(u.Y) + t * ey)) <= limit) {
              x0 = std::min(x0, double(v.X)), y0 = std::min(y0, double(v.Y));
              x1 = std::max(x1, double(v.X)), y1 = std::max(y1, double(v.Y));
            }
          }
  };
  near(a, b);
  near(b, a);
  return x0 > x1 ? INFINITY : std::hypot(x1 - x0, y1 - y0) / Region::kScale;
}

// A tile's parts each as one region, as Region::Parts gives them: outlines of one part that share
// an edge become one outline with its holes.
std::vector<Region> TileParts(const PlaneTiles& tiles, size_t tile) {
  Region::SplitParts split = tiles.SplitParts(tile);
  std::vector<Region> parts(split.count);
  std::vector<size_t> outlines(split.count, 0);
  for (size_t i = 0; i < split.outlines.size(); ++i) {
    parts[split.part[i]].Unite(split.outlines[i]);
    ++outlines[split.part[i]];
  }
  for (size_t p = 0; p < parts.size(); ++p)
    if (outlines[p] > 1) parts[p] = parts[p].Parts().at(0);
  return parts;
}

// Where a tile's own parts group the plane differently from the whole sweep cut to the tile: one
// reference fragment overlapping two tile parts, or one tile part overlapping two fragments. Gives
// the extent of each such contact.
std::vector<double> InTileRegroupings(const ObjectList& list, const Region& whole, const TileGrid& grid) {
  std::vector<double> out;
  PlaneTiles tiles(list, grid.w, grid.h, kC1, {}, {grid.size});
  for (size_t t = 0; t < tiles.Count(); ++t) {
    Region cut = whole;
    cut.Intersect(Region::FromRectangle(tiles.BoardRect(t)));
    std::vector<Region> ref = cut.Parts(), mine = TileParts(tiles, t);
    auto regroup = [&](const std::vector<Region>& xs, const std::vector<Region>& ys) {
      for (const Region& x : xs) {
        std::vector<const Region*> hit;
        for (const Region& y : ys)
          if (x.Intersects(y)) hit.push_back(&y);
        for (size_t i = 0; i < hit.size(); ++i)
          for (size_t j = i + 1; j < hit.size(); ++j) out.push_back(NearExtent(*hit[i], *hit[j], 0.25));
      }
    };
    regroup(ref, mine);
    regroup(mine, ref);
  }
  return out;
}

TEST(GroundPlaneTiles, SameAnswersAsTheWholeBoardExceptAtContactsNarrowerThanOneUnit) {
  const TileGrid grid{1600, 1200, 400};
  size_t narrowSplits = 0, pairs = 0;
  double widest = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    ObjectList list = ContactBoard(seed, grid.w, grid.h);
    Region whole = WholeBoardGroundPlane(list, grid.w, grid.h, kC1);
    std::vector<Region> wholeParts = whole.Parts();
    ReferenceSeams seams(whole, grid);
    std::vector<size_t> anyContact = seams.Groups(1e-9), wideContact = seams.Groups(1);
    // Inside a tile, rounding may decide a touching contact differently from the whole sweep.
    std::vector<double> inTile = InTileRegroupings(list, whole, grid);
    for (double width : inTile) EXPECT_LT(width, 1.0) << "a tile regroups the plane at a wide contact";

    std::vector<IntPoint> points;
    for (const auto& o : list)
      if (JoinsGroundPlane(*o)) points.push_back(GroundPlaneReference(*o));
    std::vector<int> tiled = GroundPlanePieceNumbers(list, grid.w, grid.h, kC1, points, {grid.size});
    std::vector<int> ref, frag;
    for (IntPoint p : points) {
      ref.push_back(WholePieceAt(wholeParts, p));
      frag.push_back(seams.FragmentAt(p));
    }
    for (size_t i = 0; i < points.size(); ++i) {
      ASSERT_EQ(tiled[i] >= 0, ref[i] >= 0) << points[i].x << "," << points[i].y;
      for (size_t j = i + 1; j < points.size(); ++j) {
        if (ref[i] < 0 || ref[j] < 0) continue;
        ++pairs;
        bool wholeJoined = ref[i] == ref[j], tiledJoined = tiled[i] == tiled[j];
        EXPECT_FALSE(tiledJoined && !wholeJoined && inTile.empty()) << "joined only in tiles: " << i << ", " << j;
        if (wholeJoined == tiledJoined) continue;
        // Split by the tiles: the reference connects them only through a seam contact narrower
        // than a unit, or a tile parted a contact inside it (measured narrow above).
        ++narrowSplits;
        EXPECT_EQ(anyContact[size_t(frag[i])], anyContact[size_t(frag[j])]);
        EXPECT_TRUE(wideContact[size_t(frag[i])] != wideContact[size_t(frag[j])] || !inTile.empty()) << i << ", " << j;
      }
    }
    for (const auto& c : seams.contacts)
      if (c.width < 1) widest = std::max(widest, c.width);
    for (double width : inTile) widest = std::max(widest, width);
  }
  // The boards do contain such contacts; otherwise this compares nothing interesting.
  EXPECT_GT(widest, 0.0);
  RecordProperty("widestNarrowContact", testing::PrintToString(widest));
  RecordProperty("pairs", int(pairs));
  RecordProperty("splitAtNarrowContacts", int(narrowSplits));
}

// Boards of small clusters: pads with and without thermal relief, tracks with and without
// clearance (some chaining pads), zero-clearance zones, keep-outs and rings, some across seams
// and board edges, many standing apart so that labelling leaves them out.
ObjectList ClusterBoard(uint32_t seed, int32_t w, int32_t h) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ObjectList list;
  for (int cluster = 0; cluster < 40; ++cluster) {
    float cx = float(pick(-20, w + 20)), cy = -float(pick(-20, h + 20));
    for (int i = pick(1, 4); i > 0; --i) {
      float x = cx + float(pick(-60, 60)), y = cy + float(pick(-60, 60));
      switch (pick(0, 6)) {
        case 0: AddPad(list, kC1, {x, y}, float(pick(8, 30)), false, pick(1, 30)); break;
        case 1: AddPad(list, kC1, {x, y}, float(pick(8, 30)), false, pick(5, 30)).Option1 = 1; break;
        case 2: AddPad(list, kC1, {x, y}, float(pick(8, 30)), false, 0); break;
        case 3: AddTrack(list, kC1, {{x, y}, {cx, cy}}, pick(4, 20), pick(0, 1) * pick(1, 25)); break;
        case 4: {
          auto z = NewZone(pick(1, 6), kC1);
          for (TFloatPoint p : {TFloatPoint{x, y}, {x + 40, y}, {x + 40, y - 30}, {x, y - 30}}) AddPoint(*z, p);
          z->Clearance = 0;
          list.push_back(std::move(z));
          break;
        }
        case 5: AddKeepOut(list, x, y, x + float(pick(5, 50)), y - float(pick(5, 50))); break;
        default: AddKeepOutRing(list, {int32_t(x), int32_t(y)}, pick(30, 50), pick(10, 25));
      }
    }
  }
  return list;
}

// Leaving out groups that stand apart and copper islands must not change a single label: the
// same numbers as a labelling that sweeps everything.
TEST(GroundPlaneTiles, LeavingOutWhatNoPointNeedsChangesNoLabel) {
  const TileGrid grid{1600, 1200, 400};
  size_t objects = 0, copper = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    ObjectList list = ClusterBoard(seed, grid.w, grid.h);
    std::mt19937 rng(seed);
    // The pads' points, as continuity asks, and points anywhere (which need not be near objects
    // that touch the plane).
    std::vector<IntPoint> anchors, anywhere;
    for (const auto& o : list)
      if (JoinsGroundPlane(*o)) anchors.push_back(GroundPlaneReference(*o));
    for (int i = 0; i < 300; ++i)
      anywhere.push_back({int32_t(rng() % uint32_t(grid.w)), -int32_t(rng() % uint32_t(grid.h))});
    for (const auto* points : {&anchors, &anywhere}) {
      GroundPlaneTiling all{grid.size};
      all.leaveOutUnneeded = false;
      std::vector<int> numbers = GroundPlanePieceNumbers(list, grid.w, grid.h, kC1, *points, {grid.size});
      EXPECT_EQ(numbers, GroundPlanePieceNumbers(list, grid.w, grid.h, kC1, *points, all));
      // Tiles finish in any order on several threads; the numbers do not depend on it.
      {
        ScopedWorkerThreads one(1);
        EXPECT_EQ(numbers, GroundPlanePieceNumbers(list, grid.w, grid.h, kC1, *points, {grid.size}));
      }
      PlaneTiles tiles(list, grid.w, grid.h, kC1, {}, {grid.size});
      PlaneTiles::LeftOut left = tiles.LeaveOutWhatNoPointNeeds(*points);
      objects += left.objects;
      copper += left.copper;
    }
  }
  // Both kinds of leaving out happen on these boards, or the comparison shows nothing.
  EXPECT_GT(objects, 100u);
  EXPECT_GT(copper, 20u);
}

// What stays because it touches what the points need, right at the limits of "near".
TEST(GroundPlaneTiles, LeavingOutKeepsBridgesAndWalls) {
  auto zone = [](ObjectList& list, float x0, float x1) {
    auto z = NewZone(1, kC1);  // a pen of one unit on each side of the outline
    for (TFloatPoint p : {TFloatPoint{x0, -150}, {x1, -150}, {x1, -250}, {x0, -250}}) AddPoint(*z, p);
    z->Clearance = 0;
    list.push_back(std::move(z));
  };
  // A keep-out wall parts the plane; a square pad across it touches a zone on either side along
  // an edge (the zones' copper ends exactly where the pad's begins), so the two are one piece.
  ObjectList list;
  AddKeepOut(list, 490, 100, 510, -500);
  auto pad = NewPad({500, -200}, kC1, kShapeSquare, 30, 10);  // copper 470 .. 530
  pad->Clearance = 20;
  list.push_back(std::move(pad));
  zone(list, 300, 469);
  zone(list, 531, 700);
  std::vector<IntPoint> points{{300, -150}, {700, -150}, {100, -50}, {900, -50}};
  EXPECT_EQ(GroundPlanePieceNumbers(list, 1000, 400, kC1, points), (std::vector<int>{0, 0, 0, 0}));

  // Without the pad the wall parts the board, though no point lies near the wall.
  list.erase(list.begin() + 1);
  EXPECT_EQ(GroundPlanePieceNumbers(list, 1000, 400, kC1, points), (std::vector<int>{0, 1, 0, 1}));
}

TEST(GroundPlaneTiles, ShapeMatchesTheWholeBoardUpToRoundingAtSeams) {
  const TileGrid grid{1600, 1200, 400};
  ViewMapping plain, mirrored;
  plain.zoom = 0.37;
  plain.originX = 12;
  plain.originY = 7;
  mirrored = plain;
  mirrored.mirrored = true;
  mirrored.boardWidth = grid.w;
  const ViewMapping* views[] = {nullptr, &plain, &mirrored};
  for (uint32_t seed = 1; seed <= 12; ++seed)
    for (const ViewMapping* view : views) {
      SCOPED_TRACE(testing::Message() << seed << (view ? (view->mirrored ? " mirrored" : " view") : ""));
      ObjectList list = ContactBoard(seed, grid.w, grid.h);
      Region whole = WholeBoardGroundPlane(list, grid.w, grid.h, kC1, view);
      Region tiled = GroundPlane(list, grid.w, grid.h, kC1, view, {grid.size});
      ASSERT_GT(tiled.Pieces().size(), 1u) << "computed in tiles";
      Region extra = tiled, missing = whole;
      extra.Subtract(whole);
      missing.Subtract(tiled);
      // Rounding at a seam moves an outline by at most half a vertex step.
      double scale = view ? view->Scale() : 1;
      double seamLength = scale * (grid.w * (grid.Rows() - 1) + grid.h * (grid.Columns() - 1));
      EXPECT_LT(extra.Area() + missing.Area(), seamLength / Region::kScale);
      EXPECT_NEAR(tiled.Area(), whole.Area(), seamLength / Region::kScale);
    }
}

// Shapes are dropped after the last tile reaching them; asking again must rebuild, not reuse.
TEST(GroundPlaneTiles, ATileAskedForAgainGetsTheSamePlane) {
  const TileGrid grid{1600, 1200, 400};
  ObjectList list = ContactBoard(5, grid.w, grid.h);
  PlaneTiles tiles(list, grid.w, grid.h, kC1, {}, {grid.size});
  std::vector<Region> first;
  for (size_t t = 0; t < tiles.Count(); ++t) first.push_back(tiles.OpenPlane(t));
  for (size_t t = 0; t < tiles.Count(); ++t) {
    SCOPED_TRACE(t);
    Region again = tiles.OpenPlane(t), extra = again, missing = first[t];
    extra.Subtract(first[t]);
    missing.Subtract(again);
    EXPECT_TRUE(extra.Empty());
    EXPECT_TRUE(missing.Empty());
    EXPECT_DOUBLE_EQ(again.Area(), first[t].Area());
  }
  EXPECT_LT(first[5].Area(), 400.0 * 400.0) << "the board cuts into the tiles";
}

// Area over half the perimeter: about the width of a long thin part.
double Thickness(const Region& part) {
  double perimeter = 0;
  for (const auto& outline : part.Outlines())
    for (size_t i = 0; i < outline.size(); ++i) {
      const DPoint &a = outline[i], &b = outline[(i + 1) % outline.size()];
      perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
  return perimeter > 0 ? part.Area() / (perimeter / 2) : 0;
}

// Tracks bent every way, some back along themselves, with and without clearance, across seams,
// most ending on pads: trimming their joints and ends leaves each tile's open plane as it was, and
// a tile asked for again (its shapes built anew) gets the same plane again.
TEST(GroundPlaneTiles, TrimmedJointsLeaveTheTilesPlanesAsTheyWere) {
  const TileGrid grid{1600, 1200, 400};
  std::mt19937 rng(3);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ObjectList list;
  for (int i = 0; i < 80; ++i) {
    std::vector<TFloatPoint> points{{float(pick(0, grid.w)), -float(pick(0, grid.h))}};
    for (int n = pick(1, 5); n > 0; --n) {
      TFloatPoint p = points.back();
      points.push_back(pick(0, 4) == 0 ? TFloatPoint{p.x + float(pick(-2, 2)), p.y}
                                       : TFloatPoint{p.x + float(pick(-250, 250)), p.y + float(pick(-250, 250))});
    }
    AddTrack(list, kC1, points, pick(1, 40), pick(0, 1) * pick(1, 40));
    for (TFloatPoint end : {points.front(), points.back()})  // most tracks end on pads
      if (pick(0, 3) > 0) AddPad(list, kC1, end, float(pick(5, 50)), false, pick(0, 40)).Option1 = uint8_t(pick(0, 1));
  }
  PlaneTiles plain(list, grid.w, grid.h, kC1, {}, {grid.size});
  PlaneTiles trimmed(list, grid.w, grid.h, kC1, {}, {grid.size});
  trimmed.TrimJoints();
  for (size_t t = 0; t < plain.Count(); ++t) {
    SCOPED_TRACE(t);
    const Region was = plain.OpenPlane(t), is = trimmed.OpenPlane(t);
    Region extra = is, missing = was;
    extra.Subtract(was);
    missing.Subtract(is);
    // The sweeps may round crossings of outlines differently; where two outlines cross at a
    // tiny angle that moves the crossing far along them, leaving hairline slivers.
    for (const Region* d : {&extra, &missing})
      for (const Region& sliver : d->Parts()) EXPECT_LT(Thickness(sliver), 0.25);
    Region again = trimmed.OpenPlane(t);
    extra = again;
    extra.Subtract(is);
    missing = is;
    missing.Subtract(again);
    EXPECT_TRUE(extra.Empty() && missing.Empty());
    EXPECT_DOUBLE_EQ(again.Area(), is.Area());
  }
}

TEST(GroundPlaneTiles, HugeBoardsGetBiggerTilesAndEdgeCasesStayEmpty) {
  ObjectList list;
  AddPad(list, kC1, {5000, -5000}, 100, false, 0);
  PlaneTiles huge(list, 2'000'000'000, 2'000'000'000, kC1, {}, {});
  EXPECT_LE(huge.Columns(), size_t(GroundPlaneTiling::kMaxTilesPerSide));
  EXPECT_LE(huge.Rows(), size_t(GroundPlaneTiling::kMaxTilesPerSide));
  EXPECT_TRUE(GroundPlane(list, 0, 1000, kC1).Empty());
  // A board given with negative sizes spans the other quadrant, as the whole-board sweep has it.
  EXPECT_NEAR(GroundPlane(list, -3000, -2000, kC1, nullptr, {1000}).Area(),
              WholeBoardGroundPlane(list, -3000, -2000, kC1).Area(), 1e-6);
}

}  // namespace
}  // namespace tf
